// The stock filler (Shanghai and Shenzhen securities, 0x6000 and every word no other filler
// takes), with the columns it shares with other fillers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/ReportCellWriter.h"
#include "tickdesk/grid/ReportRowFiller.h"

// Compares the volume so far with the average for the same stretch of the session. Like the other
// helpers that read m_args.stock, it relies on the calling filler having returned already for a
// null stock.
void ReportRowFiller::PutVolumeRatio(const QuoteRecordView& record, uint32_t volume)
{
    const int col = Column(10060);
    if (col < 0)
        return;
    const uint32_t average = static_cast<uint32_t>(m_args.stock->averageVolume);
    if (average == 0)
        return;  // the cell keeps what it shows
    const double points = GetMinutePointCount(m_word);
    // The added 1 counts the current minute, so minute 0 does not make the base zero.
    const double minutes = static_cast<double>(record.CommonShort(8)) + 1;
    const double base = minutes * average;
    // Volume 1200000, 240 points, 120 minutes and average 10000 give 288000000 / 1200000 = 240,
    // which reads 2.40 after the divisor 100.
    Put(col, base > 0 ? RoundFigure(volume * points / base) : 0, 0, 100, 2);
}

void ReportRowFiller::PutBidAskRatio(int64_t bids, int64_t asks)
{
    if (int col = Column(10071); col >= 0) {
        const int64_t sum = bids + asks;
        const int64_t difference = bids - asks;
        // Bids 600 and asks 400 give 200 * 10000 / 1000 = 2000, shown as 20.00. The range is -100
        // to 100 for non-negative volumes, and an empty book gives 0 without dividing.
        Put(col, sum != 0 && difference != 0 ? RoundFigure(difference * 10000.0 / sum) : 0, 0, 100, 2);
    }
}

// Writes the total net flow and the four classes from the float pairs at offset 32, each an inflow
// followed by its outflow. The divisor 10000 shows the amounts in ten thousands.
void ReportRowFiller::PutMoneyFlow(const QuoteRecordView& record)
{
    static const int kInflowIds[] = {10247, 10244, 10241, 10238};  // extra-large, large, medium, small
    if (int col = Column(10250); col >= 0) {
        double net = 0;
        for (int k = 0; k < 4; ++k)
            net += static_cast<double>(record.CommonFloat(32 + 8 * k)) - record.CommonFloat(36 + 8 * k);
        Put(col, TruncFigure(net), 0, 10000, 0, true);
    }
    for (int k = 0; k < 4; ++k) {
        const double in = record.CommonFloat(32 + 8 * k);
        const double out = record.CommonFloat(36 + 8 * k);
        // Column runs while the arguments are evaluated, so its override text is in place before
        // Put reads it.
        Put(Column(kInflowIds[k]), TruncFigure(in), 0, 10000, 0, true);
        PutNegative(Column(kInflowIds[k] + 1), TruncFigure(out), 0, 10000, 0, true);
        Put(Column(kInflowIds[k] + 2), TruncFigure(in - out), 0, 10000, 0, true);
    }
}

void ReportRowFiller::PutDde(const QuoteRecordView& record)
{
    // The factor 10000 carries four decimals through the integer cell, and the equal divisor takes
    // it out again: 0.25 becomes 2500 and reads 0.25.
    for (int k = 0; k < 6; ++k)  // DDX, DDY, DDZ and their 10-day forms
        Put(Column(10204 + k), TruncFigure(record.CommonFloat(96 + 4 * k) * 10000.0), 0, 10000, 2, true);
    Put(Column(10210), TruncFigure(record.CommonFloat(120)), 0, 1, 2, true);
    Put(Column(10211), TruncFigure(record.CommonFloat(124)), 0, 1, 2, true);
    // These four use the same factor but divide by 100, so a fraction appears as a percentage:
    // 0.25 becomes 2500 and reads 25.00.
    for (int k = 0; k < 4; ++k)
        Put(Column(10212 + k), TruncFigure(record.CommonFloat(128 + 4 * k) * 10000.0), 0, 100, 2, true);
}

void ReportRowFiller::PutHoldingClasses(const QuoteRecordView& record)
{
    for (int id = 10216; id <= 10227; ++id) {
        const int col = m_writer.LookupColumnIndex(id);  // these columns take no override text
        if (col < 0)
            continue;
        // The ids map to consecutive floats: 10220 reads offset 144 + 16 = 160.
        const float value = record.CommonFloat(144 + 4 * (id - 10216));
        if (!std::isfinite(value))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%0.0f", value);
        // Zero is tested on the rounded text, so 0.4 prints as 0 and is skipped too. A skipped
        // column keeps its present cell. The largest float has 39 digits and fits the buffer.
        if (std::atof(text) != 0)
            m_result = m_writer.SetCellString(m_args.row, col, text, m_args.flags | kCellByIndex, m_args.colourSet);
    }
}

void ReportRowFiller::PutTurnover(uint32_t volume)
{
    const int col = Column(10122);
    if (col < 0)
        return;
    // This 0 is written when there is no finance record or no usable share count.
    int64_t value = 0;
    if (const FinanceRecord* finance = FindFinanceData(&m_args.stock->key)) {
        const double lots = GetCirculatingHands(reinterpret_cast<const float*>(finance), &m_args.stock->key);
        // For 5000000 lots and volume 10000000 the result is 10000000 / 500 = 20000, which reads
        // 2.00 after the divisor 10000.
        if (lots != kInvalidItemValue && lots != 0)
            value = TruncFigure(lots > 10000 ? volume / (lots * 0.0001) : volume / lots);
    }
    Put(col, value, 0, 10000, 2);
}

void ReportRowFiller::PutEarningsRatio(int64_t last)
{
    const int col = Column(10124);
    if (col < 0)
        return;
    const int64_t unit = m_args.unit;
    if (const FinanceRecord* finance = FindFinanceData(&m_args.stock->key)) {
        double earnings = GetFinanceValue(reinterpret_cast<const float*>(finance), kFinanceEarningsPerShare);
        // The invalid marker must not enter the division; as 0 it fails the test below and leads
        // to the final Put.
        if (earnings == kInvalidItemValue)
            earnings = 0;
        const double perUnit = earnings * unit;
        if (perUnit > 0 && last != 0) {
            // The quotient is scaled by unit because unit is also the divisor. With unit 1000,
            // last 12500 and earnings 0.5, perUnit is 500, the ratio 25 and the figure 25000,
            // shown as 25.00.
            Put(col, TruncFigure(last / perUnit * unit), 0, unit, 2);
            return;
        }
    }
    // Zero or negative earnings, a zero last and a missing finance record all end here.
    Put(col, 0, 0, 1, 2);
}

// Fills a stock row, the widest of the fillers. The return value is that of the last cell written,
// so moving the calls changes which write the caller hears about.
int ReportRowFiller::FillStockRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    Begin(args);
    if (args.stock == nullptr)
        return 0;
    const int64_t unit = args.unit;
    const int d = args.decimals;
    const int64_t p = args.previousClose;
    const int64_t s = args.stock->previousClose;
    const int64_t last = record.MarketInt(12);
    // A zero lot size in the record falls back to 100, which also keeps the volume divisors away
    // from zero.
    const int64_t lot = record.MarketInt(104) != 0 ? record.MarketInt(104) : 100;
    const uint32_t volume = record.MarketUInt(16);

    PutDirectionMark(last, p);
    PutReciprocal(last, p, d);
    PutId(10048, record.MarketInt(0), p, unit, d);
    PutId(10049, last, p, unit, d);
    PutId(10050, last != 0 ? last - p : 0, 0, unit, d);
    PutId(10051, volume, 0, lot, 0);
    PutId(10052, record.CommonInt(12), 0, lot, 0);
    PutId(10053, record.MarketInt(4), p, unit, d);
    PutId(10054, record.MarketInt(8), p, unit, d);
    PutId(10055, record.MarketInt(24), p, unit, d);
    PutId(10056, record.MarketInt(64), p, unit, d);
    PutId(10057, p != 0 && last != 0 ? (last - p) * 100 : 0, 0, p, d);
    const int64_t bid1 = record.MarketInt(24);
    // The percentage of 10057 with the first bid in place of the last price; a zero bid gives 0,
    // not -100.
    PutId(10083, p != 0 && bid1 != 0 ? (bid1 - p) * 100 : 0, 0, p, d);
    PutId(10059, s, p, unit, d);
    PutVolumeRatio(record, volume);
    PutId(10062, record.MarketInt(28), 0, lot, 0);
    PutId(10061, record.MarketInt(24), p, unit, d);
    PutId(10063, record.MarketInt(64), p, unit, d);
    PutId(10064, record.MarketInt(68), 0, lot, 0);
    PutId(10065, record.CommonInt(20), 0, lot, 0);
    PutId(10066, record.CommonInt(16), 0, lot, 0);
    PutDouble(Column(10067), record.MarketFloat(20), 0, 10000, 2);
    if (int col = Column(10069); col >= 0)
        Put(col, volume != 0 ? TruncFigure(static_cast<double>(record.MarketFloat(20)) * unit / volume) : 0, p, unit,
            d);
    PutId(10070, s > 0 ? (int64_t{record.MarketInt(4)} - record.MarketInt(8)) * 100 : 0, 0, s, 2);
    int64_t bids = 0, asks = 0;
    // Prices and volumes alternate in the record: bid level k has its price at 24 + 8k and its
    // volume at 28 + 8k, and the asks follow from 64 in the same way.
    for (int k = 0; k < 5; ++k) {
        bids += record.MarketInt(28 + 8 * k);
        asks += record.MarketInt(68 + 8 * k);
    }
    PutBidAskRatio(bids, asks);
    PutId(10072, bids - asks, 0, lot, 0);
    for (int k = 0; k < 5; ++k) {
        PutId(10102 + 2 * k, record.MarketInt(24 + 8 * k), p, unit, d);
        PutId(10103 + 2 * k, record.MarketInt(28 + 8 * k), 0, lot, 0);
    }
    for (int k = 0; k < 5; ++k) {
        PutId(10112 + 2 * k, record.MarketInt(64 + 8 * k), p, unit, d);
        PutId(10113 + 2 * k, record.MarketInt(68 + 8 * k), 0, lot, 0);
    }
    // One field fills both columns, and only the divisor differs.
    PutId(10126, record.MarketInt(108), 0, 10000, d);
    PutId(10127, record.MarketInt(108), 0, 100, d);
    PutTurnover(volume);
    PutId(10123, static_cast<uint32_t>(args.stock->averageVolume), 0, 1, 0);
    PutEarningsRatio(last);
    PutMoneyFlow(record);
    PutDde(record);
    PutHoldingClasses(record);
    return m_result;
}
