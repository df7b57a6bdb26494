// What the grid itself does in its virtual operations; report tables override them. Sorting
// and printing keep the neutral answers given here until that work comes. Layout, painting,
// the mouse, the keys, the selection, the clipboard and the drag live in their own files.
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Fonts of the display settings the cells use.
constexpr int16_t kHeadingFontId = 2005;   // "报表字段文本"
constexpr int16_t kFixedFontId = 2006;     // "报表固定文本"
constexpr int16_t kDataFontId = 2007;      // "报表动态文本"
constexpr int16_t kCodeFontId = 2019;      // "报价代码字体"
constexpr int16_t kBigQuoteFontId = 2024;  // "表格大字报价字体"
constexpr uint16_t kCodeColumnId = 10058;

CFont* SettingsFont(int16_t id)
{
    FontItem* item = GetPublicData()->GetFontMember(id);
    return item != nullptr ? item->font : nullptr;
}
}  // namespace

ColumnDescriptor* CZqGridCtrl::GetColumnObjectById(int, int* index)
{
    return nullptr;
}

ColumnDescriptor* CZqGridCtrl::FindColumnObject(int)
{
    return nullptr;
}

int CZqGridCtrl::GetColumnIndexById(int)
{
    return -1;
}

CString CZqGridCtrl::GetItemText(int row, int col)
{
    if (!IsInside(row, col))
        return CString();
    if (IsFixedRow(row))
        if (ColumnDescriptor* column = GetColumnObject(col))
            return column->GetHeadingText();
    GridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->text : CString();
}

CString CZqGridCtrl::GetItemAltText(int row, int col)
{
    if (!IsInside(row, col))
        return CString();
    if (IsFixedRow(row))
        if (ColumnDescriptor* column = GetColumnObject(col))
            return column->GetHeadingText();
    GridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->altText : CString();
}

void* CZqGridCtrl::GetItemData(int row, int col)
{
    GridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->itemData : nullptr;
}

CFont* CZqGridCtrl::GetRowFont(int kind)
{
    if (CFont* font = GetFontOverride())
        return font;
    if (m_style & kGridBigFont)
        return SettingsFont(kBigQuoteFontId);
    switch (kind) {
    case kGridHeadingFont: return SettingsFont(kHeadingFontId);
    case kGridFixedFont: return SettingsFont(kFixedFontId);
    default: return SettingsFont(kDataFontId);
    }
}

CFont* CZqGridCtrl::GetCellFont(int row, int col)
{
    if (CFont* font = GetFontOverride())
        return font;
    if (m_style & kGridBigFont)
        return SettingsFont(kBigQuoteFontId);
    if (IsFixedRow(row))
        return SettingsFont(kHeadingFontId);
    if (IsFixedCol(col)) {
        ColumnDescriptor* column = GetColumnObject(col);
        return SettingsFont(column != nullptr && column->ColumnId() == kCodeColumnId ? kCodeFontId : kFixedFontId);
    }
    return SettingsFont(kDataFontId);
}

CFont* CZqGridCtrl::GetFontOverride() { return nullptr; }
void CZqGridCtrl::OnSortDone() {}
int CZqGridCtrl::OnColumnInserted(int, int) { return 0; }
int CZqGridCtrl::OnColumnCopied(int, int) { return 0; }
ColumnDescriptor* CZqGridCtrl::GetColumnObject(int) { return nullptr; }

BOOL CZqGridCtrl::HasGridSort()
{
    if (m_sortColumn < 0)
        return FALSE;
    ColumnDescriptor* column = GetColumnObject(m_sortColumn);
    return column != nullptr && column->ColumnId() != m_listSorter.columnId;
}

void CZqGridCtrl::FillCell(int, int, const StockEntry*, const void*) {}
void* CZqGridCtrl::FillRowForStock(int, const StockEntry*, int) { return nullptr; }
void CZqGridCtrl::RefillVisibleRows() {}
void* CZqGridCtrl::FindVisibleRowOfStock(const StockKey*, int*) { return nullptr; }
void CZqGridCtrl::OnPageChanged(GridPageRange*) {}
void CZqGridCtrl::SetRowCountForStocks(int, int) {}
int CZqGridCtrl::OnColumnDeleted(int) { return 0; }


int CZqGridCtrl::ReservedHook1(void*) { return 0; }

SIZE CZqGridCtrl::GetTextExtent(int row, int col, LPCSTR text, CDC* dc)
{
    if (text == nullptr || text[0] == '\0' || dc == nullptr)
        return SIZE{0, 0};
    CFont* old = dc->SelectObject(GetCellFont(row, col));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, lstrlenA(text), &size);
    if (old != nullptr)
        dc->SelectObject(old);
    return SIZE{size.cx + 2 * 2, size.cy + 2 * 2};
}

SIZE CZqGridCtrl::GetCharsExtent(int row, int col, CDC* dc, int chars)
{
    if (dc == nullptr)
        return SIZE{0, 0};
    CFont* old = dc->SelectObject(GetCellFont(row, col));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), "A", 1, &size);
    if (old != nullptr)
        dc->SelectObject(old);
    return SIZE{size.cx * (chars + 1) + 4 * 2, size.cy + 2 * 2};
}

SIZE CZqGridCtrl::GetCellExtent(int row, int col, CDC* dc)
{
    if (dc == nullptr)
        return SIZE{GetDefaultColumnWidth(col), GetDefaultRowHeight(row)};
    const CString text = GetItemText(row, col);
    CFont* old = dc->SelectObject(GetCellFont(row, col));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, text.GetLength(), &size);
    if (old != nullptr)
        dc->SelectObject(old);
    return SIZE{size.cx + 4 * 2, size.cy + 2 * 2};
}

BOOL CZqGridCtrl::SetItemText(int row, int col, LPCSTR text)
{
    return SetCellText(row, col, text, 4);
}


int CZqGridCtrl::DrawTitleRow(CDC*, int, int, int, int, CFont*) { return 0; }
BOOL CZqGridCtrl::IsTitleMode() { return FALSE; }
BOOL CZqGridCtrl::IsCellTextHidden(int row, int col, const CString& text)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        return FALSE;
    const int id = column->ColumnId();
    return (id == 10075 || id == 10076) && (IsFixedRow(row) || text.IsEmpty());
}
void CZqGridCtrl::ReservedHook2(void*, void*) {}

BOOL CZqGridCtrl::CreateCellFromItem(int row, int col, const GridCellItem* item)
{
    GridRow* record = GetRowRecord(row);
    if (record == nullptr || item == nullptr || col < 0 || col >= record->GetSize())
        return FALSE;
    GridCell* cell = CreateCell(row, col);
    const int32_t mask = item->MaskBits();
    if (mask & kItemText)
        cell->text = item->text;
    if (mask & kItemData)
        cell->itemData = item->itemData;
    if (mask & kItemState)
        cell->state = item->state;
    GridCell* old = record->GetAt(col);
    record->SetAt(col, cell);
    if (old != nullptr && old != cell) {
        ResetCell(old, row, col);
        delete old;
    }
    return TRUE;
}

GridCell* CZqGridCtrl::CreateCell(int, int)
{
    return new GridCell;
}

void CZqGridCtrl::ResetCell(GridCell* cell, int, int)
{
    if (cell == nullptr)
        return;
    cell->state = 0;
    cell->text.Empty();
}

int CZqGridCtrl::GetLineStyleOptionKey() { return 0; }

uint32_t CZqGridCtrl::GetGridLineStyle()
{
    if (m_sectionCount > 1)
        return kGridNoLines;
    const int key = GetLineStyleOptionKey();
    OptionItem* option = key != 0 ? GetPublicData()->FindOptionByKey(key) : nullptr;
    const char first = option != nullptr && !option->value.IsEmpty() ? option->value[0] : '\0';
    switch (first) {
    case '1': return kGridHorizontalLines;
    case '2': return kGridVerticalLines;
    case '3': return kGridBothLines;
    default: return kGridNoLines;
    }
}

int CZqGridCtrl::GetFixedRowDefaultHeight(int) { return m_headerHeight; }
int CZqGridCtrl::GetDefaultColumnWidth(int) { return m_defaultColWidth; }
int CZqGridCtrl::GetDefaultRowHeight(int) { return m_defaultRowHeight; }

CString CZqGridCtrl::GetTitle() { return "报价表"; }
CString CZqGridCtrl::GetSubTitle() { return CString(); }
void CZqGridCtrl::OnVisibleRowsChanged(int, int) {}

CWnd* CZqGridCtrl::GetActivationTarget()
{
    return GetOwnerPage();
}

void CZqGridCtrl::ClearNonFixedCells()
{
    for (int row = m_fixedRowCount; row < m_rowCount; ++row)
        for (int col = m_fixedColCount; col < m_colCount; ++col)
            if (GridCell* cell = GetCell(row, col)) {
                cell->state = 0;
                cell->text.Empty();
                cell->altText.Empty();
            }
}

void CZqGridCtrl::RefreshLineStyle(BOOL on, int)
{
    if (!on)
        return;
    m_style &= ~(kGridLineBits | kGridLineStyleCleared);
    m_style |= GetGridLineStyle();
}


BOOL CZqGridCtrl::HasVerticalScrollBar() { return TRUE; }
BOOL CZqGridCtrl::HasHorizontalScrollBar() { return TRUE; }
const StockEntry* CZqGridCtrl::GetRowStock(int) { return nullptr; }
const StockEntry* CZqGridCtrl::GetSelectedStock() { return nullptr; }
int CZqGridCtrl::FindColumnById(LPCSTR) { return -1; }
int CZqGridCtrl::LookupColumnIndex(int) { return -1; }
BOOL CZqGridCtrl::MoveRow(int, int) { return FALSE; }
void CZqGridCtrl::OnColumnsMoved() {}
BOOL CZqGridCtrl::CanDragOut() { return FALSE; }


CWnd* CZqGridCtrl::GetOwnerFrame()
{
    return FindParentOfClass(this, "CZqChildFrame");
}

CWnd* CZqGridCtrl::GetOwnerPage()
{
    return FindParentOfClass(this, "CViewCutPage");
}

void CZqGridCtrl::RequestData(int) {}

CString CZqGridCtrl::GetDisplayMode() { return CString(); }
void CZqGridCtrl::SetDisplayMode(LPCSTR) {}
BOOL CZqGridCtrl::CanSwitchDisplayMode() { return TRUE; }
BOOL CZqGridCtrl::QueryDoubleClick(UINT, int, int) { return TRUE; }
BOOL CZqGridCtrl::QueryPageShift(int) { return FALSE; }

void CZqGridCtrl::ActivateInFrame(CWnd* view)
{
    CWnd* frame = GetOwnerFrame();
    GridFocusViewHandler handler = GetGridFocusViewHandler();
    if (frame != nullptr && handler != nullptr)
        handler(frame, view);
}

BOOL CZqGridCtrl::CanDragColumn(int, int) { return TRUE; }


BOOL CZqGridCtrl::OnIconClick(UINT, CPoint) { return FALSE; }
