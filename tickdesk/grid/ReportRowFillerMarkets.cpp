// The index, futures and outer-market, foreign-exchange, Hong Kong and 0x7000 fillers.
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <cstdio>
#include "chartlib/settings/NoValueText.h"
#include "shared/market/StockEntry.h"
#include "shared/market/TradeLabels.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/ReportRowFiller.h"

// Fills an index row. Columns for which an index has no figure, such as the bid and ask levels,
// are still written through PutNoValue, so they do not keep what an earlier fill left there.
int ReportRowFiller::FillIndexRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit, p = args.previousClose, s = args.stock->previousClose;
    const int d = args.decimals;
    const int64_t last = record.MarketInt(12);
    // The record's lot size is at offset 76, and a zero there has two fallbacks. With volume 25000
    // and no lot size, column 10051 divides by 100 and gives 250, while 10171 divides by 1 and
    // gives 25000.
    const int64_t lot = record.MarketInt(76) != 0 ? record.MarketInt(76) : 100;
    const int64_t lotOne = record.MarketInt(76) != 0 ? record.MarketInt(76) : 1;
    // A last of 0 counts as no price, so the change is 0 rather than minus the whole reference.
    const int64_t change = last != 0 ? last - p : 0;
    // Of two ids for one figure the second is looked up only when the first is not shown.
    auto either = [this](int first, int second) {
        // The second lookup runs only after the first has failed, so the override text left in
        // m_override belongs to the column that is returned.
        const int col = Column(first);
        return col >= 0 ? col : Column(second);
    };

    PutDirectionMark(last, p);
    PutReciprocal(last, p, d);
    Put(either(10048, 10154), record.MarketInt(0), p, unit, d);
    Put(either(10049, 10170), last, p, unit, d);
    if (int col = Column(10050); col >= 0)
        Put(col, change, 0, unit, d);
    else
        PutId(10177, p > 0 ? change : 0, 0, unit, d);
    if (int col = Column(10051); col >= 0)
        Put(col, record.MarketUInt(16), 0, lot, 0);
    else
        PutId(10171, record.MarketUInt(16), 0, lotOne, 0);
    PutId(10052, record.CommonInt(12), 0, lot, 0);
    Put(either(10053, 10156), record.MarketInt(4), p, unit, d);
    Put(either(10054, 10157), record.MarketInt(8), p, unit, d);
    PutNoValue(10055);
    PutNoValue(10056);
    // The writer does the division: last 306000 against 300000 passes 600000 with divisor 300000,
    // which is 2 percent. When p is 0 the divisor is 0 as well, and the cell shows no value.
    PutId(10057, p != 0 && last != 0 ? (last - p) * 100 : 0, 0, p, d);
    PutId(10059, s, p, unit, d);
    PutNoValue(10060);
    PutId(10062, record.MarketInt(32), 0, lot, 0);
    PutNoValue(10061);
    PutNoValue(10063);
    PutId(10064, record.MarketInt(36), 0, lot, 0);
    PutNoValue(10065);
    PutNoValue(10066);
    PutId(10067, TruncFigure(record.MarketFloat(20)), 0, 100, 2);
    // The high-low range is measured against the stock's own previous close, not the reference
    // passed in args. The first operand is widened before the subtraction, so neither the
    // difference nor the factor 100 can overflow 32 bits.
    PutId(10070, s > 0 ? (int64_t{record.MarketInt(4)} - record.MarketInt(8)) * 100 : 0, 0, s, 2);
    PutNoValue(10071);
    PutNoValue(10072);
    // These twenty ids are the price and volume pairs of five bid and five ask levels in the stock
    // and Hong Kong rows.
    for (int id = 10102; id <= 10121; ++id)
        PutNoValue(id);
    PutNoValue(10122);
    PutNoValue(10123);
    PutNoValue(10124);
    PutNoValue(10126);
    PutNoValue(10127);
    return m_result;
}

// Writes a time into column 10191, in the local time zone of the machine. Zero, negative and
// unconvertible times get the no-value text, so the cell is rewritten in every case where the
// column is shown.
void ReportRowFiller::PutQuoteTime(int64_t time)
{
    const int col = Column(10191);
    if (col < 0)
        return;
    if (time <= 0) {
        PutText(col, GetNoValueText());
        return;
    }
    if (m_args.unit > 0)
        time = time / m_args.unit * 1000;
    const __time64_t seconds = time;
    struct tm local {};
    if (_localtime64_s(&local, &seconds) != 0) {
        PutText(col, GetNoValueText());  // a time the calendar refuses
        return;
    }
    char text[64];
    // A result in 1970 or earlier is taken as a bare time of day and gets no date. The parts are
    // not zero-padded, so five past nine and three seconds reads 9:5:3.
    if (local.tm_year + 1900 > 1970)
        std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec);
    else
        std::snprintf(text, sizeof text, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
    PutText(col, text);
}

// Fills a row for the 0x4000 and 0x5000 groups. Changes and prices may have different references,
// and they must not be swapped: changeReference serves the change columns, while priceReference
// serves the percentages and is the comparison value of the price cells.
int ReportRowFiller::FillFuturesRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit, p = args.previousClose, s = args.stock->previousClose;
    const int d = args.decimals;
    const int64_t last = record.MarketInt(12);
    const int64_t settlement = record.MarketInt(40);
    const int64_t lotOne = record.MarketInt(96) != 0 ? record.MarketInt(96) : 1;
    // Outer markets 0x59xx compare changes with the settlement and prices with the close.
    int64_t changeReference, priceReference;
    // The mask ignores only the low four bits, so 0x5900 to 0x590F match and 0x5910 does not.
    if ((m_word & 0xFFF0) == 0x5900) {
        changeReference = settlement;
        priceReference = s;
    } else {
        // A settlement of 0 or less counts as absent, and the reference from args takes its place.
        changeReference = priceReference = settlement > 0 ? settlement : p;
    }
    const int64_t q2 = priceReference;
    const int64_t change = changeReference > 0 && last != 0 ? last - changeReference : 0;
    // With word 0x5900, settlement 4000, close 4100 and last 4182, the change is 182 but the
    // percentage is 82 * 100 / 4100 = 2.00. For other words both figures start from the same
    // reference.
    const int64_t percent = q2 > 0 && last != 0 ? (last - q2) * 100 : 0;

    PutDirectionMark(last, q2);
    PutId(10048, record.MarketInt(0), q2, unit, d);
    PutId(10049, last, q2, unit, d);
    PutId(10050, change, 0, unit, d);
    PutId(10051, record.MarketUInt(16), 0, 1, 0);
    PutId(10052, record.CommonInt(12), 0, 1, 0);
    PutId(10053, record.MarketInt(4), q2, unit, d);
    PutId(10054, record.MarketInt(8), q2, unit, d);
    PutId(10055, record.MarketInt(24), q2, unit, d);
    PutId(10056, record.MarketInt(32), q2, unit, d);
    PutId(10057, percent, 0, q2, 2);
    // Shows the price the row is really compared with, which may be the settlement; the stock's
    // own close has its column at 10155.
    PutId(10059, q2, q2, unit, d);
    PutNoValue(10060);
    PutId(10062, record.MarketInt(28), 0, 1, 0);
    PutId(10061, record.MarketInt(24), q2, unit, d);
    PutId(10063, record.MarketInt(32), q2, unit, d);
    PutId(10064, record.MarketInt(36), 0, 1, 0);
    PutId(10065, record.CommonInt(20), 0, 1, 0);
    PutId(10066, record.CommonInt(16), 0, 1, 0);
    PutNoValue(10067);
    PutId(10069, record.MarketInt(80), q2, unit, d);
    PutId(10070, q2 != 0 ? (int64_t{record.MarketInt(4)} - record.MarketInt(8)) * 100 : 0, 0, q2, 2);
    // From here many figures above are repeated under second ids. Both ids are written
    // independently, unlike the either-or lookup of the index row. The repeated volumes divide by
    // lotOne: 10171 takes the same field as 10051 but uses the size at offset 96, or 1 when that
    // is zero.
    PutId(10154, record.MarketInt(0), q2, unit, d);
    PutId(10155, s, q2, unit, d);
    PutId(10170, last, q2, unit, d);
    PutId(10177, change, 0, unit, d);
    PutId(10171, record.MarketUInt(16), 0, lotOne, 0);
    PutId(10175, record.CommonInt(12), 0, lotOne, 0);
    PutId(10156, record.MarketInt(4), q2, unit, d);
    PutId(10157, record.MarketInt(8), q2, unit, d);
    PutId(10158, record.MarketInt(24), q2, unit, d);
    PutId(10160, record.MarketInt(28), 0, lotOne, 0);
    PutId(10159, record.MarketInt(32), q2, unit, d);
    PutId(10161, record.MarketInt(36), 0, lotOne, 0);
    PutId(10178, percent, 0, q2, 2);
    PutId(10176, record.MarketInt(20), 0, 1, 0);
    PutId(10180, settlement, q2, unit, d);
    PutId(10186, record.MarketInt(52), q2, unit, d);
    PutId(10187, record.MarketInt(56), q2, unit, d);
    PutId(10188, record.MarketInt(60), q2, unit, d);
    PutId(10189, record.MarketInt(64), q2, unit, d);
    const int64_t compared = record.MarketInt(44);
    // Needs both prices: a missing settlement or a zero at offset 44 gives 0 instead of one whole
    // price as the difference.
    PutId(10190, settlement > 0 && compared != 0 ? compared - settlement : 0, 0, unit, d);
    // Column 10191 has two uses. A SHOWTIME entry in the market's ini section turns it into the
    // quote time; otherwise it holds the difference of 10190 as a percentage of the settlement.
    // The column test comes first so that the ini file is read only when the table shows the
    // column.
    if (int col = Column(10191); col >= 0) {
        if (IsNegativeIndexCode(m_word, "SHOWTIME"))
            PutQuoteTime(record.MarketInt(68));
        else
            Put(col, settlement > 0 && compared != 0 ? (compared - settlement) * 100 : 0, 0, settlement, 2);
    }
    PutNoValue(10126);
    PutNoValue(10127);
    return m_result;
}

// Fills a foreign-exchange row. The field offsets differ from the other layouts: the prices for
// 10055 and 10056 are read at 16 and 20 here, but at 24 and 32 in the futures row. Volume, amount
// and depth columns get no value.
int ReportRowFiller::FillForexRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit, p = args.previousClose, s = args.stock->previousClose;
    const int d = args.decimals;
    const int64_t last = record.MarketInt(12);

    PutDirectionMark(last, p);
    // The check only spares the work below; PutReciprocal looks the column up again and so sets
    // the override text for its own write.
    if (Column(10077) >= 0) {
        // As many decimals as the reciprocal needs to show four figures.
        const int64_t q = last != 0 ? unit / last : 0;
        // The whole part of the reciprocal decides the places. Unit 10000 and last 800 give q = 12
        // and so 3 places; PutReciprocal then passes 125000 over 10000, which reads 12.500.
        const int places = q >= 10000 ? 0 : q >= 1000 ? 1 : q >= 100 ? 2 : q >= 10 ? 3 : 4;
        PutReciprocal(last, p, places);
    }
    PutId(10048, record.MarketInt(0), p, unit, d);
    PutId(10049, last, p, unit, d);
    PutId(10050, p > 0 && last != 0 ? last - p : 0, 0, unit, d);
    PutNoValue(10051);
    PutNoValue(10052);
    PutId(10053, record.MarketInt(4), p, unit, d);
    PutId(10054, record.MarketInt(8), p, unit, d);
    PutId(10055, record.MarketInt(16), p, unit, d);
    PutId(10056, record.MarketInt(20), p, unit, d);
    PutId(10057, p > 0 && last != 0 ? (last - p) * 100 : 0, 0, p, 2);
    PutId(10059, s, p, unit, d);
    PutNoValue(10060);
    PutNoValue(10062);
    PutId(10061, record.MarketInt(16), p, unit, d);
    PutId(10063, record.MarketInt(20), p, unit, d);
    for (int id : {10064, 10065, 10066, 10067, 10069})
        PutNoValue(id);
    PutId(10070, p > 0 && s > 0 ? (int64_t{record.MarketInt(4)} - record.MarketInt(8)) * 100 : 0, 0, s, 2);
    PutNoValue(10071);
    PutNoValue(10072);
    for (int id = 10102; id <= 10121; ++id)
        PutNoValue(id);
    for (int id : {10126, 10127, 10122, 10123, 10124})
        PutNoValue(id);
    return m_result;
}

// Fills a Hong Kong row. Only the volumes of the five levels come from the record; the prices
// beyond the first level are calculated from the best bid and ask.
int ReportRowFiller::FillHongKongRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit, p = args.previousClose, s = args.stock->previousClose;
    const int d = args.decimals;
    const int64_t last = record.MarketInt(12);
    const uint32_t volume = record.MarketUInt(16);
    const int64_t bid = record.MarketInt(24), ask = record.MarketInt(28);
    // The record has one bid and one ask price: the lower levels step by the price spread.
    const double unitValue = unit != 0 ? static_cast<double>(unit) : 1.0;
    // The raw bid is turned into a price for the spread lookup, and the spread is turned back into
    // price units. Rounding matters here: a float spread of 0.01 times 1000 is slightly below 10,
    // and truncation would make the step 9.
    const int64_t bidStep =
        RoundFigure(GetPriceSpread(static_cast<float>(bid / unitValue), m_word) * static_cast<double>(unit));
    // The ask has its own step because the spread depends on the price it is looked up for.
    const int64_t askStep =
        RoundFigure(GetPriceSpread(static_cast<float>(ask / unitValue), m_word) * static_cast<double>(unit));

    PutDirectionMark(last, p);
    PutReciprocal(last, p, d);
    PutId(10048, record.MarketInt(0), p, unit, d);
    PutId(10049, last, p, unit, d);
    PutId(10050, last != 0 ? last - p : 0, 0, unit, d);
    PutId(10051, volume, 0, 1, 0);
    PutId(10052, record.CommonInt(12), 0, 1, 0);
    PutId(10053, record.MarketInt(4), p, unit, d);
    PutId(10054, record.MarketInt(8), p, unit, d);
    PutId(10055, bid, p, unit, d);
    PutId(10056, ask, p, unit, d);
    PutId(10057, p != 0 && last != 0 ? (last - p) * 100 : 0, 0, p, d);
    PutId(10059, s, p, unit, d);
    PutVolumeRatio(record, volume);
    PutId(10062, record.MarketInt(36), 0, 1, 0);
    PutId(10061, bid, p, unit, d);
    PutId(10063, ask, p, unit, d);
    PutId(10064, record.MarketInt(56), 0, 1, 0);
    PutId(10065, record.CommonInt(20), 0, 1, 0);
    PutId(10066, record.CommonInt(16), 0, 1, 0);
    PutId(10067, TruncFigure(record.MarketFloat(20)), 0, 10000, 2);
    // Amount times unit over volume gives the average in price units: 250000 * 1000 / 20000 =
    // 12500, which reads 12.5 with unit 1000. A zero volume gives 0.
    if (int col = Column(10069); col >= 0)
        Put(col, volume != 0 ? TruncFigure(static_cast<double>(record.MarketFloat(20)) * unit / volume) : 0, p, unit,
            d);
    PutId(10070, s > 0 ? (int64_t{record.MarketInt(4)} - record.MarketInt(8)) * 100 : 0, 0, s, 2);
    int64_t bids = 0, asks = 0;
    // The five bid volumes lie at offsets 36 to 52 and the five ask volumes at 56 to 72, without
    // prices between them as in the stock record.
    for (int k = 0; k < 5; ++k) {
        bids += record.MarketInt(36 + 4 * k);
        asks += record.MarketInt(56 + 4 * k);
    }
    PutBidAskRatio(bids, asks);
    PutId(10072, bids - asks, 0, 1, 0);
    for (int k = 0; k < 5; ++k) {
        // Bid 10000 with step 50 gives 10000, 9950, 9900, 9850 and 9800. The first level is passed
        // on as received, even when it is 0.
        const int64_t level = bid - k * bidStep;
        PutId(10102 + 2 * k, k == 0 || level > 0 ? level : 0, p, unit, d);  // none at or below 0
        PutId(10103 + 2 * k, record.MarketInt(36 + 4 * k), 0, 1, 0);
    }
    for (int k = 0; k < 5; ++k) {
        const int64_t level = ask + k * askStep;
        PutId(10112 + 2 * k, k == 0 || level > 0 ? level : 0, p, unit, d);
        PutId(10113 + 2 * k, record.MarketInt(56 + 4 * k), 0, 1, 0);
    }
    PutNoValue(10126);
    PutNoValue(10127);
    // Columns 10122 and 10124 take record fields here, while the stock row works them out from
    // finance data.
    PutId(10122, record.MarketInt(32), 0, unit, d);
    PutId(10123, static_cast<uint32_t>(args.stock->averageVolume), 0, 1, 0);
    PutId(10124, record.CommonInt(28), 0, 100, 2);
    return m_result;
}

// Fills a row for the 0x7000 group. It writes only the columns named below and clears no others,
// so cells outside this list keep what they show.
int ReportRowFiller::FillMarket7000Row(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit, p = args.previousClose;
    const int d = args.decimals;
    const int64_t last = record.MarketInt(12);

    PutDirectionMark(last, p);
    PutId(10048, record.MarketInt(0), p, unit, d);
    PutId(10049, last, p, unit, 2);
    PutId(10050, p > 0 && last != 0 ? last - p : 0, 0, unit, d);
    PutId(10053, record.MarketInt(4), p, unit, d);
    PutId(10054, record.MarketInt(8), p, unit, d);
    PutId(10055, record.MarketInt(24), p, unit, d);
    PutId(10056, record.MarketInt(32), p, unit, d);
    PutId(10057, p > 0 && last != 0 ? (last - p) * 100 : 0, 0, p, 2);
    // The reference from args is shown, not the stock's own previous close as in the stock row.
    PutId(10059, p, p, unit, d);
    const int64_t amount = TruncFigure(record.MarketFloat(20));
    PutId(10067, amount, amount, 1, 2);  // the reference is the value: a blank sign mark
    return m_result;
}
