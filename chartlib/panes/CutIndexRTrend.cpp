/*
 * Lays out name rows, quote rows and a small chart in one column, and holds the click and cursor
 * helpers that the index detail panes share. The two tables are in the figure list only, while the
 * chart is a child whose own figures are listed here as well. Because of this mixed ownership
 * ReleaseData takes the lists apart by hand before it deletes anything. Double clicks toggle the
 * enlarged flag, and Layout reads it to decide whether the quote rows get any space.
 */
#include "chartlib/panes/CutIndexRTrend.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kLinkCursorSlot = 16;

// The tables are in the figure list only: the chart is the one child.
template <typename T>
T* Joined(CCutBase* pane, T* table, CZqView* pHost, const StockEntry* security)
{
    table->SetOwner(pane);
    // Added to figures directly and not through AddFigure, so ReleaseData has to delete the tables
    // through their own pointers.
    pane->figures.Add(table);
    table->SetHost(pHost);
    table->BuildRows(pHost);
    table->SetStocks(security, 1, pHost);
    return table;
}

// A table keeps its height; an empty one (before the first layout) takes its rows' height.
int KeptHeight(CDrawRTable* table)
{
    const int height = CRect(table->bounds).Height();
    if (height > 0)
        return height;
    RECT desired{};
    table->GetDesiredRect(&desired);
    return std::max(0, static_cast<int>(desired.bottom - desired.top));
}

bool SameStock(const StockEntry* a, const StockEntry* b)
{
    // Compares the whole record, not just the key, so the same security with changed quote fields
    // counts as different and is passed on.
    return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(StockEntry)) == 0;
}
}  // namespace

int IndexTableHeight(CDrawRTable* table) { return table != nullptr ? KeptHeight(table) : 0; }

bool InIndexClickBand(const CZqDrawObj* target, int x, int y)
{
    if (target == nullptr)
        return false;
    CRect band(target->bounds);
    // A target whose left edge is at 200 reacts from 190 on; the other three edges stay as they
    // are.
    band.left -= kIndexRightClickSlack;
    return band.PtInRect(CPoint(x, y)) != FALSE;
}

int OpenMultiStockPage(const CZqDrawObj* target, int x, int y, CZqView* pHost)
{
    if (!InIndexClickBand(target, x, y))
        return 0;
    // Without a main data object no command is sent, but the click still counts as taken.
    if (MainDataObject* data = GetMainDataObject(pHost))
        data->OnAppCommand(kMultiStockPageCommand, nullptr);
    return 1;
}

int SetIndexLinkCursor(const CZqDrawObj* target, int x, int y)
{
    if (!InIndexClickBand(target, x, y))
        return 0;
    HCURSOR cursor = GetPublicData()->m_cursors[kLinkCursorSlot];
    if (cursor == NULL)
        return 0;
    ::SetCursor(cursor);
    return 1;
}

CCutIndexRTrend::CCutIndexRTrend(const RECT& rect, const StockEntry* security, CZqView* pHost) : CCutBase(rect)
{
    host = pHost;
    if (security == nullptr)
        return;
    nameTable = Joined(this, new CDrawRStockTitle(this), pHost, security);
    infoTable = Joined(this, new CDrawRIndexInfo(this), pHost, security);
    // Must come before the chart is made, since the chart is given the pane's own stock record set
    // here.
    SetStockRecord(security);
    miniPane = new CCutStockTrend(this, RECT{}, pHost, kTrendSmallChart, stock);
    miniPane->AddStyle(kTrendSmallChart);
    miniPane->SetName("[大盘-右小图势]");
    AddFigure(miniPane);
    // The chart's own figures take pointer events straight from this pane's list.
    for (INT_PTR i = 0; i < miniPane->children.GetSize(); ++i)
        figures.Add(miniPane->children.GetAt(i));
    AddState(kIndexRightPaneState);
    SetName("[大盘-右小图基本信息]");
}

// ReleaseData nulls its pointers after deleting, so an earlier explicit call does not lead to a
// second delete here.
CCutIndexRTrend::~CCutIndexRTrend() { CCutIndexRTrend::ReleaseData(); }

void CCutIndexRTrend::ReleaseData()
{
    // The list also holds the chart's figures, which the chart deletes itself.
    for (INT_PTR i = 0; host != nullptr && i < figures.GetSize(); ++i)
        host->Unregister(static_cast<CZqBase*>(figures.GetAt(i)));
    // Unregistering needs living figures, so it came first. Emptying both lists now keeps
    // CCutBase::ReleaseData from meeting pointers to objects deleted below.
    figures.RemoveAll();
    children.RemoveAll();
    delete nameTable;
    nameTable = nullptr;
    if (miniPane != nullptr)
        miniPane->ReleaseData();
    delete miniPane;
    miniPane = nullptr;
    delete infoTable;
    infoTable = nullptr;
    CCutBase::ReleaseData();
}

int CCutIndexRTrend::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    // Copied before the base call, which takes over the new rectangle. An unchanged rectangle
    // keeps the present split; a changed one is laid out with keepShare 0, that is, evenly.
    const CRect before(bounds);
    CZqDrawObj::SetBounds(rect, pHost);
    if (before != CRect(*rect))
        Layout(rect, pHost, 0);
    return 1;
}

int CCutIndexRTrend::Layout(const RECT* rect, CZqView* pHost, int keepShare)
{
    if (rect == nullptr || nameTable == nullptr || infoTable == nullptr || miniPane == nullptr)
        return 1;
    const CRect r(*rect);
    const int nameHeight = IndexTableHeight(nameTable);
    const RECT nameRect{r.left, r.top, r.right, r.top + nameHeight};
    nameTable->SetBounds(&nameRect, pHost);
    const int top = nameTable->bounds.bottom;
    // The chart takes everything under the name rows. The quote rows keep their old bounds, as
    // OnLButtonDblClk has only hidden them.
    if (enlarged) {
        const RECT chart{r.left, top, r.right, r.bottom - kIndexTrendBottomGap};
        miniPane->SetBounds(&chart, pHost);
        return 1;
    }
    const int space = r.bottom - top;
    const CRect table(infoTable->bounds);
    int share = space / 2;
    // Keeps the quote rows' part of the old height, measured over rows, gap and chart together.
    // Rows of 100 in an old total of 300 get 200 of a new space of 600; without keepShare they
    // would get 300.
    if (!table.IsRectEmpty() && keepShare != 0) {
        CRect both;
        both.UnionRect(&table, &miniPane->bounds);
        if (both.Height() > 0)
            share = static_cast<int>(std::trunc(static_cast<double>(table.Height()) / both.Height() * space));
    }
    const RECT tableRect{r.left, top, r.right, top + share};
    infoTable->SetBounds(&tableRect, pHost);
    // The gap comes out of the chart's space, not out of the quote rows' share.
    const RECT chart{r.left, infoTable->bounds.bottom + kIndexTrendGap, r.right, r.bottom - kIndexTrendBottomGap};
    miniPane->SetBounds(&chart, pHost);
    return 1;
}

int CCutIndexRTrend::OnLButtonDblClk(UINT, int, int, int)
{
    if (miniPane == nullptr || miniPane->TestStyle(kTrendSmallChart) == 0)
        return 0;
    // Uses the flag before it flips: leaving the enlarged state passes true and shows the rows
    // again. infoTable needs no test, because the constructor makes it before the chart and
    // ReleaseData clears it after the chart.
    infoTable->SetVisible(enlarged, host);
    enlarged = !enlarged;
    const RECT whole = bounds;
    Layout(&whole, host, 0);
    // Not consumed: the chart under the point sees the double click too.
    return 0;
}

int CCutIndexRTrend::OnLButtonDown(UINT, int x, int y, int) { return OpenMultiStockPage(nameTable, x, y, host); }

int CCutIndexRTrend::HoverTest(UINT, int x, int y) { return SetIndexLinkCursor(nameTable, x, y); }

uint8_t* CCutIndexRTrend::BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c)
{
    if (miniPane == nullptr)
        return nullptr;
    return miniPane->BuildRequest(stockSlot, sequence, length, kind, a, b, c);
}

int CCutIndexRTrend::SetStock(StockEntry* security)
{
    // The comparison has to precede SetStockRecord, which would make both records equal. An
    // identical record causes no refresh.
    if (security == nullptr || SameStock(stock, security))
        return 0;
    SetStockRecord(security);
    if (nameTable != nullptr)
        nameTable->SetStocks(security, 1, host);
    if (infoTable != nullptr)
        infoTable->SetStocks(security, 1, host);
    if (miniPane != nullptr)
        miniPane->SetStock(stock);
    return 0;
}

CString CCutIndexRTrend::GetNameAt(POINT point) const
{
    if (infoTable == nullptr || miniPane == nullptr)
        return GetName();
    if (CRect(infoTable->bounds).PtInRect(point))
        return infoTable->GetName();
    // The name rows have no answer of their own: a point there gives the chart's name.
    return miniPane->GetName();
}
