// The eight exports of Calcforge.dll. No C++ exception leaves an export: a failure answers 0.
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/FormulaManagerAccess.h"
#include "formulaui/FormulaMessageBridge.h"
#include "formulaui/OpenExpressDispatch.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/LibraryMessageHook.h"
#include "platform/classlib/WinApp.h"

namespace {

// Runs the body and hands back its result, or the given failure value when a C++ exception escapes
// it. The caller names Result explicitly, so failures such as 0 or nullptr convert to the export's
// own return type.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace

extern "C" {

// The mode is stored first because both creation and the answer read it. With mode 2 and no
// manager, creation makes a pop-up and sets the mode back to 0, so the caller gets the window
// handle. With a manager already there the mode stays 2, and the caller gets the object's address.
LRESULT WINAPI VelOpenCompile(HWND mainWindow, int** showRequest, int openMode, int) {
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        SetOpenMode(openMode);
        // An existing manager is only shown again; mainWindow and showRequest are not looked at.
        if (CDlgFormulaMan* manager = GetFormulaManager()) {
            manager->Show(1);
            return FormulaManagerAnswer(manager);
        }
        return FormulaManagerAnswer(CreateFormulaManager(mainWindow, showRequest));
    });
}

int WINAPI VelCloseCompile(int) {
    return Guarded<int>(0, [&]() -> int {
        // The hook goes even when no manager was ever created, so this stands before the null
        // test.
        RemoveLibraryMessageHook();
        CDlgFormulaMan* manager = GetFormulaManager();
        if (manager == nullptr) return 0;
        // The application must not keep a pointer to a window about to be destroyed.
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == manager) app->m_pMainWnd = nullptr;
        manager->Show(0);
        // Saving comes before DestroyWindow, while the manager and its trees still exist.
        manager->SaveAllTrees();
        manager->DestroyWindow();
        return 0;
    });
}

LRESULT WINAPI VelOpenExpress(int parentOrMode, OpenExpressRequest* request) {
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (request == nullptr) return 0;
        CDlgFormulaMan* manager = EnsureFormulaManager();
        return manager != nullptr ? DispatchOpenExpress(manager, parentOrMode, request) : 0;
    });
}

int WINAPI VelOnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded<int>(0, [&] { return BridgeManagerMessage(GetFormulaManager(), message, wParam, lParam); });
}

void* WINAPI ZqShowExpression(const char* name) {
    return Guarded<void*>(nullptr, [&]() -> void* {
        CDlgFormulaMan* manager = GetFormulaManager();
        // Without a manager the search is not even made, whereas ZqFindExpression searches
        // regardless.
        if (manager == nullptr) return nullptr;
        CExpression* formula = FindFormulaContaining(name);
        if (formula != nullptr) manager->ShowFormula(formula);
        return formula;
    });
}

void* WINAPI ZqFindExpression(const char* name) {
    return Guarded<void*>(nullptr, [&]() -> void* { return FindFormulaContaining(name); });
}

void WINAPI SetControlColor(int kind, void* colourBlock) {
    // Guarded needs a value to return, so the body answers a 0 that nobody reads.
    Guarded<int>(0, [&] {
        ApplyControlColors(kind, colourBlock);
        if (colourBlock != nullptr) RecolourFormulaTrees();  // the trees already shown follow
        return 0;
    });
}

int32_t WINAPI VelcedifExpress() { return kFormulaEngineIdentity; }

}  // extern "C"
