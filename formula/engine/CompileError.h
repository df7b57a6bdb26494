// One compile error: its code, the byte range of the offending source text and two texts.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CompileError {
public:
    // Empty texts are kept as null.
    CompileError(int32_t code, int32_t start, int32_t end, LPCSTR detail = nullptr, LPCSTR extra = nullptr);
    ~CompileError();
    CompileError(const CompileError&) = delete;
    CompileError& operator=(const CompileError&) = delete;

    // A copy of the detail text; empty when there is none.
    CString GetDetailText() const { return CString(m_pDetail != nullptr ? m_pDetail : ""); }
    CString GetExtraText() const { return CString(m_pExtra != nullptr ? m_pExtra : ""); }

    int32_t m_code;   // -1001 to -1038; -1000 for an evaluation without a tree
    int32_t m_start;  // byte positions in the source; -1 when none applies
    int32_t m_end;
    char* m_pDetail;  // owned, null when empty
    char* m_pExtra;   // owned, null when empty
};
