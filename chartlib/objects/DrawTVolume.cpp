/*
 * Draws the volume of each minute as sticks rising from 0 to the largest volume seen.
 * SetVolumeSeries borrows the volume array and an optional price array, raises the maximum and
 * picks how much to repaint; Layout spreads that maximum over the rows. Draw and DrawReplay differ
 * in the interval they choose and share Paint, which does the scale, sticks and title between one
 * BeginPaint and EndPaint.
 */
#include "chartlib/objects/DrawTVolume.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

CObject* CDrawTVolume::CreateObject()
{
    return new CDrawTVolume(RECT{0, 0, 0, 0}, nullptr, 0);
}
ZQ_IMPLEMENT_RUNTIMECLASS(CDrawTVolume, CDrawTechKLine, 0, CDrawTVolume::CreateObject)

namespace {

constexpr int16_t kVolumeAxisItem = 25;
constexpr int16_t kStickUpItem = 34;
constexpr int16_t kStickDownItem = 33;
constexpr int kTitleOffsetLess = 70;

}  // namespace

CDrawTVolume::CDrawTVolume(const RECT& rect, CZqView* pHost, uint32_t paintFlags)
    : CDrawTechKLine(rect, pHost, -1, 2)
{
    scaleMax = scaleMin = 0.0;
    if (painter != nullptr) {
        painter->SetFlags(painter->GetFlags() | paintFlags | 0x24000);
        painter->SetAxisTextItem(kVolumeAxisItem);
    }
    priceDivisor = 1;
    priceDecimals = 0;
    Layout();
    SetName("[分时成交量]");
}

void CDrawTVolume::SetVolumeSeries(const MinuteSeries& series, CZqView* pHost)
{
    pointCount = series.Count();
    if (pointCount == 0) {
        scaleMax = 0.0;
        valueStep = 0.0;
        volumes = nullptr;
        pricePoints = nullptr;
        return;
    }
    volumes = static_cast<int32_t*>(series.Entry(0));
    // Prices are taken only from a series of exactly two entries; otherwise the pointer is cleared
    // so that none from an earlier series lingers.
    pricePoints = series.entryCount == 2 ? static_cast<MinutePricePoint*>(series.Entry(1)) : nullptr;
    const int first = series.First();
    // An update that starts past minute 0 continues from the maximum held; one from minute 0
    // starts at 0, so the scale can shrink. The clamp keeps the conversion to int defined.
    const int seed = first != 0 && std::isfinite(scaleMax) ? static_cast<int>(std::clamp(scaleMax, 0.0, 2147483646.0))
                                                            : 0;
    int largest = seed;
    for (int i = first; volumes != nullptr && i < pointCount; ++i)
        if (volumes[i] != kMinuteInvalid)
            largest = std::max(largest, volumes[i]);
    scaleMax = largest;
    repaintRect.SetRectEmpty();
    // An unchanged maximum needs only the plot repainted. A higher one, such as 5600 after 5000,
    // changes the step and the axis too, so the whole figure is repainted.
    if (largest == seed) {
        repaintRect = painter != nullptr ? painter->GetPlotRect() : plotRect;
    } else {
        StepRule(scaleMax, &valueStep);
        repaintRect = bounds;
    }
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

void CDrawTVolume::Layout()
{
    CDrawTechKLine::Layout();
    // A maximum of 5600 over 8 rows gives a step of 700; without rows the old step stays, which
    // avoids a division by 0.
    if (barCount != 0 && rowCount > 0)
        valueStep = scaleMax / rowCount;
}

CString CDrawTVolume::TitleText() const
{
    const StockEntry* shown = owner != nullptr ? owner->GetStockRecord() : nullptr;
    const bool forex = shown != nullptr && (shown->key.type & kMarketGroupMask) == kGroupForex;
    return forex ? "跳动量   " : "成交量   ";
}

// Callers check painter for null first. The scale must be set before the grid is drawn, and the
// title needs the painter's title-strip flag as well as the argument.
void CDrawTVolume::Paint(CDC* pDC, int first, int count, bool sticks, bool title)
{
    painter->BeginPaint(pDC);
    if (sticks) {
        painter->SetScale(0, scaleMax, 0, 0, priceDivisor, priceDecimals, 0);
        painter->DrawGridFrame(pDC);
        MinutePlot plot(pDC, plotRect, 0, scaleMax, barSlots);
        plot.VolumeSticks(volumes, pricePoints, first, count, ItemColour(kStickUpItem), ItemColour(kStickDownItem));
    }
    titleOffset = 0;
    if (title && (painter->GetFlags() & kPainterTitleStrip) != 0) {
        const RECT strip = MinuteTitleStrip(*this);
        const int right = DrawMinuteTitleItems(pDC, strip, strip.left, {{TitleText(), ItemColour(kVolumeAxisItem)}});
        // Measured from the strip's left edge: text from 10 to 130 is 120 wide and gives an offset
        // of 50.
        titleOffset = right - strip.left - kTitleOffsetLess;
    }
    painter->EndPaint(pDC);
}

void CDrawTVolume::Draw(CDC* pDC, const CRect& clip)
{
    if (hasData == 0 || rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    if ((style & kMinuteHiddenStyle) == kMinuteHiddenStyle)
        return;
    // With a separate series set, sticks, grid and title are left out, and the series is drawn
    // last, only if there is an owner pane.
    const bool plain = series == nullptr;
    Paint(pDC, firstVisible, MinuteDrawCount(visibleCount, barCount, pointCount, firstVisible), plain, plain);
    CZqMinuteFigure::Draw(pDC, clip);
    if (!plain && owner != nullptr)
        DrawSeriesScaled(pDC, rowCount, this, 0, pointCount, -1.0, -1.0, 0);
}

void CDrawTVolume::DrawReplay(CDC* pDC, UINT)
{
    if (hasData == 0 || rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    // A replay takes its first bar and count from MinuteReplayCount instead of the visible
    // interval, and shows sticks and title even with a separate series set.
    int first = 0;
    const int count = MinuteReplayCount(*this, pointCount, &first);
    Paint(pDC, first, count, true, true);
}

int CDrawTVolume::GetSetParams(void* record, int apply)
{
    if (record == nullptr)
        return 0;
    auto* settings = static_cast<ScaleSettings*>(record);
    if (apply == 0) {
        // Only the level field is used here, and it carries the maximum, clamped to fit 32 bits.
        settings->level = static_cast<int32_t>(std::clamp(scaleMax, -2147483648.0, 2147483647.0));
        return 1;
    }
    // kMinuteInvalid keeps the present maximum; a new one needs its step worked out again at once,
    // as no layout runs here.
    if (settings->level != kMinuteInvalid) {
        scaleMax = settings->level;
        StepRule(scaleMax, &valueStep);
    }
    if (host != nullptr) {
        repaintRect = bounds;
        host->InvalidateObject(this);
    }
    return 1;
}
