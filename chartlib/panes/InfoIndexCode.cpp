/*
 * Compares the key's code with two fixed index codes and rewrites a match in a copy.
 */
#include "chartlib/panes/InfoIndexCode.h"
#include <cstring>

StockKey MapIndexCodeForInfo(const StockKey& key)
{
    StockKey mapped = key;
    // The whole code must match: after n characters the field ends or holds a zero or blank, so
    // "2A011" is not taken for "2A01".
    const auto is = [&](const char* code) {
        const size_t n = std::strlen(code);
        return std::memcmp(key.code, code, n) == 0 && (n == sizeof key.code || key.code[n] == '\0' || key.code[n] == ' ');
    };
    if (is("1A0001"))
        std::memcpy(mapped.code, "000001", 6);
    else if (is("2A01"))
        std::memcpy(mapped.code, "399001", 6);
    return mapped;
}
