#include "tools/quoteserver/RankingAnswer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kRequestFields = 26;
constexpr size_t kHead = 24;

// The ranked value of a kind in hundredths, and whether larger ranks first.
int64_t RankValue(const RankedStock& s, int bit, bool* descending)
{
    *descending = true;
    const int64_t close = s.previousClose, latest = s.quote.latest, open = s.quote.open;
    const int64_t change = close > 0 && latest > 0 ? (latest - close) * 10000 / close : 0;
    // The demo market keeps no minute history or order book: the last minutes' move and the
    // bid/ask balance are taken from the move since the open.
    const int64_t sinceOpen = open > 0 && latest > 0 ? (latest - open) * 10000 / open : 0;
    switch (bit) {
    case 0x001: return change;
    case 0x002: *descending = false; return change;
    case 0x004: return sinceOpen;
    case 0x008: *descending = false; return sinceOpen;
    case 0x010: return open + latest > 0 ? (latest - open) * 10000 / (open + latest) : 0;
    case 0x020: *descending = false; return open + latest > 0 ? (latest - open) * 10000 / (open + latest) : 0;
    case 0x040: return close > 0 ? std::llabs(latest - open) * 10000 / close : 0;
    case 0x080: return s.averageVolume > 0 ? static_cast<int64_t>(s.quote.volume) * 100 / s.averageVolume : 0;
    default: return static_cast<int64_t>(std::llround(static_cast<double>(s.quote.amount) / 100.0));
    }
}

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

}  // namespace

bool RanksInCategory(uint16_t word, uint16_t type)
{
    if (word == kRankingAllAShares)
        return (type & 0xF00F) == 0x1001 && (type & 0x0F00) != 0;
    return type == word;
}

std::vector<uint8_t> BuildRankingAnswer(const uint8_t* request, size_t length, const std::vector<RankedStock>& stocks)
{
    if (request == nullptr || length < kRequestFields)
        return {};
    const int rows = std::clamp<int>(ValueAt<uint16_t>(request, 22), 1, kRankingMaxRows);
    const size_t count = std::min<size_t>(static_cast<size_t>(rows), stocks.size());
    std::vector<uint8_t> answer(kHead, 0);
    std::memcpy(answer.data(), request, 16);
    PutU16(answer, 16, kRankingAllKinds);
    PutU16(answer, 18, static_cast<uint16_t>(count));
    PutU16(answer, 20, kRankingMinutes);
    for (int bit = 1; bit <= 0x100; bit <<= 1) {
        std::vector<std::pair<int64_t, const RankedStock*>> ranked;
        bool descending = true;
        for (const RankedStock& s : stocks)
            ranked.push_back({RankValue(s, bit, &descending), &s});
        std::stable_sort(ranked.begin(), ranked.end(), [descending](const auto& a, const auto& b) {
            return descending ? a.first > b.first : a.first < b.first;
        });
        for (size_t i = 0; i < count; ++i) {
            uint8_t entry[16] = {};
            const RankedStock& s = *ranked[i].second;
            std::memcpy(entry, &s.key.type, 2);
            std::memcpy(entry + 2, s.key.code, 6);
            std::memcpy(entry + 8, &s.quote.latest, 4);
            const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(ranked[i].first, INT32_MIN, INT32_MAX));
            std::memcpy(entry + 12, &value, 4);
            answer.insert(answer.end(), entry, entry + 16);
        }
    }
    return answer;
}
