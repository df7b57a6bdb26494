// Answers of the quote servers built for the panel tests, and the notice that carries them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRTable.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockKey.h"

inline CommNotify NoticeOf(const uint8_t* bytes, size_t length)
{
    CommNotify n{};
    n.subKind = kCommComplete;
    n.total = static_cast<int32_t>(length);
    n.data = bytes;
    return n;
}

inline bool TakeAnswer(CDrawRTable& table, CZqView* host, const std::vector<uint8_t>& packet, size_t length = SIZE_MAX)
{
    CommNotify n = NoticeOf(packet.data(), std::min(length, packet.size()));
    return table.OnUpdate(&n, host) != 0;
}

inline CString CellOf(const CDrawRTable& table, int index)
{
    CString text;
    table.GetCellText(index, text);
    return text;
}

// A packet head: type, sequence byte, the stock at +8 and a count at +16.
inline std::vector<uint8_t> AnswerHead(uint16_t type, uint8_t sequence, const StockKey& key, uint16_t count,
                                       size_t size)
{
    std::vector<uint8_t> p(std::max<size_t>(size, 20), 0);
    PutValue<uint16_t>(p.data(), 0, type);
    p[2] = sequence;
    PutValue<StockKey>(p.data(), 8, key);
    PutValue<uint16_t>(p.data(), 16, count);
    return p;
}

// One real-time entry (key, common part at +8, market block at +192) appended to a 0x0201
// or 0x0A01 answer; the count at +16 grows by one. Returns the entry's offset.
inline size_t AppendQuoteEntry(std::vector<uint8_t>& p, const StockKey& key)
{
    const size_t at = p.size();
    const int size = QuoteSizeOf(key.type);
    p.resize(at + 192 + static_cast<size_t>(size), 0);
    PutValue<StockKey>(p.data(), at, key);
    PutValue<uint16_t>(p.data(), 16, static_cast<uint16_t>(ValueAt<uint16_t>(p.data(), 16) + 1));
    return at;
}

// Every cut of each seed, then thousands of mutated copies (bytes changed, a count word
// replaced, the end cut), each placed against the guard page and handed to take(notice,
// random) as a received answer.
template <typename Take>
void FeedMutatedAnswers(GuardedBytes& guard, const std::vector<std::vector<uint8_t>>& seeds, uint32_t seed, Take take,
                        std::initializer_list<size_t> countsAt = {16}, size_t cutStep = 3)
{
    std::mt19937 random(seed);
    auto run = [&](const std::vector<uint8_t>& bytes, size_t length) {
        CommNotify n = NoticeOf(guard.Place(bytes.data(), length), length);
        take(n, random);
    };
    for (const auto& one : seeds)
        for (size_t cut = 0; cut <= one.size(); cut += cutStep)
            run(one, cut);
    const std::vector<size_t> counts(countsAt);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        for (int k = 0, n = 1 + static_cast<int>(random() % 6); k < n; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        const size_t countAt = counts[random() % counts.size()];
        if (random() % 3 == 0 && countAt + 2 <= bytes.size())
            PutValue<uint16_t>(bytes.data(), countAt, static_cast<uint16_t>(random()));
        bytes.resize(20 + random() % (bytes.size() - 19));
        run(bytes, bytes.size());
    }
}

// Each table takes the answer in or out of history mode at random; none grows or shrinks
// its cells.
inline void TakeInEveryMode(std::initializer_list<CDrawRTable*> tables, CZqView* host, CommNotify& n,
                            std::mt19937& random)
{
    for (CDrawRTable* table : tables) {
        if (random() % 2 == 0)
            table->AddStyle(kTableHistoryMode);
        else
            table->ClearStyle(kTableHistoryMode);
        const int cells = table->CellCount();
        table->OnUpdate(&n, host);
        ASSERT_EQ(cells, table->CellCount());
    }
}
