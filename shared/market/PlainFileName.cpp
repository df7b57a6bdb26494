#include "shared/market/PlainFileName.h"
#include <cstring>

bool IsPlainFileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    for (size_t i = 0; bytes[i]; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x81 && c <= 0xFE && bytes[i + 1]) {
            ++i;  // the trail byte of a double-byte character may be 0x5C
            continue;
        }
        if (c < 0x20 || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}
