/*
 * Turns minute answers and pushed quotes into per-minute prices and volumes, and for composite
 * indices also a lead line and a balance. SetCapacity must supply the slots first, then an answer
 * fills them from minute 0, and only after that are pushes accepted. The packets carry cumulative
 * volumes, so m_lastCumulative links the two paths: the answer leaves the day's running total
 * there and the next push is measured against it. Slots from m_filled up to the capacity hold no
 * minute yet.
 */
#include "chartlib/panes/IndexMinuteSeries.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include "shared/market/PacketBytes.h"

namespace {
constexpr size_t kFirstPriceOffset = 16;
constexpr size_t kReferenceOffset = 20;
constexpr size_t kPointCountOffset = 96;
constexpr size_t kPointsOffset = 100;
constexpr size_t kPlainPointSize = 8;
constexpr size_t kCompositePointSize = 16;

// The pushed record's fields, from its StockKey.
constexpr size_t kPushMinute = 8;
constexpr size_t kPushReference = 196;
constexpr size_t kPushLatest = 204;
constexpr size_t kPushCumulative = 208;
constexpr size_t kPushLead = 234;
constexpr size_t kPushBalanceA = 236;
constexpr size_t kPushBalanceB = 238;

// Cuts the fraction off and limits the result to the int32_t range, since casting a double outside
// that range is undefined. 3e9 becomes 2147483647; NaN and infinity become 0.
int32_t Truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
}  // namespace

int32_t LeadPrice(int16_t lead, int32_t previousClose)
{
    // A lead of 2500 over a previous close of 4000 gives 1.25 * 4000 = 5000; a lead of 0 gives the
    // previous close itself.
    return Truncated((lead * 0.0001 + 1.0) * previousClose);
}

// The price alone; the minute's mark and group stay.
void IndexMinuteSeries::SetPrice(int i, int32_t price)
{
    // Overwrites the first bytes of the record, so the price has to stay the first member of
    // IndexMinuteRecord. The index is not checked here.
    std::memcpy(reinterpret_cast<uint8_t*>(m_minutes.data()) + static_cast<size_t>(i) * sizeof(IndexMinuteRecord), &price,
                sizeof price);
}

bool IndexMinuteSeries::SetCapacity(int count)
{
    // Reset even for a count of 0 or less, which keeps the buffers but makes the series wait for a
    // new answer before it takes pushes.
    m_filled = 0;
    if (count <= 0)
        return true;
    const bool composite = !m_lead.empty();
    try {
        m_minutes.assign(static_cast<size_t>(count), IndexMinuteRecord{0, 0, 0});
        m_volumes.assign(static_cast<size_t>(count), 0);
        if (composite) {
            m_lead.assign(static_cast<size_t>(count), 0);
            m_balance.assign(static_cast<size_t>(count), 0);
        }
    } catch (const std::bad_alloc&) {
        // The four buffers are emptied together, so a partly successful allocation cannot leave
        // them with different lengths.
        m_minutes.clear();
        m_volumes.clear();
        m_lead.clear();
        m_balance.clear();
        return false;
    }
    return true;
}

// Whole records are reset, marks and groups included, while m_filled and m_lastCumulative keep
// their values.
void IndexMinuteSeries::Clear()
{
    std::fill(m_minutes.begin(), m_minutes.end(), IndexMinuteRecord{0, 0, 0});
    std::fill(m_volumes.begin(), m_volumes.end(), 0);
}

// Calls must run upwards from minute 0 with m_lastCumulative at 0. Cumulative volumes of 100, 250,
// 240 and 300 then give minute volumes of 100, 150, 0 and 50.
void IndexMinuteSeries::TakePoint(int i, int32_t price, uint32_t cumulative, int32_t firstPrice,
                                  int32_t previousClose)
{
    const auto k = static_cast<size_t>(i);
    int32_t volume = 0;
    // A cumulative volume below the last one is no volume; the last one is kept.
    if (cumulative > 0 && cumulative >= m_lastCumulative) {
        volume = Truncated(cumulative - m_lastCumulative);
        m_lastCumulative = cumulative;
    }
    m_volumes[k] = volume;
    // A minute with volume keeps its own price even if that is 0; only a minute with neither
    // volume nor price borrows one.
    if (volume > 0 || price > 0) {
        SetPrice(i, price);
    } else if (i == 0) {
        SetPrice(i, firstPrice > 0 ? firstPrice : previousClose);
    } else {
        // Copies the whole record, so the mark and group of the minute before come along, unlike
        // with SetPrice.
        m_minutes[k] = m_minutes[k - 1];
    }
}

bool IndexMinuteSeries::TakeAnswer(const uint8_t* packet, int length, int32_t previousClose)
{
    if (packet == nullptr || !FitsIn(length, 0, kPointsOffset))
        return false;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type != kPlainAnswer && type != kCompositeAnswer)
        return false;
    const bool composite = type == kCompositeAnswer;
    const size_t pointSize = composite ? kCompositePointSize : kPlainPointSize;
    const int n = ValueAt<int16_t>(packet, kPointCountOffset);
    if (n < 0 || !RecordsFit(length, kPointsOffset, n, pointSize) || m_minutes.empty())
        return false;
    // The first composite answer creates the two buffers, and from then on their presence marks
    // the series as composite. A failure returns before any minute is changed.
    if (composite && m_lead.empty()) {
        try {
            m_lead.assign(m_minutes.size(), 0);
            m_balance.assign(m_minutes.size(), 0);
        } catch (const std::bad_alloc&) {
            m_lead.clear();
            m_balance.clear();
            return false;
        }
    }
    // Minutes past the new end would otherwise keep lead and balance from an earlier answer.
    if (composite) {
        std::fill(m_lead.begin(), m_lead.end(), 0);
        std::fill(m_balance.begin(), m_balance.end(), 0);
    }
    const int32_t firstPrice = ValueAt<int32_t>(packet, kFirstPriceOffset);
    m_reference[0] = ValueAt<int32_t>(packet, kReferenceOffset);
    m_reference[1] = ValueAt<int32_t>(packet, kReferenceOffset + 4);
    m_filled = std::min(n, Capacity());
    m_lastCumulative = 0;
    int16_t previousLead = 0;
    for (int i = 0; i < m_filled; ++i) {
        const uint8_t* point = packet + kPointsOffset + static_cast<size_t>(i) * pointSize;
        TakePoint(i, ValueAt<int32_t>(point, 0), ValueAt<uint32_t>(point, 4), firstPrice, previousClose);
        if (!composite)
            continue;
        int16_t lead = ValueAt<int16_t>(point, 8);
        // A missing lead repeats the last one, so 12, 0, -3 is read as 12, 12, -3. The raw lead is
        // carried on, not the price made from it.
        if (lead == 0 && i > 0)
            lead = previousLead;
        previousLead = lead;
        m_lead[static_cast<size_t>(i)] = LeadPrice(lead, previousClose);
        m_balance[static_cast<size_t>(i)] = ValueAt<int16_t>(point, 10) - ValueAt<int16_t>(point, 12);
    }
    return true;
}

bool IndexMinuteSeries::TakePush(const uint8_t* record, size_t length, int32_t previousClose)
{
    // An answer must have filled at least one minute, because the gap loop below copies from the
    // minute before.
    if (record == nullptr || length < kPushedRecordSize || m_filled == 0 || m_minutes.empty())
        return false;
    const int c = ValueAt<uint16_t>(record, kPushMinute);
    if (c >= Capacity())
        return false;
    const int32_t latest = ValueAt<int32_t>(record, kPushLatest);
    const uint32_t cumulative = ValueAt<uint32_t>(record, kPushCumulative);
    const int16_t lead = ValueAt<int16_t>(record, kPushLead);
    const int32_t balance = ValueAt<int16_t>(record, kPushBalanceA) - ValueAt<int16_t>(record, kPushBalanceB);
    // A falling cumulative volume is no volume; the last one is kept.
    const double d = cumulative >= m_lastCumulative ? cumulative - m_lastCumulative : 0.0;
    // The maximum keeps the total from falling, so after 1000, 900 and 1200 the last push counts
    // 200 and not 300.
    m_lastCumulative = std::max<double>(m_lastCumulative, cumulative);
    const auto k = static_cast<size_t>(c);
    // A minute already held: the new volume is added to its own, 50 and a rise of 200 making 250.
    // A lead of 0 leaves the stored lead price as it is.
    if (c < m_filled) {
        SetPrice(c, latest);
        m_volumes[k] = Truncated(m_volumes[k] + std::trunc(d));
        if (!m_balance.empty())
            m_balance[k] = balance;
        if (!m_lead.empty() && lead != 0)
            m_lead[k] = LeadPrice(lead, previousClose);
        return true;
    }
    // Minutes without a push repeat the price and lead before them with no volume. With m_filled
    // at 10 and c at 12, slots 10 and 11 are copied, slot 12 takes the whole volume since the last
    // total, and m_filled ends at 13.
    for (; m_filled < c; ++m_filled) {
        const auto g = static_cast<size_t>(m_filled);
        m_minutes[g] = m_minutes[g - 1];
        m_volumes[g] = 0;
        if (!m_balance.empty())
            m_balance[g] = 0;
        if (!m_lead.empty())
            m_lead[g] = m_lead[g - 1];
    }
    SetPrice(c, latest);
    m_volumes[k] = Truncated(d);
    if (!m_balance.empty())
        m_balance[k] = balance;
    if (!m_lead.empty())
        m_lead[k] = lead != 0 ? LeadPrice(lead, previousClose) : (k > 0 ? m_lead[k - 1] : 0);
    ++m_filled;
    return true;
}
