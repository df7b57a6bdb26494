// The K-line pane's bars from raw to shown: ex-rights, marks, period, merge by direction, the
// formula data source, overlay alignment and the figures, with the cursor kept in place.
#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineCostWindows.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/BarRequest.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRights.h"
#include "shared/market/StockMemoIndex.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr uint32_t kOptionExRights = 0x40000;
// This bit counts only while kOptionExRights is set too; SetSourceExRightsMode leaves the mode at
// 0 when just this one is on.
constexpr uint32_t kOptionExRightsBackward = 0x80000;
// Mask over the two mode bits. They are cleared together before a mode is set, and a masked value
// of 0 means that prices are not adjusted.
constexpr int32_t kSourceExRightsBits = 0x60000;
// 0x90000 is 0x80000 plus 0x10000, so it contains kSourceNotes: marking the source as prepared
// also turns its notes bit on.
constexpr int32_t kSourcePreparedBits = 0x90000;
constexpr int32_t kSourceNotes = 0x80000;
constexpr int32_t kSourceDayFlags = kSourceDailyDates | kSourceIntraday;
constexpr uint16_t kMarkInfoMine = 0x2001;
constexpr uint16_t kMarkMemo = 0x2400;
// The part of kMarkMemo that belongs to memos alone. The other part, 0x2000, is shared with
// kMarkInfoMine, so clearing a memo mark must touch only this bit.
constexpr uint16_t kMarkMemoBit = 0x0400;
constexpr uint16_t kMarkNote = 0x0021;
constexpr size_t kMemoDateAt = offsetof(MemoRecord, date);
// The largest int32_t. ShowSeriesAsMain uses it as the date when a series value fits no int, and
// as the close of each bar it builds.
constexpr int kInvalidSeriesDate = 2147483647;

uint32_t DisplayFlags()
{
    return GetPublicData()->m_displayFlags[0];
}

bool IsOverlayFigure(const CDrawTechKLine* figure)
{
    return figure != nullptr && (figure->GetStyle() & kOverlayFigureStyle) != 0;
}

template <class List>
bool HasDate(const List& dates, int32_t date)
{
    return std::find(dates.begin(), dates.end(), date) != dates.end();
}

// The test runs before the addition, because an unsigned sum would wrap. With a = 4294967290 and b
// = 10 the limit is 4294967285; a lies above it, so the result is 4294967295 and not 4.
uint32_t SaturatedAdd(uint32_t a, uint32_t b)
{
    return a > std::numeric_limits<uint32_t>::max() - b ? std::numeric_limits<uint32_t>::max() : a + b;
}

// The sum is formed in 64 bits, since signed overflow in 32 bits is undefined. 2147483000 + 1000
// gives 2147484000, which is clamped to 2147483647.
int32_t SaturatedAdd(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
}  // namespace

// Makes the source on first use and keeps ownership in the pane, so callers need no null test.
// Code that reads formulaSource directly must allow for null; RestoreOverlayBars and
// AttachBarMarks then take mode 0.
CZqDataSource* CCutTechAnalysis::GetFormulaSource()
{
    if (formulaSource == nullptr)
        formulaSource = std::make_unique<CZqDataSource>(nullptr, kSourceDefaultFlags);
    return formulaSource.get();
}

std::vector<BarMarkItem> CCutTechAnalysis::MarkItemsOf(uint32_t id) const
{
    return markers != nullptr ? markers->ItemsOf(id) : std::vector<BarMarkItem>{};
}

// A figure belongs to a set through its tag, which is the set's overlay slot cut to 16 bits.
// Several figures may carry the same tag, and FeedSetFigures then feeds them all.
bool CCutTechAnalysis::IsFigureOfSet(const CZqBase* child, const KLineDataSet& set)
{
    return child->HasTag(static_cast<int16_t>(set.overlaySlot)) != 0;
}

// Hands the set's current bars and count to the source. It has to run again after a step that
// changes the bars, which is why ProcessSet repeats it once the main prices have become
// reciprocals.
void CCutTechAnalysis::FeedFormulaSource(const KLineDataSet& set)
{
    CZqDataSource* source = GetFormulaSource();
    source->SetBars(set.GetBars(), set.barCount, volumeDivisor, 0, -1, priceUnit, priceDecimals, 0, false);
    // Both day flags are cleared first so that exactly one kind is set: period types 6 to 9 get
    // daily dates, while 5 or 10, for example, get intraday.
    source->m_flags = (source->m_flags & ~kSourceDayFlags) |
                      (periodType >= 6 && periodType <= 9 ? kSourceDailyDates : kSourceIntraday);
}

// Goes by the children's tags and not by set.figure, so indicator figures on the same set get the
// bars as well. Children that are no CDrawTechKLine fail the cast and are skipped. A null pHost
// falls back to the pane's host.
void CCutTechAnalysis::FeedSetFigures(const KLineDataSet& set, CZqView* pHost, uint16_t answerType, int keepScroll)
{
    BarDelivery delivery;
    delivery.answerType = answerType;
    delivery.count = set.barCount;
    delivery.bars = set.GetBars();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure != nullptr && IsFigureOfSet(figure, set))
            figure->SetBarData(delivery, pHost != nullptr ? pHost : host, keepScroll);
    }
}

// The data source's ex-rights mode from the display options; marked as prepared.
static void SetSourceExRightsMode(CZqDataSource* source)
{
    // The old mode goes first, so switching between forward and backward cannot leave both bits
    // set, and switching the option off leaves 0.
    source->m_flags &= ~kSourceExRightsBits;
    if ((DisplayFlags() & kOptionExRights) != 0)
        source->m_flags |=
            (DisplayFlags() & kOptionExRightsBackward) != 0 ? kSourceExRightsBackward : kSourceExRightsForward;
    source->m_flags |= kSourcePreparedBits;
}

// The order matters: mode and records first, since AttachBarMarks uses them, then restored bars,
// marks, period, merge, cursor and request. Without reload only the formula source is fed. A
// non-null infoMineList skips both the reading of records and the marking. The result is 0 only
// for a null set.
int CCutTechAnalysis::PrepareMainData(KLineDataSet* set, CZqView* pHost, int reload, void*, InfoMineList* infoMineList)
{
    if (set == nullptr)
        return 0;
    CZqDataSource* source = GetFormulaSource();
    if (reload != 0 && infoMineList == nullptr) {
        SetSourceExRightsMode(source);
        // The security's ex-rights and memo records.
        const ExRightList* items = FindExRightList(&set->stockKey);
        // A security without records gets an empty list, otherwise the previous security's
        // ex-rights would be applied to its bars.
        exRightItems = items != nullptr ? *items : ExRightList{};
        memoDates.clear();
        CPtrArray memos;
        if (ReadStockMemoIndex(&set->stockKey, memos) > 0)
            for (INT_PTR i = 0; i < memos.GetSize(); ++i) {
                int32_t date = 0;
                // The memo is an untyped block, so the date is copied out bytewise, which needs no
                // alignment. The copy has to be taken before FreeStockMemoBlocks below.
                std::memcpy(&date, static_cast<const uint8_t*>(memos.GetAt(i)) + kMemoDateAt, sizeof(date));
                memoDates.push_back(date);
            }
        FreeStockMemoBlocks(memos);
        noteDates.clear();
        if ((source->m_flags & kSourceNotes) != 0)
            if (const KLineNoteSource notes = GetKLineNoteSource())
                noteDates = notes(set->stockKey);
    }
    if (reload != 0) {
        // Taken before the restore, because restoring, converting and merging can each change
        // barCount, and the cursor is moved by the total difference.
        const int oldCount = set->barCount;
        set->RestoreWorkingBars();
        if (infoMineList == nullptr)
            AttachBarMarks(nullptr, set->GetBars(), set->barCount);
        if (periodType != kPeriodDaily) {
            MainDataObject* data = GetMainDataObject(pHost != nullptr ? pHost : host);
            if (data != nullptr && data->GetPaneDataService() != nullptr && set->barCount > 0) {
                // The request is a copy, so putting this set's key in it leaves the pane's
                // periodBlock unchanged. If the conversion yields no bars, the set keeps the
                // restored ones.
                KLineRequestBody body = periodBlock;
                body.key = set->stockKey;
                const BarBlock period = PrepareBarsWithExRights(set->GetBars(), set->barCount, &body, 0, 0);
                if (!period.empty())
                    set->SetWorkingBars(period.data(), static_cast<int>(period.size()));
            }
        }
        if (barMergeMode == kBarMergeByDirection)
            MergeSameDirectionBars(set);
        if (liveUpdate != 0 && cursorBar >= 0) {
            // Keeps the cursor's distance from the last bar. Cursor 95 of 100 bars with 103
            // afterwards becomes 98, still four before the end. The clamp holds it inside the
            // table and gives 0 for an empty set.
            const int64_t moved = static_cast<int64_t>(cursorBar) + set->barCount - oldCount;
            cursorBar = static_cast<int>(std::clamp<int64_t>(moved, 0, std::max(0, set->barCount - 1)));
        }
        SourceRequest request{};
        request.key = set->stockKey;
        source->SetRequest(&request, periodType);
    }
    FeedFormulaSource(*set);
    return 1;
}

// The variant for bars that must be taken as they stand: no restore, marks, period conversion or
// merge. The cursor keeps its index and is only pulled back to the last bar if it lies beyond it.
// A non-zero noReload keeps the ex-rights list already held.
int CCutTechAnalysis::PrepareMainDataPlain(KLineDataSet* set, CZqView*, int reload, void*, int noReload)
{
    if (set == nullptr)
        return 0;
    CZqDataSource* source = GetFormulaSource();
    if (reload != 0) {
        SetSourceExRightsMode(source);
        if (noReload == 0) {
            const ExRightList* items = FindExRightList(&set->stockKey);
            exRightItems = items != nullptr ? *items : ExRightList{};
        }
        if (liveUpdate != 0 && cursorBar >= 0)
            cursorBar = std::min(cursorBar, std::max(0, set->barCount - 1));
    }
    FeedFormulaSource(*set);
    return 1;
}

// The mode comes from the pane's formula source, so overlays follow the setting last made for the
// main set, but the records and price unit are the overlay's own. The unit is kept at 1 or more.
// With mode 0 or no records the bars stay as restored.
void CCutTechAnalysis::RestoreOverlayBars(KLineDataSet* set) const
{
    set->RestoreWorkingBars();
    const int mode = formulaSource != nullptr ? formulaSource->m_flags & kSourceExRightsBits : 0;
    const ExRightList* items = FindExRightList(&set->stockKey);
    if (items == nullptr || mode == 0)
        return;
    const int unit = std::max(1, GetPriceUnit(&set->stockKey));
    BarRecord* bars = set->GetBars();
    for (int i = 0; i < set->barCount; ++i)
        ApplyExRights(&bars[i], *items, mode, unit, nullptr, periodType);
}

int CCutTechAnalysis::PrepareOverlayData(KLineDataSet* set, CZqView* pHost, void*)
{
    if (set == nullptr)
        return 0;
    RestoreOverlayBars(set);
    // Overlays are converted only for period types 7 to 9, whereas the main set is converted for
    // each type but kPeriodDaily.
    if (periodType >= 7 && periodType <= 9 && set->barCount > 0) {
        MainDataObject* data = GetMainDataObject(pHost != nullptr ? pHost : host);
        if (data != nullptr && data->GetPaneDataService() != nullptr) {
            KLineRequestBody body = periodBlock;
            body.key = set->stockKey;
            const BarBlock period = PrepareBarsWithExRights(set->GetBars(), set->barCount, &body, 0, 0);
            if (!period.empty()) {
                set->SetWorkingBars(period.data(), static_cast<int>(period.size()));
                set->SaveRawBars();
            }
        }
    }
    if (barMergeMode == kBarMergeByDirection)
        MergeSameDirectionBars(set);
    return 1;
}

// Takes over the contents of the caller's list when one is given; null keeps the entries from an
// earlier call, so a reload can mark new bars with them. The bars are changed in place.
void CCutTechAnalysis::AttachBarMarks(InfoMineList* infoMineList, BarRecord* bars, int count)
{
    if (infoMineList != nullptr)
        infoMines = std::move(*infoMineList);
    if (markers == nullptr)
        markers = std::make_unique<KLineBarMarkers>();
    // Cleared before the early return, so an empty set does not keep the marks of earlier bars.
    markers->Clear();
    if (bars == nullptr || count <= 0)
        return;
    const int mode = formulaSource != nullptr ? formulaSource->m_flags & kSourceExRightsBits : 0;
    for (int i = 0; i < count; ++i) {
        BarRecord& bar = bars[i];
        // An attachment from an earlier pass would refer to marks that were just cleared, so it is
        // reset before new items are added.
        bar.attachment = 0;
        for (const InfoMineRecord& entry : infoMines) {
            if (entry.date != bar.date)
                continue;
            bar.flags = static_cast<uint16_t>(bar.flags | kMarkInfoMine);
            BarMarkItem item;
            item.kind = 3;
            item.text = entry.title;
            item.record.resize(sizeof(entry.date));
            std::memcpy(item.record.data(), &entry.date, sizeof(entry.date));
            markers->AddItem(bar, std::move(item));
            // One info mark per bar: when several entries share the date, the first in the list
            // supplies the title.
            break;
        }
        // Unlike in RestoreOverlayBars, this runs in mode 0 too, and it passes the markers' chains
        // where overlays pass null.
        if (!exRightItems.empty())
            ApplyExRights(&bar, exRightItems, mode, priceUnit, &markers->Chains(), periodType);
        // Drops an old memo mark without losing an info mark set just above: 0x2401 becomes
        // 0x2001, with the shared 0x2000 intact.
        bar.flags = static_cast<uint16_t>(bar.flags & ~kMarkMemoBit);
        if (HasDate(memoDates, bar.date))
            bar.flags = static_cast<uint16_t>(bar.flags | kMarkMemo);
        if (HasDate(noteDates, bar.date)) {
            bar.flags = static_cast<uint16_t>(bar.flags | kMarkNote);
            BarMarkItem item;
            item.kind = 2;
            item.record.resize(sizeof(bar.date));
            std::memcpy(item.record.data(), &bar.date, sizeof(bar.date));
            markers->AddItem(bar, std::move(item));
        }
    }
}

// Joins neighbouring bars as long as the close keeps its direction; an unchanged or zero close has
// no direction and joins the current run. Closes 10, 11, 12, 11, 11, 13 become four bars closing
// at 10, 12, 11 and 13. The table is overwritten in place.
void CCutTechAnalysis::MergeSameDirectionBars(KLineDataSet* set)
{
    if (set == nullptr || set->barCount <= 0)
        return;
    BarRecord* bars = set->GetBars();
    const int count = set->barCount;
    int out = 0;
    int lastDirection = 0;
    BarRecord run = bars[0];
    for (int i = 0; i < count; ++i) {
        const BarRecord& bar = bars[i];
        // Bar 0 is compared with itself and so has no direction. Overwriting in place is harmless
        // to this read: by the end of step i at most i results are stored, in slots 0 to i - 1,
        // and the next step reads from slot i on.
        const int32_t previous = bars[i > 0 ? i - 1 : 0].close;
        const int direction = bar.close == 0 || bar.close == previous ? 0 : bar.close > previous ? 1 : -1;
        const bool starts = direction != 0 && direction != lastDirection;
        if (direction != 0)
            lastDirection = direction;
        if (i == 0)
            continue;
        if (starts) {
            bars[out++] = run;
            run = bar;
            continue;
        }
        // A run carries the date and close of its last bar; fields not updated here, such as
        // flags, stay those of its first bar.
        run.date = bar.date;
        run.close = bar.close;
        run.high = std::max(run.high, bar.high);
        run.low = std::min(run.low, bar.low);
        run.volume = SaturatedAdd(run.volume, bar.volume);
        run.amount = SaturatedAdd(run.amount, bar.amount);
    }
    // The last run is still open when the loop ends and has to be stored here; a single bar also
    // reaches the table this way.
    bars[out++] = run;
    set->barCount = out;
    set->bars.resize(static_cast<size_t>(out));
    // The figure keeps its own pointer to the bars, which is set again after the table has been
    // resized.
    if (set->figure != nullptr)
        set->figure->bars = set->GetBars();
}

// Common path of both entry points: prepare the set, align overlays to the main dates, feed the
// figures, place the cursor, then take reciprocals. An edited overlay is not prepared again, only
// aligned and fed. Returns 0 without a set or a view.
static int ProcessSet(CCutTechAnalysis& pane, KLineDataSet* set, CZqView* pHost, int reprocess, bool edited)
{
    if (set == nullptr)
        return 0;
    CZqView* view = pHost != nullptr ? pHost : pane.host;
    if (view == nullptr)
        return 0;
    // A set whose figure is not made yet counts by its place: only the main set is main.
    const bool overlay = set->figure != nullptr ? IsOverlayFigure(set->figure) : set != pane.mainDataSet;
    // The sets whose working tables are rebuilt here; only they are turned into reciprocals.
    std::vector<KLineDataSet*> rebuilt;
    if (reprocess != 0) {
        if (overlay) {
            if (!edited) {
                pane.PrepareOverlayData(set, view, nullptr);
                rebuilt.push_back(set);
            }
        } else {
            if (edited)
                pane.PrepareMainDataPlain(set, view, 1, nullptr, 0);
            else
                pane.PrepareMainData(set, view, 1, nullptr, nullptr);
            rebuilt.push_back(set);
        }
    }
    const uint16_t answerType = pane.liveUpdate == 0 ? kPushedBarsAnswer : 0;
    const int keepScroll = 0;
    KLineDataSet* main = pane.dataSets.GetSize() > 0 ? pane.dataSets.GetAt(0) : nullptr;
    if (!overlay) {
        // Set 0 is the main one. A change to its bars can shift every date position, so the
        // overlays are restored and aligned again even when reprocess is 0.
        for (INT_PTR i = 1; i < pane.dataSets.GetSize(); ++i) {
            KLineDataSet* other = pane.dataSets.GetAt(i);
            if (other == set)
                continue;
            pane.RestoreOverlayBars(other);
            if (pane.barMergeMode == kBarMergeByDirection)
                pane.MergeSameDirectionBars(other);
            pane.AlignToMainDates(other, set);
            rebuilt.push_back(other);
            pane.FeedSetFigures(*other, view, answerType, keepScroll);
        }
        pane.FeedSetFigures(*set, view, answerType, keepScroll);
        if (pane.crossHair != 0)
            pane.UpdateCursorInfo();
        if (pane.crossHair == 0) {
            if (CostDistributionFollowsCursor())
                pane.ShowCostDistribution(nullptr, set->barCount - 1);
            // Without a cross hair the last bar serves as the cursor just long enough for the
            // SetCursor calls below; afterwards cursorBar goes back to -1, meaning none.
            if (pane.liveUpdate != 0)
                pane.cursorBar = set->barCount - 1;
        }
        if (pane.liveUpdate != 0) {
            // A follow date takes precedence over the cursor and is turned into the index of the
            // nearest bar; -1 means that no date is followed.
            const int to = pane.followDate != -1 ? pane.FindNearestBar(set, static_cast<uint32_t>(pane.followDate))
                                                 : pane.cursorBar;
            for (INT_PTR i = 0; i < pane.children.GetSize(); ++i)
                if (auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane.children.GetAt(i))))
                    f->SetCursor(to, view, nullptr);
        }
        if (pane.crossHair == 0)
            pane.cursorBar = -1;
    } else if (main != nullptr) {
        pane.AlignToMainDates(set, main);
        pane.FeedSetFigures(*set, view, answerType, keepScroll);
        for (INT_PTR i = 1; i < pane.dataSets.GetSize(); ++i)
            if (pane.dataSets.GetAt(i) != set)
                pane.FeedSetFigures(*pane.dataSets.GetAt(i), view, answerType, keepScroll);
        pane.FeedSetFigures(*main, view, answerType, keepScroll);
    }
    pane.repaintRect = pane.bounds;
    if (pane.reciprocal != 0) {
        // Taking the reciprocal twice would bring the original price back, so sets not rebuilt in
        // this call are left alone. The figures were fed before this step and need the changed
        // bars again.
        for (KLineDataSet* one : rebuilt) {
            CCutTechAnalysis::SetReciprocalPrices(one, pane.priceUnit);
            pane.FeedSetFigures(*one, view, answerType, keepScroll);
        }
        if (main != nullptr && std::find(rebuilt.begin(), rebuilt.end(), main) != rebuilt.end())
            pane.FeedFormulaSource(*main);
    }
    return 1;
}

int CCutTechAnalysis::ProcessDataSet(KLineDataSet* set, CZqView* pHost, int reprocess, void*, const BarRecord*)
{
    return ProcessSet(*this, set, pHost, reprocess, false);
}

int CCutTechAnalysis::ProcessEditedDataSet(KLineDataSet* set, CZqView* pHost, int reprocess, void*, const BarRecord*)
{
    return ProcessSet(*this, set, pHost, reprocess, true);
}

// Turns the first line of a formula series into the main set's bars, reading each value as a date.
// The series comes from the first figure of the main set that has a port. With no such figure or
// no values, the set keeps its bars and is still fed and redrawn.
void CCutTechAnalysis::ShowSeriesAsMain()
{
    zoomLevel = 2;
    CZqDataSource* source = GetFormulaSource();
    if (stock != nullptr) {
        SourceRequest request{};
        request.key = stock->key;
        source->SetRequest(&request, periodType);
    }
    if (mainDataSet == nullptr)
        return;
    CDrawTechKLine* first = nullptr;
    for (INT_PTR i = 0; i < children.GetSize() && first == nullptr; ++i) {
        auto* f = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (f != nullptr && IsFigureOfSet(f, *mainDataSet) && f->GetSeriesPort() != nullptr)
            first = f;
    }
    if (first != nullptr) {
        FigureSeriesPort* series = first->GetSeriesPort();
        series->Evaluate(0, first->barCount);
        const int n = series->GetLineCount() > 0 ? series->GetSize() : 0;
        std::vector<BarRecord> dates;
        for (int i = 0; i < n; ++i) {
            double v = 0;
            // Positions without a value are skipped, so the new table can be shorter than the
            // series and its indexes need not match.
            if (!series->GetLineValue(0, i, &v))
                continue;
            BarRecord bar{};
            // A value that no int holds gives an invalid bar, not a wrapped date.
            bar.date = std::isfinite(v) && v >= INT32_MIN && v <= static_cast<double>(INT32_MAX)
                           ? static_cast<int32_t>(v)
                           : kInvalidSeriesDate;
            bar.close = kInvalidSeriesDate;
            dates.push_back(bar);
        }
        if (!dates.empty()) {
            mainDataSet->SetWorkingBars(dates.data(), static_cast<int>(dates.size()));
            first->overlaid = 0;
        }
    }
    FeedSetFigures(*mainDataSet, host, 0, 0);
    // Done after first->overlaid was cleared, so if both are the same figure it ends as 1.
    if (CDrawTechKLine* main = GetFigure(kFigureMainKLine))
        main->overlaid = 1;
    repaintRect = bounds;
    if (host != nullptr)
        Redraw(host);
    ApplyZoom(1, host, 0);
}
