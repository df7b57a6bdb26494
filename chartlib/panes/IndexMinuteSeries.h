// IndexMinuteSeries: the day's minutes of an index minute chart as its pane keeps them (price,
// minute volume, and for the composite indices the lead line and the balance), filled from the
// minute answers 0x0703 and 0x0702 and from pushed quotes. The packets are shared and read-only:
// what the pane corrects (a falling cumulative volume, a missing lead) stays in its own state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "chartlib/objects/MinuteSeries.h"

// One minute as the price figure reads it: the price, the mark flag (an information mine falls
// into the minute) and, as the value, the mines' group in the pane's list counted from 1 (0
// none).
using IndexMinuteRecord = MinutePricePoint;

class IndexMinuteSeries {
public:
    virtual ~IndexMinuteSeries() = default;
    static constexpr uint16_t kPlainAnswer = 0x0703;      // price and cumulative volume
    static constexpr uint16_t kCompositeAnswer = 0x0702;  // also lead and balance
    // The fields of a pushed quote record that are read, the last one ending here.
    static constexpr size_t kPushedRecordSize = 240;

    // The minute slots afresh, all zero; the lead and balance only when they exist. false
    // when the buffers cannot be had: the series then holds no slot and takes nothing.
    virtual bool SetCapacity(int count);
    // Minutes and volumes cleared over the capacity (lead and balance stay).
    void Clear();

    // A minute answer of either type (the whole packet, length bytes received), with the
    // previous close of the live stock; false when it is not one or its points do not lie
    // inside the bytes.
    virtual bool TakeAnswer(const uint8_t* packet, int length, int32_t previousClose);
    // A pushed quote record (from its StockKey on, length bytes of it inside the packet);
    // false when nothing changed.
    virtual bool TakePush(const uint8_t* record, size_t length, int32_t previousClose);

    int Capacity() const { return static_cast<int>(m_minutes.size()); }
    int Filled() const { return m_filled; }
    bool HasLead() const { return !m_lead.empty(); }
    // Of the last answer: the first-minute price and the two reference values.
    int32_t Reference(int which) const { return m_reference[which & 1]; }

    std::vector<IndexMinuteRecord>& Minutes() { return m_minutes; }
    const std::vector<IndexMinuteRecord>& Minutes() const { return m_minutes; }
    int32_t Price(int i) const { return PointPrice(m_minutes.data(), i); }
    const std::vector<int32_t>& Volumes() const { return m_volumes; }
    const std::vector<int32_t>& Lead() const { return m_lead; }
    const std::vector<int32_t>& Balance() const { return m_balance; }

protected:
    void SetPrice(int i, int32_t price);
    void TakePoint(int i, int32_t price, uint32_t cumulative, int32_t firstPrice, int32_t previousClose);

    std::vector<IndexMinuteRecord> m_minutes;
    std::vector<int32_t> m_volumes;
    std::vector<int32_t> m_lead;
    std::vector<int32_t> m_balance;
    int m_filled = 0;
    double m_lastCumulative = 0;
    int32_t m_reference[2] = {};
};

// The lead in price units: ten-thousandths of the previous close above it.
int32_t LeadPrice(int16_t lead, int32_t previousClose);
