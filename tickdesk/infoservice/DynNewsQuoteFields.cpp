/*
 * Turns one raw quote record and a few reference figures into display texts, pairing each text
 * with its field id. The raw numbers are read at fixed byte offsets and combined into changes,
 * ratios and sums. A small collector then formats each result and appends it to the list handed
 * back. No state survives a call, so the output depends on the arguments and the formatting
 * helpers.
 */
#include "tickdesk/infoservice/DynNewsQuoteFields.h"
#include <cstring>
#include "chartlib/settings/NoValueText.h"
#include "tickdesk/grid/QuoteValueFormat.h"

namespace {

// Copied out byte by byte, because a position in a byte buffer need not be aligned for the wider
// type.
int32_t I32(const uint8_t* p, int at)
{
    int32_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}
uint32_t U32(const uint8_t* p, int at)
{
    uint32_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}
float F32(const uint8_t* p, int at)
{
    float v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// Keeps a reference to the caller's list, so it must not outlive that list. The order of calls is
// the order of the output.
class Fields {
public:
    explicit Fields(std::vector<std::pair<int32_t, CString>>& out) : m_out(out) {}
    void Wide(int32_t id, int64_t value, int64_t reference, int64_t divisor, int decimals)
    {
        char text[64];
        FormatQuoteValueWide(value, reference, divisor, decimals, text, sizeof text, 0);
        m_out.emplace_back(id, text);
    }
    void UInt(int32_t id, uint32_t value, int64_t divisor)
    {
        char text[64];
        FormatQuoteValueUInt(value, 0, divisor, 0, text, sizeof text, 0);
        m_out.emplace_back(id, text);
    }
    void Double(int32_t id, double value, int64_t divisor, int decimals)
    {
        char text[64];
        FormatQuoteValue(value, 0, divisor, decimals, text, sizeof text, 0);
        m_out.emplace_back(id, text);
    }
    void None(int32_t id) { m_out.emplace_back(id, GetNoValueText()); }

private:
    std::vector<std::pair<int32_t, CString>>& m_out;
};

// A double cut toward zero into 64 bits (out of range: 0, which shows the no-value text).
int64_t Cut(double value) { return value > -9.0e18 && value < 9.0e18 ? static_cast<int64_t>(value) : 0; }

}  // namespace

std::vector<std::pair<int32_t, CString>> FormatDynNewsQuoteFields(const uint8_t* r, const DynNewsQuoteBasis& b)
{
    std::vector<std::pair<int32_t, CString>> out;
    Fields f(out);
    const int64_t prev = b.previousClose, unit = b.priceUnit;
    const int dec = b.decimals;
    const int32_t open = I32(r, 192), high = I32(r, 196), low = I32(r, 200), last = I32(r, 204);
    const uint32_t total = U32(r, 208);
    const float amount = F32(r, 212);
    const uint32_t volumeUnitRaw = U32(r, 296);
    // The unit is used as a divisor below, so a stored 0 is replaced by 100.
    const int64_t volumeUnit = volumeUnitRaw != 0 ? volumeUnitRaw : 100;
    const int32_t bid1 = I32(r, 216), ask1 = I32(r, 256);
    const uint32_t bidVolume1 = U32(r, 220), askVolume1 = U32(r, 260);
    // Bid volumes lie at 220, 228 up to 252 and ask volumes at 260 up to 292. The sums are 64-bit
    // because five 32-bit volumes can exceed 32 bits.
    int64_t buys = 0, sells = 0;
    for (int k = 0; k < 5; ++k) {
        buys += U32(r, 220 + 8 * k);
        sells += U32(r, 260 + 8 * k);
    }
    f.Wide(10048, open, prev, unit, dec);
    f.Wide(10049, last, prev, unit, dec);
    // Without the test, a last price of 0 would show as a fall by the whole previous close.
    f.Wide(10050, last != 0 ? int64_t{last} - prev : 0, 0, unit, dec);
    f.UInt(10051, total, volumeUnit);
    f.UInt(10052, U32(r, 12), volumeUnit);
    f.Wide(10053, high, prev, unit, dec);
    f.Wide(10054, low, prev, unit, dec);
    f.Wide(10055, bid1, prev, unit, dec);
    f.Wide(10056, ask1, prev, unit, dec);
    // A change against no previous close has no meaning.
    if (prev != 0)
        f.Wide(10057, last != 0 ? (int64_t{last} - prev) * 100 : 0, 0, prev, dec);
    else
        f.None(10057);
    f.Wide(10059, prev, prev, unit, dec);
    // With total 5000, 240 minute points, 59 trade minutes and average 10000 the ratio is 200,
    // passed on with divisor 100. The added 1 keeps the divisor above zero at minute 0.
    if (b.averageVolume != 0) {
        const double ratio = static_cast<double>(total) * b.minutePoints * 100.0 /
                             (static_cast<double>(b.tradeMinutes + 1) * b.averageVolume);
        f.Wide(10060, Cut(ratio), 0, 100, 2);
    }
    f.UInt(10062, bidVolume1, volumeUnit);
    f.Wide(10061, bid1, prev, unit, dec);
    f.Wide(10063, ask1, prev, unit, dec);
    f.UInt(10064, askVolume1, volumeUnit);
    f.UInt(10065, U32(r, 20), volumeUnit);
    f.UInt(10066, U32(r, 16), volumeUnit);
    f.Double(10067, static_cast<double>(amount) * 100.0, 10000, 2);
    const double average = total != 0 ? static_cast<double>(amount) * static_cast<double>(unit) / total : 0.0;
    f.Wide(10069, Cut(average), prev, unit, dec);
    if (prev != 0)
        f.Wide(10070, (int64_t{high} - low) * 100, 0, prev, 2);
    else
        f.None(10070);
    const int64_t difference = buys - sells, sum = buys + sells;
    // Buys of 300 against sells of 100 give 200 * 10000 / 400 = 5000, which is 50 percent in
    // hundredths. Testing the sum prevents a division by zero when both sides are empty.
    f.Wide(10071, sum != 0 && difference != 0 ? difference * 10000 / sum : 0, 0, 100, 2);
    f.Wide(10072, difference, 0, volumeUnit, 2);
    return out;
}
