/*
 * Shows an index's minute chart as price, volume and one further band, whose kind follows from the
 * open type. The constructor fixes the band, BuildFigures makes the matching figure, and SetStock
 * then sizes and empties the minute store. UpdateFigures hands the figures pointers into that
 * store, so they draw from shared data and not from series of their own. Requests carry the type
 * chosen with the band, and the answer hooks tell the base class which answers to take and which
 * base price to use.
 */
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include <algorithm>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTIndexADL.h"
#include "chartlib/objects/DrawTIndexLongShort.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutMajorIndexADLBBI, CCutBase)

namespace {
constexpr uint32_t kPriceFigureFlags = 64;
constexpr uint32_t kVolumeFigureFlags = 0x88080;
// The volume flags plus 0x20000, since 0x88080 | 0x20000 = 0xA8080.
constexpr uint32_t kBottomFigureFlags = 0xA8080;
constexpr int32_t kUpperDividerId = 0x10000;
constexpr int32_t kLowerDividerId = 0x10001;
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr int16_t kBackgroundItem = 4;
constexpr int16_t kIndexLineItem = 30;
constexpr int16_t kVolumeTextItem = 25;
constexpr int16_t kBandTextItem = 36;

void ChangePainterFlags(CZqMinuteFigure* figure, uint32_t add, uint32_t remove)
{
    FigurePainterPort* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    // Clears before it sets, so a bit named in both masks ends up set. A figure without a painter
    // is left alone.
    if (painter != nullptr)
        painter->SetFlags((painter->GetFlags() & ~remove) | add);
}
}  // namespace

// The constructor that dynamic creation uses. It builds no figures, which is one reason why the
// methods below test the figure pointers.
CCutMajorIndexADLBBI::CCutMajorIndexADLBBI() { SetName("[大盘-分时走势]"); }

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI(const RECT& rect, CZqView* pHost, StockEntry* security, int type)
    : CIndexPaneBase(rect), minutes(IndexBandOfOpenType(type))
{
    SetName("[大盘-分时走势]");
    host = pHost;
    AddStyle(1);
    openType = type;
    BuildFigures(pHost);
    // An open type without a band leaves subFigure null, and the pane then starts without a stock.
    if (subFigure != nullptr)
        SetStock(security);
}

void CCutMajorIndexADLBBI::BuildFigures(CZqView* pHost)
{
    const RECT none{0, 0, 0, 0};
    BuildPriceAndVolume(pHost, kPriceFigureFlags, kVolumeFigureFlags);
    // At most one of the three typed pointers is set, and subFigure always refers to the same
    // object. Later code tests the typed pointers to learn the band's kind.
    switch (minutes.GetBand()) {
    case IndexBandSeries::kAdl: subFigure = adlFigure = new CDrawTIndexADL(none, pHost); break;
    case IndexBandSeries::kLongShort: subFigure = longShortFigure = new CDrawTIndexLongShort(none, pHost); break;
    case IndexBandSeries::kBuySell: subFigure = buySellFigure = new CDrawTBuySellForce(none, pHost); break;
    // Price and volume exist by now, but no request type is set here and no dividers are added.
    default: return;
    }
    requestType = IndexBandRequestType(openType);
    AddFigure(subFigure);
    subFigure->SetHost(pHost);
    // The volume figure is no longer the bottom one.
    ChangePainterFlags(volumeFigure, 0, kVolumeFigureFlags);
    ChangePainterFlags(subFigure, kBottomFigureFlags, 0);
    AddDividerBetween(priceFigure, volumeFigure, kUpperDividerId, pHost);
    AddDividerBetween(volumeFigure, subFigure, kLowerDividerId, pHost);
}

void CCutMajorIndexADLBBI::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        // Written as exactly 32 bits after the base pane's data; loading must read in the same
        // order and width.
        ar << static_cast<int32_t>(openType);
        return;
    }
    int32_t type = 0;
    ar >> type;
    openType = type;
}

int CCutMajorIndexADLBBI::SetStock(StockEntry* security)
{
    if (security == nullptr)
        return 0;
    SetStockRecord(security);
    // Taken from the pane's own record, so it has to follow SetStockRecord.
    basePrice = stock->previousClose;
    if (host != nullptr)
        host->OnCurrentStock(stock);
    if (priceFigure != nullptr)
        priceFigure->SetPriceFormat(GetPriceUnit(&stock->key), GetPriceDecimals(&stock->key), 0);
    if (volumeFigure != nullptr)
        volumeFigure->SetPriceFormat(1, 0, 0);
    if (subFigure != nullptr)
        subFigure->SetPriceFormat(buySellFigure != nullptr ? 100 : 1, 0, 0);
    // The capacity depends on the market's trading minutes. For a market type that is not known,
    // the stored minutes and the cursor stay untouched.
    if (GetMarketInfo(stock->key.type) != nullptr) {
        SetMinuteCount(GetMinutePointCount(stock->key.type));
        crossHair = 0;
        cursorIndex = -1;
        minutes.Clear();
        // Sends the emptied series to the figures, with high and low both at the previous close
        // because there are no prices yet.
        UpdateFigures(0, basePrice, basePrice);
    }
    if (priceFigure != nullptr)
        priceFigure->SetTitleText(stock->GetName());
    Repaint(host);
    return 0;
}

void CCutMajorIndexADLBBI::SetMinuteCount(int count)
{
    // A failed allocation leaves the pane without minutes: answers then fill nothing.
    minutes.SetCapacity(count);
    if (count <= 0)
        return;
    // The casts give the braced list a single element type, as the three pointers have different
    // classes.
    for (CDrawTechKLine* figure : {subFigure, static_cast<CDrawTechKLine*>(priceFigure), static_cast<CDrawTechKLine*>(volumeFigure)})
        if (figure != nullptr)
            figure->SetBarCount(count);
}

void CCutMajorIndexADLBBI::UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB)
{
    // The entry arrays here are locals that point into the minute store, so the figures may use
    // the arrays themselves only during the calls below.
    void* priceEntries[1] = {minutes.Minutes().data()};
    MinuteSeries price;
    price.count = minutes.Filled();
    // A negative start index means from the beginning: -1 becomes 0.
    price.first = std::max(0, firstChanged);
    price.reference = basePrice;
    price.high = referenceA;
    price.low = referenceB;
    price.entryCount = 1;
    price.entries = priceEntries;
    if (priceFigure != nullptr)
        priceFigure->SetMinuteSeries(price, host);
    void* volumeEntries[2] = {const_cast<int32_t*>(minutes.Volumes().data()), minutes.Minutes().data()};
    MinuteSeries volume = price;
    // The volume figure gets two arrays, and their order matters: volumes first, then the minute
    // records.
    volume.entryCount = 2;
    volume.entries = volumeEntries;
    if (volumeFigure != nullptr)
        volumeFigure->SetVolumeSeries(volume, host);
    int32_t* values[2] = {const_cast<int32_t*>(minutes.Values(0).data()), const_cast<int32_t*>(minutes.Values(1).data())};
    // Buy/sell force is the one band that uses both value arrays, and it takes them through a
    // descriptor of its own type. The other two kinds use the first array only.
    if (buySellFigure != nullptr) {
        MinuteDataDescriptor force;
        force.count = price.count;
        force.first = price.first;
        force.previousClose = basePrice;
        force.arrays = values;
        buySellFigure->SetData(force, host);
        return;
    }
    void* bandEntries[1] = {values[0]};
    // Copies count, start, references and the entry count of 1 from the price series; only the
    // data pointer differs.
    MinuteSeries band = price;
    band.entries = bandEntries;
    if (adlFigure != nullptr)
        adlFigure->SetIndicatorSeries(band, host);
    if (longShortFigure != nullptr)
        longShortFigure->SetIndicatorSeries(band, host);
}

uint8_t* CCutMajorIndexADLBBI::BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length)
{
    // Zeroed before the tests below, so a null result comes with a length of 0.
    if (length != nullptr)
        *length = 0;
    if (security == nullptr)
        security = stock;
    if (security == nullptr || requestType == 0)
        return nullptr;
    return NewIndexMinuteRequest(requestType, sequence, id, security->key, length);
}

uint8_t* CCutMajorIndexADLBBI::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    // Null selects the pane's current stock. The sequence is cut to one byte, so 257 is sent as 1.
    return BuildRequests(nullptr, static_cast<uint8_t>(sequence), length);
}

uint8_t* CCutMajorIndexADLBBI::BuildOwnRequest(uint8_t sequence, int16_t* length, DispatchArgs*)
{
    return BuildRequests(stock, sequence, length);
}

bool CCutMajorIndexADLBBI::TakesAnswerType(uint16_t type) const
{
    // Accepts the whole range between the two constants, ends included, and so relies on the
    // answer types being numbered without foreign ones in between.
    return type >= IndexMinuteSeries::kPlainAnswer && type <= IndexBandSeries::kBuySellAnswer;
}

int32_t CCutMajorIndexADLBBI::AnswerBasePrice(uint16_t type) const
{
    // Pushed quotes keep the base the last answer set.
    return type == kPushedQuote ? basePrice : stock->previousClose;
}

std::vector<CDrawTechKLine*> CCutMajorIndexADLBBI::LowerFigures() const
{
    if (subFigure == nullptr)
        return {};
    return {subFigure};
}

int CCutMajorIndexADLBBI::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr || priceFigure == nullptr || volumeFigure == nullptr)
        return 1;
    CZqView* h = pHost != nullptr ? pHost : host;
    const CRect r(*rect);
    const int H = r.Height();
    // The old bounds are copied before any SetBounds call, because the proportions are computed
    // from them.
    const CRect oldPrice = priceFigure->bounds, oldVolume = volumeFigure->bounds;
    const CRect oldSub = subFigure != nullptr ? CRect(subFigure->bounds) : oldVolume;
    // The default split is a half, a quarter and the rest: a height of 400 gives 200, 100 and 100.
    // Without a third figure, volume reaches down to the bottom.
    int priceHeight = H / 2, volumeHeight = H / 4;
    const int oldTotal = oldSub.bottom - oldPrice.top;
    // Scales the old heights to the new one. Old heights of 300, 60 and 40 in a pane that grows
    // from 400 to 800 become 600, 120 and 80. The bottom figure gets the remainder, so rounding
    // down leaves no gap.
    if (keepProportions != 0 && !oldPrice.IsRectEmpty() && oldTotal > 0) {
        priceHeight = static_cast<int>(static_cast<double>(H) * oldPrice.Height() / oldTotal);
        volumeHeight = static_cast<int>(static_cast<double>(H) * oldVolume.Height() / oldTotal);
    }
    const RECT priceRect{r.left, r.top, r.right, r.top + priceHeight};
    // The limit keeps the volume figure inside the pane and the rectangle below it from turning
    // upside down.
    const RECT volumeRect{r.left, priceRect.bottom, r.right,
                          subFigure != nullptr ? std::min<LONG>(r.bottom, priceRect.bottom + volumeHeight) : r.bottom};
    priceFigure->SetBounds(&priceRect, h);
    volumeFigure->SetBounds(&volumeRect, h);
    if (subFigure != nullptr) {
        const RECT subRect{r.left, volumeRect.bottom, r.right, r.bottom};
        subFigure->SetBounds(&subRect, h);
    }
    // The dividers go on the borders just computed, so they follow the figures after each layout.
    PlaceDivider(kUpperDividerId, r, priceRect.bottom, h);
    PlaceDivider(kLowerDividerId, r, volumeRect.bottom, h);
    FinishLayout(r, h);
    return 1;
}

LPCSTR CCutMajorIndexADLBBI::BandTitle() const
{
    switch (minutes.GetBand()) {
    case IndexBandSeries::kBuySell: return "买卖力道";
    case IndexBandSeries::kLongShort: return "多空指标";
    case IndexBandSeries::kAdl: return "ADL 指标";
    // An empty text leaves just the leading blank in the title.
    default: return "";
    }
}

int CCutMajorIndexADLBBI::BuildTitleItems(void* request, int)
{
    if (stock == nullptr)
        return 0;
    const std::vector<MinuteTitleItem> items{
        {stock->GetName(), ItemColour(kBackgroundItem, RGB(0, 0, 0)) ^ 0xFFFFFF},
        {" 分时", ItemColour(kIndexLineItem)},
        {" 成交量", ItemColour(kVolumeTextItem)},
        {CString(" ") + BandTitle(), ItemColour(kBandTextItem)}};
    return DrawTitleItems(request, items);
}

namespace {
CCutBase* MakeMajorIndexADLBBIPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    // An opening without a request counts as type 0, and the constructor derives the band from
    // that.
    const int type = opening.request != nullptr ? opening.request->openType : 0;
    return new CCutMajorIndexADLBBI(area, opening.host, opening.stock, type);
}
}  // namespace

// Has to run before the first pane of this kind is requested, since nothing here registers the
// maker by itself.
void InstallMajorIndexADLBBIPane() { SetPaneMaker(kPaneAdlBbi, MakeMajorIndexADLBBIPane); }
