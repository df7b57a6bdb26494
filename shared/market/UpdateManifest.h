// The manifest that an update brings in SelfTemp\update.manifest, signed in update.sig:
// one line a file, "name<TAB>target<TAB>sha256", the target relative to the installation
// folder and the digest in hexadecimal. Blank lines and lines starting with '#' are passed
// over. Only files listed here are ever installed.
#pragma once
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/UpdateSignature.h"

struct ManifestEntry {
    CString name;
    CString target;
    CString sha256;  // lower case
};

class UpdateManifest {
public:
    // False, with why set, when a line is not of the form above (a bad name, an unsafe
    // target, a digest that is not 64 hexadecimal digits, a name listed twice).
    bool Parse(const ByteVector& text, CString& why);
    const std::vector<ManifestEntry>& Entries() const { return m_entries; }
    const ManifestEntry* Find(const CString& name) const;

private:
    std::vector<ManifestEntry> m_entries;
};
