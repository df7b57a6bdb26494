// The answers of the K-line pane: money-flow records, the information list, pushed and
// snapshot quotes, the history-range notices and the bars, merged into the raw tables.
#include <algorithm>
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include <ctime>
#include <new>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketBarSessions.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {
// The first 16-bit word of an answer selects its handler through these values. The three bar types
// share one handler, and 0x0409 differs in carrying a start offset ahead of its bars.
constexpr uint16_t kQuoteAnswer = 0x0201;
constexpr uint16_t kHistoryStartAnswer = 0x020C;
constexpr uint16_t kHistoryEndAnswer = 0x0206;
constexpr uint16_t kFormulaDataAnswer = 0x0509;
constexpr uint16_t kBarsAnswer0400 = 0x0400;
constexpr uint16_t kBarsAnswer0402 = 0x0402;
constexpr uint16_t kBarsAnswer0409 = 0x0409;
constexpr int kInfoListChannel = 105;
// Both offsets count from the start of the record, not from the quote block at 192, so the volume
// sits 16 bytes into that block.
constexpr size_t kPushVolumeAt = 208;
constexpr size_t kPushAmountAt = 212;
constexpr int kQuoteRecordBase = 192;

// One pointer serves every pane in the process, so the last setter call wins for all of them.
KLineInfoListReader g_infoListReader = nullptr;
ExRightsModeQuery g_exRightsQuery = nullptr;

}  // namespace

ZQ_SEAM(KLineInfoListReader);
// Passing null switches off the information-list branch of OnUpdate; answers then go on to the
// later checks.
void SetKLineInfoListReader(KLineInfoListReader reader)
{
    ZQ_SEAM_SET(KLineInfoListReader, reader);
    g_infoListReader = reader;
}

ZQ_SEAM(ExRightsModeQuery);
void SetExRightsModeQuery(ExRightsModeQuery query)
{
    ZQ_SEAM_SET(ExRightsModeQuery, query);
    g_exRightsQuery = query;
}

ExRightsModeQuery GetExRightsModeQuery()
{
    return g_exRightsQuery;
}

// Returns 1 when the answer was taken and 0 when it is not for this pane. The tests run from the
// loosest to the strictest, so their order decides which handler sees an answer: money flow, then
// information list, pushed quote, and last the types that need a matching data set. A pane whose
// modeByte is 1 takes nothing, money flow included.
int CCutTechAnalysis::OnUpdate(void* pNewData, CZqView* pView)
{
    const uint8_t* answer = nullptr;
    int length = 0;
    if (modeByte == 1 || !ReadDataNotice(pNewData, &answer, &length))
        return 0;
    CZqView* pHost = pView != nullptr ? pView : host;
    const uint16_t type = ValueAt<uint16_t>(answer, 0);
    if (type == kMoneyFlowAnswerType) {
        // Any money-flow answer that reaches the pane is filed, whatever its sequence.
        StoreMoneyFlowAnswer(answer, length, MoneyFlowFolder(), pHost != nullptr ? pHost->GetHostWindow() : NULL);
        return 1;
    }
    // From here on the answer must belong to the current request, so a late answer to an earlier
    // request cannot alter the tables.
    if (IsAnswerForCurrentRequest(answer) == 0)
        return 0;
    StockKey key{};
    std::memcpy(&key, answer + 8, sizeof(key));
    if (stock != nullptr && IsSameStock(&key, &stock->key) && g_infoListReader != nullptr) {
        std::vector<CString> items;
        // A nonzero result claims the answer even if the list came back empty: the data set is
        // still processed again, and only the extra redraw is skipped.
        if (g_infoListReader(pNewData, kInfoListChannel, &items) != 0) {
            TakeInfoList(pNewData, pHost);
            if (!items.empty())
                Redraw(pHost);
            return 1;
        }
    }
    // The notice counts as handled even when TakePushedQuote returns 0, so it never falls through
    // to the switch below.
    if (IsAnswerOfType(answer, 0) != 0 && mainDataSet != nullptr && mainDataSet->overlaySlot == 0) {
        TakePushedQuote(answer, length, pHost);
        return 1;
    }
    // An answer passes if a data set holds its key, or failing that, if it contains a record of
    // the pane's own stock.
    if (IsTargetOf(answer) == 0 || (FindDataSet(key) == nullptr && IsOwnStockAnswer(answer, length, nullptr) == 0))
        return 0;
    switch (type) {
    case kQuoteAnswer:
        TakeQuoteAnswer(answer, length);
        break;
    case kHistoryStartAnswer: {
        int32_t start = 0;
        // The offset changes only if all four bytes lie inside the answer; a short answer leaves
        // the old value.
        if (ReadValueInside(answer, static_cast<size_t>(length), 16, start))
            periodBlock.startOffset = start;
        break;
    }
    case kHistoryEndAnswer:
        // A negative offset marks the end of history. TakeKLineAnswer adds to the offset only
        // while it is at least 0, so after this only a start answer or a 0x0409 answer can set it
        // again.
        periodBlock.startOffset = -1;
        moreHistoryPending = 0;
        break;
    case kFormulaDataAnswer:
        OnExternalDataAnswer(answer, length, pHost);
        break;
    case kBarsAnswer0400:
    case kBarsAnswer0402:
    case kBarsAnswer0409:
        TakeKLineAnswer(answer, length, pHost, pNewData);
        break;
    default:
        break;
    }
    return 1;
}

void CCutTechAnalysis::TakeInfoList(const void*, CZqView* pHost)
{
    // Set before the null check, so it takes effect even when there is no main data set.
    skipRightPane = 1;
    if (mainDataSet == nullptr)
        return;
    ProcessDataSet(mainDataSet, pHost, 1, nullptr, nullptr);
    // Read after ProcessDataSet, as are the counts below, so that the cursor follows the state
    // processing left behind.
    CDrawTechKLine* figure = mainDataSet->figure;
    if (crossHair == 0 && figure != nullptr && (figure->GetStyle() & kOverlayFigureStyle) == 0 && childCount > 0 &&
        mainDataSet->barCount > 0) {
        // With the cross hair off the cursor rests on the newest bar: 120 bars give index 119.
        // Every K-line figure gets the same index, and figures of other classes are passed over by
        // the cast.
        cursorBar = mainDataSet->barCount - 1;
        for (INT_PTR i = 0; i < figures.GetSize(); ++i)
            if (auto* kline = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i))))
                kline->SetCursor(cursorBar, pHost, nullptr);
    }
}

// Returns 0 without touching the bars when the period type is 10, when the answer has no record of
// this pane, or when the record ends at or before the quote block.
int CCutTechAnalysis::TakePushedQuote(const uint8_t* answer, int length, CZqView* pHost)
{
    // The raw bars keep the prices; a reciprocal chart turns the merged bar over when it rebuilds.
    if (periodType == 10)
        return 0;
    const void* record = nullptr;
    if (FindOwnRecordRT(answer, length, &record, nullptr, nullptr, nullptr) < 0 || record == nullptr)
        return 0;
    const auto* at = static_cast<const uint8_t*>(record);
    // The quote block follows the record's common part; the market sizes the record.
    const size_t room = static_cast<size_t>(answer + length - at);
    const int size = GetMarketSpecificPart(at, kQuoteRecordBase);
    // The block may use neither more than the market's record size nor more than the bytes
    // received. With 300 bytes left and a record size of 260, whole is 260 and the block is 68
    // bytes long; a size of 0 or less gives 0 and the quote is dropped.
    const size_t whole = size > 0 ? std::min(room, static_cast<size_t>(size)) : 0;
    if (whole <= static_cast<size_t>(kQuoteRecordBase))
        return 0;
    const int blockLength = static_cast<int>(whole - kQuoteRecordBase);
    const MarketType market = mainDataSet->stockKey.type;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    // The time is this machine's local clock, not a time read from the quote. It is passed on in
    // two forms: at 14:35 the market conversion gets 1435, while ApplyPushedQuote also receives
    // 875, the minutes since midnight.
    const int minute = ClockToMinuteOffset(market, local.tm_hour * 100 + local.tm_min);
    return ApplyPushedQuote(dataSets.GetAt(0), PushedQuote{at + kQuoteRecordBase, blockLength}, minute, pHost,
                            local.tm_hour * 60 + local.tm_min);
}

// Fills the last volume and amount of each data set that finds its record in the answer. A data
// set without a usable record keeps its former values, and the loop goes on to the next.
void CCutTechAnalysis::TakeQuoteAnswer(const uint8_t* answer, int length)
{
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i) {
        KLineDataSet* set = dataSets.GetAt(i);
        StockEntry entry;
        entry.key = set->stockKey;
        CPtrArray records;
        if (FindOwnRecordRT(answer, length, nullptr, &entry, &records, nullptr) <= 0)
            continue;
        const auto* record = static_cast<const uint8_t*>(records.GetAt(0));
        // The record walk bounds the record by the packet; its fields must lie in both.
        const size_t room = static_cast<size_t>(answer + length - record);
        const int size = GetMarketSpecificPart(record, kQuoteRecordBase);
        // Eight bytes from 208 cover both fields, so the record needs at least 216 bytes within
        // both the market size and the packet.
        if (size <= 0 || !LiesInside(std::min(room, static_cast<size_t>(size)), kPushVolumeAt, 8))
            continue;
        const int32_t volume = ValueAt<int32_t>(record, kPushVolumeAt);
        const int32_t amount = ValueAt<int32_t>(record, kPushAmountAt);
        // The top four bits of the market type form the group: 0x4123 gives 0x4000.
        const MarketType group = set->stockKey.type & 0xF000;
        if (group == 0x8000) {
            // The pane's own stock in group 0x4000 or 0x5000 stores the amount as a number, so
            // 1000 becomes 1000.0. The last branch stores the same integer's bits unchanged, so
            // code reading lastPushAmount must make the same distinction.
            set->lastPushVolume = 0;
            set->lastPushAmount = 0;
        } else if (stock != nullptr && set->stockKey == stock->key && (group == 0x4000 || group == 0x5000)) {
            set->lastPushVolume = volume;
            set->lastPushAmount = static_cast<float>(amount);
        } else {
            set->lastPushVolume = volume;
            std::memcpy(&set->lastPushAmount, &amount, sizeof(amount));  // the word holds the int32
        }
    }
}

// Works on its own copy of the bars and returns them sorted by date and joined to the chart's
// period; an empty list comes back unchanged.
std::vector<BarRecord> CCutTechAnalysis::AnswerBarsToPeriod(std::vector<BarRecord> bars, const StockKey& key) const
{
    if (bars.empty())
        return bars;
    if (IsMinuteKeyPeriod(periodType))
        ConvertStoredMinuteBars(bars.data(), static_cast<int>(bars.size()));
    // Bars finer than the period (five-minute bars of a 60-minute chart) become bars of it.
    std::stable_sort(bars.begin(), bars.end(), [](const BarRecord& a, const BarRecord& b) {
        return static_cast<uint32_t>(a.date) < static_cast<uint32_t>(b.date);
    });
    BarPeriod period;
    period.type = periodType;
    period.multipleKind = multiPeriodKind;
    period.multiple = periodBlock.multiplier;
    // For kind 48 the multiplier counts five-minute units, so 3 becomes a period of 15 minutes.
    if (periodType == kPeriodMultiple && multiPeriodKind == kMultiMinutes && periodBlock.kind == 48)
        period.multiple = periodBlock.multiplier * 5;
    // The bars are joined in place; the result n is how many at the front are valid, and the
    // resize cuts off the rest.
    const int n = AggregateBarsToPeriod(bars.data(), static_cast<int>(bars.size()), period, MarketBarSessions(key.type));
    bars.resize(static_cast<size_t>(n));
    return bars;
}

// Checks the answer, moves the history position, then passes the bars through AnswerBarsToPeriod
// and MergeBars. The position moves before the data set is looked up, so it changes even if no set
// holds the key.
void CCutTechAnalysis::TakeKLineAnswer(const uint8_t* answer, int length, CZqView* pHost, const void* notice)
{
    MainDataObject* data = GetMainDataObject(pHost);
    if (data == nullptr)
        return;
    const uint16_t type = ValueAt<uint16_t>(answer, 0);
    const size_t barsAt = type == kBarsAnswer0409 ? 24 : 20;
    int32_t n = 0, start = 0;
    if (!ReadValueInside(answer, static_cast<size_t>(length), 16, n) ||
        (type == kBarsAnswer0409 && !ReadValueInside(answer, static_cast<size_t>(length), 20, start)))
        return;
    // The count must fit the bytes received: otherwise the answer is dropped whole.
    if (n < 0 || !RecordsFit(length, barsAt, n, kBarWireSize))
        return;
    const int received = data->IsAnswerReceived(notice, length);
    if (received == 0) {
        moreHistoryPending = 0;
        if (type == kBarsAnswer0409)
            periodBlock.startOffset = start;
        else if (periodBlock.startOffset >= 0)
            periodBlock.startOffset = static_cast<int32_t>(std::min<int64_t>(
                static_cast<int64_t>(periodBlock.startOffset) + n, INT32_MAX));
    }
    std::vector<BarRecord> bars(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        std::memcpy(&bars[static_cast<size_t>(i)], answer + barsAt + static_cast<size_t>(i) * kBarWireSize,
                    kBarWireSize);
        if (received != 0)
            bars[static_cast<size_t>(i)].flags |= kBarKeepEarlier;
    }
    if (received != 0)
        periodBlock.held = static_cast<uint16_t>(periodBlock.held + n);
    StockKey key{};
    std::memcpy(&key, answer + 8, sizeof(key));
    KLineDataSet* set = FindDataSet(key);
    if (set == nullptr)
        return;
    // Must be read before MergeBars, which fills the raw bars and would make every load look like
    // a later one.
    const bool firstLoad = set->rawBarCount == 0;
    bars = AnswerBarsToPeriod(std::move(bars), key);
    MergeBars(set, bars.data(), static_cast<int>(bars.size()), pHost, received, 1);
    SetDataSetTimeRange(&key, set);
    if (firstLoad && stock != nullptr && set == mainDataSet) {
        if (CDrawTechKLine* main = GetFigure(kFigureMainKLine)) {
            main->flagByte = 1;  // drawn lines loaded
            CFigureLines(*main).SaveLoadDrawLines(stock, FALSE);
        }
    }
    // Bars flagged as received are merged and shown but do not trigger a save, nor does a multiple
    // period.
    if (received == 0 && periodType != kPeriodMultiple)
        SaveRawBarsOf(*set);
}

// Joins new bars into the raw table of a set and processes the set again. Returns 0 if there is
// nothing to merge or memory runs out, otherwise 1.
int CCutTechAnalysis::MergeBars(KLineDataSet* set, const BarRecord* bars, int count, CZqView* pHost, int received,
                                int live)
{
    if (set == nullptr || bars == nullptr || count <= 0)
        return 0;
    if (pHost == nullptr)
        pHost = host;
    std::vector<BarRecord> work;
    try {
        // For a multiple period the held bars are left out, so the new bars replace the raw table
        // instead of joining it.
        if (periodType != kPeriodMultiple && set->rawBarCount > 0)
            work.assign(set->rawBars.begin(), set->rawBars.begin() + set->rawBarCount);
        work.insert(work.end(), bars, bars + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Raw bars first, then the new ones: among equal dates the later stays later.
    std::stable_sort(work.begin(), work.end(), [](const BarRecord& a, const BarRecord& b) {
        return static_cast<uint32_t>(a.date) < static_cast<uint32_t>(b.date);
    });
    std::vector<BarRecord> kept;
    uint32_t previous = 0xFFFFFFFFu;
    for (size_t i = 0; i < work.size(); ++i) {
        const BarRecord& bar = work[i];
        const uint32_t date = static_cast<uint32_t>(bar.date);
        const bool last = i + 1 == work.size();
        if (date == 0 || bar.open <= 0 || bar.high <= 0 || bar.low <= 0 || bar.close <= 0) {
            previous = date;
            continue;
        }
        // The first usable bar is always pushed, so the starting value of previous is never
        // compared as a date.
        if (kept.empty() ||
            !IsSameKLinePeriod(previous, date, periodType, multiPeriodKind, periodBlock.multiplier, last ? 1 : 0)) {
            kept.push_back(bar);
        } else {
            // Starting from the later bar means every field not set below, volume included if the
            // record has one, comes from it; only high and low always span both bars.
            BarRecord joined = bar;
            const BarRecord& old = kept.back();
            joined.high = std::max(old.high, bar.high);
            joined.low = std::min(old.low, bar.low);
            // A flagged bar supplies the open and the held bar keeps its close: held open 100,
            // close 105 joined with flagged open 98, close 101 gives open 98, close 105. In the
            // opposite order the held bar is the flagged one, so its open and its flag survive.
            if ((bar.flags & kBarKeepEarlier) != 0) {
                joined.close = old.close;
            } else if ((old.flags & kBarKeepEarlier) != 0) {
                joined.open = old.open;
                joined.flags = old.flags;
            }
            kept.back() = joined;
        }
        previous = date;
    }
    // When no bar was usable the raw table stays as it was, yet the set is still processed and the
    // result is 1.
    if (!kept.empty()) {
        try {
            set->SetRawBars(kept.data(), static_cast<int>(kept.size()));
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    // Set before ProcessDataSet so that the value is in place while the set is processed.
    liveUpdate = live;
    ProcessDataSet(set, pHost, 1, reinterpret_cast<void*>(static_cast<intptr_t>(received)), nullptr);
    return 1;
}

// Gives the main K-line and its overlay figures a series of the named kind. Returns 0, with the
// old series still in place, if there is no main figure or its series cannot be created.
int CCutTechAnalysis::SetMainSeriesKind(LPCSTR name, CZqView* pHost)
{
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    if (main == nullptr)
        return 0;
    FigureServices* services = GetFigureServices();
    CZqView* view = pHost != nullptr ? pHost : host;
    // A null service also ends in a null series and the return below, so the loop can use services
    // without testing it again.
    FigureSeriesPort* series = services != nullptr ? services->CreateSeries(name, true, main) : nullptr;
    if (series == nullptr) {
        WriteErrorLog("DrawBaseLib", "CutTechAnalysisData", 3492, "内存分配错误");
        return 0;
    }
    main->ReplaceSeries(series, view);
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure == nullptr || figure == main || (figure->GetStyle() & kOverlayFigureStyle) == 0)
            continue;
        FigureSeriesPort* overlay = services->CreateSeries(name, true, figure);
        if (overlay == nullptr) {
            WriteErrorLog("DrawBaseLib", "CutTechAnalysisData", 3509, "内存分配错误");
            // A failed overlay keeps its old series while the others still change, and the method
            // returns 1 all the same.
            continue;
        }
        figure->ReplaceSeries(overlay, view);
    }
    return 1;
}
