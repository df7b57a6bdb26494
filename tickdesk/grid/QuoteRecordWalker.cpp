/*
 * Walks the variable-length quote records of an answer, handing out a key and a view of each. Next
 * checks the common part, asks MarketSizeAt for the length of the market part, checks that too,
 * and only then moves on. The views point into the packet, which must stay alive while they are
 * used.
 */
#include "tickdesk/grid/QuoteRecordWalker.h"
#include <cstring>
#include "shared/market/QuoteSize.h"

QuoteRecordWalker::QuoteRecordWalker(const void* packet, size_t length, size_t first, int64_t count)
    : m_packet(static_cast<const uint8_t*>(packet)), m_length(packet != nullptr ? length : 0), m_first(first),
      m_position(first), m_count(count)
{
    // The head's market lies at bytes 8 and 9; a shorter packet leaves it 0.
    if (m_length >= 10)
        std::memcpy(&m_headerMarket, m_packet + 8, sizeof(m_headerMarket));
}

int QuoteRecordWalker::MarketSizeAt(const StockKey& key) const
{
    if (const int own = QuoteSizeOf(key.type); own > 0)
        return own;
    if (const int head = QuoteSizeOf(m_headerMarket); head > 0)
        return head;
    // Neither market tells: the records are taken to share the bytes evenly.
    if (m_count <= 0 || m_length <= m_first)
        return -1;
    // Uses the whole record area and count, not what is left, so the share is the same at every
    // step. With 696 bytes and 3 records each has 232, which leaves 40 for the market part; an
    // uneven split or a share below 192 gives -1.
    const uint64_t bytes = m_length - m_first;
    const uint64_t count = static_cast<uint64_t>(m_count);
    if (bytes % count != 0 || bytes / count < kQuoteCommonSize)
        return -1;
    return static_cast<int>(bytes / count - kQuoteCommonSize);
}

bool QuoteRecordWalker::Next(StockKey& key, QuoteRecordView& record)
{
    // The position is compared with the length before subtracting, as the unsigned difference
    // would wrap for a first offset behind the packet.
    if (m_taken >= m_count || m_position > m_length || m_length - m_position < kQuoteCommonSize)
        return false;
    std::memcpy(&key, m_packet + m_position, sizeof(key));
    const int marketSize = MarketSizeAt(key);
    if (marketSize < 0 || m_length - m_position - kQuoteCommonSize < static_cast<size_t>(marketSize)) {
        // Marks all records as taken so that later calls also return false. The key has already
        // been overwritten by then.
        m_taken = m_count;  // what does not fit is dropped
        return false;
    }
    const size_t step = kQuoteCommonSize + static_cast<size_t>(marketSize);
    record = QuoteRecordView(m_packet + m_position, step, marketSize);
    m_position += step;
    ++m_taken;
    return true;
}
