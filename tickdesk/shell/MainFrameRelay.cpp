// The main frame's relays of the registered messages, its command routing, key
// pre-translation and boss key.
#include <windows.h>
#include "platform/classlib/KeyState.h"
#include <shellapi.h>
#include <cstdlib>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/View.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/TimedMessageBox.h"
#include "shared/skin/ZqDataTip.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/globals/ContainerBlocks.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"
#include "tickdesk/shell/OrderKitBar.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/shell/BossKey.h"
#include "tickdesk/shell/MainFrame.h"
#include "shared/skin/VerInfoDlg.h"

namespace {

// The page frame a relay goes to: none when there is no page or it is the frame itself.
CWnd* RelayTarget(CMainFrame* pFrame) { return GetActivePageOtherThan(pFrame); }

// Every frame window of this thread other than the main frame: the MDI children, then
// other top-level frames.
std::vector<HWND> OtherFrameWindows(CMainFrame* pFrame)
{
    std::vector<HWND> frames;
    if (pFrame->m_hWndMDIClient != NULL) {
        for (HWND h = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CWnd* p = CWnd::FromHandlePermanent(h);
            if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                frames.push_back(h);
        }
    }
    struct Walk {
        std::vector<HWND>* frames;
        HWND main;
    } walk = {&frames, pFrame->m_hWnd};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(lp);
            CWnd* p = CWnd::FromHandlePermanent(h);
            if (h != w->main && p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                w->frames->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return frames;
}

int TodayNumber()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}


}  // namespace

LRESULT CMainFrame::RelayToActivePage(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetCurrentMessage()->message;
    // A message whose lParam is an address is passed on only when it came from this process.
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
        return 0;
    CWnd* pPage = RelayTarget(this);
    return pPage != nullptr ? SendInProcess(pPage->m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnCommDataRelay(WPARAM wParam, LPARAM lParam) { return RelayToActivePage(wParam, lParam); }

LRESULT CMainFrame::OnWindowDataExchange(WPARAM wParam, LPARAM lParam)
{
    RelayToActivePage(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return reinterpret_cast<LRESULT>(GetPublicData()->m_pSharedFormulaObjects);
    return RelayToActivePage(wParam, lParam);
}

LRESULT CMainFrame::OnCompileUpdateData(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetCurrentMessage()->message;
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
        return 0;
    LRESULT result = 0;
    for (HWND hFrame : OtherFrameWindows(this)) {
        if (::IsWindow(hFrame))
            result = SendInProcess(hFrame, message, wParam, lParam);
    }
    return result;
}

// An order of a quote table goes to the order bar, which opens for it; the rest to the page.
LRESULT CMainFrame::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kContainerOrderDrag)
        return RelayToActivePage(wParam, lParam);
    const UINT message = GetCurrentMessage()->message;
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
        return 0;
    CDlgToolBarInfoXiaDan* bar = OpenOrderBar(&GetBarMap(), this);
    return bar != nullptr ? SendInProcess(bar->GetSafeHwnd(), message, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnDownloadMessage(WPARAM wParam, LPARAM lParam) { return RelayToActivePage(wParam, lParam); }

LRESULT CMainFrame::OnGetMainWindow(WPARAM wParam, LPARAM lParam) { return RelayToActivePage(wParam, lParam); }

LRESULT CMainFrame::OnMenuSelectMessage(WPARAM wParam, LPARAM lParam) { return RelayToActivePage(wParam, lParam); }

LRESULT CMainFrame::OnAllMenuMessage(WPARAM wParam, LPARAM lParam) { return RelayToActivePage(wParam, lParam); }

LRESULT CMainFrame::OnDownloadDataOtherMessage(WPARAM wParam, LPARAM lParam)
{
    RelayToActivePage(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnInfoDataRequest(WPARAM wParam, LPARAM lParam)
{
    RelayToActivePage(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnDownloadDataMessage(WPARAM wParam, LPARAM lParam)
{
    // The next-prompt date of update.ini holds the message back until it is reached.
    const CString file = GetFolderPath(kFolderSetting) + "update.ini";
    const int next = ReadProfileInt("更新设置", "下次更新提示时间", 0, file);
    if (next != 0 && next != -1 && next > TodayNumber())
        return 0;
    return RelayToActivePage(wParam, lParam);
}

LRESULT CMainFrame::OnShowStockMessage(WPARAM wParam, LPARAM)
{
    // The hexadecimal digits of wParam are the code's digits: 0x600000 is "600000".
    CString code;
    code.Format("%06lX", static_cast<unsigned long>(wParam & 0xFFFFFFFFu));
    StockEntry* pEntry = FindStockByCode(code, 0, 1, true);
    CWnd* pPage = RelayTarget(this);
    if (pPage == nullptr || pEntry == nullptr)
        return 0;
    DragStockInfo info;
    info.firstWord = kDragKindStock;
    info.SetCode(&pEntry->key);
    SendInProcess(pPage->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragKindStock, reinterpret_cast<LPARAM>(&info));
    return 0;
}

BOOL CMainFrame::CloseOtherWindows(CWnd* pKeep)
{
    // The page frames' close guard lets a frame go while this flag is set.
    const BOOL wasClosingAll = g_bClosingAllPages;
    g_bClosingAllPages = TRUE;
    const HWND hKeep = pKeep != nullptr ? pKeep->m_hWnd : NULL;
    for (HWND hFrame : OtherFrameWindows(this)) {
        if (hFrame != hKeep && ::IsWindow(hFrame))
            ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    }
    g_bClosingAllPages = wasClosingAll;
    return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pChild = GetVisibleActiveChild();
    if (pChild != nullptr && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CMDIChildWnd* pChild = GetVisibleActiveChild();
    LRESULT result = 0;
    if (pChild != nullptr && pChild->OnWndMsg(WM_COMMAND, wParam, lParam, &result))
        return TRUE;
    if (CMDIFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

void CMainFrame::OnContextHelp()
{
    CWnd* pPage = RelayTarget(this);
    if (pPage != nullptr)
        pPage->SendMessage(WM_COMMAND, kCmdContextHelp, 0);
}

void CMainFrame::OnHelpFile()
{
    const CString path = GetFolderPath(kFolderSetting) + "HELP.CHM";
    ::ShellExecuteA(m_hWnd, "open", path, NULL, NULL, SW_SHOWNORMAL);
}

void CMainFrame::OnAppAbout()
{
    CVerInfoDlg dlg(this);
    dlg.DoModal();
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (m_wndMenuBar.m_hWnd != NULL && m_wndMenuBar.TranslateMainFrameMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN) {
        HWND hCapture = ::GetCapture();
        if (hCapture != NULL && hCapture != pMsg->hwnd)
            ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
    }
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (m_wndHtmlBar.m_hWnd != NULL && (pMsg->hwnd == m_wndHtmlBar.m_hWnd || ::IsChild(m_wndHtmlBar.m_hWnd, pMsg->hwnd)) &&
        m_wndHtmlBar.PreTranslateMessage(pMsg))
        return TRUE;
    CMDIChildWnd* pChild = GetVisibleActiveChild();
    if (pChild != nullptr && pChild->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    const bool bCtrl = KeyHeld(VK_CONTROL);
    const bool bAlt = KeyHeld(VK_MENU);
    if (bCtrl && bAlt && KeyHeld(VK_SHIFT) && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_BACK)) {
        // Enter turns the page frame's page-settings lock; both keys are swallowed.
        if (pMsg->wParam == VK_RETURN && pMsg->message == WM_KEYDOWN && pChild != nullptr &&
            pChild->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
            static_cast<CZqChildFrame*>(pChild)->TogglePageSettingsMode();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_F10 || pMsg->wParam == VK_F11) && !bCtrl && !bAlt) {
        CView* pView = pChild != nullptr ? pChild->GetActiveView() : nullptr;
        if (pView != nullptr && pView->m_hWnd != NULL)
            pView->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (m_hAccelTable != NULL && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    if (GetActiveView() != nullptr)
        return FALSE;
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient != NULL &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return FALSE;
}

void CMainFrame::ApplySystemOptions()
{
    RegisterBossKey();
    CPublicData* data = GetPublicData();
    if (OptionItem* lines = data->FindOptionByKey(kOptionTipMaxLines))
        SetDataTipMaxLines(std::atoi(lines->value));
    if (OptionItem* delay = data->FindOptionByKey(kOptionTipDelay))
        SetDataTipDelay(std::atoi(delay->value));
    // A running page turn takes the new period at once.
    OptionItem* turn = data->FindOptionByKey(kAutoSwitchOptionKey);
    CZqChildFrame* pFrame = GetActiveChildFrame();
    CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    if (turn != nullptr && std::atoi(turn->value) != 0 && pPage != nullptr && pPage->autoSwitch != 0)
        pPage->EnableAutoSwitch(TRUE);
}

void CMainFrame::RegisterBossKey()
{
    OptionItem* pOption = GetPublicData()->FindOptionByKey(kOptionBossKey);
    const BossKey key = pOption != nullptr ? BossKeyFromOption(std::atoi(pOption->value)) : DefaultBossKey();
    ::UnregisterHotKey(m_hWnd, kBossHotKeyId);
    ::RegisterHotKey(m_hWnd, kBossHotKeyId, key.modifiers, key.virtualKey);
}

LRESULT CMainFrame::OnHotKey(WPARAM wParam, LPARAM)
{
    if (wParam != static_cast<WPARAM>(kBossHotKeyId))
        return 0;
    if (IsWindowVisible()) {
        OptionItem* pOption = GetPublicData()->FindOptionByKey(kOptionBossKeyPrompt);
        if (pOption != nullptr && std::atoi(pOption->value) == 1)
            TimedMessageBox(MB_ICONQUESTION, "系统快速隐藏，您可以按下相同的快捷键还原窗口", "等待", 5000, IDYES,
                            "\n等待时间: %i 秒", m_hWnd, nullptr);
        ShowWindow(SW_HIDE);
        return 0;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}
