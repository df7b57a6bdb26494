// The newest price of a stock in a quote answer (16-bit record count) or a push (32-bit count),
// its records walked by their size: 192 bytes of common part and the market's quote part.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "shared/market/StockKey.h"

inline int32_t PriceIn(const std::vector<uint8_t>& packet, const StockKey& key, bool countIs32 = false)
{
    if (packet.size() < 20)
        return 0;
    int count = 0;
    if (countIs32) {
        uint32_t n = 0;
        std::memcpy(&n, &packet[16], 4);
        count = n > 0x7FFFFFFFu ? 0 : static_cast<int>(n);
    } else {
        int16_t n = 0;
        std::memcpy(&n, &packet[16], 2);
        count = n;
    }
    size_t at = 20;
    for (int i = 0; i < count && at + 8 <= packet.size(); ++i) {
        StockKey k;
        std::memcpy(&k, &packet[at], 8);
        const size_t quote = (k.type & 0x0F00) && ((k.type & 0xF) == 0 || (k.type & 0xF) == 0xE) ? 80 : 112;
        if (std::memcmp(&k, &key, 8) == 0 && at + 192 + 16 <= packet.size()) {
            int32_t price = 0;
            std::memcpy(&price, &packet[at + 192 + 12], 4);
            return price;
        }
        at += 192 + quote;
    }
    return 0;
}
