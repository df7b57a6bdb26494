#include "formulaui/manager/DlgFormulaMan.h"
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/WndKeyboard.h"
#include "formula/engine/FormulaMainWindow.h"

namespace {

bool RegisterManagerClass() {
    static const bool registered = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;  // the window object takes the messages over
        wc.hInstance = AfxGetModuleInstance();
        wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormulaManagerClass;
        return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

std::vector<CDlgFormulaMan*>& RetiredManagers() {
    static std::vector<CDlgFormulaMan*> managers;
    return managers;
}

// The formula kinds a name may be stored under, the bare name last.
constexpr int kLookupKinds[] = {1, 2, 4, 8, 16, 17, 0};

}  // namespace

CDlgFormulaMan::CDlgFormulaMan(CDlgFormulaMan** managerCell) : m_ppManagerCell(managerCell) {}

CDlgFormulaMan::~CDlgFormulaMan() {
    if (m_ppManagerCell != nullptr && *m_ppManagerCell == this) *m_ppManagerCell = nullptr;
}

BOOL CDlgFormulaMan::Create(UINT, HWND parent, DWORD style) {
    if (!RegisterManagerClass()) return FALSE;
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    if ((style & WS_CHILD) && (parent == NULL || !::IsWindow(parent))) {
        style = (style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
        parent = NULL;
    }
    if (!CreateEx(0, kFormulaManagerClass, "", style | WS_CLIPCHILDREN, 0, 0, 640, 480, parent, NULL)) return FALSE;
    InitSharedObjects();
    return TRUE;
}

void CDlgFormulaMan::Show(int show) {
    if (m_hWnd != NULL) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgFormulaMan::SaveAllTrees() {}

LRESULT CDlgFormulaMan::ShowUsageNotes(OpenExpressRequest*) { return 0; }
LRESULT CDlgFormulaMan::ShowParamNotes(OpenExpressRequest*) { return 0; }
LRESULT CDlgFormulaMan::CreateFormulaTree(OpenExpressRequest*) { return 0; }
LRESULT CDlgFormulaMan::ShowKeyboardWizard(const char* text, const void* placement)
{
    // Only a wizard made by a list request is shown.
    CWndKeyboard* wizard = GetKeyboardWizard();
    if (wizard == nullptr)
        return 0;
    return reinterpret_cast<LRESULT>(wizard->ShowForRequest(text, placement));
}
LRESULT CDlgFormulaMan::NewFormula(int, int) { return 0; }
LRESULT CDlgFormulaMan::ShowPopupList(bool replace, void* items)
{
    CWndKeyboard* wizard = EnsureKeyboardWizard(GetFormulaMainWindow());
    if (wizard != nullptr && replace)
        wizard->ReplaceRanges(static_cast<const KeyboardCategoryList*>(items));
    return 0;
}
LRESULT CDlgFormulaMan::OpenFormulaTool(int, OpenExpressRequest*) { return 0; }
void CDlgFormulaMan::ShowFormula(CExpression*) {}

LRESULT CDlgFormulaMan::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kManagerUpdateFormula) return OnUpdateFormula(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDlgFormulaMan::OnUpdateFormula(WPARAM wParam, LPARAM lParam) {
    if (wParam == kUpdateFormulaInTree && lParam != 0) ++m_updates;
    return 0;
}

void CDlgFormulaMan::PostNcDestroy() {
    // The window is gone: no request may reach the object any more; it is deleted at unloading.
    if (m_ppManagerCell != nullptr && *m_ppManagerCell == this) {
        *m_ppManagerCell = nullptr;
        RetiredManagers().push_back(this);
    }
}

void DeleteRetiredFormulaManagers() {
    std::vector<CDlgFormulaMan*> retired;
    retired.swap(RetiredManagers());
    for (CDlgFormulaMan* manager : retired) delete manager;
}

CExpression* FindFormulaByName(LPCSTR name) {
    CExpressionMap* map = GetSharedFormulaMap();
    if (name == nullptr || *name == '\0' || map == nullptr) return nullptr;
    for (int kind : kLookupKinds) {
        CObject* object = nullptr;
        if (!LookupFormula(map, name, kind, object) || object == nullptr) continue;
        CExpression* formula = static_cast<CValue*>(object)->GetExpression();
        if (formula != nullptr) return formula;
    }
    return nullptr;
}
