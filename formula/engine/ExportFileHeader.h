// The first item of every formula exchange file and of the combination-condition file.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CArchive;

class ExportFileHeader {
public:
    static constexpr int32_t kCurrentVersion = 100001001;

    ExportFileHeader();
    void Serialize(CArchive& ar);
    // The tag is not compared.
    bool IsCurrentVersion() const { return m_version == kCurrentVersion; }

    int32_t m_reserved;
    int32_t m_version;
    CString m_tag;
};
