/*
 * Carries out the actions of information links on whatever page frame is active at the moment of
 * the call. Each method looks its frame, page or shell service up afresh and does nothing, or
 * returns null, false or an empty value, when that is absent. Callers reach the methods through
 * GetInfoStripHost, whose target SetInfoStripHost can exchange.
 */
#include "tickdesk/info/InfoStripHost.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr int kHtmlPageType = 30331;
InfoStripHost g_programHost;
// Starts at the program's own form, so GetInfoStripHost has a valid target before anything is
// installed.
InfoStripHost* g_host = &g_programHost;
}  // namespace

CWnd* InfoStripHost::GetMainWindow() { return AfxGetMainWnd(); }

bool InfoStripHost::IsMainFrame(CWnd* pWnd)
{
    InfoShellServices* services = GetInfoShellServices();
    // Without shell services no window counts as the main frame.
    return pWnd != nullptr && services != nullptr && services->IsMainFrame(pWnd);
}

CWnd* InfoStripHost::GetActiveFrame() { return GetActiveChildFrame(); }

CWnd* InfoStripHost::GetActivePageView()
{
    CZqChildFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? frame->GetActiveCutPage() : nullptr;
}

void InfoStripHost::ActivateActivePage()
{
    CZqChildFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (page == nullptr)
        return;
    ::SetActiveWindow(frame->GetSafeHwnd());
    // The frame window is made active first, then the page inside it.
    frame->ActivateFramePage(page);
}

void InfoStripHost::Relogin()
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        frame->Relogin();
}

void InfoStripHost::RefreshPage()
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        frame->RefreshPageData();
}

void InfoStripHost::RunUserStockMenu(bool bItem)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    // The stock comes from the page through the command services; a missing frame, page or stock
    // ends the call before a menu command runs.
    const StockEntry* stock = page != nullptr ? GetMainCommandServices().GetPageStock(page) : nullptr;
    if (stock == nullptr)
        return;
    const CString code = stock->GetCode();
    if (bItem)
        ExecUserStockMenuItem(code);
    else
        ExecUserStockMenuCommand(code);
}

// The leading :: is needed, since the member of the same name hides the free function.
void InfoStripHost::OpenPageWithDialog(const CString& name) { ::OpenPageWithDialog(name, TRUE); }

bool InfoStripHost::ExecuteInfoItem(const CString& text)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return false;
    // True only says that a frame received the text; the outcome of the item itself is not
    // reported.
    frame->ExecuteInfoItem(text, CString(), CString());
    return true;
}

void InfoStripHost::NavigatePageView(const CString& path)
{
    CZqChildFrame* frame = FindPageFrame(kHtmlPageType, FALSE);
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    // The page may hold another kind of view, so the class is checked before the static_cast.
    if (view != nullptr && view->IsKindOf(RUNTIME_CLASS(CZqHtmlView)))
        static_cast<CZqHtmlView*>(view)->Navigate(path);
}

HMENU InfoStripHost::GetMenuBarSubMenu(int k)
{
    InfoShellServices* services = GetInfoShellServices();
    // GetMainWindow is virtual: a replacement host that overrides it also changes whose menu bar
    // is read here.
    const HMENU bar = services != nullptr ? services->GetMenuBarMenu(GetMainWindow()) : NULL;
    // GetMenuItemCount returns -1 on failure, which makes the last test true for each k from 0 up.
    if (bar == NULL || k < 0 || k >= ::GetMenuItemCount(bar))
        return NULL;
    // Also null when item k is a plain command without a sub-menu.
    return ::GetSubMenu(bar, k);
}

void InfoStripHost::UpdateMenuCmdUI(HMENU hMenu, CCmdTarget* pTarget) { ::UpdateMenuCmdUI(hMenu, pTarget, TRUE); }

int InfoStripHost::TrackMenu(CWnd* pOwner, HMENU hMenu, int x, int y, UINT nFlags)
{
    return TrackVelMenuPopup(pOwner, hMenu, x, y, nFlags);
}

CPoint InfoStripHost::GetCursorPos()
{
    POINT point = {};
    ::GetCursorPos(&point);
    return CPoint(point.x, point.y);
}

CString InfoStripHost::GetFilterMenuCfgPath()
{
    InfoShellServices* services = GetInfoShellServices();
    return services != nullptr ? services->GetFilterMenuCfgPath() : CString();
}

CDlgZqInfoDataBrowse* InfoStripHost::ShowInfoInTreePage()
{
    // Empty arguments throughout: the page is asked for without a particular item to show.
    return ::ShowInfoInTreePage(nullptr, CString(), nullptr, nullptr, nullptr, nullptr, CString(), CString(), CString(),
                                CString(), FavoriteList{}, 0, 0);
}

InfoStripHost& GetInfoStripHost() { return *g_host; }

InfoStripHost* SetInfoStripHost(InfoStripHost* pHost)
{
    InfoStripHost* previous = g_host;
    // Null falls back to g_programHost, which keeps the dereference in GetInfoStripHost valid. An
    // installed host stays the caller's property.
    g_host = pHost != nullptr ? pHost : &g_programHost;
    return previous;
}
