#include "shared/market/SplitString.h"
#include <cstring>

int SplitString(const char* text, const char* separator, CStringArray& pieces)
{
    pieces.RemoveAll();
    const char* at = text != nullptr ? text : "";
    const size_t width = separator != nullptr ? std::strlen(separator) : 0;
    const char* start = at;
    while (width > 0 && *at != '\0') {
        if (std::strncmp(at, separator, width) == 0) {
            pieces.Add(CString(start, static_cast<int>(at - start)));
            at += width;
            start = at;
        } else if (CString::IsLeadByte(static_cast<unsigned char>(*at)) && at[1] != '\0') {
            at += 2;  // a trail byte never starts a separator
        } else {
            ++at;
        }
    }
    pieces.Add(CString(start));
    return static_cast<int>(pieces.GetSize());
}
