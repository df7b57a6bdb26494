// The [EXTRA] section of Setting\clientversion.ini: where each staged file that is not a
// program or a library goes, relative to the installation folder.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

class ExtraTargets {
public:
    // Reads the section in file order; values that are empty or leave the installation
    // folder (absolute, a drive or stream, "\\", a ".." step) count as absent.
    void Load(const CString& versionFile);
    // The target paired with the key equal to name (without regard to case), or empty.
    CString Find(const CString& name) const;
    int Count() const { return static_cast<int>(m_pairs.size()); }

private:
    std::vector<std::pair<CString, CString>> m_pairs;
};
