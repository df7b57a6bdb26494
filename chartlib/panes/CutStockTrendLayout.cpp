/*
 * Builds the minute pane's figures and divides its rectangle among the trend, the volume and at
 * most one lower figure. CreateFigures settles lowerKind and makes the figures with empty
 * rectangles, the four candidates for the lower place together, so changing the lower figure is a
 * matter of visibility and paint flags. Layout, which does nothing until the trend and volume
 * exist, gives them their places. It then has ApplyPainterTable set the flags and PlaceDividers
 * lay the bars along the bounds just set. lowerKind is the choice all these steps share.
 */
#include <algorithm>
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kDividerHeight = 5;

// Removes first and adds second, so a bit named in both ends up set. Flags 0x50010 with add
// 0x20000 and remove 0x50000 become 0x20010. A missing figure or painter is passed over.
void ChangeFlags(CZqMinuteFigure* figure, uint32_t add, uint32_t remove)
{
    FigurePainterPort* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    if (painter != nullptr)
        painter->SetFlags((painter->GetFlags() & ~remove) | add);
}
void Add(CZqMinuteFigure* figure, uint32_t bits) { ChangeFlags(figure, bits, 0); }
void Remove(CZqMinuteFigure* figure, uint32_t bits) { ChangeFlags(figure, 0, bits); }

// Read afresh at each call: a changed option reaches ApplyPainterTable at the next Layout, while
// the flags CreateFigures derives from it are set only there.
bool WideTrendOption()
{
    return (GetPublicData()->m_displayFlags[0] & kDisplayOptionWideTrend) != 0;
}

int Height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

void CCutStockTrend::AddOwnFigure(CZqBase* figure, CZqView* pHost)
{
    AddFigure(figure);
    figure->SetHost(pHost);
}

void CCutStockTrend::CreateFigures(CZqView* pHost, StockEntry* security)
{
    if (pHost == nullptr)
        return;
    ChartOpenRequest* open = pHost->GetOpenRequest();
    // The low byte of the request's subType names the lower figure wanted. A small chart overrides
    // it with none; futures and the outer group force open interest, which is written back into
    // that byte with the other 24 bits kept.
    lowerKind = static_cast<int>(open->subType & 0xFF);
    if ((style & kTrendSmallChart) != 0) {
        lowerKind = kLowerNone;
    } else if (security != nullptr && (MarketGroupOf(security->key.type) == kGroupFutures ||
                                       MarketGroupOf(security->key.type) == kGroupOuter)) {
        lowerKind = kLowerOpenInterest;
        open->subType = (open->subType & ~0xFFu) | static_cast<uint32_t>(lowerKind);
    }
    // LowerFigureOf is later asked with this value, so anything outside the known kinds becomes
    // none.
    if (lowerKind < kLowerBuySell || lowerKind > kLowerEtf)
        lowerKind = kLowerNone;

    // Layout takes an empty trend rectangle to mean that there are no proportions to keep, so the
    // first layout uses the default shares even when asked to keep them.
    const RECT none{0, 0, 0, 0};
    trendFigure = new CDrawTStockTrend(none, pHost, 0);
    AddOwnFigure(trendFigure, pHost);
    volumeFigure = new CDrawTVolume(none, pHost, kTrendVolumePaintFlags);
    AddOwnFigure(volumeFigure, pHost);
    volumeRatioFigure = new CDrawTVolumeRatio(none, pHost);
    AddOwnFigure(volumeRatioFigure, pHost);
    openInterestFigure = new CDrawTOpenInterest(none, pHost);
    AddOwnFigure(openInterestFigure, pHost);
    etfFigure = new CDrawTStockTrend(none, pHost, 0);
    AddOwnFigure(etfFigure, pHost);
    buySellFigure = new CDrawTBuySellForce(none, pHost);
    AddOwnFigure(buySellFigure, pHost);
    mainFigure = trendFigure;
    timeAxisFigure = volumeFigure;
    pageIndex = trendFigure->minuteZoomIndex;
    if (pHost->IsPageType(2) != 0)
        trendFigure->SetName("[历史分时走势]");

    // Starting flags by style; the small chart wins over multi-day when both bits are set. The
    // wide option is applied afterwards, on top of whichever branch ran.
    if ((style & kTrendSmallChart) != 0) {
        ChangeFlags(trendFigure, 0x2020040, 0x10010);
        Remove(volumeFigure, 0x10010);
    } else if ((style & kTrendMultiDay) != 0) {
        ChangeFlags(trendFigure, 0x20000, 0x50000);
        Remove(volumeFigure, 0x50000);
    } else {
        Add(trendFigure, 0x40);
    }
    if (WideTrendOption()) {
        ChangeFlags(trendFigure, 0x2060040, 0x14010);
        Remove(volumeFigure, 0x10010);
    }

    // FindChildById looks the bars up by these ids later. Only the upper bar gets its links here,
    // trend on one side and volume on the other; those of the lower bar depend on lowerKind and
    // are made in PlaceDividers.
    for (int32_t dividerId : {kTrendDividerUpper, kTrendDividerLower}) {
        auto* divider = new CDrawHDivider(none, this, pHost);
        divider->SetDataWords(2, 2);
        AddDivider(divider);
        divider->SetHost(pHost);
        divider->AssignId(dividerId, divider->dragMode);
        divider->id = dividerId;
    }
    if (CZqBase* upper = FindChildById(kTrendDividerUpper)) {
        upper->AddLinkedA(trendFigure);
        upper->AddLinkedB(volumeFigure);
    }
    // Comes last, when the figures and dividers it may reach already exist.
    SetStock(security);
}

int CCutStockTrend::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr || trendFigure == nullptr || volumeFigure == nullptr)
        return 1;
    CZqView* h = pHost != nullptr ? pHost : host;
    const CRect r(*rect);
    const int H = r.Height();
    const CRect oldTrend = trendFigure->bounds, oldVolume = volumeFigure->bounds;
    const bool keep = keepProportions != 0 && !oldTrend.IsRectEmpty();
    // The old heights are shares of their joint height, held to at least 1 so that the division
    // below cannot be by zero.
    const int oldUnion = keep ? std::max(1, Height(oldTrend | oldVolume)) : 1;
    CDrawTechKLine* lower = lowerKind == kLowerNone ? nullptr : LowerFigureOf(lowerKind);

    int trendHeight = 0, volumeHeight = 0;
    if (lower == nullptr) {
        // An old trend of 150 out of 300 takes 200 of a new height of 400. By default a height of
        // 100 gives 33 * 2 = 66. The volume gets the remainder, 34, so rounding leaves no gap.
        trendHeight = keep ? static_cast<int>(static_cast<double>(oldTrend.Height()) / oldUnion * H) : (H / 3) * 2;
        volumeHeight = H - trendHeight;
    } else {
        const CRect oldLower = lower->bounds;
        const int oldAll = keep ? std::max(1, Height(oldTrend | oldVolume | oldLower)) : 1;
        // With a lower figure the default is a half and a quarter: a height of 401 gives 200 and
        // 100. The lower rectangle runs to the bottom edge and so takes the remaining 101.
        trendHeight = keep ? static_cast<int>(static_cast<double>(oldTrend.Height()) / oldAll * H) : H / 2;
        volumeHeight = keep ? static_cast<int>(static_cast<double>(oldVolume.Height()) / oldAll * H) : H / 4;
    }
    const RECT trendRect{r.left, r.top, r.right, r.top + trendHeight};
    const RECT volumeRect{r.left, trendRect.bottom, r.right, trendRect.bottom + volumeHeight};
    trendFigure->SetBounds(&trendRect, h);
    trendFigure->SetVisible(true, h);
    // The overlays lie over the trend.
    for (const auto& [key, overlay] : overlays)
        overlay->MoveTo(trendRect);
    volumeFigure->SetBounds(&volumeRect, h);
    volumeFigure->SetVisible(true, h);
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(volumeRatioFigure), static_cast<CDrawTechKLine*>(buySellFigure),
                                   static_cast<CDrawTechKLine*>(openInterestFigure), static_cast<CDrawTechKLine*>(etfFigure)}) {
        if (figure == nullptr)
            continue;
        if (figure == lower) {
            const RECT lowerRect{r.left, volumeRect.bottom, r.right, r.bottom};
            figure->SetBounds(&lowerRect, h);
            figure->SetVisible(true, h);
        } else {
            figure->SetVisible(false, h);
        }
    }
    // The time axis belongs to the lowest figure shown.
    timeAxisFigure = lower != nullptr ? static_cast<CZqBase*>(lower) : volumeFigure;
    // Both calls need the figures settled: PlaceDividers reads the trend and volume bounds set
    // above.
    ApplyPainterTable();
    PlaceDividers(r);
    cursorArea = r;
    // The trend's title row is kept out of the cursor's area.
    if (FigurePainterPort* painter = trendFigure->GetPainter())
        cursorArea.top += painter->GetTitleRowHeight();
    repaintRect = bounds;
    if (h != nullptr)
        h->InvalidateObject(this);
    return 1;
}

// Painter flags outlast a layout, so bits have to be cleared from the figures that lose a role as
// well as set on the one that gains it. Apart from the small chart, 0x88080 goes to the lowest
// figure shown.
void CCutStockTrend::ApplyPainterTable()
{
    const bool small = (style & kTrendSmallChart) != 0;
    CDrawTechKLine* lower = lowerKind == kLowerNone ? nullptr : LowerFigureOf(lowerKind);
    std::vector<CDrawTechKLine*> others;
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(volumeRatioFigure), static_cast<CDrawTechKLine*>(buySellFigure),
                                   static_cast<CDrawTechKLine*>(openInterestFigure), static_cast<CDrawTechKLine*>(etfFigure)})
        if (figure != nullptr && figure != lower)
            others.push_back(figure);
    auto removeOthers = [&](uint32_t bits) {
        for (CDrawTechKLine* figure : others)
            Remove(figure, bits);
    };
    if (lower == nullptr) {
        const bool special = host != nullptr && host->IsSpecialPage() != 0;
        const bool wide = WideTrendOption();
        // The trend holds 0x2000000 exactly when the chart is small or wide. A special page also
        // takes 0x88080 from the trend: 0x2088080 is the two masks together.
        if (small) {
            Add(trendFigure, 0x2000000);
            ChangeFlags(volumeFigure, 0x2000000, 0x88080);
        } else if (special && wide) {
            ChangeFlags(trendFigure, 0x2000000, 0x88080);
            Add(volumeFigure, 0x88080);
        } else if (special) {
            Remove(trendFigure, 0x2088080);
            Add(volumeFigure, 0x88080);
        } else if (wide) {
            Add(trendFigure, 0x2000000);
            Add(volumeFigure, 0x88080);
        } else {
            Remove(trendFigure, 0x2000000);
            Add(volumeFigure, 0x88080);
        }
        removeOthers(0x88080);
        return;
    }
    Add(trendFigure, 0x200000);
    if (lowerKind == kLowerBuySell) {
        const uint32_t y = small ? 0x88080 : 0xA8080;
        // 0xA8080 is 0x88080 plus 0x20000, so the removal must come before the next line, which
        // puts 0x20000 back on the volume. In the other order the volume would lose it.
        Remove(volumeFigure, y);
        Add(volumeFigure, 0x20000);
        Add(lower, y);
        removeOthers(y);
    } else if (lowerKind == kLowerEtf) {
        Remove(volumeFigure, 0xA8080);
        Remove(lower, 0xA8080);
        // This is 0x88080 with 0x1000040 added; unlike the other kinds, neither the volume nor the
        // lower figure keeps 0x20000.
        Add(lower, 0x10880C0);
        removeOthers(0xA8080);
    } else {
        Remove(volumeFigure, 0xA8080);
        Add(volumeFigure, 0x20000);
        Add(lower, 0xA8080);
        removeOthers(0xA8080);
    }
}

// Relies on Layout having checked the trend and volume figures and set their bounds. A trend
// ending at 266 puts the upper bar at 266 to 271.
void CCutStockTrend::PlaceDividers(const CRect& r)
{
    CZqBase* upper = FindChildById(kTrendDividerUpper);
    CZqBase* below = FindChildById(kTrendDividerLower);
    const int right = r.right - overlayStyleFlag;
    if (upper != nullptr) {
        const int top = trendFigure->bounds.bottom;
        // The figures keep their shares: the bar lies over the top of the figure below.
        upper->bounds = CRect(r.left, top, right, top + kDividerHeight);
        if (lowerKind == kLowerOpenInterest)
            upper->ResetLinks();
    }
    if (below != nullptr) {
        // Links are dropped at each layout before new ones are made, so a bar does not stay tied
        // to the figure of an earlier lowerKind. With no lower figure or with open interest it
        // keeps none.
        below->ResetLinks();
        if (lowerKind != kLowerNone && lowerKind != kLowerOpenInterest) {
            below->AddLinkedA(volumeFigure);
            below->AddLinkedB(LowerFigureOf(lowerKind));
            const int top = volumeFigure->bounds.bottom;
            below->bounds = CRect(r.left, top, right, top + kDividerHeight);
        }
    }
}
