/*
 * Drives an index minute pane: taking a stock resets the day's minutes, requests are built for
 * that stock, and UpdateFigures hands the stored minutes to the price and volume figures. Whether
 * the pane shows a composite index is read afresh from the host's open request at each use, and it
 * decides the title, the request type, the number of price lines and paging. The mine list travels
 * apart from the minutes, as an answer or as a notice, and is then marked on them. The hint, the
 * double click and the keys look mines up through those marks, so they need both the list and the
 * minutes.
 */
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "platform/classlib/KeyState.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/InfoMineMarks.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/panes/StandardIndexCode.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutMajorIndexTrend, CCutBase)

namespace {
constexpr int kShanghaiComposite = 18;
constexpr int kShenzhenComponent = 27;
constexpr int kMinutesOfDay = 241;
constexpr int kInfoListKind = 96;
constexpr uint32_t kPriceFigureFlags = 64;
constexpr uint32_t kVolumeFigureFlags = 0x88080;
constexpr int32_t kDividerId = 0x10000;
// Keeps only bits 8, 9 and 12 of a market word: 0x1101 and 0x1102 both look up 0x1100.
constexpr MarketType kIndexMarketMask = 0x1300;
constexpr int kMineBand = 17;
constexpr UINT kInfoMinePageCommand = 30085;
constexpr int16_t kBackgroundItem = 4;
constexpr int16_t kIndexLineItem = 30;
constexpr int16_t kAverageLineItem = 32;
constexpr int16_t kLeadLineItem = 32;
constexpr int16_t kVolumeTextItem = 25;

}  // namespace

CCutMajorIndexTrend::CCutMajorIndexTrend() { SetName("[大盘-分时走势]"); }

// The host is stored before SetStock runs, because IsCompositeIndex reads it to choose the title
// and the number of price lines. The figures must exist by then too, or they would miss their
// price format, bar count and first series. The const_cast only meets the override's signature:
// SetStock passes the pointer on to CopyStock, which takes it const.
CCutMajorIndexTrend::CCutMajorIndexTrend(const RECT& rect, const StockEntry* security, CZqView* pHost)
    : CIndexPaneBase(rect)
{
    SetName("[大盘-分时走势]");
    host = pHost;
    AddStyle(1);
    CopyStock(security);
    BuildFigures(pHost);
    SetStock(const_cast<StockEntry*>(security));
}

CCutMajorIndexTrend::~CCutMajorIndexTrend() = default;

// A null stock leaves the pane's present one in place, so SetStock(nullptr) starts the same stock
// over. The standard code is written after CopyFrom, which would otherwise put the stock's own key
// back; the result serves to match answers and to find the composite base price.
void CCutMajorIndexTrend::CopyStock(const StockEntry* security)
{
    if (security == nullptr)
        return;
    SetStockRecord(security);
    indexCopy.CopyFrom(security);
    ToStandardIndexCode(&security->key, &indexCopy.key);
}

// The divider links the two figures, so it can be added only after they are built.
void CCutMajorIndexTrend::BuildFigures(CZqView* pHost)
{
    BuildPriceAndVolume(pHost, kPriceFigureFlags, kVolumeFigureFlags);
    AddDividerBetween(priceFigure, volumeFigure, kDividerId, pHost);
}

// Without a host the pane counts as a plain index. The answer depends on the open type alone, not
// on the stock's code.
bool CCutMajorIndexTrend::IsCompositeIndex() const
{
    if (host == nullptr)
        return false;
    const int type = host->GetOpenRequest()->openType;
    return type == kShanghaiComposite || type == kShenzhenComponent;
}

// The painter's title strip flag is set or cleared on each call, the other flags being kept. A
// composite index gets a fixed title by open type, a plain one the name of its stock.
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
    // Without a market, or with a trading date below 1, the work ends here: the title and the host
    // already have the stock, while the minutes, the base price and the mine list stay as they
    // were.
    const MarketInfo* market = GetMarketInfo(stock->key.type & kIndexMarketMask);
    if (market == nullptr || market->block.tradingDate < 1)
        return 0;
    if (priceFigure != nullptr)
        priceFigure->SetPriceFormat(GetPriceUnit(&stock->key), GetPriceDecimals(&stock->key), 0);
    if (volumeFigure != nullptr)
        volumeFigure->SetPriceFormat(1, 0, 0);
    SetMinuteCount(kMinutesOfDay);
    crossHair = 0;
    cursorIndex = -1;
    // Must precede UpdateFigures, which uses it as the reference. High and low are given the same
    // value, so with a previous close of 300000 the emptied chart starts with all three at 300000.
    basePrice = stock->previousClose;
    minutes.Clear();
    UpdateFigures(0, basePrice, basePrice);
    Repaint(host);
    // Makes the next batch ask for the mine list again, as the old one belonged to the stock
    // before.
    infoMinesTaken = 0;
    infoMines.reset();
    return 0;
}

// A count of zero or less still goes to the series, but the figures then keep the bar count they
// had.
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

// Hands both figures the stored minutes from firstChanged on, a negative start being raised to 0.
// The entry arrays are locals and last only until this method returns.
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
    // The lead and balance pointers are always in the array, but the count of 1 hides them for a
    // plain index, or for a composite one whose lead values have not come.
    price.entryCount = IsCompositeIndex() && minutes.HasLead() ? 3 : 1;
    price.entries = priceEntries;
    if (priceFigure != nullptr)
        priceFigure->SetMinuteSeries(price, host);
    void* volumeEntries[2] = {const_cast<int32_t*>(minutes.Volumes().data()), minutes.Minutes().data()};
    // Copied from the price series so that both figures share count, first minute and references;
    // only the entries differ, with the volumes first and the minute points second.
    MinuteSeries volume = price;
    volume.entryCount = 2;
    volume.entries = volumeEntries;
    if (volumeFigure != nullptr)
        volumeFigure->SetVolumeSeries(volume, host);
}

// The length is cleared first, so a null return goes with length 0. The mine list request goes
// into the batch and is for the pane's own stock, even when another security is given; it is
// repeated with each batch until TakeOtherAnswer has taken a list. Only the minute request is
// returned.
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
    return NewIndexMinuteRequest(IsCompositeIndex() ? IndexMinuteSeries::kCompositeAnswer : IndexMinuteSeries::kPlainAnswer,
                                 sequence, id, security->key, length);
}

uint8_t* CCutMajorIndexTrend::BuildOwnRequest(uint8_t sequence, int16_t* length, DispatchArgs* batch)
{
    return BuildRequests(stock, sequence, length, batch);
}

// Passes no batch, so this way never asks for the mine list. The sequence is cut to eight bits:
// 257 goes out as 1.
uint8_t* CCutMajorIndexTrend::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    return BuildRequests(nullptr, static_cast<uint8_t>(sequence), length, nullptr);
}

bool CCutMajorIndexTrend::TakesAnswerType(uint16_t type) const
{
    return type == IndexMinuteSeries::kPlainAnswer || type == IndexMinuteSeries::kCompositeAnswer;
}

// The plain branch reads the stock directly, so one must have been taken before an answer is
// handled.
int32_t CCutMajorIndexTrend::AnswerBasePrice(uint16_t type) const
{
    if (type != IndexMinuteSeries::kCompositeAnswer)
        return stock->previousClose;
    // The standard index's entry as it is now: a quote answer may have brought its close after
    // the pane took its stock.
    if (const StockEntry* live = FindStock(&indexCopy.key, false))
        return live->previousClose;
    return indexCopy.previousClose;
}

// Takes a mine list whose key, at byte 8, matches either the standard index code or the stock's
// own. The keys are compared before the reader runs, so a late list for a stock paged away from is
// refused unread.
int CCutMajorIndexTrend::TakeOtherAnswer(const uint8_t* packet, int length)
{
    const InfoMineListReader reader = GetInfoMineListReader();
    if (reader == nullptr || !FitsIn(length, 8, sizeof(StockKey)))
        return 0;
    const StockKey key = ValueAt<StockKey>(packet, 8);
    auto list = std::make_unique<InfoMineList>();
    if (!(IsSameStock(&key, &indexCopy.key) || IsSameStock(&key, &stock->key)) ||
        reader(packet, length, kInfoListKind, list.get()) == 0)
        return 0;
    infoMinesTaken = 1;
    TakeInfoMines(std::move(list));
    return 1;
}

// A pushed list replaces the present one but leaves infoMinesTaken alone, so a pending request for
// the list still goes out.
int CCutMajorIndexTrend::OnNotifyData(WPARAM a, LPARAM)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(reinterpret_cast<const void*>(a), &packet, &length))
        return 0;
    auto list = std::make_unique<InfoMineList>();
    // Without the library nothing comes back: the old list stays.
    if (!ReadInfoMineNotice(packet, length, list.get()))
        return 0;
    TakeInfoMines(std::move(list));
    return 1;
}

// The pane becomes the list's owner and the old list is destroyed, so item pointers from
// FirstMineAt do not outlive this call.
void CCutMajorIndexTrend::TakeInfoMines(std::unique_ptr<InfoMineList> list)
{
    infoMines = std::move(list);
    MarkInfoMines();
}

void CCutMajorIndexTrend::MarkInfoMines()
{
    if (infoMines == nullptr || stock == nullptr || minutes.Capacity() <= 0)
        return;
    // The whole capacity is passed, not just the filled part.
    MarkInfoMinesOn(minutes.Minutes().data(), minutes.Capacity(), *infoMines, stock->key.type, true);
    Repaint(host);
}

// Right and bottom edges are outside: with the plot's top at 40, y from 40 to 56 is in the band
// and 57 is not.
bool CCutMajorIndexTrend::InMineBand(int x, int y) const
{
    if (priceFigure == nullptr)
        return false;
    FigurePainterPort* painter = priceFigure->GetPainter();
    const RECT plot = painter != nullptr ? painter->GetPlotRect() : priceFigure->plotRect;
    return x >= plot.left && x < plot.right && y >= plot.top && y < plot.top + kMineBand;
}

// Goes from pixel to bar, to the nearest marked minute, to its group and its text. InMineBand also
// rules out a missing price figure, so it must be asked before PointToBar.
CString CCutMajorIndexTrend::GetInfoMineTip(int x, int y) const
{
    if (infoMines == nullptr || stock == nullptr || !InMineBand(x, y))
        return CString();
    const MinutePricePoint* p = minutes.Minutes().data();
    const int m = InfoMineSlotNear(p, minutes.Capacity(), minutes.Filled(), priceFigure->PointToBar(x, y, 0));
    const std::vector<InfoMineItem>* group = InfoMineGroupAt(p, minutes.Capacity(), minutes.Filled(), *infoMines, m);
    return group != nullptr ? InfoMineHintText(*group, stock->key.type, m, true) : CString();
}

// An empty text is passed on as well, so the hint also hears of a pointer that has left the band.
int CCutMajorIndexTrend::OnMouseMoveAfter(UINT, int x, int y, int, int)
{
    return ShowInfoMineHint(host, "大盘信息地雷", GetInfoMineTip(x, y));
}

// Looks at exactly the given minute, without searching its neighbours.
const InfoMineItem* CCutMajorIndexTrend::FirstMineAt(int minute) const
{
    if (infoMines == nullptr)
        return nullptr;
    const std::vector<InfoMineItem>* group =
        InfoMineGroupAt(minutes.Minutes().data(), minutes.Capacity(), minutes.Filled(), *infoMines, minute);
    return group != nullptr && !group->empty() ? &group->front() : nullptr;
}

// Callers must have checked the host. The item may be null, since EnterKey passes on whatever
// FirstMineAt found.
void CCutMajorIndexTrend::Browse(const InfoMineItem* item)
{
    if (InfoMineBrowser browser = GetInfoMineBrowser())
        browser(host->GetHostWindow(), item, stock, infoMines.get(), "infopath.ini", "%s分时资讯路径", '-');
}

int CCutMajorIndexTrend::OpenInfoMine()
{
    if (infoMines == nullptr || host == nullptr || GetInfoMineBrowser() == nullptr)
        return 0;
    const MinutePricePoint* p = minutes.Minutes().data();
    int m = cursorIndex;
    // The nearest marked minute is sought only when the cursor is off the filled minutes, as with
    // -1 after SetStock, or on a minute of value 0. A cursor on a minute with a value but no mine
    // opens nothing.
    if (m < 0 || m >= minutes.Filled() || PointValue(p, m) == 0)
        m = InfoMineSlotNear(p, minutes.Capacity(), minutes.Filled(), m);
    const InfoMineItem* item = FirstMineAt(m);
    if (item == nullptr)
        return 0;
    Browse(item);
    return 1;
}

int CCutMajorIndexTrend::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    if (OpenInfoMine() != 0)
        return 1;
    return CCutBase::OnLButtonDblClk(flags, x, y, extra);
}

// Shift is tested first and so wins over Control. Shift answers 1 even when there is no window to
// send to; Control takes the cursor's exact minute, unlike OpenInfoMine.
int CCutMajorIndexTrend::EnterKey(CZqView* pHost)
{
    if (KeyHeld(VK_SHIFT)) {
        if (MainDataObject* data = GetMainDataObject(pHost != nullptr ? pHost : host))
            if (const HWND window = data->GetDataWindow())
                ::SendMessageA(window, WM_COMMAND, kInfoMinePageCommand, 0);
        return 1;
    }
    if (KeyHeld(VK_CONTROL)) {
        if (infoMines != nullptr && host != nullptr)
            Browse(FirstMineAt(cursorIndex));
        return 2;
    }
    return 1;
}

int CCutMajorIndexTrend::OnPaneKey(UINT key, CZqView* pHost)
{
    if (key != VK_PRIOR && key != VK_NEXT)
        return CIndexPaneBase::OnPaneKey(key, pHost);
    CZqView* h = pHost != nullptr ? pHost : host;
    if (IsCompositeIndex() || h == nullptr || stock == nullptr)
        return 0;
    StockEntry* next = h->NextPagingStock(stock, key == VK_NEXT ? 1 : 0);
    if (next == nullptr)
        return 0;
    // SetStock empties the minutes, so the request has to follow it, for the new stock.
    SetStock(next);
    RequestData();
    return 1;
}

int CCutMajorIndexTrend::OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost)
{
    const int answer = CIndexPaneBase::OnKeyDown(key, repeat, flags, pHost);
    // A composite index stays where it is: the page must not page it either.
    if (answer == 0 && (key == VK_PRIOR || key == VK_NEXT) && IsCompositeIndex())
        return 1;
    return answer;
}

// The volume figure takes what the price figure leaves, so rounding loses no row. By default a
// height of 100 gives 33 * 2 = 66 and 34. With proportions kept, an old price height of 200 out of
// 300 gives 300 of a new height of 450.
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
    PlaceDivider(kDividerId, r, priceRect.bottom, h);
    FinishLayout(r, h);
    return 1;
}

int CCutMajorIndexTrend::IsTitleBandOn() const { return IsCompositeIndex() ? 1 : titleBand; }

int CCutMajorIndexTrend::BuildTitleItems(void* request, int)
{
    if (stock == nullptr)
        return 0;
    std::vector<MinuteTitleItem> items;
    // Inverts the background colour so the name stands out: black, also the fallback, gives white.
    const COLORREF name = ItemColour(kBackgroundItem, RGB(0, 0, 0)) ^ 0xFFFFFF;
    items.push_back(MinuteTitleItem{IsCompositeIndex() ? CString(CompositeTitle()) : stock->GetName(), name});
    items.push_back(MinuteTitleItem{" 分时", ItemColour(kIndexLineItem)});
    if (IsCompositeIndex()) {
        items.push_back(MinuteTitleItem{" 均线", ItemColour(kAverageLineItem)});
        items.push_back(MinuteTitleItem{" 领先", ItemColour(kLeadLineItem)});
    }
    items.push_back(MinuteTitleItem{" 成交量", ItemColour(kVolumeTextItem)});
    return DrawTitleItems(request, items);
}

// Each type but 18, and a missing host, gives the second title, so callers ask IsCompositeIndex
// first.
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
