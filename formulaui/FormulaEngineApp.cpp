#include "formulaui/FormulaEngineApp.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgFormulaFind.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/FormulaManagerAccess.h"
#include "formulaui/backtest/DlgExchOptimize.h"
#include "shared/market/ProgramFolders.h"

FormulaEngineApp::FormulaEngineApp() : CWinApp("Calcforge") {}

CString GetFormulaEngineProfilePath() {
    CString path = GetFolderPath(kFolderSetting);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\') path += "\\";
    return path + "Calcforge.INI";
}

BOOL FormulaEngineApp::InitInstance() {
    SetProfileNameOnce(GetFormulaEngineProfilePath());
    // The back-test tools the manager opens.
    InstallExchTools();
    InstallIndicatorNoteMaker();
    InstallFormulaEditMaker();
    InstallFormulaFindMaker();
    return CWinApp::InitInstance();
}

int FormulaEngineApp::ExitInstance() {
    DeleteFormulaManagerAtUnload();
    ReleaseControlColorBrushes();
    return CWinApp::ExitInstance();
}
