#pragma once
// The pieces of a text between separators, in order, empty ones kept. The separators used are
// ASCII below 0x40, which no GBK trail byte is, so a byte search is safe.
#include <vector>
#include "platform/classlib/String.h"

inline std::vector<CString> SplitText(const CString& text, char separator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        pieces.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
        if (at < 0)
            return pieces;
        start = at + 1;
    }
}
