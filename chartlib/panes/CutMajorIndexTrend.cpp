#include "chartlib/panes/CutMajorIndexTrend.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/panes/IndexPaneZoom.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/StandardIndexCode.h"
#include "chartlib/settings/MainDataObject.h"
#include "datastore/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockUnits.h"

namespace {
constexpr int kShanghaiComposite = 18;
constexpr int kShenzhenComponent = 27;
constexpr int kMinutesOfDay = 241;
constexpr int kInfoListKind = 96;
constexpr uint32_t kPriceFigureFlags = 64;
constexpr uint32_t kVolumeFigureFlags = 0x88080;
constexpr int32_t kDividerId = 0x10000;
constexpr int kDividerHeight = 5;
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr MarketType kIndexMarketMask = 0x1300;
constexpr int16_t kBackgroundItem = 4;
constexpr int16_t kIndexLineItem = 30;
constexpr int16_t kAverageLineItem = 32;
constexpr int16_t kLeadLineItem = 32;
constexpr int16_t kVolumeTextItem = 25;
}  // namespace

CCutMajorIndexTrend::CCutMajorIndexTrend() { SetName("[大盘-分时走势]"); }

CCutMajorIndexTrend::CCutMajorIndexTrend(const RECT& rect, const StockEntry* security, CZqView* pHost)
    : CCutBase(rect)
{
    SetName("[大盘-分时走势]");
    host = pHost;
    AddStyle(1);
    CopyStock(security);
    BuildFigures(pHost);
    SetStock(const_cast<StockEntry*>(security));
}

CCutMajorIndexTrend::~CCutMajorIndexTrend() = default;

void CCutMajorIndexTrend::CopyStock(const StockEntry* security)
{
    if (security == nullptr)
        return;
    SetStockRecord(security);
    indexCopy.CopyFrom(security);
    ToStandardIndexCode(&security->key, &indexCopy.key);
}

void CCutMajorIndexTrend::BuildFigures(CZqView* pHost)
{
    const RECT none{0, 0, 0, 0};
    priceFigure = new CDrawTMajorIndexTrend(none, pHost, kPriceFigureFlags);
    AddFigure(priceFigure);
    priceFigure->SetHost(pHost);
    volumeFigure = new CDrawTVolume(none, pHost, kVolumeFigureFlags);
    AddFigure(volumeFigure);
    volumeFigure->SetHost(pHost);
    SetHost(pHost);
    auto* divider = new CDrawHDivider(none, this, pHost);
    divider->SetDataWords(2, 2);
    AddDivider(divider);
    divider->SetHost(pHost);
    divider->AddLinkedA(priceFigure);
    divider->AddLinkedB(volumeFigure);
    divider->id = kDividerId;
}

bool CCutMajorIndexTrend::IsCompositeIndex() const
{
    if (host == nullptr)
        return false;
    const int type = host->GetOpenRequest()->openType;
    return type == kShanghaiComposite || type == kShenzhenComponent;
}

void CCutMajorIndexTrend::ApplyTitle()
{
    if (priceFigure == nullptr)
        return;
    FigurePainterPort* painter = priceFigure->GetPainter();
    if (IsCompositeIndex()) {
        if (painter != nullptr)
            painter->SetFlags(painter->GetFlags() | kPainterTitleStrip);
        priceFigure->SetTitleText(CompositeTitle());
        return;
    }
    if (painter != nullptr)
        painter->SetFlags(painter->GetFlags() & ~kPainterTitleStrip);
    if (stock != nullptr)
        priceFigure->SetTitleText(stock->GetName());
}

int CCutMajorIndexTrend::SetStock(StockEntry* security)
{
    CopyStock(security);
    ApplyTitle();
    if (host != nullptr)
        host->OnCurrentStock(stock);
    if (stock == nullptr)
        return 0;
    const MarketInfo* market = GetMarketInfo(stock->key.type & kIndexMarketMask);
    if (market == nullptr || market->block.tradingDate < 1)
        return 0;
    if (priceFigure != nullptr)
        priceFigure->SetPriceFormat(GetPriceUnit(&stock->key), GetPriceDecimals(&stock->key), 0);
    if (volumeFigure != nullptr)
        volumeFigure->SetPriceFormat(1, 0, 0);
    SetMinuteCount(kMinutesOfDay);
    basePrice = stock->previousClose;
    minutes.Clear();
    UpdateFigures(0, basePrice, basePrice);
    if (host != nullptr)
        host->InvalidateObject(this);
    infoMinesTaken = 0;
    infoMines.reset();
    return 0;
}

void CCutMajorIndexTrend::SetMinuteCount(int count)
{
    // A failed allocation leaves the pane without minutes: answers then fill nothing.
    minutes.SetCapacity(count);
    if (count > 0) {
        if (priceFigure != nullptr)
            priceFigure->SetBarCount(count);
        if (volumeFigure != nullptr)
            volumeFigure->SetBarCount(count);
    }
}

void CCutMajorIndexTrend::UpdateFigures(int firstChanged, int32_t referenceA, int32_t referenceB)
{
    const int filled = minutes.Filled();
    void* priceEntries[3] = {minutes.Minutes().data(), const_cast<int32_t*>(minutes.Lead().data()),
                             const_cast<int32_t*>(minutes.Balance().data())};
    MinuteSeries price;
    price.count = filled;
    price.first = std::max(0, firstChanged);
    price.reference = basePrice;
    price.high = referenceA;
    price.low = referenceB;
    price.entryCount = IsCompositeIndex() && minutes.HasLead() ? 3 : 1;
    price.entries = priceEntries;
    if (priceFigure != nullptr)
        priceFigure->OnUpdate(&price, host);
    void* volumeEntries[2] = {const_cast<int32_t*>(minutes.Volumes().data()), minutes.Minutes().data()};
    MinuteSeries volume = price;
    volume.entryCount = 2;
    volume.entries = volumeEntries;
    if (volumeFigure != nullptr)
        volumeFigure->SetVolumeSeries(volume, host);
}

uint8_t* CCutMajorIndexTrend::BuildRequests(const StockEntry* security, uint8_t sequence, int16_t* length,
                                            DispatchArgs* batch)
{
    if (length != nullptr)
        *length = 0;
    if (infoMinesTaken == 0 && batch != nullptr && host != nullptr && stock != nullptr)
        host->AddInfoListRequest(stock, sequence, kInfoListKind, *batch);
    if (security == nullptr)
        security = stock;
    if (security == nullptr)
        return nullptr;
    return NewIndexMinuteRequest(IsCompositeIndex() ? IndexMinuteSeries::kCompositeAnswer : IndexMinuteSeries::kPlainAnswer, sequence, id, security->key, length);
}

uint8_t* CCutMajorIndexTrend::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    return BuildRequests(nullptr, static_cast<uint8_t>(sequence), length, nullptr);
}

void CCutMajorIndexTrend::RequestData()
{
    if (host == nullptr || stock == nullptr)
        return;
    const uint8_t sequence = AdvanceRequestSequence(1);
    DispatchArgs batch(sequence, 1);
    int16_t length = 0;
    uint8_t* own = BuildRequests(stock, sequence, &length, &batch);
    SendIndexPaneRequests(this, host, batch, own, length);
}

int CCutMajorIndexTrend::TakePushedQuote(const uint8_t* packet, int length)
{
    size_t size = 0;
    const uint8_t* record = minutes.Filled() != 0 ? FindPushedRecord(*this, packet, length, &size) : nullptr;
    if (record == nullptr)
        return 0;
    const int before = minutes.Filled();
    if (!minutes.TakePush(record, size, stock->previousClose))
        return 0;
    basePrice = stock->previousClose;
    UpdateFigures(before - 1, ValueAt<int32_t>(record, 196), ValueAt<int32_t>(record, 200));
    return 1;
}

int CCutMajorIndexTrend::OnUpdate(void* notice, CZqView*)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(notice, &packet, &length) || IsAnswerForCurrentRequest(packet) == 0 || stock == nullptr)
        return 0;
    const InfoMineListReader reader = GetInfoMineListReader();
    if (reader != nullptr && FitsIn(length, 8, sizeof(StockKey))) {
        const StockKey key = ValueAt<StockKey>(packet, 8);
        auto list = std::make_unique<InfoMineList>();
        if ((IsSameStock(&key, &indexCopy.key) || IsSameStock(&key, &stock->key)) &&
            reader(packet, length, kInfoListKind, list.get()) != 0) {
            infoMinesTaken = 1;
            infoMines = std::move(list);
            return 1;
        }
    }
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == kPushedQuote)
        return TakePushedQuote(packet, length);
    if (type != IndexMinuteSeries::kPlainAnswer && type != IndexMinuteSeries::kCompositeAnswer)
        return 0;
    if (IsOwnStockAnswer(packet, length, nullptr) == 0 || IsTargetOf(packet) == 0)
        return 0;
    if (!minutes.TakeAnswer(packet, length, stock->previousClose))
        return 0;
    basePrice = type == IndexMinuteSeries::kCompositeAnswer ? indexCopy.previousClose : stock->previousClose;
    UpdateFigures(0, minutes.Reference(0), minutes.Reference(1));
    return 1;
}

int CCutMajorIndexTrend::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect != nullptr)
        bounds = *rect;
    return Layout(rect, pHost, 0);
}

int CCutMajorIndexTrend::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr || priceFigure == nullptr || volumeFigure == nullptr)
        return 1;
    CZqView* h = pHost != nullptr ? pHost : host;
    const CRect r(*rect);
    const int H = r.Height();
    const CRect oldPrice = priceFigure->bounds, oldVolume = volumeFigure->bounds;
    int priceHeight = (H / 3) * 2;
    if (keepProportions != 0 && !oldPrice.IsRectEmpty()) {
        CRect both;
        both.UnionRect(&oldPrice, &oldVolume);
        if (both.Height() > 0)
            priceHeight = static_cast<int>(static_cast<double>(H) * oldPrice.Height() / both.Height());
    }
    const RECT priceRect{r.left, r.top, r.right, r.top + priceHeight};
    const RECT volumeRect{r.left, priceRect.bottom, r.right, r.bottom};
    priceFigure->SetBounds(&priceRect, h);
    volumeFigure->SetBounds(&volumeRect, h);
    if (CZqBase* divider = FindChildById(kDividerId)) {
        const RECT bar{r.left, priceRect.bottom, r.right, priceRect.bottom + kDividerHeight};
        divider->SetBounds(&bar, h);
    }
    bounds = r;
    if (h != nullptr)
        h->InvalidateObject(this);
    return 1;
}

int CCutMajorIndexTrend::OnPaneKey(UINT key, CZqView* pHost)
{
    if (key == VK_UP)
        Zoom(1, pHost);
    else if (key == VK_DOWN)
        Zoom(-1, pHost);
    return 0;
}

int CCutMajorIndexTrend::Zoom(int step, CZqView* pHost)
{
    if (!ZoomIndexFigures(&zoomLevel, step, {priceFigure, volumeFigure}))
        return 0;
    CZqView* h = pHost != nullptr ? pHost : host;
    if (h != nullptr)
        h->InvalidateObject(this);
    return 1;
}

int CCutMajorIndexTrend::BuildTitleItems(void* request, int)
{
    const auto* title = static_cast<const MinuteTitleRequest*>(request);
    if (title == nullptr || title->figure == nullptr || stock == nullptr)
        return 0;
    std::vector<MinuteTitleItem> items;
    const COLORREF name = ItemColour(kBackgroundItem, RGB(0, 0, 0)) ^ 0xFFFFFF;
    items.push_back(MinuteTitleItem{IsCompositeIndex() ? CString(CompositeTitle()) : stock->GetName(), name});
    items.push_back(MinuteTitleItem{" 分时", ItemColour(kIndexLineItem)});
    if (IsCompositeIndex()) {
        items.push_back(MinuteTitleItem{" 均线", ItemColour(kAverageLineItem)});
        items.push_back(MinuteTitleItem{" 领先", ItemColour(kLeadLineItem)});
    }
    items.push_back(MinuteTitleItem{" 成交量", ItemColour(kVolumeTextItem)});
    if (title->dc == nullptr)
        return 0;
    const RECT strip = MinuteTitleStrip(*title->figure);
    return DrawMinuteTitleItems(title->dc, strip, strip.left, items);
}

LPCSTR CCutMajorIndexTrend::CompositeTitle() const
{
    return host != nullptr && host->GetOpenRequest()->openType == kShanghaiComposite ? "上证领先" : "深证领先";
}

namespace {
CCutBase* MakeMajorIndexTrendPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    return new CCutMajorIndexTrend(area, opening.stock, opening.host);
}
}  // namespace

void InstallMajorIndexTrendPane() { SetPaneMaker(kPaneIndexTrend, MakeMajorIndexTrendPane); }
