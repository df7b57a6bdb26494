/*
 * Lists completion candidates in a sorted pop-up and sends the chosen name to the editor. Fill
 * picks the source: text with a dot lists an indicator's output lines, other text lists matching
 * functions, and empty text lists all functions unless that is refused. Each row carries its
 * function's pointer, or 0 for an output line, and Choose reads this to decide whether the typed
 * range is replaced. WindowProc shares the keyboard between list and editor, and the pop-up hides
 * as soon as it loses the focus.
 */
#include "formulaui/manager/FormulaNameListCtrl.h"
#include <commctrl.h>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/Value.h"
#include "formulaui/manager/CompileEditView.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr char kColumnTitle[] = "请您选择";
constexpr int kColumnWidth = 10000;

// These keys stay with the list view, which moves its own mark; OnKey handles the rest.
bool IsListKey(UINT key) {
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN;
}

}  // namespace

BOOL CFormulaNameListCtrl::CreatePopup(CWnd* editor) {
    m_pEditor = editor;
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&classes);
    // WS_VISIBLE is left out, so the window stays hidden until it is shown. The sort style places
    // each row by its text, whatever position it is inserted at.
    const DWORD style = WS_POPUP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING | LVS_NOSORTHEADER;
    if (!CreateEx(WS_EX_DLGMODALFRAME, WC_LISTVIEWA, "", style, 0, 0, kCompletionWidth, kCompletionHeight,
                  editor != nullptr ? editor->GetSafeHwnd() : NULL, NULL))
        return FALSE;
    InsertColumn(0, kColumnTitle, LVCFMT_CENTER, kColumnWidth);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return TRUE;
}

int CFormulaNameListCtrl::AddRow(const CString& text, DWORD_PTR data) {
    // Sorting may put the row elsewhere than at the end, so the data must go to the index
    // InsertItem returns.
    const int row = InsertItem(GetItemCount(), text);
    if (row >= 0) SetItemData(row, data);
    return row;
}

int CFormulaNameListCtrl::Fill(const char* text, BOOL noFullList, long rangeStart, long rangeEnd) {
    m_rangeStart = rangeStart;
    m_rangeEnd = rangeEnd;
    DeleteAllItems();
    CString typed = text != nullptr ? text : "";
    if (!typed.IsEmpty()) {
        typed.MakeUpper();
        // The last dot counts, and what follows it does not filter the lines: "macd.d" becomes
        // "MACD.D", the dot is at 4, and the lines of "MACD" are listed. "A.B." looks up "A.B".
        const int dot = typed.ReverseFind('.');
        if (dot >= 0) FillOutputLines(typed.Left(dot), m_pFormulaMap);
        else FillFunctions(typed, m_pFunctionMap);
    } else if (!noFullList && m_pFunctionMap != nullptr) {
        for (int i = 0; i < m_pFunctionMap->GetOrderCount(); ++i) {
            auto* value = static_cast<CValue*>(m_pFunctionMap->GetOrderAt(i));
            if (value == nullptr || !value->TestFlags(kValueFunction)) continue;
            auto* function = static_cast<CFunExpresion*>(value);
            CString row = function->GetName();
            const CString description = function->GetDescription();
            // Choose cuts the row at its first dash, so the name must come first and the dash must
            // separate it from the description.
            if (!description.IsEmpty()) row += "-" + description;
            AddRow(row, reinterpret_cast<DWORD_PTR>(function));
        }
    }
    return GetItemCount();
}

// The match is a substring test, so "MA" finds both "EMA" and "MACD". Only the function's name is
// put in upper case here; the caller must pass the text in upper case already, as Fill does.
void CFormulaNameListCtrl::FillFunctions(const char* text, CExpressionMap* functions) {
    if (functions == nullptr || text == nullptr) return;
    const CString typed(text);
    for (int i = 0; i < functions->GetOrderCount(); ++i) {
        auto* value = static_cast<CValue*>(functions->GetOrderAt(i));
        if (value == nullptr || !value->TestFlags(kValueFunction)) continue;
        // The name is matched first: the row's texts are read only for a hit.
        CString name = static_cast<CFunExpresion*>(value)->GetName();
        name.MakeUpper();
        if (name.Find(typed) < 0) continue;
        CString row;
        // The row's text is filled in by Find; a hit that leaves it empty adds no row.
        if (value->Find(typed, row, kFindName) && !row.IsEmpty()) AddRow(row, reinterpret_cast<DWORD_PTR>(value));
    }
}

void CFormulaNameListCtrl::FillOutputLines(const char* name, CExpressionMap* formulas) {
    if (formulas == nullptr || name == nullptr) return;
    // Kind and name make the map's key: the one technical indicator of that name.
    CObject* object = nullptr;
    CExpression* found = nullptr;
    // The object found is used only if it is flagged as a formula reference, and its formula must
    // then be an indicator with exactly this name. Anything else leaves the list empty.
    if (LookupFormula(formulas, name, kFormulaIndicator, object) && object != nullptr &&
        static_cast<CValue*>(object)->TestFlags(kValueFormulaRef)) {
        CExpression* formula = static_cast<CValue*>(object)->GetExpression();
        if (formula != nullptr && formula->m_kind == kFormulaIndicator && formula->GetName() == name) found = formula;
    }
    if (found == nullptr) return;
    // A formula not compiled yet is compiled for its lines, unless a calculation reads the maps.
    if (found->GetVariableMap() == nullptr && !IsSharedCompileRefused()) {
        CompileErrorScope quiet;
        CompileFormula(*found);
    }
    // Read again because the compile above may have created the map; it can still be null, which
    // the loop condition tests.
    CExpressionMap* lines = found->GetVariableMap();
    for (int i = 0; lines != nullptr && i < lines->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(lines->GetOrderAt(i));
        if (entry == nullptr || !entry->TestFlags(kValueOutputLine) || entry->TestFlags(kValueUnnamedLine)) continue;
        const CString line = lines->GetKeyOf(entry);
        // The data is 0 because an output line replaces nothing: Choose inserts it at the caret,
        // after the dot already typed.
        if (!line.IsEmpty()) AddRow(line + "-绘图", 0);
    }
}

void CFormulaNameListCtrl::Choose() {
    if (m_pEditor == nullptr || m_pEditor->GetSafeHwnd() == NULL || GetItemCount() == 0) return;
    // A mark of -1, or one beyond the rows of the latest fill, falls back to the first row.
    int row = GetSelectionMark();
    if (row < 0 || row >= GetItemCount()) {
        row = 0;
        SetSelectionMark(0);
    }
    CString name = GetItemText(row, 0);
    name.TrimLeft();
    // Strips what was added for display: "DIF-绘图" gives "DIF".
    const int dash = name.Find('-');
    if (dash >= 0) name = name.Left(dash);
    auto* value = reinterpret_cast<CValue*>(GetItemData(row));
    // For a function the typed word is selected first, so that the inserted name overwrites it.
    // With "ma" typed and "EMA" chosen, the range covers "ma" and the result is "EMA". The range
    // is the one given to the last Fill, so the source must not have changed since.
    if (value != nullptr && value->TestFlags(kValueFunction | kValueFormulaRef) != 0) {
        CHARRANGE range = {m_rangeStart, m_rangeEnd};
        m_pEditor->SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    // The record and the name it points to are locals, so the receiver may use them only during
    // this call. The length has 16 bits.
    InsertTextRecord record = {static_cast<uint16_t>(name.GetLength()), &name};
    AfxSendInProcess(m_pEditor->GetSafeHwnd(), kInsertTextMessage, 0, reinterpret_cast<LPARAM>(&record));
    Hide();
}

void CFormulaNameListCtrl::Hide() {
    if (m_hWnd == NULL || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
    // The focus goes back only if the list still holds it; if another window has taken it, it
    // stays there.
    if (m_pEditor != nullptr && m_pEditor->GetSafeHwnd() != NULL && ::GetFocus() == m_hWnd) m_pEditor->SetFocus();
}

// True means the key is used up, false lets the list view handle it. Any other key first moves the
// focus to the editor, which hides the list through WM_KILLFOCUS, and is then passed on.
bool CFormulaNameListCtrl::OnKey(UINT key, LPARAM lParam) {
    if (key == VK_RETURN) {
        Choose();
        return true;
    }
    if (key == VK_ESCAPE || key == VK_LEFT || key == VK_RIGHT) {
        Hide();
        return true;
    }
    if (IsListKey(key)) return false;
    if (m_pEditor != nullptr && m_pEditor->GetSafeHwnd() != NULL) {
        m_pEditor->SetFocus();
        m_pEditor->SendMessage(WM_KEYDOWN, key, lParam);
    }
    return true;
}

LRESULT CFormulaNameListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Without this, a dialog would take Return, Escape and the arrow keys before they reached
    // OnKey.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam), lParam)) return 0;
        break;
    case WM_CHAR:
        // Typing goes on in the source.
        if (m_pEditor != nullptr && m_pEditor->GetSafeHwnd() != NULL && wParam != '\r' && wParam != 27) {
            // Return and Escape are kept back because their key-down has already chosen or hidden;
            // passed on, they would end up in the source as characters.
            m_pEditor->SetFocus();
            m_pEditor->SendMessage(WM_CHAR, wParam, lParam);
        }
        return 0;
    case WM_KILLFOCUS: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        // Hides directly, without Hide, since the focus is on its way to another window and must
        // not be pulled back to the editor.
        if (IsWindowVisible()) ShowWindow(SW_HIDE);
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        // The list view goes first so that the clicked row is marked when Choose asks for the
        // mark.
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        Choose();
        return result;
    }
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
