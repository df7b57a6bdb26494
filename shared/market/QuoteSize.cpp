#include "shared/market/QuoteSize.h"
#include <cstring>

int QuoteSizeOf(MarketType word)
{
    switch (word & 0xF000) {
    case 0x1000: {
        const bool index = (word & 0x0F00) != 0 && ((word & 0x000F) == 0 || (word & 0x000F) == 0xE);
        return index ? 80 : 112;
    }
    case 0x2000:
        return 108;
    case 0x4000:
    case 0x5000:
        return 104;
    case 0x6000:
        return 92;
    case 0x7000:
        return 48;
    case 0x8000:
        return 24;
    default:
        return 0;
    }
}

int GetMarketSpecificPart(const void* record, int base)
{
    if (record == nullptr)
        return 0;
    MarketType word;
    std::memcpy(&word, record, sizeof(word));
    const int size = QuoteSizeOf(word);
    return size == 0 ? 0 : base + size;
}
