#include "formula/engine/NameNormalization.h"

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
    CString out;
    if (name == nullptr) return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0;) {
        if (CString::IsLeadByte(*p) && p[1] != 0) {
            char ascii = AsciiOfFullWidth(p[0], p[1]);
            if (ascii != 0) {
                out += ascii;
            } else {
                out += static_cast<char>(p[0]);
                out += static_cast<char>(p[1]);
            }
            p += 2;
            continue;
        }
        char c = static_cast<char>(*p++);
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}
