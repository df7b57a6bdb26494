// Steps through the real-time quote records of an answer. Each record is 192 bytes of
// common part and the market part of its own market; a record whose key has no market part
// (a zero key) takes the size of the answer head's market; only when neither gives a size
// is the even share of the bytes by the record count taken. A record that does not fit in
// the bytes received ends the walk, and so does a count larger than the records present.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"
#include "tickdesk/grid/QuoteRecordView.h"

class QuoteRecordWalker {
public:
    // packet: the whole answer (its head holds the fallback key); first: offset of the first
    // record; count: the record count the answer states.
    QuoteRecordWalker(const void* packet, size_t length, size_t first, int64_t count);

    // The next record that fits; false at the end.
    bool Next(StockKey& key, QuoteRecordView& record);
    // Offset of the next record.
    size_t Position() const { return m_position; }

private:
    int MarketSizeAt(const StockKey& key) const;

    const uint8_t* m_packet;
    size_t m_length;
    size_t m_first;
    size_t m_position;
    int64_t m_count;
    int64_t m_taken = 0;
    MarketType m_headerMarket = 0;
};
