/*
 * Manages the pane's period and what follows from it: period names, the size of history requests,
 * the conversion between clock times and bar dates, and the merging of pushed quotes. A period
 * change runs through SetPeriod into SetStock, and CyclePeriod wraps that and sends its own data
 * request. A pushed quote enters at ApplyPushedQuote, is merged by MergeQuoteIntoBar into a copy
 * of the last raw bar, and reaches the chart through ProcessDataSet. The methods share periodType,
 * multiPeriodKind and periodBlock, which must already describe the current period when quotes or
 * times are handled.
 */
#include <cstdlib>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/panes/LiveBarMerge.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Time.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr int kHistoryStep = 100;
// The first count that no longer fits a signed 16-bit field; from here on kCappedCount is used.
constexpr int kLargestCount = 0x8000;
constexpr int kCappedCount = 32000;

// The number of the multiple-period option; -1 when the option does not exist.
int MultiPeriodNumber()
{
    const OptionItem* option = GetPublicData()->FindOptionByKey(kMultiPeriodOption);
    // Text that is not a number gives 0, which the callers replace with kMultiPeriodDefault, as
    // they do for other values below 1.
    return option != nullptr ? std::atoi(option->value) : -1;
}

BarMoment MomentOf(const CTime& time)
{
    BarMoment m;
    m.year = time.GetYear();
    m.month = time.GetMonth();
    m.day = time.GetDay();
    m.hour = time.GetHour();
    m.minute = time.GetMinute();
    m.second = time.GetSecond();
    return m;
}
}  // namespace

// A type of -1 keeps the current period and only renews the figure names and the security. Returns
// what SetStock returns, or 0 when neither the argument nor the pane has a security.
int CCutTechAnalysis::SetPeriod(int type, StockEntry* security, CZqView* pHost, int changing)
{
    lastCursorDate = -1;
    // A mark that is already set is kept: CyclePeriod sets it to 1 and then passes 0 here.
    if (periodChanging == 0)
        periodChanging = changing;
    if (type != -1) {
        periodType = type;
        if (pHost != nullptr)
            pHost->SetPeriod(type);
        periodName = KLinePeriodName(type);
        if (type == kPeriodMultiple) {
            // The general name is replaced by one with the number of days, so an option of 5 gives
            // "5日线". If the option does not exist, the general name stays.
            const int number = MultiPeriodNumber();
            if (number != -1) {
                CString text;
                text.Format("%d日线", number < 1 ? kMultiPeriodDefault : number);
                periodName = text;
            }
        }
        volumeDivisor = 1;
    }
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i)));
        if (figure == nullptr)
            continue;
        figure->SetName(periodName);
        const FigureSeriesPort* series = figure->GetSeriesPort();
        // Runs after the divisor was reset above, so with a new period the volume figure is
        // formatted with 1.
        if (series != nullptr && series->GetName() == "VOL")
            figure->SetPriceFormat(volumeDivisor, 0, 0);
    }
    StockEntry* shown = security != nullptr ? security : stock;
    return shown != nullptr ? SetStock(shown) : 0;
}

int CCutTechAnalysis::CyclePeriod(int carried1, int carried2)
{
    periodChanging = 1;
    if (dataSets.GetSize() > 0)
        mainDataSet = dataSets.GetAt(0);
    // Two equal, non-zero carried values name the period directly: 7 and 7 select 7. Otherwise, as
    // with 5 and 7, the period after the current one is taken.
    const int type = carried1 == carried2 && carried1 != 0 ? carried1 : NextCyclePeriod(periodType);
    // The security change inside asks for nothing: the cycle decides below.
    m_cycling = true;
    const int result = SetPeriod(type, stock, host, 0);
    m_cycling = false;
    // The bar count that SetPeriod returned must be in the block before RequestData runs. On a
    // special page it is stored too, but no request follows.
    periodBlock.count = static_cast<int16_t>(result);
    if (host != nullptr && host->IsSpecialPage() == 1)
        return result;
    RequestData();
    return result;
}

// Returns how many older bars to ask for, or 0 while a request is pending or when the start offset
// is -1. A non-zero answer also sets moreHistoryPending, so later calls give 0 until that is
// cleared elsewhere.
int CCutTechAnalysis::GetMoreHistoryCount()
{
    if (moreHistoryPending == 1 || periodBlock.startOffset == -1)
        return 0;
    int base = 1;
    switch (periodType) {
    case 3: base = 3; break;
    case 4: base = 6; break;
    case 5: base = 12; break;
    case 7: base = 5; break;
    case 8: base = 30; break;
    case 10: base = 36; break;
    case kPeriodMultiple: {
        const int number = MultiPeriodNumber();
        base = number == -1 ? 1 : (number < 1 ? kMultiPeriodDefault : number);
        break;
    }
    default: break;
    }
    // The count is a hundred times the base of the period, or half the present offset if that is
    // more. Type 4 gives 600, but at an offset of 2000 it gives 1000, so the steps grow as the
    // user goes further back.
    int64_t count = static_cast<int64_t>(base) * kHistoryStep;
    const int64_t half = periodBlock.startOffset / 2;
    if (count < half)
        count = half;
    moreHistoryPending = 1;
    if (count >= kLargestCount)
        count = kCappedCount;
    return static_cast<int>(count);
}

uint32_t CCutTechAnalysis::TimeToBarDate(const CTime& time) const
{
    const BarMoment m = MomentOf(time);
    // The leading :: is needed to reach the free function, which has the same name as this method.
    return ::TimeToBarDate(periodType, multiPeriodKind, m.year, m.month, m.day, m.hour, m.minute, m.second);
}

// Stores the clock time of a late bar in lastBarTime. A null set is looked up by key; with fewer
// than two bars, the old value stays.
void CCutTechAnalysis::SetDataSetTimeRange(const StockKey* key, KLineDataSet* set)
{
    if (GetMainDataObject(host) == nullptr)
        return;
    if (set == nullptr && key != nullptr)
        set = FindDataSet(*key);
    if (set == nullptr || set->barCount < 2 || set->GetBars() == nullptr)
        return;
    const BarRecord* bars = set->GetBars();
    const BarRecord& last = bars[set->barCount - 1];
    time_t when = 0;
    if (periodType == kPeriodMultiple && multiPeriodKind == kMultiSeconds) {
        const MarketInfo* market = GetMarketInfo(set->stockKey.type);
        if (market == nullptr)
            return;
        const BarMoment m = BarDateToMoment(periodType, multiPeriodKind, static_cast<uint32_t>(last.date));
        // For second-based bars the day comes from the market's trading date and just the time of
        // day from the bar: 20240315 splits into 2024, 3 and 15.
        const int day = market->block.tradingDate;
        when = CTime(day / 10000, day / 100 % 100, day % 100, m.hour, m.minute, m.second).GetTime();
    } else {
        // Types from 5 up, except the multiple period in minutes, use the last bar. The others use
        // the one before it, so of 100 bars index 98 is read, unless there are only two.
        const bool longPeriod = periodType >= 5 && !(periodType == kPeriodMultiple && multiPeriodKind == kMultiMinutes);
        const BarRecord& bar = longPeriod || set->barCount == 2 ? last : bars[set->barCount - 2];
        int date = bar.date;
        // The packed-date reader knows the store's minute dates.
        if (IsMinuteKeyPeriod(periodType))
            date = static_cast<int>(ChartMinuteKeyToStored(static_cast<uint32_t>(date)));
        when = PackedDateToTime(date, 0);
    }
    set->lastBarTime = static_cast<int64_t>(when);
}

// Returns the first bar with exactly this date, else the nearest one, or -1 for an empty set. The
// bars need not be sorted, as both passes read them from the start.
int CCutTechAnalysis::FindNearestBar(const KLineDataSet* set, uint32_t date) const
{
    if (set == nullptr || set->GetBars() == nullptr)
        return -1;
    const BarRecord* bars = set->GetBars();
    for (int i = 0; i < set->barCount; ++i)
        if (static_cast<uint32_t>(bars[i].date) == date)
            return i;
    int best = -1;
    uint64_t bestDistance = 0;
    for (int i = 0; i < set->barCount; ++i) {
        const uint64_t distance = GetTimeDistance(static_cast<uint32_t>(bars[i].date), date);
        // Equal distances go to the later bar: distances of 3, 1 and 1 give index 2.
        if (best == -1 || distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

uint64_t CCutTechAnalysis::GetTimeDistance(uint32_t d1, uint32_t d2) const
{
    return ::GetTimeDistance(periodType, multiPeriodKind, d1, d2);
}

// Brings the quote's time to the bar it belongs to and merges the fields into that bar. A non-zero
// result tells ApplyPushedQuote that the quote starts a new bar; 0 means either the same bar or
// that nothing could be merged.
int CCutTechAnalysis::MergeQuoteIntoBar(BarRecord* bar, const PushedQuote& quote, int minuteIndex, int timeOfDay,
                                        KLineDataSet* set)
{
    QuoteFields fields;
    if (bar == nullptr || set == nullptr || stock == nullptr || GetMainDataObject(host) == nullptr ||
        !ReadQuoteFields(quote.bytes, quote.length, &fields))
        return 0;
    const MarketType market = stock->key.type;
    CTime time;
    int ok = 0;
    int64_t n = 1;
    if (IsMinuteKeyPeriod(periodType) || (periodType == kPeriodMultiple && multiPeriodKind == kMultiMinutes)) {
        const int m = periodType == kPeriodMultiple ? periodBlock.multiplier : PeriodMinutes(periodType);
        ok = MinuteOffsetToTime(&time, market, RoundUpToBar(minuteIndex, m), false, 0);
    } else if (periodType == kPeriodMultiple && multiPeriodKind == kMultiSeconds) {
        n = periodBlock.multiplier > 0 ? periodBlock.multiplier : 1;
        // The last two digits of timeOfDay count as seconds and the rest as minutes, so 1230 is 12
        // * 60 + 30 = 750. Without it the minute index is used.
        const int64_t seconds = timeOfDay > 0 ? static_cast<int64_t>(timeOfDay / 100) * 60 + timeOfDay % 100
                                              : static_cast<int64_t>(minuteIndex) * 60;
        // Rounds up to a multiple of n: 750 seconds with 20-second bars becomes 760, and 760 stays
        // as it is.
        const int64_t rounded = n * ((seconds + n - 1) / n);
        ok = MinuteOffsetToTime(&time, market, 0, false, 0);
        time += CTimeSpan(rounded);
    } else {
        ok = MinuteOffsetToTime(&time, market, minuteIndex, true, 0);  // only the day is read
    }
    if (ok == 0)
        return 0;
    LiveMergeRules rules;
    rules.periodType = periodType;
    rules.multiPeriodKind = multiPeriodKind;
    rules.multiplier = periodBlock.multiplier;
    rules.market = market;
    rules.priceUnit = priceUnit;
    const int lot = market == 0x110A ? fields.lotWord : GetVolumeUnit(&stock->key, fields.lotWord);
    QuoteUnits(market, lot, &rules.volumeUnit, &rules.amountFactor);
    return MergeQuoteFields(*bar, fields, MomentOf(time), rules, *set);
}

int CCutTechAnalysis::ApplyPushedQuote(KLineDataSet* set, const PushedQuote& quote, int minuteIndex, CZqView* pHost,
                                       int timeOfDay)
{
    QuoteFields fields;
    if (dataSets.GetSize() == 0 || set == nullptr || !ReadQuoteFields(quote.bytes, quote.length, &fields))
        return 0;
    const MarketType group = set->stockKey.type & 0xF000;
    if (set->lastPushVolume == 0 && group != 0x8000) {
        // The first push sets the running totals: the bar gets no volume jump.
        set->lastPushVolume = static_cast<int32_t>(fields.volume);
        set->lastPushAmount = group == 0x4000 ? static_cast<float>(fields.amountWhole) : fields.amount;
    }
    BarRecord work{};
    // Works on a copy, so the stored bar changes only when the copy is written back below. Without
    // a last bar the copy starts as zeros, and a date still 0 after the merge means there is
    // nothing to store.
    if (const BarRecord* last = set->LastRawBar()) {
        work = *last;
        work.flags = 0;
    }
    const int startsNew = MergeQuoteIntoBar(&work, quote, minuteIndex, timeOfDay, set);
    if (work.date == 0)
        return 0;
    const BarRecord* last = set->LastRawBar();
    if (startsNew != 0 && last != nullptr && static_cast<uint32_t>(work.date) < static_cast<uint32_t>(last->date)) {
        // A bar dated after the quote's (a forecast typed in ahead): the quote's bar goes in by
        // date, joined with one of its own period, never appended behind the later one.
        work.attachment = 0;
        work.flags = 0;
        const int merged = MergeBars(set, &work, 1, pHost, 1, 0);
        liveUpdate = 1;
        return merged;
    }
    // The same bar is overwritten in place; a new one, or the first one of an empty set, is
    // appended.
    if (startsNew == 0 && last != nullptr)
        *set->LastRawBar() = work;
    else
        set->AppendRawBar(work);
    // liveUpdate is 0 while ProcessDataSet runs and 1 afterwards, so the two assignments must stay
    // on either side of the call.
    liveUpdate = 0;
    const int result = ProcessDataSet(set, pHost, 1, nullptr, &work);
    liveUpdate = 1;
    return result;
}
