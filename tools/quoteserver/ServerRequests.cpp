#include "tools/quoteserver/ServerRequests.h"

#include <algorithm>
#include <cstring>
#include "shared/market/QuoteSize.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kHead = 20;

} // namespace

std::vector<StockKey> RequestKeys(const uint8_t* packet, size_t length)
{
    std::vector<StockKey> keys;
    if (!packet || length < kHead)
        return keys;
    const int16_t count = ReadI16(packet + 16);
    const size_t n = std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, (length - kHead) / 8);
    for (size_t i = 0; i < n && keys.size() < kMaxStocksKept; ++i) {
        StockKey key;
        std::memcpy(&key, packet + kHead + 8 * i, sizeof key);
        if (key.type != 0)
            keys.push_back(key);
    }
    return keys;
}

bool SplitComposite(const uint8_t* packet, size_t length, std::vector<std::pair<const uint8_t*, size_t>>& parts)
{
    parts.clear();
    if (!packet || length < 18)
        return false;
    const int16_t count = ReadI16(packet + 16);
    if (count <= 0)
        return true;
    const size_t table = 18 + 2 * static_cast<size_t>(count);
    if (table > length)
        return false;
    size_t total = table;
    for (int i = 0; i < count; ++i) {
        const int16_t part = ReadI16(packet + 18 + 2 * i);
        total += part > 0 ? static_cast<size_t>(part) : 0;
    }
    if (total > length)
        return false;
    size_t at = table;
    for (int i = 0; i < count; ++i) {
        const int16_t part = ReadI16(packet + 18 + 2 * i);
        if (part <= 0)
            continue;
        parts.emplace_back(packet + at, static_cast<size_t>(part));
        at += static_cast<size_t>(part);
    }
    return true;
}

std::vector<StockKey> ReportAnswerKeys(const uint8_t* answer, size_t length)
{
    std::vector<StockKey> keys;
    if (!answer || length < kHead)
        return keys;
    const int16_t count = ReadI16(answer + 16);
    size_t at = kHead;
    for (int i = 0; i < count && at + sizeof(StockKey) <= length && keys.size() < kMaxStocksKept; ++i) {
        StockKey key;
        std::memcpy(&key, answer + at, sizeof key);
        const int quote = QuoteSizeOf(key.type);
        if (key.type == 0 || quote <= 0)
            break;
        keys.push_back(key);
        at += 192 + static_cast<size_t>(quote);
    }
    return keys;
}
