#include "formulaui/screening/ScreeningTools.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "formulaui/screening/DlgChooseFormula.h"

namespace {

// Over the main window, which the modal run disables, so that the choice stays in front.
CWnd* ToolParent(CDlgFormulaMan* manager) {
    const HWND main = GetFormulaMainWindow();
    if (main != NULL && ::IsWindow(main)) return CWnd::FromHandle(main);
    return manager;
}

LRESULT OpenChooseFormula(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    if (request == nullptr) return 0;
    CDlgChooseFormula dialog(ToolParent(manager), manager, request);
    dialog.SetMode(CDlgChooseFormula::ModeRequest);
    if (request->second != 0) dialog.SetToolValue(request->second);
    dialog.DoModal();
    return 0;
}

}  // namespace

void InstallScreeningTools() { RegisterFormulaToolOpener(kRequestChooseFirst, kRequestChooseLast, &OpenChooseFormula); }
