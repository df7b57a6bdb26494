/*
 * Fills the dialog's combos and fields from a GannSquareParams block and, on OK, turns the texts
 * back into numbers written straight into that block. OnInitDialog lists the choices first,
 * because setting the current entries needs them there. OnOK takes step, grid, support, start
 * price, order and the numbers box in that order, and Refuse keeps the dialog open at the first
 * text that does not parse.
 */
#include "tickdesk/tools/DlgGannSquareParam.h"
#include <cstdio>
#include <string>
#include "tickdesk/tools/GannNumberText.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// The " *" on the first and last entry is part of the text, so OnInitDialog must build the same
// ending to find them and OnOK must strip it.
constexpr const char* kGrids[] = {"7 *", "9", "11", "13", "15", "17", "19", "21", "23", "25 *"};
constexpr int kGridLimit = 99;

std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Refuse(HWND dialog, int id, const char* message)
{
    ToolMessageBox(dialog, message, "提示", MB_OK | MB_ICONWARNING);
    ::SetFocus(::GetDlgItem(dialog, id));
}

// No selection reads as 0, the same as the first entry.
int Selected(HWND dialog, int id)
{
    const LRESULT index = ::SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

}  // namespace

void FillGannStepCombo(HWND combo)
{
    for (const char* step : {"0.001", "0.01", "0.1", "1", "10", "100", "1000"})
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(step));
}

CDlgGannSquareParam::CDlgGannSquareParam(GannSquareParams* pParams, CWnd* pParent)
    : CVelBaseDialog(kGannSquareParamDialog, pParent), m_pParams(pParams)
{
}

BOOL CDlgGannSquareParam::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND dialog = GetSafeHwnd();
    FillGannStepCombo(::GetDlgItem(dialog, kGannSquareStep));
    for (const char* grid : kGrids)
        ::SendDlgItemMessageA(dialog, kGannSquareGrid, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(grid));
    for (const char* order : {"逆时针排列 *", "普通排列"})
        ::SendDlgItemMessageA(dialog, kGannSquareOrder, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(order));
    for (const char* support : {"阻力位", "支撑位"})
        ::SendDlgItemMessageA(dialog, kGannSquareSupport, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(support));
    // Without a block the lists are filled but nothing is selected or shown as a value.
    if (m_pParams == nullptr)
        return TRUE;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", m_pParams->coefficient);
    ::SetDlgItemTextA(dialog, kGannSquareStep, text);
    const int cells = m_pParams->cells;
    // 7 cells give "7 *" and 9 give "9", both found in the list. A count that is not listed, such
    // as 27, gives CB_ERR and goes into the combo's text field instead.
    std::snprintf(text, sizeof text, (cells == 7 || cells == 25) ? "%d *" : "%d", cells);
    const LRESULT grid = ::SendDlgItemMessageA(dialog, kGannSquareGrid, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(text));
    if (grid != CB_ERR)
        ::SendDlgItemMessageA(dialog, kGannSquareGrid, CB_SETCURSEL, static_cast<WPARAM>(grid), 0);
    else
        ::SetDlgItemTextA(dialog, kGannSquareGrid, text);
    ::SendDlgItemMessageA(dialog, kGannSquareSupport, CB_SETCURSEL, m_pParams->support != 0 ? 1 : 0, 0);
    ::SendDlgItemMessageA(dialog, kGannSquareOrder, CB_SETCURSEL, m_pParams->order != 0 ? 1 : 0, 0);
    std::snprintf(text, sizeof text, "%.3f", m_pParams->startPrice);
    ::SetDlgItemTextA(dialog, kGannSquareStart, text);
    ::CheckDlgButton(dialog, kGannSquareNumbers, m_pParams->showNumbers != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgGannSquareParam::OnOK()
{
    const HWND dialog = GetSafeHwnd();
    // With no block the same checks run, and the values land in this local and are dropped.
    GannSquareParams scratch{};
    GannSquareParams& params = m_pParams != nullptr ? *m_pParams : scratch;
    double value = 0;
    if (!GannNumberText(ItemText(dialog, kGannSquareStep).c_str(), false, &value))
        return Refuse(dialog, kGannSquareStep, "步长输入不合法!");
    params.coefficient = value;
    std::string grid = ItemText(dialog, kGannSquareGrid);
    // Blanks after the star go first, then the star itself: "25 * " becomes "25 *" and then "25 ",
    // the inner blank staying in the text.
    while (!grid.empty() && (grid.back() == ' ' || grid.back() == '\t'))
        grid.pop_back();
    while (!grid.empty() && grid.back() == '*')
        grid.pop_back();
    // A grid the square cannot draw is refused with the same message as a bad text.
    if (!GannNumberText(grid.c_str(), true, &value) || value < 1 || value > kGridLimit)
        return Refuse(dialog, kGannSquareGrid, "格数输入不合法!");
    // The range test has bounded value to 1 to 99, so the cast cannot overflow.
    params.cells = static_cast<int32_t>(value);
    params.support = Selected(dialog, kGannSquareSupport);
    if (!GannNumberText(ItemText(dialog, kGannSquareStart).c_str(), false, &value))
        return Refuse(dialog, kGannSquareStart, "起始价格输入不合法!");
    params.startPrice = value;
    params.order = Selected(dialog, kGannSquareOrder);
    params.showNumbers = ::IsDlgButtonChecked(dialog, kGannSquareNumbers) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
