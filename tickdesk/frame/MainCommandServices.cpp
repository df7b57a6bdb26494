/*
 * Supplies the default answers to what the main commands ask of a page, the dialogs and the shell,
 * as virtual methods of one replaceable object. A method with a page operation behind it checks
 * the page for null and forwards; many of the others log through Missing and return false or
 * nothing, which a caller reads as a cancel. GetMainCommandServices hands out the current object,
 * built on first use, and ReplaceMainCommandServices swaps it. After a swap the old object belongs
 * to the caller of the replace function, so a reference fetched earlier lives only as long as that
 * caller keeps it.
 */
#include "tickdesk/frame/MainCommandServices.h"
#include "shared/market/SeamRegistry.h"
#include <set>
#include <string>
#include "platform/classlib/FileDialog.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/grid/SelfSelectedCodes.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/ViewCutPage.h"

int SyntheticClickFlag = 0;

void MainCommandServices::Missing(LPCSTR lpszWhat)
{
    static std::set<std::string> logged;
    // Null is tested first because a std::string cannot be built from it. The second member of
    // insert's result is true only for a text not yet in the set, so a command chosen ten times
    // writes one line.
    if (lpszWhat == nullptr || !logged.insert(lpszWhat).second)
        return;
    CString line;
    line.Format("%s: not available in this build", lpszWhat);
    WriteFrameErrorLog(__LINE__, line);
}

void MainCommandServices::RunMenuCommandText(CViewCutPage*, LPCSTR) { Missing("RunMenuCommandText"); }
DWORD MainCommandServices::TestViewFlags(CViewCutPage* pPage, DWORD mask)
{
    return pPage != nullptr ? pPage->TestFlag(mask) : 0;
}

StockEntry* MainCommandServices::GetPageStock(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return nullptr;
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    // A request whose stock code is empty counts as no stock, so the lookup never runs on a blank
    // key.
    if (pRequest == nullptr || GetStockCodeLength(&pRequest->stock) == 0)
        return nullptr;
    return FindStock(&pRequest->stock, false);
}

bool MainCommandServices::AskMultiPeriod(CWnd*)
{
    Missing("CInputMultiPeriod");
    return false;
}

void MainCommandServices::OpenTechAnalysis(CViewCutPage* pPage, StockEntry* pStock)
{
    if (pPage != nullptr)
        OpenPageTechAnalysis(pPage, pStock);
}
void MainCommandServices::ApplyExRightsMode(CViewCutPage*, UINT) { Missing("ApplyExRightsMode"); }
void MainCommandServices::ReloadViewData(CViewCutPage*, StockEntry*, int) { Missing("ReloadViewData"); }
void MainCommandServices::PageBlockCommand(CViewCutPage* pPage, UINT nCommand)
{
    if (pPage != nullptr)
        pPage->OpenReportCommand(nCommand);
}
bool MainCommandServices::IsAutoSwitchRunning(CViewCutPage* pPage) { return pPage != nullptr && pPage->autoSwitch != 0; }

void MainCommandServices::EnableAutoSwitch(CViewCutPage* pPage, bool bOn)
{
    if (pPage != nullptr)
        pPage->EnableAutoSwitch(bOn ? TRUE : FALSE);
}

bool MainCommandServices::ChooseImportFile(CWnd* pParent, CString& path)
{
    CFileDialog dialog(TRUE, "txt", NULL, 6, "文本文件(*.txt)|*.txt||", pParent);
    // On cancel the caller's path keeps its old value; it is written only after OK.
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

void MainCommandServices::OpenChartCommand(CViewCutPage* pPage, UINT nCommand, int)
{
    if (pPage != nullptr)
        RunPageChartCommand(pPage, nCommand);
}
void MainCommandServices::ToggleMainFrameBar(UINT) { Missing("main frame bars"); }
CWnd* MainCommandServices::GetTickerWindow() { return nullptr; }
bool MainCommandServices::IsMainFrameBarVisible(UINT) { return false; }

bool MainCommandServices::UpdatePageCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    // The page's update slot answers nothing yet: it may set the item, the frame's rules follow.
    if (pPage != nullptr)
        pPage->OnUpdatePageCommand(pCmdUI);
    return false;
}
void MainCommandServices::RelayoutStatusBar() {}
CWnd* MainCommandServices::GetStatusBarWindow() { return nullptr; }

void MainCommandServices::HideTopPage(CViewCutPage*) { Missing("the split page's hide operation"); }

bool MainCommandServices::RunChangePasswordDialog(CWnd*, PasswordAccountRecord*)
{
    Missing("CDlgChangePassword");
    return false;
}

void MainCommandServices::ShowMemoBrowser(CZqChildFrame*, CViewCutPage*) { Missing("the memo browser"); }

CString MainCommandServices::GetCurrentTabBlock(CViewCutPage*) { return CString(); }
void MainCommandServices::ReloadSelfSelectedCodes() { LoadSelfSelectedCodeMap(); }

namespace {
std::unique_ptr<MainCommandServices>& Current()
{
    // A static inside the function is built at the first call, so code running during program
    // start can ask for the services whatever the order of static initialization.
    static std::unique_ptr<MainCommandServices> services = std::make_unique<MainCommandServices>();
    return services;
}
}  // namespace

MainCommandServices& GetMainCommandServices() { return *Current(); }

ZQ_SEAM(MainCommandServices);
std::unique_ptr<MainCommandServices> ReplaceMainCommandServices(std::unique_ptr<MainCommandServices> services)
{
    ZQ_SEAM_SET(MainCommandServices, services);
    // Null asks for the defaults again. The holder is thus never empty, which
    // GetMainCommandServices relies on when it dereferences without a test.
    if (!services)
        services = std::make_unique<MainCommandServices>();
    // After the swap the parameter holds the previous object, and returning it passes ownership
    // out, so a test can put it back later.
    std::swap(services, Current());
    return services;
}
