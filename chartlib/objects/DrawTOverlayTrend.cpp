/*
 * Draws one price line over a minute chart, on a scale symmetric about its own reference.
 * AllocateBuffers and ReleaseBuffers manage three locked memory blocks and keep the typed pointers
 * in step with them, while Draw reads the inherited prices and pointCount rather than those
 * pointers. A click that HitTitle accepts stores the overlay's number in a static shared by all
 * overlays, and Draw passes the resulting selection on to the line.
 */
#include "chartlib/objects/DrawTOverlayTrend.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"

int16_t CDrawTOverlayTrend::selectedOverlayNumber = -1;

namespace {

constexpr uint32_t kPaneCommonStep = 0x200000;
constexpr int16_t kDefaultOverlayItem = 30;
constexpr int kTitleHitHeight = 20;

}  // namespace

CDrawTOverlayTrend::CDrawTOverlayTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags)
    : CDrawTStockTrend(rect, pHost, paintFlags)
{
}

CDrawTOverlayTrend::~CDrawTOverlayTrend()
{
    ReleaseBuffers();
    code.Empty();
}

void CDrawTOverlayTrend::ReleaseBuffers()
{
    void** views[3] = {reinterpret_cast<void**>(&overlayPrices), reinterpret_cast<void**>(&overlayVolumes),
                       reinterpret_cast<void**>(&overlayAverages)};
    // Blocks not held are skipped, so this can run after a partial allocation or twice in a row.
    // Clearing handle and pointer together prevents a second free.
    for (int i = 0; i < 3; ++i) {
        if (m_blocks[i] == NULL)
            continue;
        ::GlobalUnlock(m_blocks[i]);
        ::GlobalFree(m_blocks[i]);
        m_blocks[i] = NULL;
        *views[i] = nullptr;
    }
    overlayCount = 0;
    bufferSlots = 0;
}

bool CDrawTOverlayTrend::AllocateBuffers(int count)
{
    ReleaseBuffers();
    if (count <= 0)
        return false;
    const size_t sizes[3] = {static_cast<size_t>(count) * sizeof(MinutePricePoint),
                             static_cast<size_t>(count) * sizeof(int32_t), static_cast<size_t>(count) * sizeof(int32_t)};
    void* locked[3] = {};
    for (int i = 0; i < 3; ++i) {
        m_blocks[i] = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizes[i]);
        locked[i] = m_blocks[i] != NULL ? ::GlobalLock(m_blocks[i]) : nullptr;
        // This block is freed without an unlock because its lock did not succeed. The blocks
        // before it are locked, so their pointers are stored and ReleaseBuffers unlocks and frees
        // them.
        if (locked[i] == nullptr) {
            if (m_blocks[i] != NULL)
                ::GlobalFree(m_blocks[i]);
            m_blocks[i] = NULL;
            overlayPrices = static_cast<MinutePricePoint*>(locked[0]);
            overlayVolumes = static_cast<int32_t*>(locked[1]);
            ReleaseBuffers();
            return false;
        }
    }
    overlayPrices = static_cast<MinutePricePoint*>(locked[0]);
    overlayVolumes = static_cast<int32_t*>(locked[1]);
    overlayAverages = static_cast<int32_t*>(locked[2]);
    overlayCount = count;
    bufferSlots = count;
    return true;
}

int CDrawTOverlayTrend::HitTitle(uint32_t itemExtent, POINT point)
{
    const RECT plot = painter != nullptr ? painter->GetPlotRect() : plotRect;
    const LONG left = static_cast<LONG>(itemExtent & 0xFFFF);
    const LONG width = static_cast<LONG>(itemExtent >> 16);
    // Extent 0x00500064 is left 100 and width 80: x from 100 to 179 hits, cut to the plot and its
    // top 20 pixels, since PtInRect leaves out the right and bottom edges.
    RECT test{std::max(plot.left, left), plot.top, std::min(plot.right, left + width),
              std::min<LONG>(plot.bottom, plot.top + kTitleHitHeight)};
    if (!::PtInRect(&test, point))
        return 0;
    selectedOverlayNumber = static_cast<int16_t>(overlayNumber);
    Redraw(host);
    return 1;
}

void CDrawTOverlayTrend::Draw(CDC* pDC, const CRect& clip)
{
    if (hasData == 0 || rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    const int count = MinuteDrawCount(visibleCount, barCount, pointCount, firstVisible);
    const int half = rowCount / 2;
    const uint8_t* mode = GetPaneScaleMode(this);
    const double* fraction = GetPaneFraction(this);
    // The pane's fraction has two meanings: outside automatic mode it is a share of the reference,
    // turned into a step here; with the common-step style it is already a step in price units.
    // Otherwise the figure's own step holds.
    double step = valueStep;
    if (mode != nullptr && *mode != kTrendScaleAuto && fraction != nullptr)
        step = PercentStep(*fraction, reference);
    else if (fraction != nullptr && owner != nullptr && owner->TestStyle(kPaneCommonStep) != 0)
        step = *fraction;
    if (!std::isfinite(step) || step < 0)
        step = 0;
    // The added 0.5 rounds positive prices to the nearest whole: reference 2001, 4 rows and step
    // 12.6 give 2051 and 1951.
    const double top = std::trunc(reference + half * step + 0.5);
    const double bottom = std::trunc(reference - half * step + 0.5);
    painter->BeginPaint(pDC);
    painter->SetScale(bottom, top, step, reference, priceDivisor, priceDecimals, 0);
    if (half > 0 && step > 0) {
        MinutePlot plot(pDC, plotRect, bottom, top, barSlots);
        const COLORREF colour = lineColour != nullptr ? lineColour->color : ItemColour(kDefaultOverlayItem);
        plot.PriceLine(prices, firstVisible, count, colour, IsSelected());
    }
    painter->EndPaint(pDC);
    CZqMinuteFigure::Draw(pDC, clip);
}
