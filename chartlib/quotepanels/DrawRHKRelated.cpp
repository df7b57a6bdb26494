/*
 * Turns the static record of a Hong Kong security into a paged list of clickable codes with a note
 * below. SetStocks looks the record up and hands it to Fill, which writes the items and keeps the
 * note in noteText for Draw. BuildRows has to come first, because Fill relies on itemRows and
 * filledRows. A click goes the other way: OnLButtonDown reads the code back out of the cell text,
 * finds the stock and posts it to the main window, so a change to the item format in Fill affects
 * clicking too.
 */
#include "chartlib/quotepanels/DrawRHKRelated.h"
#include <algorithm>
#include <cstdio>
#include <vector>
#include "chartlib/quotepanels/HKStaticRecord.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kFixedText = 5;          // "固定文本"
constexpr int16_t kTitleBackground = 131;  // "港股相关证券标题背景"
constexpr int16_t kTitleText = 132;        // "港股相关证券标题前景"
constexpr WPARAM kOpenSecurity = 4096;

// The record posted to the main window: kept for the run, so that it outlives the post.
DragStockInfo& PostedStock()
{
    static DragStockInfo* info = new DragStockInfo;
    return *info;
}

}  // namespace

CDrawRHKRelated::CDrawRHKRelated(const RECT& rect) : CDrawRPagedList(rect)
{
    title = "相关证券";
    titleTextColor = DisplayColor(kTitleText);
    titleBackground = DisplayColor(kTitleBackground);
    style = 0x4001000;
    SetName("[港股-相关股票页]");
}

int CDrawRHKRelated::BuildRows(CZqView* pHost, int n)
{
    // At least 1, because Fill divides by it.
    itemRows = std::max(n, 1);
    std::vector<RTableLineDef> columnDefs(4);
    for (RTableLineDef& def : columnDefs)
        def.Init(0, "123456", 0x0B00, DT_LEFT, nullptr, nullptr, 0);
    RTableLineDef row;
    row.Init(0, "", 0x0000, DT_RIGHT, nullptr, nullptr, 0);
    // One definition per row: the style's fixed rows take each row's own.
    const std::vector<RTableLineDef> rows(static_cast<size_t>(itemRows + 3), row);
    // With n = 3 the table has 6 rows (title, three item rows, two note rows) and a page holds 4 *
    // 3 = 12 items.
    itemsPerPage = 4 * itemRows;
    filledRows = itemRows + 3;
    return SetupTable(kTableKeepStyle, 4, itemRows + 3, 1, GetPublicData()->FindFontItem(2003), PS_INSIDEFRAME, 1, 1,
                      DisplayColor(17), DisplayColor(18), columnDefs, rows, pHost);
}

int CDrawRHKRelated::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    const int result = CDrawRPagedList::SetStocks(stocks, count, pHost);
    if (const StockEntry* mine = GetStockRecord()) {
        HKStaticRecord record;
        const bool found = GetHKStaticRecord(&mine->key, &record);
        // A stock without a record goes through Fill as well, which clears the items and the note
        // of the stock shown before.
        Fill(found ? &record : nullptr);
    }
    return result;
}

CString CDrawRHKRelated::GetNoteText(const HKStaticRecord* record)
{
    return record != nullptr ? CString(record->note.c_str()) : CString();
}

void CDrawRHKRelated::Fill(const HKStaticRecord* record)
{
    // Stops short of the last two rows, which belong to the note.
    ResetCells(filledRows - 2);
    items.clear();
    pageCount = 0;
    noteText = GetNoteText(record);
    if (record == nullptr) {
        AddItemPages(filledRows - 2);
        return;
    }
    // The 3 reserves a header for each group and is an upper bound, since an empty group gets
    // none: 5 stocks, no calls and 4 puts reserve 12 items and use 6 + 5 = 11.
    AddItemPages(static_cast<int>(record->related.size() + record->calls.size() + record->puts.size()) + 3);
    CPublicData* data = GetPublicData();
    int k = 0;
    char text[48];
    // Fills down a column before moving to the next. With three item rows, k = 7 goes to column 2,
    // row 1, and k = 13 to column 4, row 1, which is past the four columns of the first page.
    auto put = [&](const char* shown) {
        SetItemText(k / itemRows, k % itemRows, shown);
        ++k;
    };
    auto group = [&](const std::vector<StockKey>& keys, int kind, const char* header) {
        if (keys.empty())
            return;
        const char mark = data->GetMarkChar(kind);
        std::snprintf(text, sizeof text, "%c %s", mark, header);
        put(text);
        for (const StockKey& key : keys) {
            // The mark and the space put the code at index 2, where OnLButtonDown cuts it out.
            std::snprintf(text, sizeof text, "%c %s", mark, key.GetCode().GetString());
            put(text);
        }
    };
    group(record->related, 0, "股票");
    group(record->calls, 1, "认购证");
    group(record->puts, 2, "认沽证");
    ShowPage(0);
}

void CDrawRHKRelated::Draw(CDC* pDC, const CRect& update)
{
    CDrawRPagedList::Draw(pDC, update);
    RECT cell, note;
    if (pDC == nullptr || !TitleCell(update, &cell) || GetCellRect(0, rowsPerGroup - 2, &note) == 0)
        return;
    CRect clip(update);
    clip.NormalizeRect();
    CRect meet;
    if (!clip.IsRectEmpty() && (!meet.IntersectRect(&note, &clip) || note.bottom > clip.bottom))
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CPen solid(PS_SOLID, 1, LineColor());
    CPen* oldPen = pDC->SelectObject(&solid);
    pDC->MoveTo(bounds.left, note.top);
    pDC->LineTo(bounds.right, note.top);
    CPen dotted(PS_DOT, 1, LineColor());
    pDC->SelectObject(&dotted);
    // A width of 401 gives a step of 100, so the separators stand 100, 200 and 300 pixels from the
    // left.
    const int step = (bounds.Width() - 1) / 4;
    for (int j = 1; j <= 3; ++j) {
        pDC->MoveTo(bounds.left + j * step, cell.bottom);
        pDC->LineTo(bounds.left + j * step, note.top);
    }
    // Both pens are local, so the original must be selected again before they are destroyed.
    pDC->SelectObject(oldPen);
    const COLORREF* fixed = DisplayColor(kFixedText);
    const COLORREF oldColor = pDC->SetTextColor(fixed != nullptr ? *fixed : RGB(255, 255, 255));
    // Runs from the first note row to the bottom of the table, so that a long note can wrap over
    // both rows.
    CRect box(bounds.left, note.top + 2, bounds.right, bounds.bottom);
    pDC->DrawText(noteText, noteText.GetLength(), &box, DT_LEFT | DT_WORDBREAK);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

int CDrawRHKRelated::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    const int number = CDrawRPagedList::OnLButtonDown(flags, x, y, extra);
    if (number <= 0)
        return number;
    const CString text = CellTextOfNumber(number);
    // Passes over blank cells and group headers; a header is recognised by its group name, so
    // these words must match those given to group in Fill.
    if (text.GetLength() <= 3 || text.Find("股票") >= 0 || text.Find("认沽证") >= 0 || text.Find("认购证") >= 0)
        return number;
    const StockEntry* found = FindStockByCode(text.Mid(2), 0, 17, true);
    CWnd* main = AfxGetMainWnd();
    if (found == nullptr || main == nullptr)
        return number;
    DragStockInfo& posted = PostedStock();
    // The same record serves each click, so the previous contents are cleared before the new code
    // goes in.
    posted.Reset();
    posted.SetCode(&found->key);
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    // The message carries the record's address, which means something only within this process.
    AfxPostInProcess(main->GetSafeHwnd(), message, kOpenSecurity, reinterpret_cast<LPARAM>(&posted));
    return number;
}
