// Construction of the K-line pane: from a handed indicator set, from the page's layout record or
// with the default figures of the security's market, the comparison pane, and the profile's
// main series kind.
#include <windows.h>
#include "shared/market/SeamRegistry.h"
#include <vector>
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// Stays null until SetPageLayoutSource is called; a pane constructed before that finds no stored
// layout and takes the default figures.
PageLayoutSource g_layoutSource = nullptr;

constexpr char kMainSeriesKey[] = "主图类型";
constexpr char kNetValueName[] = "净值";
// The right-hand bottom pane's answer to this query is the slot of its cost pane's source.
constexpr WPARAM kCostSourceQuery = 40008;
constexpr int kShanghaiIndexKind = 17;
constexpr int kShenzhenIndexKind = 26;

// Periods 1 to 9 pass unchanged and everything else becomes 6, so 0 and 12 both give 6.
int PeriodOrDaily(int period) { return period >= 1 && period <= 9 ? period : 6; }

// A null security counts as market word 0, which lets the builders choose figures before a
// security is known.
MarketType MarketWordOf(const StockEntry* security) { return security != nullptr ? security->key.type : 0; }
}  // namespace

ZQ_SEAM(PageLayoutSource);
void SetPageLayoutSource(PageLayoutSource source) { ZQ_SEAM_SET(PageLayoutSource, source); g_layoutSource = source; }

// Three sources are tried in order: the handed set, the stored layout, then the default figures.
// The delegated constructor runs first, so the members are initialised before the build code below
// reads them.
CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* security, int figureCount,
                                   int period, uint8_t kind, uint8_t mode, IndicatorSet* set)
    : CCutTechAnalysis()
{
    // These members must be set before any build call: the builders read stock for the market,
    // host for registration and bounds for Layout.
    bounds = rect;
    host = pHost;
    SetStockRecord(security);
    periodName = "日线";
    if (set != nullptr) {
        // The record only carries period, pane kind and period name; the figures come from the
        // set. The mode argument matters to the default figures alone, since BuildFromLayout sets
        // modeByte to 0.
        PageLayoutRecord fresh{};
        fresh.periodType = period;
        fresh.paneKind = kind;
        // The name travels through the record because BuildFromLayout loads periodName back from
        // it.
        StorePeriodName(&fresh, periodName);
        BuildFromLayout(fresh, set);
        // The caller gets its set back empty, including any price entry the build put in front.
        set->clear();
        ApplyProfileMainSeriesKind("");
        return;
    }
    const PageLayoutRecord* stored = g_layoutSource != nullptr ? g_layoutSource(pHost) : nullptr;
    if (stored != nullptr && stored->groupCount >= 1) {
        IndicatorSet read;
        // A stored record with groups but no readable entry falls through to the default figures.
        if (ReadIndicatorSet(stored, read) > 0) {
            BuildFromLayout(*stored, &read);
            return;
        }
    }
    BuildDefaultFigures(figureCount, period, kind, mode);
}

// Builds a pane with the main bars and a second security laid over them. Without a second
// security, the index matching the first one's market is used.
CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* security, int period,
                                   const StockEntry* second)
    : CCutTechAnalysis()
{
    bounds = rect;
    host = pHost;
    SetStockRecord(security);
    AddStyle(2);
    compareMode = 1;
    periodName = "日线";
    multiPeriodKind = 0;
    periodType = PeriodOrDaily(period);
    CDrawTechKLine* main = AddGroupFigure("KLINE", kFigureMainKLine, true);
    topFigure = main;
    mainDataSet->figure = main;
    main->SetSelected(true);
    // Both ends point at the main figure first, so bottomFigure stays valid when no overlay is
    // made.
    bottomFigure = topFigure;
    if (second == nullptr) {
        const MarketType word = MarketWordOf(security);
        // Words 0x1100 to 0x110F select the Shanghai index. 0x1110 is 16 past the start and
        // selects the Shenzhen one, as does the word 0 of a null security.
        const int kind = word >= 0x1100 && word - 0x1100 < 16 ? kShanghaiIndexKind : kShenzhenIndexKind;
        second = FindMajorIndexEntry(kind);
    }
    if (second != nullptr) {
        OverlayArgs args;
        args.security = second;
        args.targetId = kFigureCompare;
        args.name = "KLINE";
        args.mode = 1;
        // Receives the figure made for the overlay; it becomes the bottom figure only if the call
        // returns 0 and the pointer was filled.
        CDrawTechKLine* figure = nullptr;
        args.figure = &figure;
        if (AddOverlayStock(args) == 0 && figure != nullptr)
            bottomFigure = figure;
    }
    // The security is taken (and its bars asked for) by the period's security change.
    SetPeriod(periodType, stock, host, 0);
}

// Makes a figure on the main data set and puts it into a new group of its own. Callers that want
// it in an existing band move it there afterwards.
CDrawTechKLine* CCutTechAnalysis::AddGroupFigure(const char* name, int32_t figureId, bool withDivider)
{
    NewFigure args;
    args.name = name;
    args.dataSet = mainDataSet;
    args.withDivider = withDivider;
    CDrawTechKLine* figure = AddFigure(args);
    // The pane's fixed ids name figures within the pane: they are set, never drawn from the
    // object counter, and the group takes the figure with its fixed id.
    if (figureId != 0)
        figure->id = figureId;
    // The group records the id by value, so it has to be created after the fixed id is set.
    auto* group = new CFigureGroup(figure->bounds, host, this);
    group->memberIds.push_back(figure->id);
    figureGroups.Add(group);
    return figure;
}

void CCutTechAnalysis::BuildDefaultFigures(int figureCount, int period, uint8_t kind, uint8_t mode)
{
    modeByte = mode;
    paneKind = kind;
    AddStyle(2);
    periodName = "日线";
    multiPeriodKind = 0;
    periodType = PeriodOrDaily(period);
    // Any count outside 1 to 3 is read as 3.
    if (figureCount < 1 || figureCount > 3)
        figureCount = 3;
    // The answer is used as the address of a data set pointer; writing through it gives the cost
    // pane this pane's bars.
    if (host != nullptr)
        if (CCutBase* right = host->GetRightGroup())
            if (auto* source = static_cast<FigureDataSet**>(right->LookupItem(kCostSourceQuery, 0)))
                *source = mainDataSet;

    const MarketType group = MarketGroupOf(MarketWordOf(stock));
    CDrawTechKLine* main = AddGroupFigure("KLINE", kFigureMainKLine, true);
    topFigure = main;
    mainDataSet->figure = main;
    // Mode 1 keeps the main bars alone, without lower bands, averages or net value.
    if (modeByte != 1) {
        // With three figures, futures get KLINE, VOL and OPI, forex gets KLINE, MACD and KDJ, and
        // other markets get KLINE, VOL and MACD. With two, forex shows only KLINE.
        if (group != kGroupForex && figureCount >= 2)
            AddGroupFigure("VOL", kFigureVolume, true);
        if (figureCount >= 3) {
            CDrawTechKLine* last = group == kGroupFutures ? AddGroupFigure("OPI", 0, true)
                                                          : AddGroupFigure("MACD", kFigureMacd, false);
            bottomFigure = last;
            last->SetSelected(true);
            if (group == kGroupForex)
                AddGroupFigure("KDJ", 0, true);
        }
        // The averages start in a group of their own and are then moved onto the main figure; the
        // net value follows the same way but starts hidden.
        CDrawTechKLine* averages = AddGroupFigure("MA", 0, true);
        averages->overlaid = 1;
        MoveFigure(averages->id, kFigureMainKLine, 0);
        CDrawTechKLine* net = AddGroupFigure(kNetValueName, kFigureNetValue, true);
        net->SetVisible(false, host);
        MoveFigure(net->id, kFigureMainKLine, 0);
    }
    // Runs before SetPeriod so that figures still without bars are marked before the period change
    // asks for them.
    FinishFigures();
    SetPeriod(periodType, stock, host, 0);
}

void CCutTechAnalysis::BuildFromLayout(const PageLayoutRecord& layout, IndicatorSet* set)
{
    modeByte = 0;
    paneKind = layout.paneKind;
    AddStyle(2);
    periodName = LoadPeriodName(&layout);
    periodType = PeriodOrDaily(layout.periodType);
    BuildFiguresFromSet(0, set);
    SetPeriod(periodType, stock, host, 0);
}

// Replaces the pane's figures with those of the set: one band for each entry, its further names
// laid over the leading one. Returns 0 only for a null set. The caller's set may grow by one
// entry.
int CCutTechAnalysis::BuildFiguresFromSet(int keepNames, IndicatorSet* set)
{
    if (set == nullptr)
        return 0;
    if (keepNames != 1)
        indicatorNames.RemoveAll();
    RemoveOverlayFigures();
    // The ids are copied first, so deletion does not walk the groups it is changing.
    std::vector<int32_t> ids;
    for (INT_PTR g = 0; g < figureGroups.GetSize(); ++g)
        for (int32_t member : figureGroups.GetAt(g)->memberIds)
            ids.push_back(member);
    for (int32_t figureId : ids)
        DeleteFigure(figureId, 2);

    // The first band must be the price band. A set of VOL and MACD becomes KLINE with MA and net
    // value, then VOL, then MACD.
    if (set->empty() || set->front().leading.CompareNoCase("KLINE") != 0) {
        IndicatorSetEntry price;
        price.leading = "KLINE";
        price.further = {"MA", kNetValueName};
        set->insert(set->begin(), price);
    }
    topFigure = bottomFigure = nullptr;
    CDrawTechKLine* lastBuilt = nullptr;
    const size_t n = set->size();
    for (size_t j = 0; j < n; ++j) {
        const IndicatorSetEntry& entry = (*set)[j];
        // An entry with a blank leading name is dropped together with its further names.
        if (entry.leading.IsEmpty())
            continue;
        const bool lastEntry = j + 1 == n;
        std::vector<CString> names{entry.leading};
        names.insert(names.end(), entry.further.begin(), entry.further.end());
        CDrawTechKLine* first = nullptr;
        for (const CString& name : names) {
            // The net value keeps its fixed id wherever it appears, the first figure built becomes
            // the main one, and the rest keep the id AddFigure gave them.
            const int32_t figureId = name == kNetValueName ? kFigureNetValue : lastBuilt == nullptr ? kFigureMainKLine : 0;
            CDrawTechKLine* figure = AddGroupFigure(name, figureId, !(n > 1 && lastEntry));
            if (lastBuilt == nullptr) {
                topFigure = figure;
                mainDataSet->figure = figure;
            }
            // Runs for each name of the last entry, so bottomFigure ends as the last of them.
            if (lastEntry) {
                bottomFigure = figure;
                figure->SetSelected(true);
            }
            GiveBars(figure, *mainDataSet);
            // Points at the newest bar, or at -1 while there are none.
            cursorBar = mainDataSet->GetBarCount() - 1;
            lastBuilt = figure;
            if (first == nullptr) {
                first = figure;
                continue;
            }
            figure->overlaid = 1;
            MoveFigure(figure->id, first->id, 0);
        }
    }
    if (topFigure == nullptr)
        topFigure = lastBuilt;
    // Needed when the last entry was blank and so never set bottomFigure.
    if (bottomFigure == nullptr)
        bottomFigure = lastBuilt;
    if (CDrawTechKLine* net = GetFigure(kFigureNetValue))
        net->SetVisible(IsFund() != 0, host);
    FinishFigures();

    crossHair = 0;
    PlaceFloating(0, RECT{});
    // Old registrations are cleared before the rebuilt figures are attached.
    if (host != nullptr) {
        host->UnregisterAll();
        AttachHost(host, 1);
    }
    Layout(&bounds, host, 0);
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i)));
        if (figure == nullptr)
            continue;
        // Volume is scaled by its own divisor with no decimals; other figures use the security's
        // price unit and decimals.
        const FigureSeriesPort* series = figure->GetSeriesPort();
        if (series != nullptr && series->GetName() == "VOL")
            figure->SetPriceFormat(volumeDivisor, 0, 0);
        else
            figure->SetPriceFormat(priceUnit, priceDecimals, 0);
        figure->SetTitleText("");
    }
    zoomStack.RemoveAll();
    ApplyZoom(0, host, 1);
    return 1;
}

// Each figure is added with a divider of its own; a divider lies only between two groups.
// Figures made before any bar came keep no scroll place of their own: the first bars put
// every figure at the newest bars, as the main figure.
void CCutTechAnalysis::FinishFigures()
{
    if (mainDataSet == nullptr || mainDataSet->GetBarCount() == 0)
        for (INT_PTR i = 0; i < figures.GetSize(); ++i)
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i))))
                figure->pendingFirst = -1;
    // Three groups keep two dividers; one group or none keeps zero.
    const INT_PTR wanted = figureGroups.GetSize() > 0 ? figureGroups.GetSize() - 1 : 0;
    while (dividers.GetSize() > wanted) {
        auto* divider = static_cast<CZqBase*>(dividers.GetAt(dividers.GetSize() - 1));
        // The divider leaves both lists before it is deleted, so neither holds a dangling pointer.
        // Walking backwards keeps the remaining indexes right after RemoveAt.
        for (INT_PTR i = children.GetSize() - 1; i >= 0; --i)
            if (children.GetAt(i) == divider)
                children.RemoveAt(i);
        dividers.RemoveAt(dividers.GetSize() - 1);
        delete divider;
    }
    Layout(&bounds, host, 0);
}

// A given name wins; an empty one is looked up in the profile. If that is empty too, the main
// series stays as it is.
void CCutTechAnalysis::ApplyProfileMainSeriesKind(const CString& name)
{
    CString kind = name;
    if (kind.IsEmpty())
        if (CWinApp* app = AfxGetApp())
            kind = app->GetProfileString(kIndicatorSetSection, kMainSeriesKey, "");
    if (!kind.IsEmpty())
        SetMainSeriesKind(kind, host);
}
