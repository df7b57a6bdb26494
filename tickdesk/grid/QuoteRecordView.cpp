/*
 * Reads typed fields from a quote record without copying it, so the packet must outlive the view.
 * The constructor works out how many bytes of the common and the market part are really there, and
 * the typed getters go through PartField with the matching size.
 */
#include "tickdesk/grid/QuoteRecordView.h"
#include <algorithm>
#include "shared/market/PacketBytes.h"

QuoteRecordView::QuoteRecordView(const void* record, size_t available, int marketSize)
    : m_record(static_cast<const uint8_t*>(record))
{
    if (m_record == nullptr)
        return;
    // With 250 bytes available and a market size of 100, the common part gets 192 and the market
    // part the remaining 58. With only 100 available, the common part gets 100 and the market part
    // 0.
    m_commonSize = static_cast<int>(std::min<size_t>(available, kQuoteCommonSize));
    const size_t behind = available > kQuoteCommonSize ? available - kQuoteCommonSize : 0;
    // A negative market size counts as 0; cast directly to size_t it would become a huge limit.
    m_marketSize = static_cast<int>(std::min<size_t>(behind, static_cast<size_t>(std::max(marketSize, 0))));
}

namespace {

// A field of a part of size readable bytes; 0 outside it.
template <typename T>
T PartField(const uint8_t* part, int size, int offset)
{
    // The sign is tested before the cast, which would turn a negative offset into a huge one.
    return offset < 0 ? T{} : ValueInside<T>(part, static_cast<size_t>(size), static_cast<size_t>(offset));
}

}  // namespace

const uint8_t* QuoteRecordView::MarketPart() const
{
    // For a short record this may point behind the received bytes, but m_marketSize is then 0 and
    // nothing is read through it.
    return m_record != nullptr ? m_record + kQuoteCommonSize : nullptr;
}

int32_t QuoteRecordView::CommonInt(int offset) const { return PartField<int32_t>(m_record, m_commonSize, offset); }

int16_t QuoteRecordView::CommonShort(int offset) const { return PartField<int16_t>(m_record, m_commonSize, offset); }

float QuoteRecordView::CommonFloat(int offset) const { return PartField<float>(m_record, m_commonSize, offset); }

int32_t QuoteRecordView::MarketInt(int offset) const { return PartField<int32_t>(MarketPart(), m_marketSize, offset); }

uint32_t QuoteRecordView::MarketUInt(int offset) const
{
    // Keeps the 32 bits as they are: a stored -1 comes back as 4294967295.
    return static_cast<uint32_t>(MarketInt(offset));
}

float QuoteRecordView::MarketFloat(int offset) const { return PartField<float>(MarketPart(), m_marketSize, offset); }
