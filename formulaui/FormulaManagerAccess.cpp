#include "formulaui/FormulaManagerAccess.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/WndKeyboard.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/manager/EditorBackground.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "shared/market/ControlColourBlock.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/LibraryMessageHook.h"
#include "formulaui/manager/ManagerImages.h"
#include "platform/classlib/WinApp.h"

namespace {

CDlgFormulaMan* g_manager = nullptr;

constexpr DWORD kPopupManagerStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

void EnableRichEdit() {
    static const HMODULE richEdit = ::LoadLibraryA("RICHED20.DLL");
    (void)richEdit;
}

// A group's colour from the block kept by kind 1, when the block holds it.
bool ReadKeptColour(const void* kept, int group, COLORREF* colour) {
    uint32_t value = 0;
    if (!ReadControlColourGroupColour(kept, group, &value)) return false;
    *colour = static_cast<COLORREF>(value);
    return true;
}

// The trees' background: the seventh group of the control colours (its colour at 164 of the block).
bool TreeBackground(COLORREF* colour) {
    if (const void* kept = GetKeptColorBlock()) return ReadKeptColour(kept, 7, colour);
    const ControlColorGroup* group = GetControlColorGroup(7);
    if (group == nullptr || group->brush == NULL) return false;
    *colour = group->colour;
    return true;
}

// The source editor's and the parameter grid's background: the editors' group, read as the
// wizard and the report lists read it.
bool EditorColour(COLORREF* colour) {
    *colour = GetEditorBackgroundColour();
    return true;
}

BOOL CALLBACK RecolourIfTree(HWND window, LPARAM colour) {
    if (dynamic_cast<CFormulaTree*>(CWnd::FromHandlePermanent(window)) != nullptr)
        ::SendMessageA(window, TVM_SETBKCOLOR, 0, colour);
    return TRUE;
}

BOOL CALLBACK RecolourTreesOf(HWND top, LPARAM colour) {
    RecolourIfTree(top, colour);
    ::EnumChildWindows(top, &RecolourIfTree, colour);
    return TRUE;
}

}  // namespace

void RecolourFormulaTrees() {
    COLORREF colour = 0;
    if (!CFormulaTree::GetBackground(&colour)) return;
    ::EnumThreadWindows(::GetCurrentThreadId(), &RecolourTreesOf, static_cast<LPARAM>(colour));
}

CDlgFormulaMan* GetFormulaManager() { return g_manager; }
int GetOpenMode() { return GetManagerCreationMode(); }
void SetOpenMode(int mode) { SetManagerCreationMode(mode); }

CDlgFormulaMan* CreateFormulaManager(HWND mainWindow, int** showRequest) {
    if (mainWindow != NULL) SetFormulaMainWindow(mainWindow);
    EnableRichEdit();
    InstallLibraryMessageHook();
    CFormulaTree::SetBackgroundSource(&TreeBackground);
    SetEditorBackgroundSource(&EditorColour);
    InstallFormulaGridKit();
    DWORD style = WS_CHILD;
    if (GetOpenMode() == 2) {
        style = kPopupManagerStyle;
        SetOpenMode(0);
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
    return GetOpenMode() != 0 ? reinterpret_cast<LRESULT>(manager) : reinterpret_cast<LRESULT>(manager->GetSafeHwnd());
}

void DeleteFormulaManagerAtUnload() {
    DestroyKeyboardWizard();  // its window must not outlive the library's code
    RemoveLibraryMessageHook();  // its code goes with the library
    if (GetOpenMode() != 1) {
        if (CDlgFormulaMan* manager = g_manager) {
            if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == manager) app->m_pMainWnd = nullptr;
            if (manager->GetSafeHwnd() != NULL && ::IsWindow(manager->GetSafeHwnd())) manager->DestroyWindow();
            if (g_manager == manager) {  // no window: the object goes here
                g_manager = nullptr;
                delete manager;
            }
        }
        ResetSharedObjects();
        ReleaseManagerImages();  // the library's own maps go with it; the main program's stay
    }
}
