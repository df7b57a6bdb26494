/*
 * Replaces the server codes of two indices with their standard codes. The whole key is copied
 * before the tests, so a result of 0 with non-null arguments still leaves a usable copy in
 * destination.
 */
#include "chartlib/panes/StandardIndexCode.h"
#include <cstring>
#include <string.h>

namespace {

// An index of the Shanghai or Shenzhen market: market 0x1000, a board, kind 0 or 0xE.
bool IsShanghaiShenzhenIndex(MarketType word)
{
    const unsigned kind = word & 0x000Fu;
    // 0x110E passes; 0x1000 fails for its zero board and 0x1101 for kind 1.
    return (word & 0xF000u) == 0x1000u && (word & 0x0F00u) != 0 && (kind == 0 || kind == 0xEu);
}

struct CodeMapping {
    const char* server;
    const char* standard;
};
constexpr CodeMapping kMappings[] = {{"1A0001", "000001"}, {"2A01", "399001"}};

}  // namespace

int ToStandardIndexCode(const StockKey* source, StockKey* destination)
{
    if (source == nullptr || destination == nullptr)
        return 0;
    *destination = *source;
    if (!IsShanghaiShenzhenIndex(source->type))
        return 0;
    // The extra zero byte ends a code that fills its field, which _stricmp needs.
    char code[sizeof source->code + 1] = {};
    std::memcpy(code, source->code, sizeof source->code);
    for (const CodeMapping& m : kMappings) {
        if (::_stricmp(code, m.server) != 0)
            continue;
        std::memset(destination->code, 0, sizeof destination->code);
        std::memcpy(destination->code, m.standard, std::strlen(m.standard));
        return 1;
    }
    return 0;
}
