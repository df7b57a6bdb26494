// A real-time quote record as it came in an answer: the 192-byte common part and the market
// part behind it, whose size the record's market gives. Every field is read only inside the
// bytes that came and inside its part; a field outside reads as 0 (no value).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kQuoteCommonSize = 192;

class QuoteRecordView {
public:
    QuoteRecordView() = default;
    // record: the record's first byte; available: bytes of the answer from there on;
    // marketSize: the size of its market part (0 for a market without one).
    QuoteRecordView(const void* record, size_t available, int marketSize);

    const uint8_t* Record() const { return m_record; }
    int MarketSize() const { return m_marketSize; }

    // R+offset: fields of the common part (from the record's start).
    int32_t CommonInt(int offset) const;
    int16_t CommonShort(int offset) const;
    float CommonFloat(int offset) const;
    // M+offset: fields of the market part.
    int32_t MarketInt(int offset) const;
    uint32_t MarketUInt(int offset) const;
    float MarketFloat(int offset) const;

private:
    const uint8_t* MarketPart() const;

    const uint8_t* m_record = nullptr;
    int m_commonSize = 0;  // readable bytes of the common part
    int m_marketSize = 0;  // readable bytes of the market part
};
