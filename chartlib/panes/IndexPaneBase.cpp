/*
 * Builds the price and volume figures of an index pane, sends its data requests and passes the
 * incoming packets on to its minute series and figures. RequestData sends a batch under a new
 * sequence number; OnUpdate filters the notices, lets Series() store the minutes and then calls
 * UpdateFigures with the first minute to renew. Pushed quotes take a path of their own and count
 * only once an answer has filled the series. Derived panes supply the request, the accepted types,
 * the series and the layout.
 */
#include "chartlib/panes/IndexPaneBase.h"
#include <algorithm>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/panes/IndexPaneZoom.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
// A notice of this type is routed to TakePushedQuote ahead of the answer type check.
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr int kDividerHeight = 5;
// Two flag bits, 0x20000 and 0x20, that SetTitleBand switches together.
constexpr uint32_t kTitleBandFlags = 0x20020;
}  // namespace

// The figures start with empty rectangles and need a layout before they show. Price goes into the
// list ahead of volume, and HitTestHandles searches that list from the front.
void CIndexPaneBase::BuildPriceAndVolume(CZqView* pHost, uint32_t priceFlags, uint32_t volumeFlags)
{
    const RECT none{0, 0, 0, 0};
    priceFigure = new CDrawTMajorIndexTrend(none, pHost, priceFlags);
    AddFigure(priceFigure);
    priceFigure->SetHost(pHost);
    volumeFigure = new CDrawTVolume(none, pHost, volumeFlags);
    AddFigure(volumeFigure);
    volumeFigure->SetHost(pHost);
    SetHost(pHost);
}

void CIndexPaneBase::AddDividerBetween(CZqBase* upper, CZqBase* lower, int32_t dividerId, CZqView* pHost)
{
    auto* divider = new CDrawHDivider(RECT{0, 0, 0, 0}, this, pHost);
    divider->SetDataWords(2, 2);
    AddDivider(divider);
    divider->SetHost(pHost);
    divider->AddLinkedA(upper);
    divider->AddLinkedB(lower);
    // PlaceDivider finds the divider by this id, so it must be unique among the pane's children.
    divider->id = dividerId;
}

void CIndexPaneBase::PlaceDivider(int32_t dividerId, const CRect& r, LONG y, CZqView* pHost)
{
    // A pane without this divider is left alone. For y = 200 the bar covers rows 200 to 204, as
    // the bottom of a RECT is exclusive.
    if (CZqBase* divider = FindChildById(dividerId)) {
        const RECT bar{r.left, y, r.right, y + kDividerHeight};
        divider->SetBounds(&bar, pHost);
    }
}

void CIndexPaneBase::FinishLayout(const CRect& r, CZqView* pHost)
{
    bounds = r;
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

void CIndexPaneBase::Repaint(CZqView* pHost)
{
    CZqView* h = pHost != nullptr ? pHost : host;
    if (h != nullptr)
        h->InvalidateObject(this);
}

int CIndexPaneBase::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect != nullptr)
        bounds = *rect;
    // A null rect leaves bounds unchanged but is still passed on, so a Layout override has to cope
    // with null.
    return Layout(rect, pHost, 0);
}

void CIndexPaneBase::RequestData()
{
    if (host == nullptr || stock == nullptr)
        return;
    // The batch and the pane's own request carry the same sequence number.
    const uint8_t sequence = AdvanceRequestSequence(1);
    DispatchArgs batch(sequence, 1);
    int16_t length = 0;
    uint8_t* own = BuildOwnRequest(sequence, &length, &batch);
    SendIndexPaneRequests(this, host, batch, own, length);
}

// Needs a stock; OnUpdate, from which both calls here descend, returns early without one.
int32_t CIndexPaneBase::AnswerBasePrice(uint16_t) const { return stock->previousClose; }

int CIndexPaneBase::TakePushedQuote(const uint8_t* packet, int length)
{
    IndexMinuteSeries& minutes = Series();
    size_t size = 0;
    // No search before the first answer, since TakePush would refuse the record anyway.
    const uint8_t* record = minutes.Filled() != 0 ? FindPushedRecord(*this, packet, length, &size) : nullptr;
    if (record == nullptr)
        return 0;
    const int before = minutes.Filled();
    if (!minutes.TakePush(record, size, stock->previousClose))
        return 0;
    basePrice = AnswerBasePrice(kPushedQuote);
    // Drawing is renewed from the last minute held before the push, as that one may have changed
    // too: with 120 minutes held and a push for minute 122, from 119 on. The reference values are
    // read from the record because TakePush does not store them, and its length check has already
    // covered these offsets.
    UpdateFigures(before - 1, ValueAt<int32_t>(record, 196), ValueAt<int32_t>(record, 200));
    if (cursorIndex >= 0)
        ShowCursorTip(host);  // the minute under the cursor may have changed
    return 1;
}

int CIndexPaneBase::OnUpdate(void* notice, CZqView*)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(notice, &packet, &length) || IsAnswerForCurrentRequest(packet) == 0 || stock == nullptr)
        return 0;
    // Other answers are offered first, so a pane can take types that TakesAnswerType does not
    // list.
    if (TakeOtherAnswer(packet, length) != 0)
        return 1;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == kPushedQuote)
        return TakePushedQuote(packet, length);
    if (!TakesAnswerType(type))
        return 0;
    if (IsOwnStockAnswer(packet, length, nullptr) == 0 || IsTargetOf(packet) == 0)
        return 0;
    IndexMinuteSeries& minutes = Series();
    if (!minutes.TakeAnswer(packet, length, stock->previousClose))
        return 0;
    // Set before UpdateFigures, so an override that reads basePrice finds the one for this answer.
    // The answer replaced the minutes from the start, hence the 0 as first changed minute.
    basePrice = AnswerBasePrice(type);
    UpdateFigures(0, minutes.Reference(0), minutes.Reference(1));
    if (cursorIndex >= 0)
        ShowCursorTip(host);  // the minute under the cursor may have changed
    return 1;
}

int CIndexPaneBase::OnPaneKey(UINT key, CZqView* pHost)
{
    if (key == VK_UP)
        Zoom(1, pHost);
    else if (key == VK_DOWN)
        Zoom(-1, pHost);
    return 0;
}

// May contain null for price and volume while the figures are not built; the loops over it test
// for that.
std::vector<CDrawTechKLine*> CIndexPaneBase::CursorFigures() const
{
    std::vector<CDrawTechKLine*> out = LowerFigures();
    out.push_back(priceFigure);
    out.push_back(volumeFigure);
    return out;
}

// The figure whose plot ends lowest in the pane, from which CurrentCrossHair takes the lower end
// of its line.
CDrawTechKLine* CIndexPaneBase::BottomFigure() const
{
    const std::vector<CDrawTechKLine*> lower = LowerFigures();
    return lower.empty() ? volumeFigure : lower.back();
}

int CIndexPaneBase::Zoom(int step, CZqView* pHost)
{
    // At an unchanged level the figures are neither set nor repainted.
    if (!StepIndexZoomLevel(&zoomLevel, step))
        return 0;
    for (CDrawTechKLine* figure : CursorFigures())
        if (figure != nullptr)
            figure->SetZoom(zoomLevel, nullptr, nullptr, figure->visibleCount);
    Repaint(pHost);
    return 1;
}

int CIndexPaneBase::DrawTitleItems(void* request, const std::vector<MinuteTitleItem>& items)
{
    // The cast is unchecked, so the caller must pass a MinuteTitleRequest or null.
    const auto* title = static_cast<const MinuteTitleRequest*>(request);
    if (title == nullptr || title->figure == nullptr || stock == nullptr || title->dc == nullptr)
        return 0;
    const RECT strip = MinuteTitleStrip(*title->figure);
    return DrawMinuteTitleItems(title->dc, strip, strip.left, items);
}

void CIndexPaneBase::SetTitleBand(int value)
{
    // While titleBand is -1 the first call goes through whatever its value, even -1.
    if (TitleBandFixed() || (value == titleBand && titleBand != -1) || priceFigure == nullptr)
        return;
    titleBand = value;
    // The other painter flags survive: 0x21 becomes 0x20021 when switched on and 0x1 when switched
    // off.
    if (FigurePainterPort* painter = priceFigure->GetPainter())
        painter->SetFlags(value != 0 ? painter->GetFlags() | kTitleBandFlags : painter->GetFlags() & ~kTitleBandFlags);
    // Layout gets a copy, because FinishLayout writes to bounds while the rectangle passed in may
    // still be in use.
    const RECT own = bounds;
    Layout(&own, host, 1);
}

CZqBase* CIndexPaneBase::GetMainFigure() const { return priceFigure; }
