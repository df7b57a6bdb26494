// Answers of the quote servers built for the panel tests, and the notice that carries them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "chartlib/quotepanels/DrawRTable.h"
#include "datastore/QuoteSize.h"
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
