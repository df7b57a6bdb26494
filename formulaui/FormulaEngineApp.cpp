/*
 * Sets up the library's profile and registers its tools and dialogs when the application object
 * starts, then takes the manager and the shared brushes down when it ends. The framework calls
 * InitInstance and ExitInstance; both finish with the base class.
 */
#include "formulaui/FormulaEngineApp.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/manager/DlgFormulaEdit.h"
#include "formulaui/manager/DlgFormulaFind.h"
#include "formulaui/manager/DlgFormulaImport.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/FormulaManagerAccess.h"
#include "formulaui/backtest/DlgExchOptimize.h"
#include "formulaui/screening/ScreeningTools.h"
#include "shared/market/ProgramFolders.h"

FormulaEngineApp::FormulaEngineApp() : CWinApp("Calcforge") {}

CString GetFormulaEngineProfilePath() { return GetLibraryProfilePath(); }

BOOL FormulaEngineApp::InitInstance() {
    SetProfileNameOnce(GetFormulaEngineProfilePath());
    // The back-test tools the manager opens.
    InstallExchTools();
    // The formula chooser and the other screening tools.
    InstallScreeningTools();
    InstallIndicatorNoteMaker();
    InstallFormulaEditMaker();
    InstallFormulaFindMaker();
    InstallFormulaImportTool();
    return CWinApp::InitInstance();
}

int FormulaEngineApp::ExitInstance() {
    // The manager goes before the brushes, since the trees' colour source reads the control colour
    // groups.
    DeleteFormulaManagerAtUnload();
    ReleaseControlColorBrushes();
    return CWinApp::ExitInstance();
}
