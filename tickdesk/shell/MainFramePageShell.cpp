// The main frame's side of the page frames: its layout flags, the page frame's bars from the
// bar factory, the page's main menu, the title, the page-tab manager's tabs and busy mark.
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/settings/ClientRegistryInfo.h"
#include "tickdesk/shell/DlgToolBarBase.h"
#include "tickdesk/shell/DlgAutoInfoPrompt.h"
#include "tickdesk/shell/DlgToolBarFunction.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/Lvl2RightRoute.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/MainMenus.h"
#include "tickdesk/shell/OpeningPrompt.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "tickdesk/shell/TabManagerWnd.h"
#include "tickdesk/shell/TipOfTheDayDlg.h"
#include "tickdesk/shell/ToolBarEx.h"
#include "tickdesk/shell/UpdateProgramThread.h"

namespace {

class MainFramePageShell : public PageFrameShell {
public:
    WORD GetLayoutFlags() override
    {
        CMainFrame* pMain = GetMainFrame();
        return pMain != nullptr ? pMain->GetShellFlags() : kLayoutNativeFrame;
    }
    CWnd* MakeFrameBar(CZqChildFrame* pFrame, UINT nBarId) override
    {
        CDlgToolBarBase* pBar = pFrame != nullptr ? GetOrCreateDockBar(&pFrame->m_barMap, pFrame, pFrame, nBarId) : nullptr;
        // The page frame destroys its bars' windows when it goes; the objects go with them.
        if (pBar != nullptr)
            pBar->m_bAutoDelete = TRUE;
        return pBar;
    }
    void LayoutFrameBars(CZqChildFrame* pFrame) override
    {
        if (pFrame != nullptr)
            LayoutPageFrameBars(pFrame, pFrame->m_barMap);
    }
    void OnPageFrameActivated(CZqChildFrame* pFrame) override
    {
        if (pFrame != nullptr)
            ShowLevel2RightForPage(GetMainFrame(), pFrame->GetActiveView(), pFrame->m_nPageType);
    }
    BOOL SetMainMenu(UINT nMenuId) override
    {
        CMainFrame* pMain = GetMainFrame();
        HINSTANCE hInstance = AfxGetResourceHandle();
        if (pMain == nullptr)
            return FALSE;
        // A page without a menu of its own shows the main menu of its market group.
        if (::FindResourceA(hInstance, MAKEINTRESOURCEA(nMenuId), MAKEINTRESOURCEA(4)) == NULL)
            return BuildMainMenu() != 0;
        HMENU hMenu = ::LoadMenuA(hInstance, MAKEINTRESOURCEA(nMenuId));
        if (hMenu == NULL)
            return FALSE;
        pMain->GetMenuBar().SetMenu(hMenu);
        if (m_hPageMenu != NULL)
            ::DestroyMenu(m_hPageMenu);
        m_hPageMenu = hMenu;
        return TRUE;
    }
    void UpdateMainTitle() override { UpdateMainFrameTitle("", FALSE); }
    bool HasPageTabs() override
    {
        CTabManagerWnd* pTabs = GetTabManagerWnd();
        return pTabs != nullptr && pTabs->GetStrip() != nullptr;
    }
    void SetPageTabsBusy(bool bBusy) override { bBusy ? CTabManagerWnd::SetBusy() : CTabManagerWnd::ClearBusy(); }
    void RestartPageTabTimer() override
    {
        if (CTabManagerWnd* pTabs = GetTabManagerWnd())
            pTabs->StartSyncTimer();
    }
    void AddPageTab(LPCSTR lpszName, LPCSTR lpszTitle, CWnd* pFrame, int nUserValue) override
    {
        if (CTabManagerWnd* pTabs = GetTabManagerWnd())
            pTabs->AddPageTab(lpszName, lpszTitle, pFrame != nullptr ? pFrame->GetSafeHwnd() : NULL, nUserValue);
    }
    void AddToPageGroupList(LPCSTR lpszName) override { AddPageToCurrentGroup(lpszName); }
    void WriteClientCaption(LPCSTR lpszCaption) override { WriteClientRegistryInfo(lpszCaption); }
    void ShowOpeningPrompt(LPCSTR lpszText) override { ::ShowOpeningPrompt(lpszText); }
    void ShowTipOfTheDay() override { ::ShowTipOfTheDay(); }
    void ShowInfoNotice(CommNotify* pNotify) override
    {
        if (CDlgAutoInfoPrompt* pNotifier = ::ShowAutoInfoPrompt(nullptr, TRUE))
            AfxSendInProcess(pNotifier->m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), 0,
                             reinterpret_cast<LPARAM>(pNotify));
    }
    void ApplySystemOptions() override
    {
        if (CMainFrame* pMain = GetMainFrame())
            pMain->ApplySystemOptions();
    }
    void StartUpdatePrompt() override { ::StartUpdateProgramThread(); }
    bool IsUpdatePromptRunning() override { return ::IsUpdatePromptRunning(); }

private:
    HMENU m_hPageMenu = NULL;
};

MainFramePageShell g_pageShell;

}  // namespace

void ConnectPageFrameShell(bool bConnect)
{
    if (bConnect)
        SetPageFrameShell(&g_pageShell);
    else if (GetPageFrameShell() == &g_pageShell)
        SetPageFrameShell(nullptr);
    if (bConnect)
        ConnectFunctionBar();
    // The indicator and chart pop-ups open below the main tool bar.
    SetPopupReferenceSource(bConnect ? PopupReferenceSource([]() -> CWnd* { return GetMainToolBar(); }) : nullptr);
    // The server dialogue's program-wide windows come and go with the shell.
    ConnectDialogueWindows(bConnect);
}
