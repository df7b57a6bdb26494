#include "formula/engine/TextUtilities.h"
#include <cstring>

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
