#include "tickdesk/shell/StartStateProbes.h"
#include <cstring>
#include "chartlib/indicators/MoveCostSettings.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/SelfSelectedCodes.h"
#include "tickdesk/infoservice/DynNewsShared.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/MainFrmTopTitle.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/shell/OpeningPrompt.h"
#include "tickdesk/shell/SuperTitle.h"
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tickdesk/tools/Stock2HKDlg.h"

namespace {

bool Say(std::string& detail, bool ok, const char* what)
{
    if (!ok)
        detail = what;
    return ok;
}

// The application object's own members: nothing held before its start.
const CTickdeskApp* TickdeskApp() { return dynamic_cast<const CTickdeskApp*>(AfxGetApp()); }
bool ProbeRichEdit(std::string& d)
{
    const CTickdeskApp* app = TickdeskApp();
    return Say(d, app == nullptr || !app->HasRichEditLibrary(), "RICHED20.DLL is held");
}
bool ProbeAppCommFile(std::string& d)
{
    const CTickdeskApp* app = TickdeskApp();
    return Say(d, app == nullptr || !app->HasCommFilePath(), "the path is fixed");
}
// The top tool bar's buttons live in the main frame's title strips: none before the frame.
bool ProbeTopButtons(std::string& d)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CMainFrmTopTitle* title = frame != nullptr ? frame->GetTopTitleBar() : nullptr;
    return Say(d, title == nullptr || title->GetLeftStrip().GetCount() + title->GetRightStrip().GetCount() == 0,
               "the top tool bar has buttons");
}
bool ProbeOpenPrompt(std::string& d) { return Say(d, !HasPendingOpeningPromptText(), "a prompt text waits"); }
bool ProbeSuperTitles(std::string& d) { return Say(d, CSuperTitle::CountLive() == 0, "caption bars exist"); }
bool ProbeMenuItemTexts(std::string& d) { return Say(d, GetMenuXPTextCounts().byId == 0, "item texts held"); }
bool ProbeSubMenuTexts(std::string& d) { return Say(d, GetMenuXPTextCounts().bySubMenu == 0, "sub-menu texts held"); }
bool ProbeMenuXPWindows(std::string& d) { return Say(d, CountMenuXPWindows() == 0, "windows marked"); }
bool ProbeInsertEntries(std::string& d) { return Say(d, CountInsertContentEntries() == 0, "menu entries held"); }
bool ProbeInsertMenus(std::string& d)
{
    return Say(d, GetInsertContentPopup() == NULL && GetUnitContextMenu() == NULL, "the menus are built");
}
bool ProbePlugins(std::string& d) { return Say(d, CountOutDataPlugins() == 0, "plug-ins made"); }
bool ProbeLocalComm(std::string& d) { return Say(d, GetLocalCommLibrary() == nullptr, "the local store's binder exists"); }
bool ProbeNotifyWindows(std::string& d) { return Say(d, GetNotifyWindowCount() == 0, "windows listed"); }

bool ProbeApp(std::string& d) { return Say(d, AfxGetApp() != nullptr, "no application object"); }
bool ProbePageTemplates(std::string& d)
{
    return Say(d, FindPageTemplate(26201) == nullptr && FindPageTemplate(-1) == nullptr, "page templates registered");
}
bool ProbePageFrames(std::string& d) { return Say(d, GetActiveChildFrame() == nullptr, "a page frame is open"); }
bool ProbeFormulaEngine(std::string& d)
{
    return Say(d, !GetFormulaEngineLibrary().IsLoaded(), "the formula library is loaded");
}
bool ProbeReportWindows(std::string& d) { return Say(d, COrnStockYjbgList::Instance().Count() == 0, "report windows open"); }
bool ProbeMoveCost(std::string& d)
{
    const MoveCostSettings* settings = GetMoveCostSettings();
    if (settings == nullptr)
        return Say(d, false, "no settings record");
    MoveCostSettings defaults{};
    defaults.SetDefaults();
    return Say(d, std::memcmp(settings, &defaults, sizeof defaults) == 0, "not the defaults");
}

bool ProbeNewsBarWindows(std::string& d) { return Say(d, GetDynNewsShared().tickers.empty(), "a ticker exists"); }
bool ProbeNewsBarFont(std::string& d) { return Say(d, GetDynNewsShared().font == NULL, "the ticker font exists"); }
bool ProbeNewsBarImages(std::string& d) { return Say(d, GetDynNewsShared().images == NULL, "the ticker images exist"); }
bool ProbeNewsBarFields(std::string& d) { return Say(d, GetDynNewsShared().fieldIds.empty(), "quote fields held"); }
bool ProbeNewsBarStyle(std::string& d)
{
    const DynNewsSettings defaults = MakeDefaultDynNewsSettings();
    return Say(d, std::memcmp(&GetDynNewsShared().settings, &defaults, sizeof defaults) == 0, "not the defaults");
}

// The report grid, the chart objects, the calculation's range and the table windows.
bool ProbeSelfSelected(std::string& d) { return Say(d, CountSelfSelectedCodes() == 0, "self-selected codes held"); }
bool ProbeColumnGroups(std::string& d) { return Say(d, GetColumnGroupCount() == 0, "column groups registered"); }
bool ProbePendingRequests(std::string& d) { return Say(d, !HasPendingRequests(), "a request batch is pending"); }
bool ProbeSelectRange(std::string& d) { return Say(d, RangeStockArray().GetSize() == 0, "the range holds stocks"); }
bool ProbeLastFinFormula(std::string& d)
{
    return Say(d, CViewGraphAnalyse::PeekLastFinancialFormula().IsEmpty(), "a finance formula is held");
}
// The pairs live in the one comparison window, which no start has opened.
bool ProbeHaPairs(std::string& d)
{
    const CStock2HKDlg* dialog = GetStock2HKDialog();
    return Say(d, dialog == nullptr || dialog->Pairs().empty(), "A/H pairs held");
}

}  // namespace

void InstallStartStateProbes()
{
    SetStartProbe("g_richEditLibrary", ProbeRichEdit);
    SetStartProbe("g_topToolbarButtons", ProbeTopButtons);
    SetStartProbe("theApp", ProbeApp);
    SetStartProbe("g_strAppCommIniPath", ProbeAppCommFile);
    SetStartProbe("g_strOpenPromptText", ProbeOpenPrompt);
    SetStartProbe("g_mapSuperTitles", ProbeSuperTitles);
    SetStartProbe("g_mapMenuItemText", ProbeMenuItemTexts);
    SetStartProbe("g_mapSubMenuText", ProbeSubMenuTexts);
    SetStartProbe("g_mapMenuXPWindows", ProbeMenuXPWindows);
    SetStartProbe("g_mapPageTemplates", ProbePageTemplates);
    SetStartProbe("g_mapInsertContentMenus", ProbeInsertEntries);
    SetStartProbe("g_insertContentMenus", ProbeInsertMenus);
    SetStartProbe("g_mapOutDataPlugins", ProbePlugins);
    SetStartProbe("g_pFormulaEngine", ProbeFormulaEngine);
    SetStartProbe("g_pLocalComm", ProbeLocalComm);
    SetStartProbe("g_mapPageFrames", ProbePageFrames);
    SetStartProbe("g_notifyWindows", ProbeNotifyWindows);
    SetStartProbe("g_reportWindows", ProbeReportWindows);
    SetStartProbe("g_moveCostSettings", ProbeMoveCost);
    SetStartProbe("g_newsBar", ProbeNewsBarWindows);
    SetStartProbe("g_newsBarWindows", ProbeNewsBarWindows);
    SetStartProbe("g_newsBarStyle", ProbeNewsBarStyle);
    SetStartProbe("g_newsBarFont", ProbeNewsBarFont);
    SetStartProbe("g_newsBarFields", ProbeNewsBarFields);
    SetStartProbe("g_newsBarImages", ProbeNewsBarImages);
    SetStartProbe("g_mapSelfSelected", ProbeSelfSelected);
    SetStartProbe("g_mapColumnGroups", ProbeColumnGroups);
    SetStartProbe("g_mapPendingRequests", ProbePendingRequests);
    SetStartProbe("g_selectRange", ProbeSelectRange);
    SetStartProbe("g_strLastFinFormula", ProbeLastFinFormula);
    SetStartProbe("g_haPairs", ProbeHaPairs);
}

StartStateReport CheckProgramStartState()
{
    InstallStartStateProbes();
    return RunStartStateCheck();
}
