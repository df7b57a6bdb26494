#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/tools/Stock2HKDlg.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Wnd.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/MainFrameArea.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/tools/Advance.h"
#include "platform/classlib/WinApp.h"
#include <shellapi.h>

namespace {

std::unique_ptr<FrameCommandServices>& Installed()
{
    static std::unique_ptr<FrameCommandServices> services = std::make_unique<FrameCommandServices>();
    return services;
}

PopupReferenceSource g_popupReference = nullptr;

}  // namespace

FrameCommandServices& GetFrameCommandServices() { return *Installed(); }

ZQ_SEAM(FrameCommandServices);
std::unique_ptr<FrameCommandServices> ReplaceFrameCommandServices(std::unique_ptr<FrameCommandServices> services)
{
    ZQ_SEAM_SET(FrameCommandServices, services);
    std::unique_ptr<FrameCommandServices> previous = std::move(Installed());
    Installed() = services ? std::move(services) : std::make_unique<FrameCommandServices>();
    return previous;
}

ZQ_SEAM(PopupReferenceSource);
void SetPopupReferenceSource(PopupReferenceSource source) { ZQ_SEAM_SET(PopupReferenceSource, source); g_popupReference = source; }
CWnd* GetPopupReferenceWindow() { return g_popupReference != nullptr ? g_popupReference() : nullptr; }

void FrameCommandServices::NewPage() { MainCommandServices::Missing("SavePageFile"); }
CZqChildFrame* FrameCommandServices::OpenPageWithDialog(LPCSTR, BOOL)
{
    MainCommandServices::Missing("OpenPageWithDialog");
    return nullptr;
}
int FrameCommandServices::RunNewPageDialog(int, LPCSTR, PageDefinition*)
{
    MainCommandServices::Missing("CVelDlgNewPage");
    return IDCANCEL;
}
int FrameCommandServices::SavePageDocument(CView*, const PageDefinition*, int) { return -1; }
void FrameCommandServices::SetViewFlags(CViewCutPage*, DWORD) {}
bool FrameCommandServices::ChartObjectCommand(CViewCutPage* pPage, UINT nCommand)
{
    return RunPaneMenuCommand(pPage, nCommand) != 0;
}
bool FrameCommandServices::PrepareChartMenu(CViewCutPage*, HMENU, UINT) { return false; }
CWnd* FrameCommandServices::CreateComparisonDialog(CZqChildFrame* pFrame)
{
    return ShowStock2HKDialog(pFrame);
}
void FrameCommandServices::RunFeedbackDialog(const CString& text)
{
    CWinApp* pApp = AfxGetApp();
    CAdvance dialog(pApp != nullptr ? pApp->m_pMainWnd : nullptr);
    dialog.m_header = text;
    dialog.DoModal();
}

void FrameCommandServices::ToggleInfoTreeBar()
{
    // The bar map of the main frame, or the shell's bar where no map is set (as 28508).
    MainFrameBars* pBars = GetMainFrameBars();
    auto getBar = [pBars](bool create) {
        return pBars != nullptr ? pBars->GetBar(kInfoTreeBarId, create) : GetDialogueWindows().GetInfoTreeBar(create);
    };
    CWnd* pBar = getBar(false);
    const bool existed = pBar != nullptr;
    if (!existed)
        pBar = getBar(true);
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL)
        return;
    const bool show = !existed || !pBar->IsWindowVisible();
    pBar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(pMain)->RecalcLayout();
    // Shown: its first page, the indicator tree ("指标树", key 0) where the library made one.
    if (show)
        GetDialogueWindows().ShowInfoTreePage(pBar, 0);
}

UINT FrameCommandServices::TrackPopup(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pOwner)
{
    return static_cast<UINT>(::TrackPopupMenu(hMenu, nFlags, x, y, 0, pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL,
                                              nullptr));
}

void FrameCommandServices::ShellOpen(LPCSTR lpszTarget)
{
    CWnd* pMain = AfxGetMainWnd();
    ::ShellExecuteA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, "open", lpszTarget, nullptr, nullptr, SW_SHOWNORMAL);
}

HMENU FrameCommandServices::LoadMenuResource(UINT nId)
{
    return ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nId));
}
