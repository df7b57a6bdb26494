/*
 * Answers one number for an item id, taken from a quote record or a finance record.
 * GetRealtimeValue wraps the record in a short-lived RealtimeItems, which settles price unit and
 * hand size once, and its Value sends the id to a field or a small formula. GetFinanceValue maps
 * ids straight to positions in the float record, and GetCirculatingHands picks one of its items by
 * market type. Unknown ids and null records give kInvalidItemValue, so callers must compare with
 * it before calculating further.
 */
#include "shared/market/ValueItems.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockSummary.h"

namespace {

constexpr int kDefaultHandSize = 100;

// Holds the record by reference, so the record must outlive the object. The constructor makes
// unit_ positive and hand_ at least 1, and the divisions below rely on that.
class RealtimeItems {
public:
    RealtimeItems(const StockSummary& r, double priceUnit)
        : r_(r), unit_(priceUnit > 0 ? priceUnit : 1.0), hand_(r.handSize >= 1 ? r.handSize : kDefaultHandSize)
    {
    }

    double Price(int32_t price) const { return price / unit_; }
    // Volumes count in hands: an unsigned division.
    double Hands(uint32_t volume) const { return static_cast<double>(volume / static_cast<uint32_t>(hand_)); }
    // Goes through the unsigned overload, so signed and unsigned fields divide alike and part
    // hands are dropped: 250 at a hand size of 100 gives 2.
    double Hands(int32_t volume) const { return Hands(static_cast<uint32_t>(volume)); }

    double Value(int id) const;

private:
    // The second term is widened to 64 bits, which carries the whole left-to-right sum along; five
    // large volumes would overflow 32 bits.
    int64_t BidSum() const { return r_.bid[1] + int64_t{r_.bid[3]} + r_.bid[5] + r_.bid[7] + r_.bid[9]; }
    int64_t AskSum() const { return r_.ask[1] + int64_t{r_.ask[3]} + r_.ask[5] + r_.ask[7] + r_.ask[9]; }

    double AveragePrice() const
    {
        // Nothing traded yet: no average.
        if (r_.totalVolume == 0)
            return kInvalidItemValue;
        // Amount per unit of volume; unlike the price items it is not divided by unit_.
        return static_cast<double>(r_.amount) / r_.totalVolume;
    }
    double Amplitude() const
    {
        if (r_.previousClose == 0)
            return kInvalidItemValue;
        // The range of the day in percent of the previous close: high 1100, low 1000 and close
        // 1000 give 10. The cast makes the subtraction run in double.
        return (static_cast<double>(r_.high) - r_.low) * 100 / r_.previousClose;
    }
    double ChangePercent() const
    {
        if (r_.previousClose == 0 || r_.last == 0)
            return kInvalidItemValue;
        return (static_cast<double>(r_.last) - r_.previousClose) * 100 / r_.previousClose;
    }
    // Surplus of bid over ask volume in percent of their sum. The division is in whole numbers,
    // which cuts the result to two decimals: bids 300 and asks 100 give 200 * 10000 / 400 = 5000,
    // then 50.00. Equal sides give the invalid value, not 0.
    double OrderRatio() const
    {
        const int64_t b = BidSum();
        const int64_t a = AskSum();
        if (b + a == 0 || b == a)
            return kInvalidItemValue;
        return static_cast<double>((b - a) * 10000 / (b + a)) * 0.01;
    }
    // Whole hands, cut towards zero: a difference of -250 at a hand size of 100 gives -2.
    double OrderDifference() const { return static_cast<double>((BidSum() - AskSum()) / hand_); }
    double VolumeRatio() const
    {
        if (r_.averageVolume == 0)
            return kInvalidItemValue;
        // The added minute keeps the divisor from being zero when elapsedMinutes is 0.
        const double elapsed = static_cast<double>(r_.elapsedMinutes) + 1;
        // With totalMinutes 240, totalVolume 5000, elapsedMinutes 119 and averageVolume 100 this
        // is 240 * 5000 * 100 / (120 * 100) * 0.0001 = 1.
        return static_cast<double>(r_.totalMinutes) * r_.totalVolume * 100 / (elapsed * r_.averageVolume) * 0.0001;
    }
    double Turnover() const
    {
        const double c = r_.finance != nullptr ? r_.finance->circulatingCapital : 0.0;
        if (c == 0)
            return 0;
        // A capital up to 10000 is taken as a count of ten thousands. A volume of 50000 gives 0.05
        // both for 1000000 and for 100. A missing or zero capital gives 0 above, not the invalid
        // value.
        return c > 10000 ? r_.totalVolume / c : r_.totalVolume / c * 0.0001;
    }
    double PriceEarnings() const
    {
        const double eps = r_.finance != nullptr ? r_.finance->earningsPerShare : 0.0;
        // Earnings are scaled to the record's price units instead of scaling the price down: last
        // 1500, unit 100 and earnings 0.5 give 1500 / 50 = 30.
        const double divisor = unit_ * eps;
        if (divisor == 0 || r_.last == 0)
            return kInvalidItemValue;
        return r_.last / divisor;
    }

    const StockSummary& r_;
    double unit_;
    int32_t hand_;
};

// The short ids and the 10000 range are two numberings of the same items, so a changed item must
// keep its labels together. Ids 18 to 21 repeat the first-level volumes and prices found among 25
// to 36.
double RealtimeItems::Value(int id) const
{
    switch (id) {
    case 3: case 10059: return Price(r_.previousClose);
    case 4: case 10048: return Price(r_.open);
    case 5: case 10053: return Price(r_.high);
    case 6: case 10054: return Price(r_.low);
    case 7: case 10049: return Price(r_.last);
    case 8: case 10051: return Hands(r_.totalVolume);
    case 9: case 10052: return Hands(r_.currentVolume);
    case 10: case 10067: return r_.amount * 0.0001;
    case 11: case 10069: return AveragePrice();
    case 12: case 10050: return (static_cast<double>(r_.last) - r_.previousClose) / unit_;
    case 13: case 10070: return Amplitude();
    case 14: case 10057: return ChangePercent();
    case 15: case 10071: return OrderRatio();
    case 16: case 10072: return OrderDifference();
    case 17: case 10060: return VolumeRatio();
    case 18: case 25: case 10062: return Hands(r_.BidVolume(1));
    case 19: case 31: case 10064: return Hands(r_.AskVolume(1));
    case 20: case 28: case 10061: return Price(r_.BidPrice(1));
    case 21: case 34: case 10063: return Price(r_.AskPrice(1));
    case 22: case 10065: return Hands(r_.innerVolume);
    case 23: case 10066: return Hands(r_.outerVolume);
    case 26: return Hands(r_.BidVolume(2));
    case 27: return Hands(r_.BidVolume(3));
    case 29: return Price(r_.BidPrice(2));
    case 30: return Price(r_.BidPrice(3));
    case 32: return Hands(r_.AskVolume(2));
    case 33: return Hands(r_.AskVolume(3));
    case 35: return Price(r_.AskPrice(2));
    case 36: return Price(r_.AskPrice(3));
    case 37: case 10122: return Turnover();
    case 38: case 10123: return Hands(r_.averageVolume);
    case 39: case 10124: return PriceEarnings();
    case 40: case 10125: return r_.BidPrice(1) < r_.last ? 1 : 0;
    default: return kInvalidItemValue;
    }
}

}  // namespace

double GetRealtimeValue(const StockSummary* record, int id, double priceUnit)
{
    if (record == nullptr)
        return kInvalidItemValue;
    return RealtimeItems(*record, priceUnit).Value(id);
}

double GetFinanceValue(const float* financeRecord, unsigned id)
{
    if (financeRecord == nullptr)
        return kInvalidItemValue;
    // Item k is the k-th float after the record's flag word.
    if (id >= 11151 && id <= 11159)
        return financeRecord[id - 11148];
    // The second id range goes on where the first ends: 11159 reads element 11, 11172 reads
    // element 12 and 11199 the last one, 39.
    if (id >= 11172 && id <= 11199)
        return financeRecord[id - 11160];
    return kInvalidItemValue;
}

double GetCirculatingHands(const float* financeRecord, const StockKey* key)
{
    if (key == nullptr)
        return kInvalidItemValue;
    double value;
    if (GetMarketCategoryIndex(key->type) == kCategoryBShare)
        value = GetFinanceValue(financeRecord, kFinanceBShares);
    else if (!IsIndexMarketType(key->type))
        value = GetFinanceValue(financeRecord, kFinanceCirculatingA);
    else
        value = 0;
    // The invalid mark is passed on unscaled; multiplied by 100 it would no longer compare equal
    // to kInvalidItemValue.
    return value != kInvalidItemValue ? value * 100 : value;
}
