/*
 * Shows numeric parameters as text cells and turns the cells back into parameter objects.
 * SetupParamGrid must run first, as it creates the rows that FillParams writes into; StoreParams
 * later reads each named row through ReadParamRow and hands the result to the formula. The name
 * column decides whether a row counts: one without a name is free for appending and is skipped
 * when storing. The constructor also installs hooks that are static in the grid class and so
 * shared by its grids.
 */
#include "formulaui/manager/FormulaParamGrid.h"
#include <cctype>
#include <cstdlib>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaChars.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/EditorBackground.h"
#include "formulaui/manager/VelInPlaceEdit.h"

namespace {

constexpr UINT kHeaderFormat = DT_WORDBREAK;
constexpr UINT kNumberColumnFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr const char* kHeaders[] = {"", "参数名", "最小", "最大", "当前值", "步长"};
enum Column { kName = 1, kMinimum = 2, kMaximum = 3, kValue = 4, kStep = 5 };

bool EditorBackground(COLORREF* colour) {
    *colour = GetEditorBackground();
    return true;
}

// The division comes first and drops the remainder: 24 gives 4 * 4 = 16, not 19.
int FourFifths(int extent) { return extent / 5 * 4; }

CWnd* MakeInPlaceEdit(CGridCtrl* grid, const RECT& rect, DWORD style, UINT id, int row, int column,
                      const CString& text, UINT firstKey) {
    auto* edit = new CVelInPlaceEdit(grid, rect, style, id, row, column, text, firstKey);
    // The constructor makes the window, so a missing handle means that failed; the object is then
    // deleted and the grid gets null.
    if (edit->GetSafeHwnd() == NULL) {
        delete edit;
        return nullptr;
    }
    return edit;
}

// The longest leading decimal number (sign, digits, point, exponent); 0 without one.
double LeadingNumber(const CString& text) {
    const char* p = text.GetString();
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    // Rejects text without a digit: "", "-", "." and "-." give 0, while ".5" and "5." pass.
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0.0;
    // The exponent counts only with a digit after it: "2e3x" gives 2000, but "2e" and "2e+" give
    // 2.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            while (std::isdigit(static_cast<unsigned char>(*e))) ++e;
            p = e;
        }
    }
    // Only the scanned part is converted, because strtod alone would also accept forms such as
    // "0x10" or "inf"; here both give 0.
    return std::strtod(CString(start, static_cast<int>(p - start)).GetString(), nullptr);
}

}  // namespace

// Setting the hooks again puts the same three functions in place, so each grid's constructor can
// call this.
void InstallFormulaGridKit() {
    CGridCtrl::SetBackgroundSource(&EditorBackground);
    CGridCtrl::SetRowHeightRule(&FourFifths);
    CGridCtrl::SetEditorFactory(&MakeInPlaceEdit);
}

CFormulaParamGrid::CFormulaParamGrid() { InstallFormulaGridKit(); }

void CFormulaParamGrid::SetupParamGrid(int rows) {
    if (rows < 0) rows = 0;
    SetRowCount(rows + 1);
    SetColumnCount(6);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    // The index is limited to 5, the last header, should the grid have more columns.
    for (int c = 0; c < GetColumnCount(); ++c) SetItem(0, c, kHeaders[c < 6 ? c : 5], kHeaderFormat);
    for (int r = 1; r < GetRowCount(); ++r) {
        CString number;
        number.Format("%d", r);
        SetItem(r, 0, number, kNumberColumnFormat);
        for (int c = 1; c < GetColumnCount(); ++c) SetItem(r, c, "", kCellFormat);
    }
    AutoSize();
    HDC dc = m_hWnd != NULL ? ::GetDC(m_hWnd) : NULL;
    if (dc != NULL) {
        HGDIOBJ old = ::SelectObject(dc, CurrentFont());
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, "A", 1, &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        // The header row is as high as one line of the current font.
        SetRowHeight(0, size.cy);
    } else {
        // Without a device context the header takes two thirds of its present height, again
        // dividing first: 20 gives 12.
        SetRowHeight(0, GetRowHeight(0) / 3 * 2);
    }
}

void CFormulaParamGrid::ClearRows() {
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r)
        for (int c = 1; c <= kStep; ++c) SetItemText(r, c, "");
}

// When all rows are named this returns the row count, which is one past the last row; FillParams
// then writes nothing.
int CFormulaParamGrid::FirstUnnamedRow() const {
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r)
        if (GetItemText(r, kName).IsEmpty()) return r;
    return GetRowCount();
}

void CFormulaParamGrid::FillParams(CExpressionMap* table, BOOL append) {
    if (table == nullptr && !append) {
        ClearRows();
        Refresh();
        return;
    }
    if (table == nullptr) return;
    // Row 1 is the first below the header. With append and rows 1 and 2 named, filling starts at
    // row 3 and the rows before it are kept.
    int row = GetFixedRowCount();
    if (append) row = FirstUnnamedRow();
    else ClearRows();
    for (int i = 0; i < table->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(table->GetOrderAt(i));
        if (entry == nullptr || !entry->TestFlags(kValueNumeric)) continue;
        auto* numeric = static_cast<CNumericValue*>(entry);
        // The row is checked here for the name and in SetItemNumber for the numbers, so parameters
        // beyond the grid pass without a write.
        if (row < GetRowCount() && GetColumnCount() > 1) SetItemText(row, kName, table->GetKeyOf(entry));
        SetItemNumber(row, kMinimum, numeric->GetMinimum());
        SetItemNumber(row, kMaximum, numeric->GetMaximum());
        SetItemNumber(row, kValue, numeric->GetNumber(nullptr));
        SetItemNumber(row, kStep, numeric->GetStep());
        ++row;
    }
    Refresh();
}

BOOL CFormulaParamGrid::SetItemNumber(int row, int column, double value) {
    CString text;
    // This format has six decimals, so 0.0000004 is already zero before the trimming.
    text.Format("%f", value);
    text = TrimNumberText(text);
    if (!IsValid(row, column)) return FALSE;
    return SetItemText(row, column, text);
}

CNumericValue* CFormulaParamGrid::ReadParamRow(int row, CString& name) {
    name = GetItemText(row, kName);
    if (name.IsEmpty()) return nullptr;
    // Each cell goes through the same two steps, and one without a leading number counts as 0
    // rather than failing the row.
    auto number = [&](int column) { return LeadingNumber(NormalizeNumberText(GetItemText(row, column))); };
    auto* value = new CNumericValue();
    value->SetValue(number(kValue));
    value->SetMinimum(number(kMinimum));
    value->SetMaximum(number(kMaximum));
    value->SetStep(number(kStep));
    return value;
}

void CFormulaParamGrid::StoreParams(CExpression* formula) {
    if (formula == nullptr) return;
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
        CString name;
        CNumericValue* value = ReadParamRow(r, name);
        // The new object is handed over and not deleted here. Rows are only added: a parameter the
        // formula already has is not removed here for lacking a row.
        if (value != nullptr) formula->AddParameter(name, value);
    }
}
