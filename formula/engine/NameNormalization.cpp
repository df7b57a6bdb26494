#include "formula/engine/NameNormalization.h"
#include <cstring>

namespace {

// The ASCII counterpart of a GBK full-width letter, digit or dot; 0 for anything else.
char AsciiOfFullWidth(unsigned char lead, unsigned char trail) {
    if (lead == 0xA3) {
        if (trail >= 0xC1 && trail <= 0xDA) return static_cast<char>('A' + (trail - 0xC1));
        if (trail >= 0xE1 && trail <= 0xFA) return static_cast<char>('A' + (trail - 0xE1));
        if (trail >= 0xB0 && trail <= 0xB9) return static_cast<char>('0' + (trail - 0xB0));
        if (trail == 0xAE) return '.';
    }
    if (lead == 0xA1 && trail == 0xA3) return '.';  // the ideographic full stop
    return 0;
}

}  // namespace

CString NormalizeFormulaName(LPCSTR name) {
    if (name == nullptr) return CString();
    CSmallString out;
    NormalizeFormulaName(name, static_cast<int>(std::strlen(name)), out);
    return CString(out.GetString(), out.GetLength());
}

void NormalizeFormulaName(LPCSTR text, int nLength, CSmallString& out) {
    if (text == nullptr) return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + nLength;
    while (p < end && *p != 0) {
        if (CString::IsLeadByte(*p) && p + 1 < end && p[1] != 0) {
            char ascii = AsciiOfFullWidth(p[0], p[1]);
            if (ascii != 0) out.AppendChar(ascii);
            else out.Append(reinterpret_cast<const char*>(p), 2);
            p += 2;
            continue;
        }
        char c = static_cast<char>(*p++);
        out.AppendChar((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
}
