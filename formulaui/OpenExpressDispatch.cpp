/*
 * Routes a request to the manager method for its type and passes that method's answer back where
 * there is one. The group bits 0xF00 are examined first; types without group bits get a second
 * look at their full value. Types that match no case are opened as tools, with the manager given
 * the whole type number.
 */
#include "formulaui/OpenExpressDispatch.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/DlgFormulaMan.h"

namespace {

// A new formula from a request: kind 1, tool option 12.
constexpr int kNewFormulaKind = 1;
constexpr int kNewFormulaOption = 12;

// Types whose group (AND 0xF00) is 0: the two exact requests, or a tool.
LRESULT DispatchUngrouped(CDlgFormulaMan* manager, int parentOrMode, OpenExpressRequest* request) {
    // The full type counts here: 0x2000 saves, but 0x2010, whose group is also 0, goes to the
    // tools.
    switch (request->type) {
        case kRequestSaveTrees: manager->SaveAllTrees(); return 0;
        case kRequestNothing: return 0;
        default: return manager->OpenFormulaTool(parentOrMode, request->type, request);
    }
}

}  // namespace

LRESULT DispatchOpenExpress(CDlgFormulaMan* manager, int parentOrMode, OpenExpressRequest* request) {
    if (manager == nullptr || request == nullptr) return 0;
    // 0x960 AND 0xF00 gives 0x900, which no case names, so it reaches the default as a tool with
    // its full type 0x960.
    switch (request->type & 0xF00) {
        case kRequestUpdateFormula:
            AfxSendInProcess(manager->GetSafeHwnd(), kManagerUpdateFormula, kUpdateFormulaInTree, reinterpret_cast<LPARAM>(request->argument));
            return 0;
        case kRequestUsageNotes: return manager->ShowUsageNotes(request);
        case kRequestParamNotes: return manager->ShowParamNotes(request);
        case kRequestFormulaTree:
            return manager->CreateFormulaTree(static_cast<HWND>(request->argument), request->type, request->first);
        case kRequestPopupList: manager->ShowPopupList(parentOrMode, request); return 0;
        case kRequestKeyboardWizard: return manager->ShowKeyboardWizard(parentOrMode, request->text, request->argument);
        case kRequestNewFormula: return manager->NewFormula(kNewFormulaKind, kNewFormulaOption);
        case 0: return DispatchUngrouped(manager, parentOrMode, request);
        default: return manager->OpenFormulaTool(parentOrMode, request->type, request);
    }
}
