/*
 * Extends the index minute series by one band of values that runs parallel to the minutes: slot i
 * of m_values belongs to slot i of m_minutes. SetCapacity sizes both, an answer then rewrites the
 * minutes from 0 on, and pushes change a minute or append to them. Price, volume and m_filled are
 * handled by the base class; the code here adds the band values for the same minutes.
 */
#include "chartlib/panes/IndexBandSeries.h"
#include <algorithm>
#include <new>
#include "shared/market/PacketBytes.h"

namespace {
constexpr size_t kFirstPriceOffset = 16;
constexpr size_t kReferenceOffset = 20;
constexpr size_t kPointCountOffset = 96;
constexpr size_t kPointsOffset = 100;
constexpr size_t kPushMinute = 8;
constexpr size_t kPushBuy = 224;
constexpr size_t kPushSell = 228;
constexpr size_t kPushAdl = 252;

// Bytes of one point by answer type. 0 marks a type this series does not take, and TakeAnswer
// turns it down.
size_t PointSize(uint16_t type)
{
    switch (type) {
    case IndexMinuteSeries::kPlainAnswer: return 8;
    case IndexBandSeries::kAdlAnswer: return 12;
    case IndexBandSeries::kLongShortAnswer:
    case IndexBandSeries::kBuySellAnswer: return 16;
    default: return 0;
    }
}
}  // namespace

IndexBandSeries::Band IndexBandOfOpenType(int openType)
{
    switch (openType) {
    case 21: case 30: return IndexBandSeries::kAdl;
    case 22: case 31: return IndexBandSeries::kLongShort;
    case 23: case 32: return IndexBandSeries::kBuySell;
    default: return IndexBandSeries::kNoBand;
    }
}

// Goes through the band, so paired open types ask for the same answer: 22 and 31 both lead to
// kLongShort and 0x0705.
uint16_t IndexBandRequestType(int openType)
{
    switch (IndexBandOfOpenType(openType)) {
    case IndexBandSeries::kAdl: return IndexBandSeries::kAdlAnswer;
    case IndexBandSeries::kLongShort: return IndexBandSeries::kLongShortAnswer;
    case IndexBandSeries::kBuySell: return IndexBandSeries::kBuySellAnswer;
    default: return 0;
    }
}

bool IndexBandSeries::SetCapacity(int count)
{
    // The base call resets m_filled. For a count of 0 or less it leaves its buffers as they are,
    // and the band slots stay with them.
    if (!IndexMinuteSeries::SetCapacity(count))
        return false;
    if (count <= 0)
        return true;
    try {
        for (int j = 0; j < 2; ++j) {
            const bool used = m_band != kNoBand && (j == 0 || m_band == kBuySell);
            if (used)
                m_values[j].assign(static_cast<size_t>(count), 0);
            else
                m_values[j].clear();
        }
    } catch (const std::bad_alloc&) {
        // All slots go together: with m_minutes empty, TakeAnswer and TakePush return false before
        // they index a band slot.
        m_values[0].clear();
        m_values[1].clear();
        m_minutes.clear();
        m_volumes.clear();
        return false;
    }
    return true;
}

// A zero after the first minute repeats the minute before (ADL, buy and sell force).
static int32_t OrPrevious(const std::vector<int32_t>& values, int i, int32_t v)
{
    // The slot before was already replaced if it was zero itself, so 5, 0, 0, 7 is stored as 5, 5,
    // 5, 7. This needs the points to be taken in ascending order.
    return v == 0 && i > 0 ? values[static_cast<size_t>(i) - 1] : v;
}

// Stores a value only when the answer carries the pane's band. A plain answer in an ADL pane
// renews price and volume and leaves m_values untouched.
void IndexBandSeries::TakeBandPoint(uint16_t type, int i, const uint8_t* point)
{
    const auto k = static_cast<size_t>(i);
    if (type == kAdlAnswer && m_band == kAdl)
        m_values[0][k] = OrPrevious(m_values[0], i, ValueAt<int32_t>(point, 8));
    else if (type == kLongShortAnswer && m_band == kLongShort)
        m_values[0][k] = ValueAt<int16_t>(point, 10) - ValueAt<int16_t>(point, 12);
    else if (type == kBuySellAnswer && m_band == kBuySell)
        for (int j = 0; j < 2; ++j)
            m_values[j][k] = OrPrevious(m_values[j], i, ValueAt<int32_t>(point, 8 + 4 * static_cast<size_t>(j)));
}

bool IndexBandSeries::TakeAnswer(const uint8_t* packet, int length, int32_t previousClose)
{
    if (packet == nullptr || !FitsIn(length, 0, kPointsOffset) || m_minutes.empty())
        return false;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    const size_t pointSize = PointSize(type);
    const int n = ValueAt<int16_t>(packet, kPointCountOffset);
    // The checks end here, before the first write, so a rejected packet leaves the old minutes in
    // place. 240 ADL points, for example, need 100 + 240 * 12 = 2980 bytes.
    if (pointSize == 0 || n < 0 || !RecordsFit(length, kPointsOffset, n, pointSize))
        return false;
    const int32_t firstPrice = ValueAt<int32_t>(packet, kFirstPriceOffset);
    m_reference[0] = ValueAt<int32_t>(packet, kReferenceOffset);
    m_reference[1] = ValueAt<int32_t>(packet, kReferenceOffset + 4);
    m_filled = std::min(n, Capacity());
    m_lastCumulative = 0;
    for (int i = 0; i < m_filled; ++i) {
        const uint8_t* point = packet + kPointsOffset + static_cast<size_t>(i) * pointSize;
        TakePoint(i, ValueAt<int32_t>(point, 0), ValueAt<uint32_t>(point, 4), firstPrice, previousClose);
        TakeBandPoint(type, i, point);
    }
    return true;
}

void IndexBandSeries::TakeBandPush(int c, const uint8_t* record)
{
    const auto k = static_cast<size_t>(c);
    switch (m_band) {
    case kLongShort: m_values[0][k] = 0; break;
    case kBuySell:
        m_values[0][k] = ValueAt<int32_t>(record, kPushBuy);
        m_values[1][k] = ValueAt<int32_t>(record, kPushSell);
        break;
    case kAdl: m_values[0][k] = ValueAt<int32_t>(record, kPushAdl); break;
    default: break;
    }
}

bool IndexBandSeries::TakePush(const uint8_t* record, size_t length, int32_t previousClose)
{
    // Asked for before the base call, which is content with 240 bytes; a shorter record would
    // otherwise change the price and leave the band behind.
    if (record == nullptr || length < kBandPushSize)
        return false;
    // Saved because the base call moves m_filled. With 10 minutes filled and a push for minute 13,
    // the loop below fills 10 to 12 and TakeBandPush writes 13.
    const int before = m_filled;
    const int c = ValueAt<uint16_t>(record, kPushMinute);
    if (!IndexMinuteSeries::TakePush(record, length, previousClose))
        return false;
    if (m_band == kNoBand)
        return true;
    // The gap minutes: no balance, no force, the ADL of the minute before.
    for (int g = before; g < c; ++g) {
        const auto k = static_cast<size_t>(g);
        // Slot k - 1 exists, as the base refuses a push while m_filled is 0 and g therefore starts
        // at 1 or more.
        m_values[0][k] = m_band == kAdl ? m_values[0][k - 1] : 0;
        if (m_band == kBuySell)
            m_values[1][k] = 0;
    }
    TakeBandPush(c, record);
    return true;
}
