#include "formulaui/FormulaManagerAccess.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/WndKeyboard.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/WinApp.h"

namespace {

CDlgFormulaMan* g_manager = nullptr;
int g_openMode = 0;

constexpr DWORD kPopupManagerStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

void EnableRichEdit() {
    static const HMODULE richEdit = ::LoadLibraryA("RICHED20.DLL");
    (void)richEdit;
}

}  // namespace

CDlgFormulaMan* GetFormulaManager() { return g_manager; }
int GetOpenMode() { return g_openMode; }
void SetOpenMode(int mode) { g_openMode = mode; }

CDlgFormulaMan* CreateFormulaManager(HWND mainWindow, int** showRequest) {
    if (mainWindow != NULL) SetFormulaMainWindow(mainWindow);
    EnableRichEdit();
    DWORD style = WS_CHILD;
    if (g_openMode == 2) {
        style = kPopupManagerStyle;
        g_openMode = 0;
    }
    auto* manager = new CDlgFormulaMan(&g_manager);
    g_manager = manager;
    if (!manager->Create(kFormulaManagerTemplate, GetFormulaMainWindow(), style)) {
        g_manager = nullptr;
        delete manager;
        return nullptr;
    }
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = manager;
    if (showRequest != nullptr && *showRequest != nullptr) manager->Show(1);
    return manager;
}

CDlgFormulaMan* EnsureFormulaManager() {
    if (g_manager != nullptr) return g_manager;
    return CreateFormulaManager(NULL, nullptr);
}

LRESULT FormulaManagerAnswer(CDlgFormulaMan* manager) {
    if (manager == nullptr) return 0;
    return g_openMode != 0 ? reinterpret_cast<LRESULT>(manager) : reinterpret_cast<LRESULT>(manager->GetSafeHwnd());
}

void DeleteFormulaManagerAtUnload() {
    DestroyKeyboardWizard();  // its window must not outlive the library's code
    if (g_openMode != 1) {
        if (CDlgFormulaMan* manager = g_manager) {
            if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == manager) app->m_pMainWnd = nullptr;
            if (manager->GetSafeHwnd() != NULL && ::IsWindow(manager->GetSafeHwnd())) manager->DestroyWindow();
            if (g_manager == manager) {  // no window to retire it
                g_manager = nullptr;
                delete manager;
            }
        }
        DeleteRetiredFormulaManagers();
        ResetSharedObjects();  // the library's own maps go with it; the main program's stay
    }
}
