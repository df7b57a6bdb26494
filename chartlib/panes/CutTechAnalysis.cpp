/*
 * Builds up and tears down the K-line pane, keeps its data sets, figures and figure groups, and
 * switches it to another security. Figures point to the data set whose bars they show, while
 * groups hold only figure ids, which are looked up among the pane's children. SetStock is the main
 * path: it empties the main set, detaches the figures from the old bars, resets formats, cursor
 * and marks, and then requests new bars. A compile notice instead prepares the bars again and
 * feeds them to the figures. Panes also stand in a list shared by the whole class, so that a
 * pointer can be checked before it is used.
 */
#include "chartlib/panes/CutTechAnalysis.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/quotepanels/ChartThumbnail.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/DataEditWindowSlot.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MarketType.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutTechAnalysis, CCutBase)

namespace {
// Null until a maker is set; AttachHost then goes without a magnifier box.
MagnifierBoxMaker g_magnifierMaker = nullptr;
StockListRequestMaker g_stockListMaker = nullptr;

// The list is a local static, so it exists from the first call on, whatever the order in which
// other static objects are built.
std::vector<CCutTechAnalysis*>& LivePanes()
{
    static std::vector<CCutTechAnalysis*> panes;
    return panes;
}

// The name fields are compared over their full arrays, including the bytes after the text. A new
// previous close or average volume alone makes the records differ, and SetStock then loads the
// security again.
bool SameRecord(const StockEntry& a, const StockEntry& b)
{
    return a.key == b.key && std::memcmp(a.name, b.name, sizeof(a.name)) == 0 &&
           std::memcmp(a.pinyin, b.pinyin, sizeof(a.pinyin)) == 0 && a.previousClose == b.previousClose &&
           a.averageVolume == b.averageVolume;
}

bool IsVolumeFigure(const CDrawTechKLine* figure)
{
    const FigureSeriesPort* series = figure->GetSeriesPort();
    return series != nullptr && series->GetName() == "VOL";
}

// Funds: market group 0x1000 with category 4 or 8.
bool IsFundKey(const StockKey& key)
{
    const int category = GetMarketCategoryIndex(key.type);
    return MarketGroupOf(key.type) == kGroupShSz && (category == kCategoryFund || category == 8);
}
}  // namespace

bool CCutTechAnalysis::IsLivePane(const CCutTechAnalysis* pane, int32_t paneId)
{
    const auto& live = LivePanes();
    // The list is searched by address first, and the id is read only after a match, so a pointer
    // to a deleted pane is not followed. The id tells apart a new pane that was given the same
    // address.
    return std::find(live.begin(), live.end(), pane) != live.end() && pane->id == paneId;
}

bool CCutTechAnalysis::IsLivePane(const void* pane)
{
    const auto& live = LivePanes();
    return std::find(live.begin(), live.end(), pane) != live.end();
}

ZQ_SEAM(MagnifierBoxMaker);
void SetMagnifierBoxMaker(MagnifierBoxMaker maker) { ZQ_SEAM_SET(MagnifierBoxMaker, maker); g_magnifierMaker = maker; }
MagnifierBoxMaker GetMagnifierBoxMaker() { return g_magnifierMaker; }

// The signature matches MagnifierBoxMaker, so this function can be set as the maker. The box comes
// from new and is not registered here: that and its deletion are left to whoever takes it.
CZqDrawObj* MakeChartThumbnailBox(const RECT& rect, CZqView* host)
{
    auto* box = new CChartThumbnail(nullptr, rect);
    box->CreateBitmap(host, 0);
    return box;
}
ZQ_SEAM(StockListRequestMaker);
void SetStockListRequestMaker(StockListRequestMaker maker) { ZQ_SEAM_SET(StockListRequestMaker, maker); g_stockListMaker = maker; }
StockListRequestMaker GetStockListRequestMaker() { return g_stockListMaker; }

CCutTechAnalysis::CCutTechAnalysis()
{
    CommonInit();
    LivePanes().push_back(this);
}

void CCutTechAnalysis::CommonInit()
{
    SetName("[技术分析]");
    periodName = "日线";
    floatBoxKind = 4;
    // The main set is made only while the list is empty, so a second call does not add another.
    if (dataSets.GetSize() == 0) {
        mainDataSet = new KLineDataSet(this, 0);
        dataSets.Add(mainDataSet);
    }
}

CCutTechAnalysis::~CCutTechAnalysis()
{
    // The pane leaves the list first, so IsLivePane already answers false while the rest is taken
    // down.
    auto& live = LivePanes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The raw bars are saved before FreeDataSets deletes the sets.
    SaveRawBars();
    NotifyDataEditWindow(nullptr);
    FreeDataSets();
    FreeGroups();
    ClearZoomStack();
    indicatorNames.RemoveAll();
    if (magnifierBox != nullptr) {
        // The host has to forget the box before it is deleted, or it would keep a pointer to freed
        // memory.
        if (host != nullptr)
            host->Unregister(magnifierBox);
        delete magnifierBox;
        magnifierBox = nullptr;
    }
    if (MainDataObject* data = GetMainDataObject(host))
        data->ClearPaneReference(this);
}

void CCutTechAnalysis::FreeDataSets()
{
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
        delete dataSets.GetAt(i);
    dataSets.RemoveAll();
    // mainDataSet points to one of the entries just deleted, so it must not outlive them.
    mainDataSet = nullptr;
}

// Deletes only the group objects. The figures are children of the pane, and the groups know them
// by id.
void CCutTechAnalysis::FreeGroups()
{
    for (INT_PTR i = 0; i < figureGroups.GetSize(); ++i)
        delete figureGroups.GetAt(i);
    figureGroups.RemoveAll();
}

int CCutTechAnalysis::IsChartObject() const
{
    return IsKindOf(RUNTIME_CLASS(CCutTechAnalysis)) ? 1 : 0;
}

int CCutTechAnalysis::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CCutBase::SetBounds(rect, pHost);
    if (rect != nullptr)
        Layout(rect, pHost, 0);
    return result;
}

void CCutTechAnalysis::OnNotify(CZqView* pHost, int code, LPARAM param)
{
    // The formulas were compiled again, or the ex-rights records changed: the bars are prepared
    // again and fed to every figure.
    static const UINT kCompileUpdate = ::RegisterWindowMessageA("Compile Update Data");
    CZqView* view = pHost != nullptr ? pHost : host;
    // The message number is given out by Windows at run time; the number just below it is treated
    // as the same notice.
    if ((static_cast<UINT>(code) == kCompileUpdate || static_cast<UINT>(code) == kCompileUpdate - 1) &&
        mainDataSet != nullptr) {
        // Reloaded: the notice also comes after the stock's ex-rights records changed.
        PrepareMainData(mainDataSet, view, 1, nullptr, nullptr);
        FeedSetFigures(*mainDataSet, view, 0x0A01, 1);
        for (INT_PTR i = 0; i < dataSets.GetSize(); ++i) {
            KLineDataSet* set = dataSets.GetAt(i);
            if (set == mainDataSet)
                continue;
            // The main set is prepared before this loop because each overlay is aligned to its
            // dates. The alignment has to come before the feeding, or the figures would get bars
            // that do not match the main ones by position.
            PrepareOverlayData(set, view, nullptr);
            AlignToMainDates(set, mainDataSet);
            FeedSetFigures(*set, view, 0x0A01, 1);
        }
    }
    CCutBase::OnNotify(pHost, code, param);
}

int CCutTechAnalysis::OnLButtonUp(UINT, int, int, int)
{
    // The next mouse move handles a click on a figure's title buttons.
    clickPending = 1;
    // Moving the cursor up by one pixel brings about the mouse move that handles clickPending,
    // even when the user holds the mouse still.
    POINT cursor;
    if (::GetCursorPos(&cursor))
        ::SetCursorPos(cursor.x, cursor.y - 1);
    return 1;
}

int CCutTechAnalysis::HoverTest(UINT flags, int x, int y)
{
    if (const int answer = CCutBase::HoverTest(flags, x, y))
        return answer;
    if (host != nullptr && host->TestActiveStyle(0x8000) != 0)
        return 0;
    // The last 100 pixels at the right end of the time-axis strip do not show the sizing cursor.
    if (bottomFigure != nullptr && x < bottomFigure->bounds.right - kTimeAxisCursorSpare &&
        InTimeAxisStrip(bottomFigure, x, y)) {
        ::SetCursor(LoadDividerCursor(kTimeAxisCursorId, IDC_SIZEWE));
        return 1;
    }
    return 0;
}

HCURSOR CCutTechAnalysis::GetHandleCursor(int i) const
{
    if (i < 0 && focusFigure != nullptr)
        return focusFigure->GetHandleCursor(i);
    return LoadDividerCursor(kHandleCursorId, IDC_CROSS);
}

// A pane moved to another host keeps its magnifier box and registers it there. A new box is made
// only when the host has a drawing area and a maker is set; otherwise the pane stays without one,
// and a later call tries again.
int CCutTechAnalysis::AttachHost(CZqView* pHost, int withSelf)
{
    const int result = CCutBase::AttachHost(pHost, withSelf);
    if (pHost == nullptr || floatBoxKind == 0)
        return result;
    if (magnifierBox != nullptr) {
        magnifierBox->SetHost(pHost);
        pHost->Register(magnifierBox);
        return result;
    }
    CRect draw;
    pHost->GetDrawRect(draw);
    if (draw.IsRectEmpty() || g_magnifierMaker == nullptr)
        return result;
    // The box is placed from the corner of the drawing area: with the corner at 0, 0 it covers 77,
    // 21 to 227, 141.
    const RECT box{draw.left + 77, draw.top + 21, draw.left + 77 + kMagnifierWidth, draw.top + 21 + kMagnifierHeight};
    magnifierBox = g_magnifierMaker(box, pHost);
    if (magnifierBox != nullptr) {
        magnifierBox->SetOwner(this);
        pHost->Register(magnifierBox);
    }
    return result;
}

int CCutTechAnalysis::IsOwnStockAnswer(const void* answer, int length, const StockEntry*) const
{
    // The answer's security follows its header.
    if (answer == nullptr || length < static_cast<int>(kPacketHeaderSize + sizeof(StockKey)))
        return 0;
    StockKey key;
    // The key is copied out because its place in the packet need not be aligned for a StockKey. A
    // match with any data set counts, so answers for overlaid securities are accepted too.
    std::memcpy(&key, static_cast<const uint8_t*>(answer) + kPacketHeaderSize, sizeof(key));
    return FindDataSet(key) != nullptr ? 1 : 0;
}

// The figures are asked in order, hidden ones are passed over, and the first that handles the
// command ends the search.
int CCutTechAnalysis::OnPaneCommand(int code, int a, int b)
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = static_cast<CZqBase*>(figures.GetAt(i));
        if (figure->IsVisible() != 0 && figure->OnPaneCommand(code, a, b) != 0)
            return 1;
    }
    return 0;
}

CString* CCutTechAnalysis::GetBackMenuText(LPARAM)
{
    // The caller gets a pointer to this member, so the next call overwrites the text it sees.
    m_backText = zoomStack.GetSize() > 0 ? "取消放大(&B)" : "返回(&B)";
    return &m_backText;
}

CDrawTechKLine* CCutTechAnalysis::GetMainFigure() const { return topFigure; }
CZqBase* CCutTechAnalysis::GetTimeAxisFigure() const { return bottomFigure; }
CZqBase* CCutTechAnalysis::GetHoverFigure() const { return focusFigure; }

int CCutTechAnalysis::SwitchPeriod(int period, StockEntry* stock)
{
    return SetPeriod(period, stock, host, 1);
}

// Returns the address of the painter's own flags, so a write through it changes the painter. Null
// for a figure that is not a K-line figure or has no painter.
uint32_t* CCutTechAnalysis::FigurePainterStyle(CZqBase* figure) const
{
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    return kline != nullptr && kline->GetPainter() != nullptr ? &kline->GetPainter()->m_flags : nullptr;
}

// Here -1 means the first K-line figure among the children, while in GetFigure it means the figure
// of the main data set. The two can differ.
CZqBase* CCutTechAnalysis::FindFigure(int32_t figureId) const
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(children.GetAt(i));
        if (figureId == -1 ? dynamic_cast<CDrawTechKLine*>(child) != nullptr : child->id == figureId)
            return child;
    }
    return nullptr;
}

CDrawTechKLine* CCutTechAnalysis::GetFigure(int32_t figureId) const
{
    if (figureId == -1)
        return mainDataSet != nullptr ? mainDataSet->figure : nullptr;
    return dynamic_cast<CDrawTechKLine*>(FindChildById(figureId));
}

KLineDataSet* CCutTechAnalysis::FindDataSet(const StockKey& key) const
{
    for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
        if (dataSets.GetAt(i)->stockKey == key)
            return dataSets.GetAt(i);
    return nullptr;
}

int CCutTechAnalysis::HasStock(const StockEntry* entry) const
{
    return entry != nullptr && FindDataSet(entry->key) != nullptr ? 1 : 0;
}

int CCutTechAnalysis::IsFund() const
{
    return stock != nullptr && IsFundKey(stock->key) ? 1 : 0;
}

int CCutTechAnalysis::IsBond() const
{
    return stock != nullptr && MarketGroupOf(stock->key.type) == kGroupShSz &&
                   GetMarketCategoryIndex(stock->key.type) == kCategoryBond
               ? 1
               : 0;
}

KLineDataSet* CCutTechAnalysis::AddDataSet(const StockKey& key)
{
    // The set's number is the list size before it is added, so the third set gets 2. The key is
    // not checked for duplicates, and FindDataSet returns the first match.
    auto* set = new KLineDataSet(this, static_cast<uint16_t>(dataSets.GetSize()));
    set->stockKey = key;
    dataSets.Add(set);
    if (mainDataSet == nullptr)
        mainDataSet = set;
    return set;
}

CFigureGroup* CCutTechAnalysis::AddFigureGroup(const std::vector<CDrawTechKLine*>& members)
{
    if (members.empty())
        return nullptr;
    auto* group = new CFigureGroup(bounds, host, this);
    for (CDrawTechKLine* figure : members) {
        CCutBase::AddFigure(figure);
        group->memberIds.push_back(figure->id);
        // The main figure and the main data set are linked in both directions: SetStock finds the
        // set's figures through figure->dataSet, and GetFigure(-1) goes through the set.
        if (figure->id == kFigureMainKLine && mainDataSet != nullptr) {
            mainDataSet->figure = figure;
            figure->dataSet = mainDataSet;
        }
    }
    // Tested before the new group is added, so the first group gets no divider and three groups
    // get two.
    if (figureGroups.GetSize() > 0)
        AddDivider(new CDrawHDivider(RECT{}, this, host));
    figureGroups.Add(group);
    childCount = static_cast<short>(figures.GetSize());
    return group;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::GroupFigures(const CFigureGroup* group) const
{
    std::vector<CDrawTechKLine*> out;
    // An id whose figure is no longer a child is left out, so the result can be shorter than the
    // id list.
    for (size_t i = 0; i < group->memberIds.size(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(FindChildById(group->memberIds[i])))
            out.push_back(figure);
    return out;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::GetFigureGroup(const CDrawTechKLine* figure) const
{
    const CFigureGroup* group = FindGroupOf(figure);
    return group != nullptr ? GroupFigures(group) : std::vector<CDrawTechKLine*>{};
}

// Returns 1 when the pane was switched and 0 when there was no record or the security was already
// shown. A pending period change skips the second case, since the same security then needs other
// bars.
int CCutTechAnalysis::SetStock(StockEntry* record)
{
    if (record == nullptr)
        return 0;
    // The host copies the record in before it opens the pane: the security counts as shown once
    // the main data set holds it.
    if (periodChanging == 0 && stock != nullptr && SameRecord(*record, *stock) && mainDataSet != nullptr &&
        mainDataSet->stockKey == record->key) {
        // The host is still told the current security, although nothing is loaded.
        if (host != nullptr)
            host->OnCurrentStock(stock);
        return 0;
    }
    AddCompareStock(compareStock);
    if (HasOverlays() != 0)
        KeepCompareStock(record);
    SetStockRecord(record);
    if (mainDataSet == nullptr)
        AddDataSet(StockKey{});
    // A period change makes the bars of the overlaid securities useless as well, so every set is
    // emptied. For a mere change of security only the main set is.
    if (periodChanging == 1) {
        for (INT_PTR i = 0; i < dataSets.GetSize(); ++i)
            dataSets.GetAt(i)->Reset();
        periodChanging = 0;
    }
    mainDataSet->Reset();
    mainDataSet->stockKey.SetFromEntry(stock);

    requestPending = 0;
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i)));
        if (figure == nullptr || figure->dataSet != mainDataSet)
            continue;
        // The figures of the main set let go of their bars and count here, so none of them draws
        // the previous security until new bars arrive.
        figure->bars = nullptr;
        figure->SetBarCount(0);
        if (figure->GetPainter() != nullptr)
            figure->GetPainter()->ClearCursorMarks();
    }
    if (CDrawTechKLine* main = GetFigure(kFigureMainKLine))
        main->OnNotify(host, 3, 0);

    if (host != nullptr) {
        host->OnCurrentStock(stock);
        if (CCutBase* right = host->GetRightGroup())
            right->SetStock(stock);
    }
    if (GetMainDataObject(host) != nullptr) {
        priceDecimals = static_cast<short>(GetPriceDecimals(&stock->key));
        priceUnit = GetPriceUnit(&stock->key);
        for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(static_cast<CZqBase*>(figures.GetAt(i)));
            if (figure == nullptr)
                continue;
            // Volumes are scaled by their own divisor and have no decimals; the price unit and
            // decimals of the security apply to the other figures.
            if (IsVolumeFigure(figure))
                figure->SetPriceFormat(volumeDivisor, 0, 0);
            else
                figure->SetPriceFormat(priceUnit, priceDecimals, 0);
            figure->SetTitleText("");
        }
    }
    if (magnifierBox != nullptr)
        magnifierBox->SetVisible(false, host);
    crossHair = 0;
    cursorBar = -1;
    multiPeriodKind = 0;
    lastCursorDate = -1;
    // GetKeyState is negative while the key is down, so holding Shift keeps the zoom level and
    // scales of the previous security.
    if (::GetKeyState(VK_SHIFT) >= 0) {
        zoomLevel = -1;
        scaleX = scaleY = 1.0f;
    }
    skipRightPane = 0;
    barMarks.mines.RemoveAll();
    barMarks.markers.RemoveAll();
    ClearPreparedMarks();
    // These counters belong to the previous security's history; left as they were, they would
    // carry over into the requests for the new one.
    periodBlock.held = 0;
    periodBlock.startOffset = 0;
    moreHistoryPending = 0;

    ApplyZoom(0, host, 1);
    // While m_cycling is set the pane is switched without asking for bars.
    if (!m_cycling)
        RequestData();
    return 1;
}
