// Securities drawn over the main K-line figure: adding them (at most three), their bars
// aligned to the main dates, the compare mode, the percentage range and reciprocal prices.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLinePeriods.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/BarRequest.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
// Painter flag for absolute prices. RecalcPercentRange gives no percentage range while the main
// figure has it set, and AddOverlayStock clears it to change to percentages.
constexpr uint32_t kAbsoluteAxis = 0x2000000;
// Counts the main set too, so 4 means the main series and three overlays.
constexpr int kMostDataSets = 4;
// A request for fewer bars than this is raised to kDefaultBars: 29 becomes 80, while 30 stays 30.
constexpr int kFewestBars = 30;
constexpr int kDefaultBars = 80;
constexpr uint32_t kExRightsOptions = 0xC0000;

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : NULL;
}

// Compares whole records byte by byte, so two entries with equal keys still differ if another byte
// does. A null on either side, or on both, gives false.
bool SameEntry(const StockEntry* a, const StockEntry* b)
{
    return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(StockEntry)) == 0;
}

// Runs f with the Ctrl key reported up.
template <typename F>
void WithCtrlUp(F f)
{
    // The state is changed around one synchronous call and put back before returning, so f must do
    // its work inside the call and not post it for later. If the state cannot be read, f still
    // runs with the keys as they are.
    BYTE keys[256] = {};
    const bool have = ::GetKeyboardState(keys) != 0;
    if (have) {
        BYTE up[256];
        std::memcpy(up, keys, sizeof(up));
        // The general code and the left and right codes are separate entries in the table, so the
        // three are cleared together.
        up[VK_CONTROL] = up[VK_LCONTROL] = up[VK_RCONTROL] = 0;
        ::SetKeyboardState(up);
    }
    f();
    if (have)
        ::SetKeyboardState(keys);
}

// Computes unit * unit / value and cuts it towards zero. With unit 1000, a price of 8000 gives
// 1000 * (1 / 8) = 125, and 7000 gives 142.857, stored as 142.
int32_t TruncatedReciprocal(int32_t value, int unit)
{
    if (value == 0 || unit == 0)
        return value;  // a price of 0 stays 0
    const double r = static_cast<double>(unit) * (1.0 / (static_cast<double>(value) / unit));
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined.
    return static_cast<int32_t>(std::clamp(std::trunc(r), -2147483648.0, 2147483647.0));
}
}  // namespace

int CCutTechAnalysis::IsOverlaySlotUsed(int slot) const
{
    // Starts at 1 because index 0 holds the main set, which takes no overlay slot.
    for (INT_PTR i = 1; i < dataSets.GetSize(); ++i)
        if (dataSets.GetAt(i)->overlaySlot == slot)
            return 1;
    return 0;
}

// Returns 0 once the request for the bars has been handed over and -1 otherwise. The early -1
// results come before anything is changed; the one for a failed packet comes when the set and its
// figure are already in the pane.
int CCutTechAnalysis::AddOverlayStock(const OverlayArgs& args)
{
    if (args.name == nullptr || *args.name == '\0' || args.security == nullptr || dataSets.GetSize() == 0)
        return -1;
    // Mode 1 skips the duplicate and limit checks, takes the figure id from targetId and hands the
    // new figure back through args.figure.
    if (args.mode != 1) {
        if (mainDataSet == nullptr || mainDataSet->barCount <= 0 || HasStock(args.security) != 0)
            return -1;
        // A waiting compareStock keeps one place free. With it set, another security is refused
        // once three sets exist, while compareStock itself passes whatever the number.
        const int most = compareStock != nullptr ? kMostDataSets - 1 : kMostDataSets;
        if (!SameEntry(args.security, compareStock) && dataSets.GetSize() >= most) {
            ShowPaneMessage(MainWindow(), "超出最大叠加支数，不能再叠加！", "叠加提示", MB_ICONWARNING | MB_OK);
            return -1;
        }
    }
    // Takes the lowest free slot, so with slots 1 and 3 in use the new overlay gets 2, and the
    // colour of a removed overlay is used again.
    int slot = 1;
    while (IsOverlaySlotUsed(slot) != 0)
        ++slot;
    auto* set = new KLineDataSet(this, static_cast<uint16_t>(slot));
    set->stockKey = args.security->key;
    // Loading must come before aligning, which rewrites the working bars to match the main set.
    // Without local bars the set stays empty here, and the request at the end still goes out.
    LoadOverlayBars(set, periodBlock, mainDataSet);
    AlignToMainDates(set, mainDataSet);
    // Tested before the set is added: a size of 1 means this is the first overlay.
    if (dataSets.GetSize() == 1)
        WithCtrlUp([this] { OnCommand(28724, 0); });  // the main series becomes a plain K-line
    dataSets.Add(set);
    NewFigure figureArgs;
    figureArgs.name = args.name;
    figureArgs.dataSet = set;
    figureArgs.id = args.mode == 1 ? args.targetId : 0;
    figureArgs.withDivider = true;
    figureArgs.newGroup = true;
    CDrawTechKLine* figure = AddFigure(figureArgs);
    figure->AddStyle(kOverlayFigureStyle);
    // Each overlay slot has its own line colour, so that the securities of a band stay apart.
    const ColorItem* style = GetPublicData()->GetIndicatorLineColor(set->overlaySlot);
    if (figure->GetSeriesPort() != nullptr && style != nullptr)
        figure->GetSeriesPort()->SetLineColour(style->color);
    set->figure = figure;
    if (args.mode == 1 && args.figure != nullptr)
        *args.figure = figure;
    AttachHost(host, 1);
    if (set->barCount > 0) {
        GiveBars(figure, *set);
        // With no cross-hair shown the cursor rests on the last bar; a shown cross-hair keeps its
        // place.
        if (crossHair == 0) {
            cursorBar = set->barCount - 1;
            figure->SetCursor(cursorBar, host, nullptr);
        }
    }
    Redraw(host);
    if (args.mode != 1) {
        // Looks for another figure of the first group that still draws absolute prices. The new
        // figure is left out, so its own initial flags cannot raise the question.
        bool absolute = false;
        if (figureGroups.GetSize() > 0)
            for (CDrawTechKLine* member : GroupFigures(figureGroups.GetAt(0)))
                if (member != figure && member->GetPainter() != nullptr &&
                    (member->GetPainter()->GetFlags() & kAbsoluteAxis) != 0)
                    absolute = true;
        if (absolute && !SameEntry(args.security, compareStock) &&
            ShowPaneMessage(host != nullptr ? host->GetHostWindow() : NULL, "是否切换到百分比坐标?", nullptr,
                            MB_ICONEXCLAMATION | MB_YESNO) == IDYES) {
            for (CDrawTechKLine* member : GroupFigures(figureGroups.GetAt(0)))
                if (member->GetPainter() != nullptr)
                    member->GetPainter()->SetFlags(member->GetPainter()->GetFlags() & ~kAbsoluteAxis);
            // The new figure was added with a group of its own and is moved to its target only
            // below, so the loop over the first group may not reach it.
            if (figure->GetPainter() != nullptr)
                figure->GetPainter()->SetFlags(figure->GetPainter()->GetFlags() & ~kAbsoluteAxis);
        }
        MoveFigure(figure->id, args.targetId, 0);
    }
    const uint8_t sequence = AdvanceRequestSequence(1);
    int length = 0;
    uint8_t* packet = BuildKLineRequest(&length, &set->stockKey, sequence, 0);
    if (packet == nullptr || length <= 0) {
        delete[] packet;
        return -1;
    }
    auto* body = reinterpret_cast<KLineRequestBody*>(packet + kKLineRequestBodyOffset);
    // Joins the count and the offset into one request from offset 0: a count of 200 at offset 300
    // asks for 500 bars. The sum is made in 64 bits and capped at 32000, which fits the 16-bit
    // field.
    int64_t count = static_cast<int64_t>(body->count) + body->startOffset;
    if (count < kFewestBars)
        count = kDefaultBars;
    body->count = static_cast<int16_t>(std::min<int64_t>(count, 32000));
    body->startOffset = 0;
    set->requested = 1;
    DispatchArgs batch(sequence, 1);
    batch.AddPacket(packet, length);
    AddDataObjectRequests(batch, sequence);
    DispatchDataRequests(batch);
    return 0;
}

void CCutTechAnalysis::AddCompareStock(void*)
{
    if (compareStock == nullptr || mainDataSet == nullptr)
        return;
    const StockKey kept = mainDataSet->stockKey;
    // The main key is blank only during the call, so code that compares against the main security
    // does not match it. It is restored below whatever the call returns.
    mainDataSet->stockKey = StockKey{};
    OverlayArgs args;
    args.security = compareStock;
    AddOverlayStock(args);
    // Cleared after the call, because AddOverlayStock compares the security with compareStock to
    // pass the limit and to skip the percentage question.
    compareStock = nullptr;
    mainDataSet->stockKey = kept;
}

// In compare mode 1 this only points the second data set at an index. Otherwise it finds the
// overlay with the record's key, remembers it in compareStock for AddCompareStock and deletes its
// figure.
void CCutTechAnalysis::KeepCompareStock(StockEntry* record)
{
    if (record == nullptr)
        return;
    if (compareMode == 1) {
        if (dataSets.GetSize() < 2)
            return;
        // Key types 0x1100 to 0x110F take the index of kind 17, the rest kind 26. If no such index
        // is found, the data set keeps its key.
        const bool shanghai = record->key.type >= 0x1100 && record->key.type <= 0x110F;
        if (const StockEntry* index = FindIndexByKind(shanghai ? 17 : 26))
            dataSets.GetAt(1)->stockKey = index->key;
        return;
    }
    for (INT_PTR i = 1; i < dataSets.GetSize(); ++i) {
        KLineDataSet* set = dataSets.GetAt(i);
        if (!(set->stockKey == record->key))
            continue;
        StockEntry* entry = GetMainDataObject(host) != nullptr ? FindStockOrDefault(&record->key, false) : nullptr;
        // compareStock keeps a pointer, not a copy. When the lookup finds nothing it points at the
        // caller's record, which must then live until AddCompareStock has used it.
        compareStock = entry != nullptr ? entry : record;
        if (set->figure != nullptr)
            DeleteFigure(set->figure->id, 0);
        return;
    }
}

// Returns 1 when local bars were stored in the set, and 0 with the set unchanged when there is no
// data service or nothing to read.
int CCutTechAnalysis::LoadOverlayBars(KLineDataSet* set, const KLineRequestBody& block, KLineDataSet* main)
{
    MainDataObject* data = GetMainDataObject(host);
    LocalDataSource* service = data != nullptr ? data->GetPaneDataService() : nullptr;
    if (set == nullptr || service == nullptr)
        return 0;
    uint8_t packet[kKLineRequestBodyOffset + sizeof(KLineRequestBody)] = {};
    PacketHeader head{};
    head.type = kKLineRequestType;
    head.key = set->stockKey;
    head.count = 3;
    std::memcpy(packet, &head, sizeof(head));
    // A copy of the pane's period block, so the overlay is read for the same period while the
    // block itself keeps its values.
    KLineRequestBody body = block;
    body.key = set->stockKey;
    body.held = 0;
    std::memcpy(packet + kKLineRequestBodyOffset, &body, sizeof(body));
    BarBlock bars = service->ReadBars(packet, &body, kBarsWholeFile, 0);
    if (bars.empty())
        return 0;
    const std::vector<BarRecord> period = AnswerBarsToPeriod(std::vector<BarRecord>(bars.begin(), bars.end()), set->stockKey);
    // Raw and working bars start out equal. Adjustment for ex-rights replaces just the working
    // ones, and if it yields nothing they stay unadjusted.
    set->SetRawBars(period.data(), static_cast<int>(period.size()));
    set->SetWorkingBars(period.data(), static_cast<int>(period.size()));
    const int adjustment = ForwardExRightsOn() != 0 ? 0x20000 : BackwardExRightsOn() != 0 ? 0x40000 : 0;
    if (adjustment != 0 && main != nullptr) {
        const BarBlock adjusted =
            PrepareBarsWithExRights(period.data(), static_cast<int>(period.size()), &body, 1, adjustment);
        if (!adjusted.empty())
            set->SetWorkingBars(adjusted.data(), static_cast<int>(adjusted.size()));
    }
    return 1;
}

// Rebuilds the working bars with one entry for each main bar, so the same index means the same
// date in both sets. If the main set has days 5, 6 and 7 and the overlay has 5, 7 and 8, the
// result is 5, an empty bar, 7; day 8 is dropped.
void CCutTechAnalysis::AlignToMainDates(KLineDataSet* set, const KLineDataSet* main) const
{
    if (set == nullptr || main == nullptr || set->barCount <= 0 || main->barCount <= 0)
        return;
    // The search needs ascending dates.
    std::vector<BarRecord> own(set->bars.begin(), set->bars.begin() + set->barCount);
    // Dates are compared unsigned here and in the search, so both see the same order. The sort is
    // stable, so of several bars with one date the search finds the one that came first.
    std::stable_sort(own.begin(), own.end(), [](const BarRecord& a, const BarRecord& b) {
        return static_cast<uint32_t>(a.date) < static_cast<uint32_t>(b.date);
    });
    std::vector<BarRecord> aligned(static_cast<size_t>(main->barCount));
    for (int i = 0; i < main->barCount; ++i) {
        const uint32_t date = static_cast<uint32_t>(main->bars[static_cast<size_t>(i)].date);
        const auto found = std::lower_bound(own.begin(), own.end(), date, [](const BarRecord& bar, uint32_t d) {
            return static_cast<uint32_t>(bar.date) < d;
        });
        if (found != own.end() && static_cast<uint32_t>(found->date) == date) {
            aligned[static_cast<size_t>(i)] = *found;
        } else {
            aligned[static_cast<size_t>(i)] = BarRecord{};
            // Marks the gap with an invalid date, so that its zero prices are not taken for a real
            // bar.
            aligned[static_cast<size_t>(i)].date = static_cast<int32_t>(kInvalidBarDateHigh);
        }
    }
    set->SetWorkingBars(aligned.data(), static_cast<int>(aligned.size()));
}

// Works in place and loses the fraction, so a second call does not undo the first: with unit 1000,
// 7000 becomes 142 and then 7042. Volume and amount are left alone.
void CCutTechAnalysis::SetReciprocalPrices(KLineDataSet* set, int unit)
{
    if (set == nullptr)
        return;
    for (int i = 0; i < set->barCount; ++i) {
        BarRecord& bar = set->bars[static_cast<size_t>(i)];
        if (IsInvalidBarDate(static_cast<uint32_t>(bar.date)))
            continue;
        bar.open = TruncatedReciprocal(bar.open, unit);
        bar.high = TruncatedReciprocal(bar.high, unit);
        bar.low = TruncatedReciprocal(bar.low, unit);
        bar.close = TruncatedReciprocal(bar.close, unit);
    }
}

// Returns 0 with the range at -50 to 50 when the main figure is missing or shows absolute prices,
// otherwise 1. The default range also stays when no figure could supply one.
int CCutTechAnalysis::RecalcPercentRange()
{
    maxPercent = 50.0;
    minPercent = -50.0;
    CDrawTechKLine* main = GetFigure(kFigureMainKLine);
    if (main == nullptr || main->GetPainter() == nullptr || (main->GetPainter()->GetFlags() & kAbsoluteAxis) != 0)
        return 0;
    double max = 0, min = 0;
    const int end = std::min(main->barCount, main->firstVisible + main->visibleCount);
    if (GetPercentRange(main, main->firstVisible, end, &max, &min) == 1 && max != 2147483647.0 &&
        min != 2147483647.0) {
        maxPercent = max;
        minPercent = min;
    }
    return 1;
}

// The figure and bar range passed in are not used; the extremes come from the figures of the first
// group. Both pointers must be valid. A return of 1 can still leave 2147483647.0 in them, which
// the caller has to test for.
int CCutTechAnalysis::GetPercentRange(CDrawTechKLine*, int, int, double* max, double* min) const
{
    *max = *min = 2147483647.0;
    if (figureGroups.GetSize() == 0)
        return 0;
    // The first usable figure replaces the starting value instead of being compared with it, since
    // std::max would otherwise keep 2147483647.0.
    bool any = false;
    for (CDrawTechKLine* figure : GroupFigures(figureGroups.GetAt(0))) {
        if (figure->GetSeriesPort() == nullptr || figure->bars == nullptr || figure->GetFirstVisibleOpen() == 0)
            continue;  // no base to count a percentage from
        double high = 0, low = 0;
        if (figure->GetPercentOfFirst(&high, &low) == 0)
            continue;
        *max = any ? std::max(*max, high) : high;
        *min = any ? std::min(*min, low) : low;
        any = true;
    }
    return 1;
}

// On only for period types 6 to 9, with an ex-rights display option set and the installed mode
// query answering 0x20000. BackwardExRightsOn differs just in expecting 0x40000, so one answer
// cannot turn both on.
int CCutTechAnalysis::ForwardExRightsOn() const
{
    return periodType >= 6 && periodType <= 9 && (GetPublicData()->m_displayFlags[0] & kExRightsOptions) != 0 &&
                   GetExRightsModeQuery() != nullptr && GetExRightsModeQuery()() == 0x20000
               ? 1
               : 0;
}

int CCutTechAnalysis::BackwardExRightsOn() const
{
    return periodType >= 6 && periodType <= 9 && (GetPublicData()->m_displayFlags[0] & kExRightsOptions) != 0 &&
                   GetExRightsModeQuery() != nullptr && GetExRightsModeQuery()() == 0x40000
               ? 1
               : 0;
}
