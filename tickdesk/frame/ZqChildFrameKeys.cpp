// The page frame's focus view, its keys and typing, the quick-help switch and the side
// column of a split page.
#include <algorithm>
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/KeyState.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

BOOL g_bSwallowNextChar = FALSE;

namespace {

ActiveViewKeySender g_keySender = nullptr;

constexpr uint32_t kQuickHelpBit = 0x10000000;
constexpr WORD kSidePageBarId = 4096;
constexpr int kSideColumnWidth = 200;
constexpr int kColumnMinimum = 100;
constexpr int kFocusToListedPages = 2;
constexpr int kFocusToOwnPage = 1;

bool IsViewWindow(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && ::IsWindow(pWnd->GetSafeHwnd()) &&
           pWnd->IsKindOf(RUNTIME_CLASS(CView));
}

CViewCutPage* AsCutPage(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pWnd) : nullptr;
}

// The typed characters that never open the wizard: Enter, Backspace, Esc, Tab, 16 and the
// keypad's operators.
bool IsIgnoredChar(UINT nChar)
{
    switch (nChar) {
    case 13:
    case 8:
    case 27:
    case 9:
    case 16:
    case '*':
    case '/':
    case '+':
    case '-':
    case '.':
        return true;
    default:
        return false;
    }
}


}  // namespace

ZQ_SEAM(ActiveViewKeySender);
void SetActiveViewKeySender(ActiveViewKeySender sender) { ZQ_SEAM_SET(ActiveViewKeySender, sender); g_keySender = sender; }

CWnd* CZqChildFrame::GetFrameFocusView() { return GetFocusView(); }
void CZqChildFrame::SetFrameFocusView(CView* pView) { SetFocusView(pView); }

void CZqChildFrame::SetFocusView(CView* pView)
{
    if (pView != nullptr && pView == GetFocusView()) {
        ActivateView(pView, FALSE);
        pView->SetFocus();
        return;
    }
    m_pFocusView = pView;
    m_hFocusView = pView != nullptr ? pView->GetSafeHwnd() : NULL;
    if (!IsViewWindow(pView)) {
        ActivateView(nullptr, FALSE);
        return;
    }
    ActivateView(pView, FALSE);
    pView->SetFocus();
    if (m_nPageType != kMultiPageKind)
        return;
    PageOperations& operations = GetPageOperations();
    if (!m_pageList.empty()) {
        for (CViewCutPage* pPage : m_pageList)
            if (pPage != nullptr && pPage->GetSafeHwnd() != NULL && ::IsWindow(pPage->GetSafeHwnd()))
                operations.FocusNotice(pPage, kFocusToListedPages);
        return;
    }
    if (CViewCutPage* pParent = AsCutPage(pView->GetParent()))
        operations.FocusNotice(pParent, kFocusToOwnPage);
}

CView* CZqChildFrame::GetFocusView() const
{
    // The view may be gone: only a live window that is still this object counts.
    if (m_pFocusView == nullptr || m_hFocusView == NULL || !::IsWindow(m_hFocusView) ||
        CWnd::FromHandlePermanent(m_hFocusView) != m_pFocusView)
        return nullptr;
    return m_pFocusView->IsKindOf(RUNTIME_CLASS(CView)) ? m_pFocusView : nullptr;
}

void CZqChildFrame::FocusFrame()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->GetSafeHwnd() != NULL)
        ::SetFocus(::GetAncestor(pMain->GetSafeHwnd(), GA_ROOT));
    SetFocus();
}

void CZqChildFrame::OnFrameActivated() { SetFocusView(GetFrameActiveView()); }

void CZqChildFrame::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (g_keySender != nullptr)
        g_keySender(nChar, 1);
    if (nChar == VK_RETURN)
        GetLastDragRecord().Reset();
}

void CZqChildFrame::OnChar(UINT nChar, UINT, UINT)
{
    if (g_bSwallowNextChar) {
        g_bSwallowNextChar = FALSE;
        return;
    }
    if (KeyHeld(VK_MENU)) {
        CFrameWnd* pParent = AfxGetParentFrame(this);
        HMENU hMenu = pParent != nullptr ? ::GetMenu(pParent->GetSafeHwnd()) : NULL;
        SendMessage(WM_MENUCHAR, MAKEWPARAM(nChar, MF_POPUP), reinterpret_cast<LPARAM>(hMenu));
        return;
    }
    if (KeyHeld(VK_SHIFT) || KeyHeld(VK_CONTROL) || IsIgnoredChar(nChar))
        return;
    CString text;
    text.Format("%c", static_cast<int>(nChar & 0xFF));
    OpenKeyboardWizard(this, text);
}

void CZqChildFrame::OnQuickHelp()
{
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    options ^= kQuickHelpBit;
    if ((options & kQuickHelpBit) == 0 || !KeyHeld(VK_SHIFT))
        return;
    CViewCutPage* pPage = AsCutPage(GetActiveView());
    POINT cursor{};
    if (pPage == nullptr || !::GetCursorPos(&cursor))
        return;
    CWnd* pTarget = GetPageOperations().GetHelpTarget(pPage);
    if (pTarget == nullptr)
        pTarget = pPage;
    const LPARAM position = static_cast<LPARAM>((static_cast<uint32_t>(cursor.y) << 16) | (cursor.x & 0xFFFF));
    pTarget->SendMessage(WM_LBUTTONUP, 0, position);
}

LRESULT CZqChildFrame::OnAllMessageData(WPARAM wParam, LPARAM lParam)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr)
        return 0;
    static const UINT message = AfxRegisterWindowMessage("VEL_ALL_MSG_DATA");
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return pThread->DispatchThreadMessageEx(&msg);
}

LRESULT CZqChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        return 0;  // the page frame keeps its title
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

CViewCutPage* CZqChildFrame::GetSidePage()
{
    void* pBar = nullptr;
    if (m_barMap.Lookup(kSidePageBarId, pBar) && pBar != nullptr) {
        auto* pSide = dynamic_cast<SidePageBar*>(static_cast<CWnd*>(pBar));
        return pSide != nullptr ? pSide->GetSidePage() : nullptr;
    }
    return m_pSplitter != nullptr ? AsCutPage(m_pSplitter->GetPane(0, 1)) : nullptr;
}

void CZqChildFrame::TellSideBar(int nCode, int nKind, const StockEntry* pStock)
{
    void* pBar = nullptr;
    if (nCode != 2 || !m_barMap.Lookup(kSidePageBarId, pBar) || pBar == nullptr)
        return;
    if (auto* pSide = dynamic_cast<SidePageBar*>(static_cast<CWnd*>(pBar)))
        pSide->ShowSidePage(nKind, pStock);
}

CViewCutPage* CZqChildFrame::GetSplitterMainPage()
{
    return m_pSplitter != nullptr ? AsCutPage(m_pSplitter->GetPane(0, 0)) : m_pMainCutPage;
}

BOOL CZqChildFrame::CanResizePage() const { return m_pageDefinition.noResize == 0; }

int CZqChildFrame::GetAutoZoom() const { return m_pageDefinition.autoScale; }

int CZqChildFrame::SetSideColumn(int nMode, int nArgument)
{
    void* pBar = nullptr;
    if (m_barMap.Lookup(kSidePageBarId, pBar) && pBar != nullptr) {
        auto* pSide = dynamic_cast<SidePageBar*>(static_cast<CWnd*>(pBar));
        return pSide != nullptr ? pSide->SetSideColumn(nMode, nArgument, 0) : 0;
    }
    if (m_pSplitter == nullptr)
        return 0;
    const int m = m_nSplitterMode;
    if (nMode == m || (nMode == 2 && m == 0)) {
        const int width = m_pSplitter->GetColumnWidth(1);
        if ((m == 0 && width < 1) || (m == 1 && width > 0))
            return 0;  // already as asked
    } else if (nMode != 2) {
        m_nSplitterMode = nMode;
    }
    CRect client;
    GetClientRect(&client);
    const int total = client.Width();
    if (m_nSplitterMode != 0) {  // the initial -1 shows the column
        m_pSplitter->SetColumnInfo(1, kSideColumnWidth, kColumnMinimum);
        m_pSplitter->SetColumnInfo(0, std::max(total - kSideColumnWidth, kColumnMinimum), kColumnMinimum);
    } else {
        m_pSplitter->SetColumnInfo(1, 0, kColumnMinimum);
        m_pSplitter->SetColumnInfo(0, total, kColumnMinimum);
    }
    return m_pSplitter->RecalcLayout();
}
