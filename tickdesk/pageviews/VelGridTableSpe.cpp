/*
 * Runs one ranking's table from the request to the painted rows. MakeReportRequest works out how
 * many rows fit and keeps that number in a count shared by all these grids; OnRankingAnswer checks
 * the answer against the bound definition, reads no more entries than that count, drops stocks it
 * can't find and writes price and value over the refilled rows. SetDefinition must bind a ranking
 * first: without one no request is built, answers are ignored and the title is empty.
 * MoveFocusBetweenGrids lets a selection leave one grid and go on in its neighbour.
 */
#include "tickdesk/pageviews/VelGridTableSpe.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/QuoteFormat.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Menu.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/GridRequestRoad.h"

IMPLEMENT_DYNCREATE(CVelGridTableSpe, CZqGridTable)

namespace {
uint16_t g_visibleRows = kRankingDefaultRows;
RankingFocusViewGetter g_focusGetter = nullptr;

// Entry fields of an answer: market word, code, price, value.
constexpr size_t kEntryCode = 2;
constexpr size_t kEntryPrice = 8;
constexpr size_t kEntryValue = 12;

// Reads m_hWnd, so the pointer must be null or name an object that still exists; only the window
// behind it may be gone.
bool IsLiveGrid(CWnd* wnd) { return wnd != nullptr && wnd->m_hWnd != NULL && ::IsWindow(wnd->m_hWnd); }
}  // namespace

uint16_t GetRankingVisibleRows() { return g_visibleRows; }
void SetRankingVisibleRows(uint16_t rows) { g_visibleRows = rows; }
ZQ_SEAM(RankingFocusViewGetter);
void SetRankingFocusViewGetter(RankingFocusViewGetter getter) { ZQ_SEAM_SET(RankingFocusViewGetter, getter); g_focusGetter = getter; }
CWnd* GetRankingFocusView()
{
    if (g_focusGetter != nullptr)
        return g_focusGetter();
    // Without the frame's answer: the ranking grid holding the keyboard focus.
    CWnd* focus = CWnd::FromHandlePermanent(::GetFocus());
    // The cast turns a null or a focused window of another kind into null, so this path gives a
    // ranking grid or nothing.
    return dynamic_cast<CVelGridTableSpe*>(focus);
}

// The number is shown in hundredths: an unscaled 523 of kind 2 reads 5.23%, while a 3 that is not
// unscaled is first raised to 30000 and reads 300.00%.
void FormatRankingValue(int32_t value, int kind, int priceDecimals, bool unscaled, char* buffer, size_t size)
{
    int16_t places = 2;
    uint8_t flags = kSignNoPlus | kSignPercent;  // a fall keeps its "-"
    if (kind <= 1 || kind == 3 || kind == 4)
        places = static_cast<int16_t>(priceDecimals);
    if (kind >= 7)
        flags &= static_cast<uint8_t>(~kSignPercent);
    // 64 bits: two thousand million times 10000 must not wrap.
    int64_t scaled = value;
    if (kind <= 6 && !unscaled)
        scaled *= 10000;
    FormatSignedLong(scaled, 0, 100, places, buffer, size, flags);
}

CVelGridTableSpe::CVelGridTableSpe() { SetName("[综合排名报表]"); }

// Unbinding is repeated here for a grid that never went through OnDestroy; after OnDestroy the
// second SetDefinition finds no definition and changes nothing.
CVelGridTableSpe::~CVelGridTableSpe() { SetDefinition(nullptr); ForgetRankingGrid(this); }

void CVelGridTableSpe::SetDefinition(RankingDefinition* definition)
{
    // The back pointer is cleared only while it still names this grid, because another grid may
    // have been bound to the same definition since.
    if (m_definition != nullptr && m_definition->grid == this)
        m_definition->grid = nullptr;
    m_definition = definition;
    if (definition != nullptr)
        definition->grid = this;
}

int CVelGridTableSpe::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    if (CZqGridTable::OnCreateGrid(createStruct) == -1)
        return -1;
    m_styleValue = kRankingGridStyle;
    return 0;
}

void CVelGridTableSpe::OnDestroy()
{
    SetDefinition(nullptr);
    ForgetRankingGrid(this);
    CZqGridTable::OnDestroy();
}

// The text only feeds the base class. The three ranking columns are put in whatever it says, and
// m_valueColumnId remembers which of them the answer and the drawing treat as the ranked value.
void CVelGridTableSpe::SetColumnList(LPCSTR text)
{
    CZqGridTable::SetColumnList(text);
    DeleteColumnDescriptors(-1, -1);
    AddColumnById(kColName);
    AddColumnById(kColPrice);
    AddColumnById(kRankingValueColumn);
    m_valueColumnId = kRankingValueColumn;
}

void CVelGridTableSpe::BuildColumns()
{
    SetColumnList("");
    RebuildColumnIndex();
}

void CVelGridTableSpe::InitDefaultTable()
{
    // One setting object serves both passes, columns first and rows second; fields the second pass
    // doesn't assign keep their values from the first.
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = 1;
    setting.fixedRows = 1;
    InitTable(&setting);
    setting.flags = kInitRows;
    setting.rows = 1;
    setting.columns = 1;
    setting.fixedRows = 1;
    setting.value1 = 1;
    setting.value2 = 0;
    InitTable(&setting);
    // The heading row carries the title; the row set-up leaves none while there are no stocks.
    if (GetFixedRowCount() < 1) {
        // The row has to exist before it can be made a fixed one, so the total is raised to at
        // least 1 first.
        SetRowCount(std::max(GetRowCount(), 1));
        SetFixedRowCount(1);
    }
}

// The row count follows from the grid's height, so the grid should have its final size by now.
// Without a window, a parent or a grandparent, or when the height gives no positive count,
// kRankingDefaultRows is asked for.
uint8_t* CVelGridTableSpe::MakeReportRequest(uint8_t sequence, int* length, uint16_t rankingId)
{
    if (m_definition == nullptr)
        return nullptr;
    if (length != nullptr)
        *length = kRankingRequestSize;
    int rows = kRankingDefaultRows;
    CWnd* parent = m_hWnd != NULL ? GetParent() : nullptr;
    if (parent != nullptr && parent->GetParent() != nullptr) {
        RECT section;
        GetSectionRect(&section);
        // A grid without data rows yet measures by its heading row.
        int rowHeight = GetRowHeight(std::max(0, GetFixedRowCount()));
        if (rowHeight <= 0)
            rowHeight = GetDefaultRowHeightValue();
        // The half pixel keeps an exact multiple from counting as full, and one more row is taken
        // off: 200 pixels at 20 a row give 9.975, cut to 9, so 8 rows; 201 pixels give 9.
        if (rowHeight > 0)
            rows = static_cast<int>((section.bottom - section.top - 0.5) / rowHeight) - 1;
    }
    if (rows <= 0)
        rows = kRankingDefaultRows;
    // The packet's row field has 16 bits; a larger number would wrap in the cast below.
    rows = std::min(rows, 0xFFFF);
    const uint16_t id = (rankingId & 0x40) ? kRankingIdRange : rankingId;
    // The parentheses zero the buffer, so the bytes not written below (3, 10 to 15, 18 to 19 and
    // 26 to 35) go out as 0.
    auto* packet = new uint8_t[kRankingRequestSize]();
    const uint16_t type = kRankingPacketType, entries = 2, wanted = static_cast<uint16_t>(rows), tail = 0x01FF;
    const uint32_t requester = RequesterId();
    std::memcpy(packet, &type, 2);
    packet[2] = sequence;
    std::memcpy(packet + 4, &requester, 4);
    std::memcpy(packet + 8, &id, 2);
    std::memcpy(packet + 16, &entries, 2);
    std::memcpy(packet + 20, &id, 2);
    std::memcpy(packet + 22, &wanted, 2);
    std::memcpy(packet + 24, &tail, 2);
    // OnRankingAnswer caps its entries by this number, so it must match what was put in the
    // packet.
    g_visibleRows = wanted;
    return packet;
}

// An answer that is too short or belongs to another ranking leaves the old rows standing. Once it
// is accepted the rows are cleared first, so one without usable entries ends as an empty table.
void CVelGridTableSpe::OnRankingAnswer(const uint8_t* answer, size_t length, int valueKind)
{
    if (m_definition == nullptr || answer == nullptr || length < kRankingAnswerHead)
        return;
    if (ValueAt<uint16_t>(answer, kRankingMaskOffset) != m_definition->kindBit)
        return;
    SetRowCount(GetFixedRowCount());
    ResetRowStocks();
    // The count in the answer is believed only as far as the received bytes reach: 100 announced
    // entries with room for 7 whole ones give 7, and a partial entry at the end is ignored.
    const size_t entries = std::min<size_t>((length - kRankingAnswerHead) / kRankingEntrySize,
                                            ValueAt<uint16_t>(answer, kRankingCountOffset));
    const size_t n = std::min<size_t>(entries, g_visibleRows);
    if (n < 1)
        return;
    struct Row {
        StockEntry* stock;
        int32_t price;
        int32_t value;
    };
    // Usable entries are gathered before the grid is touched, so skipped ones leave no gap and the
    // row number is simply the fixed rows plus the index here.
    std::vector<Row> rows;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* entry = answer + kRankingAnswerHead + i * kRankingEntrySize;
        StockKey key;
        key.type = ValueAt<uint16_t>(entry, 0);
        // A market word of 0 marks an entry without a stock.
        if (key.type == 0)
            continue;
        std::memcpy(key.code, entry + kEntryCode, sizeof key.code);
        // The whole key: one code is an index in one market and a share in another.
        if (StockEntry* stock = FindStock(&key, false))
            rows.push_back({stock, ValueAt<int32_t>(entry, kEntryPrice), ValueAt<int32_t>(entry, kEntryValue)});
    }
    if (rows.empty())
        return;
    const int fixed = GetFixedRowCount();
    for (const Row& r : rows)
        AddRowStock(r.stock);
    SetRowCount(fixed + static_cast<int>(rows.size()));
    if (GetColumnIndexById(kColName) < 0)
        AddColumnById(kColName);
    // Only the grid with the focus selects its first data row, and only if nothing is selected
    // yet, so a refresh neither moves an existing selection nor marks a row in the neighbouring
    // grids.
    if (GetRankingFocusView() == this && !GetSelectedCellRange().IsValid() && GetRowCount() > fixed) {
        SelectCells(fixed, GetFixedColumnCount(), fixed, GetColumnCount() - 1, FALSE);
        SetFocusCell(fixed, GetFixedColumnCount());
    }
    const int priceCol = GetColumnIndexById(kColPrice);
    const int valueCol = GetColumnIndexById(m_valueColumnId != 0 ? m_valueColumnId : kRankingValueColumn);
    const bool unscaled = IsAnswerSequenceChecked() != 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = fixed + static_cast<int>(i);
        const Row& r = rows[i];
        // The refill comes first so that the texts set below, taken from the answer, are the ones
        // that stay.
        RefillRow(row, r.stock, 1);
        const int decimals = GetPriceDecimals(&r.stock->key);
        char text[64];
        if (priceCol >= 0) {
            // A price of 0 falls back to the previous close, so the cell doesn't show a zero
            // price.
            const int64_t price = r.price != 0 ? r.price : r.stock->previousClose;
            // The unit is held at 1 or more because the price is divided by it.
            FormatSignedLong(price, r.stock->previousClose, std::max(1, GetPriceUnit(&r.stock->key)),
                             static_cast<int16_t>(decimals), text, sizeof text, kSignNoPlus | kSignNoMinus);
            SetItemText(row, priceCol, text);
        }
        if (valueCol >= 0) {
            FormatRankingValue(r.value, valueKind, decimals, unscaled, text, sizeof text);
            SetItemText(row, valueCol, text);
        }
    }
    // Without a window the rows and texts are still set; only scroll bars, widths and painting are
    // left out.
    if (m_hWnd != NULL) {
        ResetScrollBars();
        CalcAllColumnWidths();
        InvalidateGrid();
    }
}

void CVelGridTableSpe::CalcAllColumnWidths()
{
    CZqGridTable::CalcAllColumnWidths();
    FitColumnsToCell();
}

void CVelGridTableSpe::OnSize(UINT type, int cx, int cy)
{
    CZqGridTable::OnSize(type, cx, cy);
    FitColumnsToCell();
}

void CVelGridTableSpe::FitColumnsToCell()
{
    if (m_hWnd == NULL || GetColumnCount() <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    const int available = client.Width();
    int total = 0;
    for (int col = 0; col < GetColumnCount(); ++col)
        total += GetColumnWidth(col);
    // Columns are only ever narrowed here. Past this test total is above zero, so the division
    // below is sound.
    if (available <= 0 || total <= available)
        return;
    // A small cell: every column gives up its share, so the ranked value stays in sight.
    int used = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
        // The last column takes what is left, so rounding neither leaves a strip nor overruns:
        // widths 50, 50 and 50 in 100 pixels become 33, 33 and 34.
        const int last = col == GetColumnCount() - 1;
        const int width = last ? available - used
                               : static_cast<int>(static_cast<int64_t>(GetColumnWidth(col)) * available / total);
        SetColumnWidth(col, std::max(0, width));
        used += width;
    }
    ResetScrollBars();
}

int CVelGridTableSpe::DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect,
                                   BOOL erase, int mark, CFont* font, const GridFlash* flash)
{
    // Until SetColumnList has run the member is 0 and the constant stands in for it.
    const int valueId = m_valueColumnId != 0 ? m_valueColumnId : kRankingValueColumn;
    if (column != nullptr && column->ColumnId() == valueId)
        column = nullptr;  // drawn without the column's sign-dropping style
    return CZqGridTable::DrawCellText(dc, item, column, rect, erase, mark, font, flash);
}

CString CVelGridTableSpe::GetRankingTitle() const
{
    if (m_definition == nullptr)
        return CString();
    // The page's title names the market before its last eight bytes ("综合排名").
    CString prefix;
    // The title belongs to the window two levels up, the parent's parent; if that is no CZqView
    // the ranking's name stands alone.
    CWnd* parent = const_cast<CVelGridTableSpe*>(this)->GetParent();
    if (auto* host = dynamic_cast<CZqView*>(parent != nullptr ? parent->GetParent() : nullptr)) {
        host->GetTitleText(&prefix);
        // A title of 12 bytes keeps its first 4; one of 8 or fewer leaves no prefix.
        prefix = prefix.GetLength() > kRankingTitleCut ? prefix.Left(prefix.GetLength() - kRankingTitleCut) : CString();
    }
    return prefix + m_definition->name;
}

BOOL CVelGridTableSpe::IsTitleMode() { return m_definition != nullptr; }

int CVelGridTableSpe::DrawTitleRow(CDC* dc, int left, int top, int right, int bottom, CFont*)
{
    DrawTitle(dc, CRect(left, top, right, bottom));
    return 1;  // the title row is as high as its font
}

void CVelGridTableSpe::DrawTitle(CDC* dc, const CRect& rect)
{
    if (dc == nullptr)
        return;
    const COLORREF old = dc->SetTextColor(kRankingTitleColour);
    CRect r = rect;
    const CString title = GetRankingTitle();
    dc->DrawText(title, title.GetLength(), &r, kRankingTitleFormat);
    dc->SetTextColor(old);
}

// A null or empty stock list leaves the present rows alone, and a null request keeps the former
// one.
int CVelGridTableSpe::ApplyRequest(const ChartOpenRequest* request, const std::vector<StockEntry*>* stocks)
{
    if (request != nullptr)
        SetReportRequest(request);
    if (stocks != nullptr && !stocks->empty())
        SetRowStocksFromList(*stocks, static_cast<int>(stocks->size()));
    return 1;
}

BOOL CVelGridTableSpe::HandleKey(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_F5) {
        // F5 takes the same path as a double click, with kKeyDoubleClick in wParam to tell it from
        // a real one. The key counts as handled even without a window.
        if (m_hWnd != NULL)
            SendMessage(WM_LBUTTONDBLCLK, kKeyDoubleClick, 0);
        return TRUE;
    }
    return CZqGridTable::HandleKey(key, repeat, flags);
}

void CVelGridTableSpe::HandleLButtonDown(UINT flags, CPoint point)
{
    CZqGridTable::HandleLButtonDown(flags, point);
    // Direction 0 clears the selection of the grid that had the focus and sets none here, since
    // the base class has already dealt with the click.
    MoveFocusBetweenGrids(this, GetRankingFocusView(), 0);
}

void CVelGridTableSpe::OnContextMenu(CWnd* window, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(kRankingMenuId)) {
        CZqGridTable::OnContextMenu(window, point);
        return;
    }
    // The submenu belongs to menu and goes with it when this function ends.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    popup->DeleteMenu(kRankingRemovedItem, MF_BYCOMMAND);
    TrackGridMenu(kRankingMenuId, popup, point);
}

// The direction characters equal the arrow key codes: "&" is VK_UP and "(" is VK_DOWN. All tests
// come before the first change, so a result of 0 means both grids are as they were.
int MoveFocusBetweenGrids(CWnd* focusWnd, CWnd* otherWnd, char direction)
{
    if (!IsLiveGrid(focusWnd) || !IsLiveGrid(otherWnd) || focusWnd == otherWnd || GetGridActiveFrame() == nullptr)
        return 0;
    auto* focus = dynamic_cast<CZqGridTable*>(focusWnd);
    auto* other = dynamic_cast<CZqGridTable*>(otherWnd);
    if (focus == nullptr || other == nullptr)
        return 0;
    const GridCellRange selected = other->GetSelectedCellRange();
    if (!selected.IsValid())
        return 0;
    // The selection must stand on the edge it leaves by: with 1 fixed row and 10 rows in all, "("
    // needs row 9 and "&" needs row 1. A grid without data rows has no edge and skips the test.
    if (other->GetRowCount() > other->GetFixedRowCount()) {
        if (direction == '(' && selected.minRow != other->GetRowCount() - 1)
            return 0;
        if (direction == '&' && selected.minRow != other->GetFixedRowCount())
            return 0;
    }
    other->ResetSelection();
    other->InvalidateGrid();
    // A target without data rows gets the focus but no selection; the test also keeps the clamp's
    // lower bound from exceeding its upper one.
    if (direction != 0 && focus->GetRowCount() > focus->GetFixedRowCount()) {
        int row = selected.minRow;
        if (direction == '&')
            row = focus->GetRowCount() - 1;
        else if (direction == '(')
            row = focus->GetFixedRowCount();
        // Another direction keeps the row number as far as it exists: row 9 becomes row 5 in a
        // grid of 6 rows.
        row = std::clamp(row, focus->GetFixedRowCount(), focus->GetRowCount() - 1);
        focus->EnsureVisible(row, focus->GetFixedColumnCount(), 0, 0);
        focus->SelectCells(row, focus->GetFixedColumnCount(), row, focus->GetColumnCount() - 1, FALSE);
        focus->SetFocusCell(row, focus->GetFixedColumnCount());
    }
    focus->InvalidateGrid();
    focus->SetFocus();
    return 1;
}
