#include "tickdesk/grid/QuoteRecordView.h"
#include <algorithm>
#include <cstring>

QuoteRecordView::QuoteRecordView(const void* record, size_t available, int marketSize)
    : m_record(static_cast<const uint8_t*>(record))
{
    if (m_record == nullptr)
        return;
    m_commonSize = static_cast<int>(std::min<size_t>(available, kQuoteCommonSize));
    const size_t behind = available > kQuoteCommonSize ? available - kQuoteCommonSize : 0;
    m_marketSize = static_cast<int>(std::min<size_t>(behind, static_cast<size_t>(std::max(marketSize, 0))));
}

bool QuoteRecordView::Inside(int offset, int width, int limit) const
{
    return m_record != nullptr && offset >= 0 && offset + width <= limit;
}

int32_t QuoteRecordView::CommonInt(int offset) const
{
    int32_t value = 0;
    if (Inside(offset, 4, m_commonSize))
        std::memcpy(&value, m_record + offset, 4);
    return value;
}

int16_t QuoteRecordView::CommonShort(int offset) const
{
    int16_t value = 0;
    if (Inside(offset, 2, m_commonSize))
        std::memcpy(&value, m_record + offset, 2);
    return value;
}

float QuoteRecordView::CommonFloat(int offset) const
{
    float value = 0;
    if (Inside(offset, 4, m_commonSize))
        std::memcpy(&value, m_record + offset, 4);
    return value;
}

int32_t QuoteRecordView::MarketInt(int offset) const
{
    int32_t value = 0;
    if (Inside(offset, 4, m_marketSize))
        std::memcpy(&value, m_record + kQuoteCommonSize + offset, 4);
    return value;
}

uint32_t QuoteRecordView::MarketUInt(int offset) const
{
    return static_cast<uint32_t>(MarketInt(offset));
}

float QuoteRecordView::MarketFloat(int offset) const
{
    float value = 0;
    if (Inside(offset, 4, m_marketSize))
        std::memcpy(&value, m_record + kQuoteCommonSize + offset, 4);
    return value;
}

int32_t ReadIntField(const void* bytes, size_t size, size_t offset)
{
    int32_t value = 0;
    if (bytes != nullptr && offset <= size && size - offset >= 4)
        std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, 4);
    return value;
}

float ReadFloatField(const void* bytes, size_t size, size_t offset)
{
    float value = 0;
    if (bytes != nullptr && offset <= size && size - offset >= 4)
        std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, 4);
    return value;
}
