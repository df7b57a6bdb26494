/*
 * Stacks a title, a table of quote rows and a trade list in one column and passes the pane's input
 * to them. Keys, wheel steps and data requests go to the list, while a new security goes to all
 * three parts. A double click travels from the point to a cell, from the cell to its row's code,
 * and from the code to a security whose key is posted to the main window. Since the post is
 * asynchronous, the posted records are kept in a list shared by all panes of this class.
 */
#include "chartlib/panes/CutIndexRDetail.h"
#include <cstring>
#include "chartlib/objects/DrawTitle.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutIndexRTrend.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kWheelStep = 120;
constexpr int kCodeSearchFlags = kSearchCode | kSearchNoFallback;

CString NameOf(const StockEntry* security)
{
    // One zeroed byte more than the field, so a name that fills it completely still ends in a
    // terminator.
    char name[kStockNameSize + 1] = {};
    std::memcpy(name, security->name, kStockNameSize);
    return CString(name);
}

// The title font's line height on the host window's DC, plus 2.
int TitleLineHeight(CZqView* pHost)
{
    HWND window = pHost != nullptr ? pHost->GetWindowHandle() : NULL;
    HDC dc = ::GetDC(window);
    if (dc == NULL)
        return 2;
    const FontItem* font = GetPublicData()->GetFontMember(kTitleFontId);
    // With no title font the DC's current font is measured instead; old stays NULL then and
    // nothing is selected back.
    HGDIOBJ old = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : NULL;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight + metrics.tmExternalLeading + 2;
}
}  // namespace

CCutIndexRDetail::CCutIndexRDetail(const RECT& rect, const StockEntry* security, CZqView* pHost) : CCutBase(rect)
{
    host = pHost;
    // Without a security the three parts stay null, which is why the other methods test them
    // before use.
    if (security == nullptr)
        return;
    title = new CDrawTitle(RECT{}, NameOf(security), GetPublicData()->GetColorMember(kIndexTitleColorId),
                           kIndexTitleFormat);
    AddFigure(title);
    title->SetHost(pHost);
    lineHeight = TitleLineHeight(pHost);
    infoTable = new CDrawRIndexInfo(this);
    AddFigure(infoTable);
    infoTable->SetHost(pHost);
    // The rows are built before any layout, because IndexTableHeight asks the table for its
    // desired height while its bounds are still empty.
    infoTable->BuildRows(pHost);
    infoTable->SetStocks(security, 1, pHost);
    SetStockRecord(security);
    detailList = new CDrawRTickDetail(this);
    detailList->SetName("[大盘-右小图明]");
    AddFigure(detailList);
    detailList->SetHost(pHost);
    detailList->SetListKind(pHost, kIndexDetailListKind);
    detailList->SetStocks(security, 1, pHost);
    AddState(kIndexRightPaneState);
    SetName("[大盘-右小图基本信息]");
}

int CCutIndexRDetail::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    CZqDrawObj::SetBounds(rect, pHost);
    Layout(rect, pHost, 1);
    return 1;
}

// Places the parts from top to bottom; the list takes what is left. With a line height of 20 and a
// table of 120 in a pane from 0 to 400, the title gets 0 to 20, the table 20 to 140 and the list
// 140 to 400.
int CCutIndexRDetail::Layout(const RECT* rect, CZqView* pHost, int)
{
    if (rect == nullptr || title == nullptr)
        return 1;
    const CRect r(*rect);
    const RECT titleRect{r.left, r.top, r.right, r.top + lineHeight};
    title->SetBounds(&titleRect, pHost);
    const RECT tableRect{r.left, titleRect.bottom, r.right, titleRect.bottom + IndexTableHeight(infoTable)};
    infoTable->SetBounds(&tableRect, pHost);
    // Starts at the bottom the table really has after SetBounds, not at the one asked for, so the
    // two stay joined if the table adjusts its height.
    const RECT listRect{r.left, infoTable->bounds.bottom, r.right, r.bottom};
    detailList->SetBounds(&listRect, pHost);
    return 1;
}

int CCutIndexRDetail::SetStock(StockEntry* security)
{
    if (security == nullptr)
        return 0;
    // The pane's own record is changed first, then the parts. There is no test for an unchanged
    // security, so a repeated call refreshes them again.
    SetStockRecord(security);
    if (title != nullptr)
        title->SetTitleText(NameOf(security), host);
    if (infoTable != nullptr)
        infoTable->SetStocks(security, 1, host);
    if (detailList != nullptr)
        detailList->SetStocks(security, 1, host);
    return 0;
}

uint8_t* CCutIndexRDetail::BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c)
{
    // Cleared up front, so a caller never reads an old length when there is no list to build the
    // request.
    if (length != nullptr)
        *length = 0;
    return detailList != nullptr ? detailList->BuildRequest(stockSlot, sequence, length, kind, a, b, c) : nullptr;
}

int CCutIndexRDetail::OnKeyMessage(UINT key, UINT repeat, UINT keyFlags)
{
    // A hidden list takes no keys; 0 reports the key as not handled.
    if (detailList == nullptr || detailList->IsVisible() == 0)
        return 0;
    return detailList->OnKey(key, repeat, keyFlags, host);
}

int CCutIndexRDetail::OnMouseWheel(UINT, short delta, int x, int y)
{
    if (detailList == nullptr || !CRect(detailList->bounds).PtInRect(CPoint(x, y)))
        return 0;
    int result = 0;
    const UINT key = delta > 0 ? VK_UP : VK_DOWN;
    // Turns the wheel into arrow keys, one per full step of 120: a delta of 360 sends Up three
    // times, -120 sends Down once and 60 sends nothing. The result is that of the last key.
    for (int steps = std::abs(delta) / kWheelStep; steps > 0; --steps)
        result = detailList->OnKey(key, 1, 0, host);
    return result;
}

int CCutIndexRDetail::HoverTest(UINT, int x, int y) { return SetIndexLinkCursor(title, x, y); }

CString CCutIndexRDetail::GetNameAt(POINT point) const
{
    if (infoTable == nullptr || detailList == nullptr)
        return GetName();
    if (CRect(infoTable->bounds).PtInRect(point))
        return infoTable->GetName();
    // Any point outside the quote rows, the title included, answers with the list's name.
    return detailList->GetName();
}

CString CCutIndexRDetail::RowCodeText(int cellNumber) const
{
    CString text;
    const int columns = detailList != nullptr ? detailList->columns : 0;
    if (cellNumber <= 0 || columns <= 0)
        return text;
    // Steps back to the first cell of the row, whose text serves as the code. With 3 columns, cell
    // 8 has index 7, and 7 - 7 % 3 = 6 is the start of the third row.
    const int first = cellNumber - 1 - (cellNumber - 1) % columns;
    detailList->GetCellText(first, text);
    return text;
}

int CCutIndexRDetail::ListCellAt(int x, int y) const
{
    // The caller must have checked detailList, as OpenListStock does.
    const int columns = detailList->columns;
    const POINT point{x, y};
    // Starts at the first scrolled-in row: firstRow 2 with 3 columns begins at index 6. Testing
    // columns first keeps the modulo and division below from running with 0. The walk ends at the
    // first cell that has no rectangle.
    for (int index = detailList->firstRow * columns; columns > 0 && index < detailList->CellCount(); ++index) {
        RECT cell{};
        if (detailList->GetCellRect(index % columns, index / columns, &cell) == 0)
            break;
        if (::PtInRect(&cell, point))
            return index + 1;
    }
    return 0;
}

std::deque<std::unique_ptr<DragStockInfo>>& CCutIndexRDetail::PostedRecords()
{
    // Allocated once and never deleted, so no static destructor frees a record that a queued
    // message may still point to.
    static auto* records = new std::deque<std::unique_ptr<DragStockInfo>>;
    return *records;
}

const DragStockInfo* CCutIndexRDetail::LastPostedRecord()
{
    // The pointer stays valid until the 32nd later post drops its record.
    return PostedRecords().empty() ? nullptr : PostedRecords().back().get();
}

int CCutIndexRDetail::OpenListStock(UINT flags, int x, int y, int extra)
{
    if (detailList == nullptr)
        return 0;
    const int cell = ListCellAt(x, y);
    const CString code = RowCodeText(cell);
    // Empty when the point is outside the cells or the row has no code text; the click then ends
    // here with 0.
    if (code.IsEmpty())
        return 0;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr)
        return 0;
    const StockEntry* found = FindStockByCode(code, 0, kCodeSearchFlags, false);
    if (found == nullptr)
        return 0;
    // A record of its own per post: a message still queued keeps the code it was sent with.
    auto record = std::make_unique<DragStockInfo>();
    record->SetCode(&found->key);
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    // The message carries a bare pointer. If the post fails, nobody received it and the unique_ptr
    // frees the record on return; if it succeeds, the record must move into the kept list before
    // this function ends.
    if (!AfxPostInProcess(main->GetSafeHwnd(), message, kIndexDetailDragCode, reinterpret_cast<LPARAM>(record.get())))
        return 0;
    auto& kept = PostedRecords();
    kept.push_back(std::move(record));
    // Drops the oldest records beyond 32. Moving the unique_ptr into the list left the record's
    // address unchanged, so the posted pointer still fits.
    while (kept.size() > kKeptDragRecords)
        kept.pop_front();
    return CCutBase::OnLButtonDblClk(flags, x, y, extra);
}
