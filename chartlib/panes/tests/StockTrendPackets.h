// Minute-pane answers and pushes built byte by byte for the tests, and their delivery.
#pragma once
#include <algorithm>
#include <random>
#include <cstring>
#include <vector>
#include "chartlib/panes/CutStockTrend.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"

struct Minute {
    int32_t price;
    uint32_t volume;
};

template <typename T>
inline void Put(std::vector<uint8_t>& bytes, size_t at, T value)
{
    if (bytes.size() < at + sizeof(T))
        bytes.resize(at + sizeof(T), 0);
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

inline std::vector<uint8_t> Head(uint16_t type, int32_t requester, const StockKey& key, int16_t count, size_t size)
{
    std::vector<uint8_t> p(size, 0);
    Put(p, 0, type);
    p[2] = AdvanceRequestSequence(0);
    Put(p, 4, requester);
    Put(p, 8, key);
    Put(p, 16, count);
    return p;
}

// A day-chart answer: open in the quote block, the minutes from +312 (+ extra bytes before).
inline std::vector<uint8_t> DayChart(int32_t requester, const StockKey& key, int32_t open, const std::vector<Minute>& minutes,
                              size_t extra = 0, uint16_t type = 0x301)
{
    auto p = Head(type, requester, key, static_cast<int16_t>(minutes.size()), 312 + extra + 8 * minutes.size());
    Put(p, 200, open);
    for (size_t i = 0; i < minutes.size(); ++i) {
        Put(p, 312 + extra + 8 * i, minutes[i].price);
        Put(p, 316 + extra + 8 * i, minutes[i].volume);
    }
    return p;
}

// A pushed quote list with one record of the key: minute slot, latest price, total volume,
// bid and ask volumes.
inline std::vector<uint8_t> PushedQuote(const StockKey& key, uint16_t slot, int32_t latest, uint32_t total, int32_t bid = 0,
                                 int32_t ask = 0)
{
    const int size = GetMarketSpecificPart(&key, 192);
    auto p = Head(0x0A01, 0, key, 0, 20 + static_cast<size_t>(std::max(size, 304)));
    Put(p, 16, int32_t{1});
    Put(p, 20, key);
    Put(p, 20 + 8, slot);
    Put(p, 20 + 204, latest);
    Put(p, 20 + 208, total);
    for (size_t level = 0; level < 5; ++level) {
        Put(p, 20 + 220 + 8 * level, bid);
        Put(p, 20 + 260 + 8 * level, ask);
    }
    p.resize(20 + static_cast<size_t>(size));
    return p;
}

// A pushed minute list with one entry of the key and one record.
inline std::vector<uint8_t> PushedMinute(const StockKey& key, int16_t slot, int32_t price, uint32_t volume)
{
    auto p = Head(0x0A06, 0, key, 0, 20 + 12 + 24);
    Put(p, 16, int32_t{1});
    Put(p, 20, key);
    Put(p, 28, int32_t{1});
    Put(p, 32, slot);
    Put(p, 36, price);
    Put(p, 40, volume);
    return p;
}

inline int Deliver(CCutStockTrend& pane, const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return pane.OnUpdate(&notice, nullptr);
}

inline std::vector<int32_t> Prices(const CCutStockTrend& pane)
{
    std::vector<int32_t> out;
    for (int i = 0; i < pane.pointCount; ++i)
        out.push_back(PointPrice(pane.Points(), i));
    return out;
}

inline std::vector<int32_t> FirstOf(const std::vector<int32_t>& array, int n)
{
    return std::vector<int32_t>(array.begin(), array.begin() + std::min<size_t>(array.size(), static_cast<size_t>(n)));
}

// A mutated copy of a seed answer: bytes flipped (the type and sequence mostly kept, so that
// the handlers run), sometimes cut short; exactly its bytes on the heap, so that a read past
// them is a read past the block, and at least a packet head.
inline std::vector<uint8_t> Mutated(const std::vector<uint8_t>& seed, std::mt19937& random)
{
    std::vector<uint8_t> p = seed;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) {
        const size_t at = random() % p.size();
        if (at >= 4 || random() % 8 == 0)
            p[at] = static_cast<uint8_t>(random());
    }
    if (random() % 3 == 0)
        p.resize(random() % (p.size() + 1));
    std::vector<uint8_t> exact(p);
    exact.shrink_to_fit();
    if (exact.size() < 20)
        exact.resize(20);
    return exact;
}
