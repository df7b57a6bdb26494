#include "tickdesk/shell/ShellMainCommands.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "platform/bars/DockToolBar.h"
#include "platform/classlib/WinThread.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/WatchRequests.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pages/InputMultiPeriod.h"
#include "tickdesk/pages/MemoInfoDialog.h"
#include "tickdesk/pages/ViewNewSplit.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewMulti.h"
#include "tickdesk/shell/DlgChangePassword.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/ToolBarEx.h"

namespace {

constexpr UINT kCmdMainToolBar = 30006;
constexpr UINT kCmdDrawingToolBar = 30007;
constexpr UINT kStatusBarId = 4099;
constexpr UINT kCmdExRightsForward = 30135;
constexpr UINT kCmdExRightsBackward = 30136;
constexpr UINT kCmdExRightsNone = 30138;
constexpr UINT kCmdExRightsStep = 30139;

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The bar's own visibility: a bar of a hidden main window still counts as shown.
bool Shown(const CWnd* pWnd) { return pWnd != nullptr && pWnd->IsWindow() && (pWnd->GetStyle() & WS_VISIBLE) != 0; }

}  // namespace

void ShellMainCommands::ShowMemoBrowser(CZqChildFrame* pFrame, CViewCutPage* pPage)
{
    const StockEntry* pStock = pPage != nullptr ? GetPageStock(pPage) : nullptr;
    if (pStock == nullptr)
        return;
    StockKey key{};
    key.SetFromEntry(pStock);
    ShowMemoInfoDialog(pFrame, &key, 0, 0);
}

INT_PTR ShellMainCommands::RunMultiPeriodDialog(CWnd* pParent)
{
    CInputMultiPeriod dialog(pParent);
    return dialog.DoModal();
}

// Shown without a parent, as the period commands ask it before any page is touched.
bool ShellMainCommands::AskMultiPeriod(CWnd*) { return RunMultiPeriodDialog(nullptr) == IDOK; }

// A multi-chart page takes the command itself: the mode is applied as for any page (forward
// works as a switch, Alt+F10 steps), then every cell asks for its chart again.
void ShellMainCommands::ApplyExRightsMode(CViewCutPage* pPage, UINT nCommand)
{
    auto* pMulti = dynamic_cast<CViewMulti*>(pPage);
    if (pMulti == nullptr)
        return;
    const int32_t flags = GetPublicData()->m_dataSource.TestRootFlags(kSourceForward | kSourceBackward);
    const int current = (flags & kSourceBackward) != 0 ? 2 : (flags & kSourceForward) != 0 ? 1 : 0;
    int mode = current;
    switch (nCommand) {
    case kCmdExRightsForward: mode = current == 1 ? 0 : 1; break;
    case kCmdExRightsBackward: mode = 2; break;
    case kCmdExRightsNone: mode = 0; break;
    case kCmdExRightsStep: mode = current == 1 ? 2 : current == 0 ? 1 : 0; break;
    default: return;
    }
    CZqChildFrame::SetExRightsMode(mode);
    static const UINT kCommandOfMode[] = {kCmdExRightsNone, kCmdExRightsForward, kCmdExRightsBackward};
    pMulti->SetExRightsMode(static_cast<int>(kCommandOfMode[mode]));
}

// The frame has set the data source's ex-rights flags: the page asks for its chart again.
void ShellMainCommands::ReloadViewData(CViewCutPage* pPage, StockEntry*, int)
{
    if (pPage != nullptr && pPage->IsWindow())
        pPage->ReopenChart();
}

void ShellMainCommands::ToggleMainFrameBar(UINT nCommand)
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return;
    if (nCommand == kCmdDrawingToolBar) {
        pFrame->ToggleDrawingToolBar();
        return;
    }
    CToolBarEx* pBar = GetMainToolBar();
    if (nCommand != kCmdMainToolBar || pBar == nullptr || !pBar->IsWindow())
        return;
    pBar->ShowWindow(Shown(pBar) ? SW_HIDE : SW_SHOW);
    pFrame->GetDockLayout().RequestLayout();
}

bool ShellMainCommands::IsMainFrameBarVisible(UINT nCommand)
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return false;
    if (nCommand == kCmdMainToolBar)
        return Shown(GetMainToolBar());
    if (nCommand == kCmdDrawingToolBar)
        return Shown(pFrame->GetDrawingToolBar());
    return false;  // no favourites bar in this build
}

CWnd* ShellMainCommands::GetTickerWindow() { return ::GetTickerWindow(); }

// The status window's dock bar: hiding it hides the whole bar and gives its room back.
CWnd* ShellMainCommands::GetStatusBarWindow()
{
    CWnd* pWindow = GetMainStatusWindow();
    if (pWindow == nullptr || pWindow->GetSafeHwnd() == NULL)
        return nullptr;
    CWnd* pBar = pWindow->GetParent();
    CWnd* pMain = AfxGetMainWnd();
    const bool ownBar = pBar != nullptr && (pMain == nullptr || pBar->GetSafeHwnd() != pMain->GetSafeHwnd());
    return ownBar ? pBar : pWindow;
}

void ShellMainCommands::RelayoutStatusBar()
{
    CMainFrame* pFrame = MainFrame();
    CWnd* pStatus = pFrame != nullptr ? pFrame->GetDlgItem(kStatusBarId) : nullptr;
    // 4099 is the status bar's dock bar; the bar itself is its child.
    auto* pBar = dynamic_cast<CZqStatusBarWnd*>(pStatus);
    if (pBar == nullptr)
        pBar = CZqStatusBarWnd::GetInstance();
    if (pBar != nullptr && pBar->GetSafeHwnd() != NULL)
        pBar->Layout(FALSE);
}

void ShellMainCommands::HideTopPage(CViewCutPage* pPage)
{
    CViewCutPage* pTop = pPage != nullptr ? pPage->GetTopPage() : nullptr;
    if (auto* pSplit = dynamic_cast<CViewNewSplit*>(pTop))
        pSplit->HideInFrame();
}

INT_PTR ShellMainCommands::RunPasswordDialog(CDlgChangePassword& dialog) { return dialog.DoModal(); }

bool ShellMainCommands::RunChangePasswordDialog(CWnd* pParent, PasswordAccountRecord* pRecord)
{
    if (pRecord == nullptr)
        return false;
    CDlgChangePassword dialog(pParent);
    PasswordChangeRecord& fields = dialog.GetRecord();
    std::memcpy(fields.userName, pRecord->user, sizeof fields.userName);
    const bool accepted = RunPasswordDialog(dialog) == IDOK;
    if (accepted) {
        static_assert(sizeof fields.userName == sizeof pRecord->user, "the records carry the same fields");
        std::memcpy(pRecord->user, fields.userName, sizeof pRecord->user);
        std::memcpy(pRecord->oldPassword, fields.oldPassword, sizeof pRecord->oldPassword);
        std::memcpy(pRecord->newPassword, fields.newPassword, sizeof pRecord->newPassword);
    }
    dialog.WipeRecord();
    return accepted;
}

void InstallMainCommandServices() { ReplaceMainCommandServices(std::make_unique<ShellMainCommands>()); }
