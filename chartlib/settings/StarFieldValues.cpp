// What the star field asks of the quote server for its two items, and the number it plots
// for each item of a stock.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RealTimeQuote.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ValueItems.h"

namespace {

// The bit number must stay within 0 to 31, since a wider shift is undefined; the highest used here
// is 25.
constexpr uint32_t Bit(int n)
{
    return 1u << n;
}

// The volume bits of the five bid and five ask levels.
constexpr uint32_t kLevelVolumeBits =
    Bit(7) | Bit(9) | Bit(11) | Bit(13) | Bit(15) | Bit(17) | Bit(19) | Bit(21) | Bit(23) | Bit(25);

// Ors the fields that one item needs into mask and extra, so items can be gathered in any order
// and a field shared by two of them is asked for once. What is asked here has to match what
// GetStarFieldItemValue reads for the same id.
void AddItemBits(int id, uint32_t& mask, uint32_t& extra)
{
    switch (id) {
    case 10048: mask |= Bit(0); return;
    case 10049: case 10050: case 10057: case 10124: mask |= Bit(3); return;
    // An item whose value is divided by the volume unit asks for the unit as well as for its
    // volume.
    case 10051: mask |= Bit(4) | kQuoteFieldVolumeUnit; return;
    // The current, inner and outer volumes are read from the extra record, so they set an extra
    // flag in place of a volume bit.
    case 10052: mask |= kQuoteFieldVolumeUnit; extra |= kExtraCurrentVolume; return;
    case 10053: mask |= Bit(1); return;
    case 10054: mask |= Bit(2); return;
    case 10055: case 10061: case 10102: mask |= Bit(6); return;
    case 10056: case 10063: case 10112: mask |= Bit(16); return;
    case 10060: case 10122: mask |= Bit(4); return;
    case 10062: case 10103: mask |= Bit(7) | kQuoteFieldVolumeUnit; return;
    case 10064: case 10113: mask |= Bit(17) | kQuoteFieldVolumeUnit; return;
    case 10065: mask |= kQuoteFieldVolumeUnit; extra |= kExtraInnerVolume; return;
    case 10066: mask |= kQuoteFieldVolumeUnit; extra |= kExtraOuterVolume; return;
    case 10067: mask |= Bit(5); return;
    // 10069 is the amount over the volume, so it needs both fields.
    case 10069: mask |= Bit(4) | Bit(5); return;
    case 10070: mask |= Bit(1) | Bit(2); return;
    // 10071 is a ratio of level volumes in which the unit cancels out, while 10072 is a plain
    // difference and needs it.
    case 10071: mask |= kLevelVolumeBits; return;
    case 10072: mask |= kLevelVolumeBits | kQuoteFieldVolumeUnit; return;
    // Items such as 10059 and 10123 end here and ask for nothing, because their values come from
    // the stock entry.
    default: break;
    }
    // Bid levels 2 to 5 (10104 ... 10111) and ask levels 2 to 5 (10114 ... 10121): a price
    // and a volume each, fields 8 ... 15 and 18 ... 25.
    if (id >= 10104 && id <= 10111) {
        // The offset gives the field and its parity the sort: 10107 has offset 3, so bit 11, and
        // being odd it is a volume and takes the unit too.
        mask |= Bit(8 + id - 10104) | ((id - 10104) % 2 ? kQuoteFieldVolumeUnit : 0);
    } else if (id >= 10114 && id <= 10121) {
        mask |= Bit(18 + id - 10114) | ((id - 10114) % 2 ? kQuoteFieldVolumeUnit : 0);
    }
}

// A finite value, or 0: what the pane plots must never be an infinity or NaN.
double Plottable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A zero denominator gives 0 in place of an infinity; a negative one is divided by as usual.
double Ratio(double numerator, double denominator)
{
    return denominator != 0.0 ? Plottable(numerator / denominator) : 0.0;
}

double Valid(double value)
{
    return value == kInvalidItemValue ? 0.0 : Plottable(value);
}

// A copy of the stock's 40 finance floats; false when it has none.
bool CopyFinance(const StockEntry* entry, float (&values)[40])
{
    const FinanceRecord* record = FindFinanceData(&entry->key);
    if (record == nullptr)
        return false;
    // The copy below takes the whole record as 40 floats, so a record of another size must stop
    // the build.
    static_assert(sizeof(FinanceRecord) == sizeof(values));
    std::memcpy(values, record, sizeof values);
    return true;
}

double FinanceItemValue(const StockEntry* entry, int id)
{
    float values[40];
    if (!CopyFinance(entry, values))
        return 0;
    // These two ids share one value, worked out by GetCirculatingHands and scaled by 0.01, not
    // read through GetFinanceValue.
    if (id == 11155 || id == 11157) {
        const double lots = GetCirculatingHands(values, &entry->key);
        return lots == kInvalidItemValue ? 0 : Plottable(lots * 0.01);
    }
    return Valid(GetFinanceValue(values, static_cast<unsigned>(id)));
}

// Price of a bid or ask price item, volume of a volume item; -1 when it is neither.
int LevelOf(int id, int first)
{
    // The level, 1 to 5, within ten ids that run price, volume, price, volume: with first 10102,
    // item 10105 gives 3 / 2 + 1 = 2, and 10112 gives -1.
    return id >= first && id < first + 10 ? (id - first) / 2 + 1 : -1;
}

}  // namespace

// The ids follow as int arguments and the list must end with a 0, which is the sole thing that
// stops the reading. The bits are gathered in locals, so the outputs are overwritten, not added
// to, and either may be null. Answers 1 when there is something to ask for, else 0.
int CPublicData::GetStarFieldFieldMask(uint32_t* mask, uint32_t* extraFlags, ...) const
{
    uint32_t bits = 0;
    uint32_t extra = 0;
    va_list ids;
    va_start(ids, extraFlags);
    // Just the low 16 bits of an argument count, so a value such as 0x10000 ends the list too.
    for (int id = va_arg(ids, int) & 0xFFFF; id != 0; id = va_arg(ids, int) & 0xFFFF)
        AddItemBits(id, bits, extra);
    va_end(ids);
    if (mask != nullptr)
        *mask = bits;
    if (extraFlags != nullptr)
        *extraFlags = extra;
    return bits != 0 || extra != 0 ? 1 : 0;
}

double CPublicData::GetStarFieldItemValue(const RealTimeQuote* quote, const RealTimeExtra* extra,
                                          const StockEntry* entry, int priceDivisor, int decimals, int itemId) const
{
    (void)decimals;  // the value is the same whatever the shown decimals
    if (entry == nullptr)
        return 0;
    // Finance items need the stock entry alone, so they are answered before the quote is checked.
    // 11171 lies in neither range and ends as 0 below.
    if ((itemId >= 11151 && itemId <= 11170) || (itemId >= 11172 && itemId <= 11221))
        return FinanceItemValue(entry, itemId);
    if (quote == nullptr || extra == nullptr || priceDivisor == 0 || itemId < 10048 || itemId > 10124)
        return 0;
    // As a double the divisor keeps the fraction in every price division below, whatever type the
    // quote field has.
    const double p = priceDivisor;
    const double prev = entry->previousClose;
    // A unit of 0 or less falls back to 1, which leaves volumes as they are and avoids a division
    // by zero.
    const int unitValue = GetVolumeUnit(&entry->key, quote->lotWord);
    const double unit = unitValue > 0 ? unitValue : 1;
    const double volume = quote->totalVolume;
    const double newPrice = quote->newPrice;

    // Level prices and volumes: 10102 ... 10111 bids, 10112 ... 10121 asks.
    const int bidLevel = LevelOf(itemId, 10102);
    const int askLevel = LevelOf(itemId, 10112);
    // An odd offset is a volume: 10105 - 10102 = 3 gives the bid volume of level 2.
    if (bidLevel > 0)
        return (itemId - 10102) % 2 ? quote->BidVolume(bidLevel) / unit : quote->BidPrice(bidLevel) / p;
    if (askLevel > 0)
        return (itemId - 10112) % 2 ? quote->AskVolume(askLevel) / unit : quote->AskPrice(askLevel) / p;

    double bids = 0, asks = 0;
    for (int level = 1; level <= 5; ++level) {
        bids += quote->BidVolume(level);
        asks += quote->AskVolume(level);
    }
    switch (itemId) {
    case 10048: return quote->open / p;
    case 10049: return newPrice / p;
    case 10053: return quote->high / p;
    case 10054: return quote->low / p;
    case 10055: case 10061: return quote->BidPrice(1) / p;
    case 10056: case 10063: return quote->AskPrice(1) / p;
    // Without a new price the change is 0, not a fall by the whole previous close.
    case 10050: return newPrice != 0 ? (newPrice - prev) / p : 0;
    case 10057: return prev != 0 && newPrice != 0 ? (newPrice - prev) * 100 / prev : 0;
    case 10059: return prev / p;
    case 10051: return volume / unit;
    case 10062: return quote->BidVolume(1) / unit;
    case 10064: return quote->AskVolume(1) / unit;
    case 10052: return extra->currentVolume / unit;
    case 10066: return extra->outerVolume / unit;
    case 10065: return extra->innerVolume / unit;
    case 10067: return Plottable(quote->amount * 0.0001);
    case 10069: return Ratio(quote->amount, volume);
    // A fraction, not a percentage: high 1050, low 1000 and previous close 1000 give 0.05.
    // Widening first keeps the subtraction out of the fields' own type.
    case 10070: return Ratio(static_cast<double>(quote->high) - quote->low, prev);
    case 10060: {
        const MarketType word = static_cast<MarketType>(entry->key.type & 0xFFFF);
        const double points = GetMinutePointCount(word);
        const double minutes = GetTotalTradeMinutes(word);
        // Cuts the result to two decimals: volume 3010, 240 points, 119 minutes and average 4000
        // give 72240000 / 480000 = 150.5, cut to 150, so 1.5. The added 1 keeps a minute count of
        // 0 from making the denominator zero.
        return std::trunc(Ratio(volume * points * 100, (minutes + 1) * entry->averageVolume)) * 0.01;
    }
    case 10071:
        // Two decimals, cut towards zero: bids 200 and asks 100 give 1000000 / 300 = 3333.3, so
        // 33.33. Empty levels on both sides would otherwise divide 0 by 0.
        return bids + asks == 0 || bids - asks == 0 ? 0 : std::trunc((bids - asks) * 10000 / (bids + asks)) * 0.01;
    case 10072: return (bids - asks) / unit;
    case 10122: {
        float values[40];
        if (!CopyFinance(entry, values))
            return 0;
        const double lots = GetCirculatingHands(values, &entry->key);
        if (lots == kInvalidItemValue || lots == 0)
            return 0;
        return lots > 10000 ? Plottable(volume / (lots * 0.0001) * 0.0001) : Plottable(volume / lots * 0.0001);
    }
    case 10123: return entry->averageVolume;
    case 10124: {
        float values[40];
        if (!CopyFinance(entry, values))
            return 0;
        const double earnings = Valid(GetFinanceValue(values, 11195));
        // The price divisor joins the denominator: price 1000, divisor 100 and earnings 0.5 give
        // 1000 / 50 = 20. Invalid or zero earnings give 0 through Valid and Ratio.
        return Ratio(newPrice, p * earnings);
    }
    default: return 0;
    }
}
