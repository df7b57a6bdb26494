/*
 * Runs the form for one analysis column. The constructor's values fill the controls, and OnOK
 * copies the name and the two combo indexes back, so cancelling leaves those three alone, while
 * m_formula changes as soon as a formula is picked. Choosing from the trees and making a new
 * formula both end in SetFormula, which also re-evaluates the OK button.
 */
#include "formulaui/screening/DlgBlockAnalysisItem.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/DlgFormulaMan.h"

namespace {

// The combo position is the stored value: m_format 2 means "123.456". Reordering either table
// changes what stored indexes mean, and a new entry also needs the count passed in OnInitDialog
// raised.
constexpr const char* kFormats[] = {"123", "123.45", "123.456", "1.2345E+2"};
constexpr const char* kMethods[] = {"算术平均", "流通盘加权平均", "全部累加"};
constexpr int kTechnicalIndicator = 1;

// An index outside the table falls back to the first entry: with count 3, both -1 and 3 select 0.
void FillCombo(HWND combo, const char* const* items, int count, int selected)
{
    for (int i = 0; i < count; ++i)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    ::SendMessageA(combo, CB_SETCURSEL, selected >= 0 && selected < count ? selected : 0, 0);
}

}  // namespace

CDlgBlockAnalysisItem::CDlgBlockAnalysisItem(CWnd* parent, CDlgFormulaMan* manager, int format, int method,
                                             const CString& name, const CString& formula, const CString& caption)
    : CVelBaseDialog(kTemplate, parent), m_format(format), m_method(method), m_name(name), m_formula(formula),
      m_manager(manager), m_caption(caption)
{
}

BOOL CDlgBlockAnalysisItem::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    FillCombo(::GetDlgItem(m_hWnd, kFormat), kFormats, 4, m_format);
    FillCombo(::GetDlgItem(m_hWnd, kMethod), kMethods, 3, m_method);
    ::SetDlgItemTextA(m_hWnd, kName, m_name);
    ::SetDlgItemTextA(m_hWnd, kFormula, m_formula);
    // Setting the name text above can raise EN_CHANGE and so enable OK through UpdateOkButton.
    // Disabling OK comes last, so the form opens with it off until the user changes something.
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

BOOL CDlgBlockAnalysisItem::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == kFormat || id == kMethod) && code == CBN_SELCHANGE) {
        UpdateOkButton();
        return TRUE;
    }
    if (id == kName && code == EN_CHANGE) {
        UpdateOkButton();
        return TRUE;
    }
    switch (id) {
    case kChooseFormula: ChooseFormula(); return TRUE;
    case kNewFormula: NewFormula(); return TRUE;
    case kCancel: OnCancel(); return TRUE;
    default: break;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgBlockAnalysisItem::UpdateOkButton()
{
    // Reads the control, since m_name keeps the old name until OnOK.
    CString name;
    GetDlgItemText(kName, name);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !name.IsEmpty() && !m_formula.IsEmpty());
}

void CDlgBlockAnalysisItem::SetFormula(const CString& formula)
{
    m_formula = formula;
    ::SetDlgItemTextA(m_hWnd, kFormula, m_formula);
    UpdateOkButton();
}

void CDlgBlockAnalysisItem::ChooseFormula()
{
    if (m_manager == nullptr)
        return;
    OpenExpressRequest request(kChooseRequest);
    request.text = "选择指标!";
    m_manager->OpenFormulaTool(0, kChooseRequest, &request);
    // A null argument means no formula came back, and the present one stays.
    if (const auto* formula = static_cast<const CExpression*>(request.argument))
        SetFormula(formula->GetName());
}

void CDlgBlockAnalysisItem::NewFormula()
{
    if (m_manager == nullptr)
        return;
    const auto editor = reinterpret_cast<HWND>(m_manager->NewFormula(kTechnicalIndicator, 0));
    if (editor == NULL || !::IsWindow(editor))
        return;
    // The editor is the manager's modeless window: this item waits while it is shown.
    ::EnableWindow(m_hWnd, FALSE);
    MSG msg;
    while (::IsWindow(editor) && ::IsWindowVisible(editor) && ::IsWindow(m_hWnd)) {
        // On an empty queue the thread sleeps, then the loop tests the windows again before
        // peeking.
        if (!::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        // PM_REMOVE has taken the quit message from the queue, so it is posted again for the outer
        // message loop to end too.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!::IsDialogMessageA(editor, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (!::IsWindow(m_hWnd))
        return;
    ::EnableWindow(m_hWnd, TRUE);
    ::SetActiveWindow(m_hWnd);
    // The name can be read from an editor that was hidden, but not from one already destroyed;
    // then the formula stays unchanged.
    if (!::IsWindow(editor))
        return;
    // Taken only when the editor stored a formula of that name.
    char name[256] = {};
    ::GetDlgItemTextA(editor, kEditorName, name, sizeof name);
    CObject* entry = nullptr;
    CExpressionMap* map = GetSharedFormulaMap();
    if (name[0] != '\0' && map != nullptr && LookupFormula(map, name, kTechnicalIndicator, entry) && entry != nullptr)
        SetFormula(name);
}

void CDlgBlockAnalysisItem::OnOK()
{
    GetDlgItemText(kName, m_name);
    m_name.Trim();
    // A name of blanks enables OK but is empty after trimming; returning here keeps the dialog
    // open.
    if (m_name.IsEmpty()) {
        ::MessageBoxA(m_hWnd, "名称不能为空", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_format = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kFormat, CB_GETCURSEL, 0, 0));
    m_method = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kMethod, CB_GETCURSEL, 0, 0));
    CVelBaseDialog::OnOK();
}
