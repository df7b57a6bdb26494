// What title button clicks reach in the program: the frames, the pages and the tab manager.
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PagesByName.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/shell/DlgToolBarBase.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/InfoTreeBarHost.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/TabManagerWnd.h"
#include "tickdesk/shell/TitleButtonStrip.h"

namespace {

TitleButtonActions g_realActions;
TitleButtonActions* g_pActions = &g_realActions;

CMainFrame* MainFrame()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main) : nullptr;
}

} // namespace

TitleButtonActions* GetTitleButtonActions() { return g_pActions; }

TitleButtonActions* SetTitleButtonActions(TitleButtonActions* pActions)
{
    TitleButtonActions* old = g_pActions;
    g_pActions = pActions != nullptr ? pActions : &g_realActions;
    return old;
}

int TitleButtonActions::TrackMarketMenu(CWnd* pOwner, CPoint point, int key)
{
    return TrackMarketTabMenu(pOwner, point, key, 0, nullptr);
}

void TitleButtonActions::CommandToMainFrame(UINT id)
{
    CMainFrame* frame = MainFrame();
    if (frame == nullptr)
        return;
    frame->SendMessage(WM_COMMAND, id, 0);
    // The page frame in front again, its page the active view.
    if (CZqChildFrame* page = GetActiveChildFrame()) {
        page->ActivateFrame(SW_SHOW);
        page->SetActiveView(reinterpret_cast<CView*>(page->GetActiveCutPage()));
    }
}

void TitleButtonActions::CommandToActivePage(UINT id)
{
    if (CZqChildFrame* page = GetActiveChildFrame())
        page->SendMessage(WM_COMMAND, id, 0);
}

void TitleButtonActions::ExecuteInfoItem(const CString& name, const CString& address)
{
    if (CZqChildFrame* page = GetActiveChildFrame())
        page->ExecuteInfoItem(name, CString(), address);
}

BOOL TitleButtonActions::OpenPage(const char* name, BOOL bActivate)
{
    return OpenPageWithDialog(name, bActivate) != nullptr;
}

BOOL TitleButtonActions::ClosePage(const char* name)
{
    CZqChildFrame* page = OpenPageWithDialog(name, FALSE);
    if (page == nullptr)
        return FALSE;
    page->SendMessage(WM_COMMAND, 40507, 0);  // "关闭当前页面"
    return TRUE;
}

BOOL TitleButtonActions::LoadGroup(const char* name)
{
    CTabManagerWnd* tabs = GetTabManagerWnd();
    return tabs != nullptr && tabs->LoadGroup(name, TRUE);
}

int TitleButtonActions::ShowInfoTreeItem(int item) { return ::ShowInfoTreeItem(item); }

BOOL TitleButtonActions::AskDelete()
{
    return AfxMessageBox("是否从工具条里删除?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TitleButtonActions::OpenPageType(int type) { GetFrameDragServices().FindPageFrame(type); }

CString TitleButtonActions::InfoSiteBase()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString("system", "InfoSiteUrl", "") : CString();
}

int TitleButtonActions::TrackDropDownMenu(const std::vector<CString>& captions, CPoint point)
{
    CVelMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    for (size_t i = 0; i < captions.size(); ++i)
        menu.AppendMenu(MF_STRING, i + 1, captions[i]);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 40502, "新建...");
    menu.AppendMenu(MF_STRING, 40504, "保存");
    return menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, point.x, point.y, AfxGetMainWnd());
}

BOOL TitleButtonActions::SaveNewPage(CString* pName)
{
    CZqChildFrame* page = SavePageFile("", pName);
    if (page == nullptr)
        return FALSE;
    page->SendMessage(WM_COMMAND, 40504, 0);
    return TRUE;
}

void TitleButtonActions::HandCodeToActiveView()
{
    CZqChildFrame* page = GetActiveChildFrame();
    CViewCutPage* view = page != nullptr ? page->GetActiveCutPage() : nullptr;
    const StockEntry* stock = view != nullptr ? view->GetCurrentStock() : nullptr;
    if (stock == nullptr || GetStockCodeLength(&stock->key) == 0)
        return;
    OpenPageUserStockItems(stock->key.GetCode());
}

// Bar 4101, the information tree bar, with the tree page of the key.
int ShowInfoTreeItem(int item)
{
    CMainFrame* frame = MainFrame();
    if (frame == nullptr)
        return 0;
    const BOOL existed = LookupControlBar(&frame->GetBarMap(), kBarInfoTree) != nullptr;
    CDlgToolBarBase* bar = GetOrCreateDockBar(&frame->GetBarMap(), frame, frame, kBarInfoTree);
    if (bar == nullptr)
        return 0;
    bar->ShowWindow(SW_SHOW);
    static_cast<CFrameWnd*>(frame)->RecalcLayout();
    if (auto* host = dynamic_cast<CInfoTreeBarHost*>(bar); host != nullptr && host->GetContent() != nullptr)
        host->GetContent()->ShowTreePage(item);
    static const UINT commData = RegisterWindowMessageA("VEL Comm Data");
    // No address travels with it, and only inside the process.
    AfxPostInProcess(bar->GetSafeHwnd(), commData, commData, 0);
    return existed ? 1 : 0;
}
