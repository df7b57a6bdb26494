#include "formula/engine/TextUtilities.h"
#include <cstring>
#include "formula/engine/FormulaTexts.h"
#include "formula/engine/TextSplitting.h"

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsDelimiter(unsigned char c, LPCSTR delimiters) {
    return c != 0 && std::strchr(delimiters, c) != nullptr;
}

}  // namespace

int SplitText(LPCSTR text, LPCSTR delimiters, CStringArray& pieces) {
    pieces.RemoveAll();
    if (text == nullptr) return 0;
    if (delimiters == nullptr) delimiters = "";
    const char* start = nullptr;
    for (const char* p = text;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool ends = c == 0 || (!IsLeadByte(c) && IsDelimiter(c, delimiters));
        if (ends && start != nullptr) {
            pieces.Add(CString(start, static_cast<int>(p - start)));
            start = nullptr;
        } else if (!ends && start == nullptr) {
            start = p;
        }
        if (c == 0) break;
        if (IsLeadByte(c) && p[1] != '\0') ++p;
    }
    return static_cast<int>(pieces.GetSize());
}

CString NormalizeHalfWidthNumber(LPCSTR text) {
    CString out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!IsLeadByte(static_cast<unsigned char>(*p)) || p[1] == '\0') {
            out += *p;
            continue;
        }
        // kFullWidthDigits holds the ten digits in order, then the two stops, two bytes each.
        char replacement = 0;
        for (int i = 0; i < 12; ++i) {
            if (p[0] == kFullWidthDigits[2 * i] && p[1] == kFullWidthDigits[2 * i + 1]) {
                replacement = i < 10 ? static_cast<char>('0' + i) : '.';
                break;
            }
        }
        if (replacement != 0) {
            out += replacement;
        } else {
            out += p[0];
            out += p[1];
        }
        ++p;
    }
    return out;
}

CString CutAtTokens(LPCSTR text, int& byteCount, CString& rest) { return SplitTextAtWidth(text, byteCount, rest); }

int SplitTokens(LPCSTR text, LPCSTR separators, CStringArray& tokens) { return SplitText(text, separators, tokens); }
