#include "tickdesk/pages/ZqTabManagerView.h"
#include <cstring>
#include "chartlib/settings/MainWndTip.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketType.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/RightPageNames.h"
#include "tickdesk/pageviews/MenuListRecord.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/SplitUnitCast.h"

namespace {

constexpr char kTabChangeMessage[] = "BCGM_ONCHANGE_ACTIVE_TAB";
constexpr char kTabRightUpMessage[] = "BCGM_ONRBUP_ACTIVE_TAB";
constexpr uint32_t kPlacementStyles = kTabAtLeft | kTabAtTop | kTabAtRight | kTabAtBottom;
constexpr UINT kTabMenuTrackFlags = 0xE81;
// Class names of a page file are short; a longer one is damage.
constexpr int kLongestClassName = 64;

bool DefaultBrowserTitle(CWnd* pView, CString* pTitle)
{
    CRuntimeClass* pBrowser = CRuntimeClass::FromName("CZqIEView");
    if (pView == nullptr || pBrowser == nullptr || !pView->IsKindOf(pBrowser))
        return false;
    pView->GetWindowText(*pTitle);
    return true;
}

void DefaultTabTip(LPCSTR lpszCaption, LPCSTR lpszText)
{
    POINT at{};
    ::GetCursorPos(&at);
    ShowMessageForMainWnd(at.x, at.y, lpszCaption, lpszText, nullptr, 0);
}

BrowserTitleSource g_browserTitle = &DefaultBrowserTitle;
TabTipSink g_tabTip = &DefaultTabTip;

// Whether text holds part at a character boundary of both (GBK: a match may not start on a
// trail byte).
bool ContainsText(const CString& text, const CString& part)
{
    const int n = part.GetLength();
    const int length = text.GetLength();
    const char* s = text.GetString();
    for (int i = 0; i + n <= length;) {
        if (std::memcmp(s + i, part.GetString(), static_cast<size_t>(n)) == 0)
            return true;
        const auto byte = static_cast<unsigned char>(s[i]);
        i += byte >= 0x81 && byte <= 0xFE && i + 1 < length ? 2 : 1;
    }
    return false;
}

bool IsIndexStock(const StockEntry* pStock)
{
    if (pStock == nullptr)
        return false;
    const unsigned word = pStock->key.type;
    const unsigned low = word & 0xF;
    return (word >> 12) == 1 && ((word >> 8) & 0xF) != 0 && (low == 0 || low == 0xE);
}

UINT TabChangeMessage() { return AfxRegisterWindowMessage(kTabChangeMessage); }
UINT TabRightUpMessage() { return AfxRegisterWindowMessage(kTabRightUpMessage); }

}  // namespace

void SetBrowserTitleSource(BrowserTitleSource source) { g_browserTitle = source != nullptr ? source : &DefaultBrowserTitle; }

void SetTabTipSink(TabTipSink sink) { g_tabTip = sink != nullptr ? sink : &DefaultTabTip; }

BOOL FrameKeepsItsTabs(const CZqChildFrame* pFrame)
{
    if (pFrame == nullptr)
        return FALSE;
    const int type = pFrame->m_nPageType;
    if (type == 30066 || type == -1)
        return TRUE;
    const int group = pFrame->GetPageDefinition().group;
    return type == 26043 && group >= 1 && group <= 20;
}

IMPLEMENT_DYNCREATE(CZqTabManagerView, CViewCutPage)

BEGIN_MESSAGE_MAP(CZqTabManagerView, CViewCutPage)
    ON_REGISTERED_MESSAGE_NAME("BCGM_ONCHANGE_ACTIVE_TAB", OnTabNotifyEntry)
    ON_REGISTERED_MESSAGE_NAME("BCGM_ONRBUP_ACTIVE_TAB", OnTabRightClickEntry)
END_MESSAGE_MAP()

CZqTabManagerView::CZqTabManagerView()
{
    if (CWinApp* pApp = AfxGetApp())
        m_nActiveNewWnd = static_cast<int>(pApp->GetProfileInt("VelViewTab", "ActiveNewWnd", 1));
}

CZqTabManagerView::~CZqTabManagerView()
{
    if (m_pCoolTab != nullptr)
        m_pCoolTab->SetViewDataHook(nullptr);
}

// --- creating and adopting

CWnd* CZqTabManagerView::CreateTabView(CRuntimeClass* pClass)
{
    if (pClass == nullptr || m_hWnd == NULL)
        return nullptr;
    CWnd* pWnd = nullptr;
    try {
        CObject* pObject = pClass->CreateObject();
        if (pObject == nullptr)
            return nullptr;
        if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
            delete pObject;
            return nullptr;
        }
        pWnd = static_cast<CWnd*>(pObject);
        const bool bView = pWnd->IsKindOf(RUNTIME_CLASS(CView));
        if (!pWnd->Create(nullptr, nullptr, WS_CHILD, CRect(-800, -600, 0, 0), this, 0, nullptr)) {
            // A view that got as far as a window deleted itself with it.
            if (!bView)
                delete pWnd;
            return nullptr;
        }
        CString title;
        if (g_browserTitle == &DefaultBrowserTitle ? DefaultBrowserTitle(pWnd, &title) : g_browserTitle(pWnd, &title))
            pWnd->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        pWnd->ShowWindow(SW_HIDE);
        pWnd->EnableWindow(FALSE);
        m_pLastCreated = pWnd;
        if (bView)
            static_cast<CView*>(pWnd)->OnInitialUpdate();
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CZqTabManagerView::CreateTabView");
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != NULL)
            pWnd->DestroyWindow();
        return nullptr;
    }
    m_tabViews.push_back(pWnd);
    return pWnd;
}

CViewCutPage* CZqTabManagerView::AddTabView(CRuntimeClass* pClass, LPCSTR lpszText, BOOL bActivate, int nImage)
{
    CWnd* pWnd = CreateTabView(pClass);
    if (pWnd == nullptr)
        return nullptr;
    if (!pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage))) {
        // Only page views are tabs: the list keeps naming the strip's tabs.
        m_tabViews.pop_back();
        if (m_pLastCreated == pWnd)
            m_pLastCreated = nullptr;
        pWnd->DestroyWindow();
        return nullptr;
    }
    auto* pPage = static_cast<CViewCutPage*>(pWnd);
    AddTab(lpszText, pPage, nImage, bActivate, 11, nullptr);
    return pPage;
}

int CZqTabManagerView::AttachView(CWnd* pView, LPCSTR lpszText)
{
    if (pView == nullptr || pView->GetSafeHwnd() == NULL || m_hWnd == NULL)
        return 0;
    pView->SetParent(this);
    m_pLastCreated = pView;
    m_tabViews.push_back(pView);
    AddTab(lpszText, pView, -1, TRUE, 11, nullptr);
    return 1;
}

int CZqTabManagerView::AddTab(LPCSTR lpszText, CWnd* pView, int nImage, BOOL bActivate, UINT nMask, CVelCoolTab* pStrip)
{
    if (pStrip == nullptr)
        pStrip = GetCoolTab();
    if (pStrip == nullptr)
        return 0;
    const CString given(lpszText != nullptr ? lpszText : "");
    CString text = given;
    if (!given.IsEmpty()) {
        int numbered = 0;
        const size_t n = static_cast<size_t>(given.GetLength());
        for (int i = 0; i < pStrip->GetItemCount(); ++i) {
            TabItem* pItem = pStrip->GetItemPtr(i);
            if (pItem == nullptr || !ContainsText(pItem->text, given))
                continue;
            const CString old = pItem->text;
            // The kept bytes never end inside a double-byte character.
            const size_t keep = GbkPrefixLength(old.GetString(), static_cast<size_t>(old.GetLength()), n);
            pItem->text.Format("%s:%i", old.Left(static_cast<int>(keep)).GetString(), ++numbered);
        }
        if (numbered > 0)
            text.Format("%s:%i", given.GetString(), numbered + 1);
    }
    const int index = pStrip->InsertItem(nMask, -1, text, -1, pView);
    if (TabItem* pItem = pStrip->GetItemPtr(index); pItem != nullptr && nImage >= 0)
        pItem->symbol = nImage;
    if (bActivate) {
        const int last = pStrip->GetItemCount() - 1;
        SelectTab(last);
        pStrip->SetCurSel(last);
    }
    UpdateTabStrip(kTabShowOrHide);
    return 0;
}

// --- selecting, activating, removing

int CZqTabManagerView::IndexOfView(const CWnd* pView) const
{
    if (pView == nullptr)
        return -1;
    for (size_t i = 0; i < m_tabViews.size(); ++i)
        if (m_tabViews[i] == pView)
            return static_cast<int>(i);
    return -1;
}

int CZqTabManagerView::SelectTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabCount())
        return 0;
    if (CVelCoolTab* pStrip = GetCoolTab(); pStrip != nullptr && pStrip->GetCurSel() != nIndex)
        pStrip->SetCurSel(nIndex);
    ActivateTabWindow(m_tabViews[static_cast<size_t>(nIndex)]);
    return 1;
}

CZqChildFrame* CZqTabManagerView::GetPageChildFrame() const
{
    CFrameWnd* pFrame = GetChildFrame();
    return pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZqChildFrame)) ? static_cast<CZqChildFrame*>(pFrame)
                                                                                : nullptr;
}

void CZqTabManagerView::ResetFrameActiveView()
{
    if (CZqChildFrame* pFrame = GetPageChildFrame())
        pFrame->SetActiveViewQuiet(nullptr);
}

void CZqTabManagerView::SendSizeToSelf()
{
    if (m_hWnd == NULL)
        return;
    CRect rect;
    CalcDrawRect(rect);
    SendMessage(WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(rect.Width(), rect.Height()));
}

void CZqTabManagerView::ActivateTabWindow(CWnd* pWnd)
{
    if (m_nCurrentIndex >= 0 && m_nCurrentIndex < GetTabCount()) {
        CWnd* pOld = m_tabViews[static_cast<size_t>(m_nCurrentIndex)];
        if (pOld != pWnd && pOld->GetSafeHwnd() != NULL) {
            pOld->EnableWindow(FALSE);
            pOld->ShowWindow(SW_HIDE);
        }
    }
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL)
        return;
    pWnd->EnableWindow(TRUE);
    pWnd->ShowWindow(SW_SHOW);
    ResetFrameActiveView();
    pWnd->SetFocus();
    m_nCurrentIndex = IndexOfView(pWnd);
    m_pCurrentTabView = pWnd;
    if (CZqChildFrame* pFrame = GetPageChildFrame(); pFrame != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->ActivateView(static_cast<CView*>(pWnd), TRUE);
    SendSizeToSelf();
}

int CZqTabManagerView::RemoveTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabCount())
        return 0;
    CWnd* pView = m_tabViews[static_cast<size_t>(nIndex)];
    if (pView == m_pCurrentTabView) {
        m_pCurrentTabView = nullptr;
        m_nCurrentIndex = -1;
        ResetFrameActiveView();
    } else if (m_nCurrentIndex > nIndex) {
        --m_nCurrentIndex;
    }
    if (CVelCoolTab* pStrip = GetCoolTab())
        pStrip->DeleteItem(nIndex);
    if (m_pLastCreated == pView)
        m_pLastCreated = nullptr;
    m_tabViews.erase(m_tabViews.begin() + nIndex);
    m_insertCommands.erase(pView);
    if (pView->GetSafeHwnd() != NULL)
        pView->DestroyWindow();
    return 1;
}

int CZqTabManagerView::CloseCurrentTab()
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pStrip == nullptr)
        return 0;
    if (pStrip->GetItemCount() < 2) {
        RemoveTab(0);
        SendMessage(kLastTabClosedMessage, 0, 0);
        UpdateTabStrip(kTabShowOrHide);
        return 0;
    }
    const int selected = pStrip->GetCurSel();
    if (selected < 0 || !RemoveTab(selected))
        return 1;
    const int next = selected > 0 ? selected - 1 : 0;
    pStrip->SetCurSel(next);
    TabItem* pItem = pStrip->GetItemPtr(next);
    if (pItem == nullptr) {
        pStrip->SetCurSel(-1);
        return 0;
    }
    if (IndexOfView(static_cast<CWnd*>(pItem->data)) < 0)
        return 0;
    SelectTab(next);
    UpdateTabStrip(kTabShowOrHide);
    return 1;
}

int CZqTabManagerView::UpdateTabStrip(int nFlags)
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == NULL)
        return 0;
    if ((nFlags & kTabToggleEdge) != 0) {
        const uint32_t others = pStrip->GetTabStyle() & ~kPlacementStyles;
        if (TestFlag(kTabFlagAtTop)) {
            ClearFlag(kTabFlagAtTop, FALSE);
            pStrip->SetTabStyle(others | kTabAtBottom);
        } else {
            SetFlag(kTabFlagAtTop, FALSE);
            pStrip->SetTabStyle(others | kTabAtTop);
        }
        pStrip->Invalidate();
    }
    if ((nFlags & kTabShowOrHide) != 0) {
        if (pStrip->GetItemCount() < 2) {
            ClearFlag(kTabFlagShown, FALSE);
            pStrip->EnableWindow(FALSE);
            pStrip->ShowWindow(SW_HIDE);
        } else {
            SetFlag(kTabFlagShown, FALSE);
            pStrip->EnableWindow(TRUE);
            pStrip->ShowWindow(SW_SHOW);
        }
        pStrip->Invalidate();
    }
    SendSizeToSelf();
    return 1;
}

int CZqTabManagerView::SelectTabOfView(CWnd* pView)
{
    CVelCoolTab* pStrip = GetCoolTab();
    const int index = pStrip != nullptr ? pStrip->FindItemByData(pView) : -1;
    if (index < 0)
        return 0;
    pStrip->SetCurSel(index);
    SelectTab(index);
    return 1;
}

int CZqTabManagerView::MoveTabsTo(CZqTabManagerView* pTarget)
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pStrip == nullptr || pTarget == nullptr || pTarget == this)
        return 0;
    const int selected = pStrip->GetCurSel();
    m_nCurrentIndex = -1;
    m_pLastCreated = m_pCurrentTabView = nullptr;
    ResetFrameActiveView();
    for (int i = 0; i < pStrip->GetItemCount(); ++i) {
        TabItem* pItem = pStrip->GetItemPtr(i);
        auto* pView = pItem != nullptr ? static_cast<CWnd*>(pItem->data) : nullptr;
        if (IndexOfView(pView) < 0 || !pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
            continue;  // dropped: it goes with this view's window
        const int command = GetInsertCommand(pView);
        pTarget->AttachView(pView, pItem->text);
        pTarget->SetInsertCommand(pView, command);
    }
    m_tabViews.clear();
    m_insertCommands.clear();
    pStrip->DeleteAllItems();
    UpdateTabStrip(kTabShowOrHide);
    if (selected >= 0)
        pTarget->SelectTab(selected);
    return 1;
}

void CZqTabManagerView::SetCurrentStockKey(const StockEntry* pStock)
{
    if (pStock != nullptr)
        openRequest.stock = pStock->key;
}

int CZqTabManagerView::SetTabTextForWindow(LPCSTR lpszText, CWnd* pWnd)
{
    CVelCoolTab* pStrip = GetCoolTab();
    const int index = pStrip != nullptr ? pStrip->FindItemByData(pWnd) : -1;
    TabItem* pItem = index >= 0 ? pStrip->GetItemPtr(index) : nullptr;
    if (pItem == nullptr)
        return 0;
    pItem->text = lpszText != nullptr ? lpszText : "";
    pStrip->Invalidate();
    return 1;
}

CVelCoolTab* CZqTabManagerView::EnsureTabStrip()
{
    if (CVelCoolTab* pStrip = GetCoolTab())
        return pStrip;
    CVelCoolTab* pStrip = CVelCoolTab::CreateVelCoolTab(this, kTabAtBottom);
    if (pStrip == nullptr) {
        WriteErrorLog("Tickdesk", "ZqTabManagerView", 758, "出错了");
        return nullptr;
    }
    pStrip->SetTabStyle(pStrip->GetTabStyle() | kTabDark);
    pStrip->SetViewDataHook(this);
    SetCoolTab(pStrip);
    return pStrip;
}

CViewCutPage* CZqTabManagerView::GetActiveTabPage()
{
    if (m_pCurrentTabView == nullptr || IndexOfView(m_pCurrentTabView) < 0)
        return nullptr;
    return m_pCurrentTabView->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(m_pCurrentTabView)
                                                                     : nullptr;
}

int CZqTabManagerView::GetInsertCommand(const CWnd* pView) const
{
    auto it = m_insertCommands.find(pView);
    return it != m_insertCommands.end() ? it->second : -1;
}

void CZqTabManagerView::SetInsertCommand(CWnd* pView, int nCommand)
{
    if (IndexOfView(pView) >= 0)
        m_insertCommands[pView] = nCommand;
}

// --- stocks, keys and commands

int CZqTabManagerView::ChangeStock(const StockEntry* pStock, int nFlags, int a, CWnd* pWnd)
{
    const int flags = (nFlags & 0xFFFF) | 0x10000;
    CViewCutPage* pCurrent = GetActiveTabPage();
    auto give = [&](CViewCutPage* pPage) {
        if (auto* pTabbed = dynamic_cast<CZqTabManagerView*>(pPage))
            return pTabbed->ChangeStock(pStock, flags, a, pWnd);
        return pPage->ShowStock(pStock, flags, 0, nullptr);
    };
    if (!IsIndexStock(pStock)) {
        // A copy: a page may close tabs while it takes the stock.
        const std::vector<CWnd*> views = m_tabViews;
        for (CWnd* pView : views)
            if (pView != pCurrent && IndexOfView(pView) >= 0 && pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
                give(static_cast<CViewCutPage*>(pView));
    }
    pCurrent = GetActiveTabPage();
    return pCurrent != nullptr ? give(pCurrent) : 0;
}

int CZqTabManagerView::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pCurrentTabView != nullptr && IndexOfView(m_pCurrentTabView) >= 0 &&
        m_pCurrentTabView->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
        return static_cast<CZqBaseView*>(m_pCurrentTabView)->KeyDownDefault(nChar, nRepCnt, nFlags);
    return 0;
}

int CZqTabManagerView::QueryCommand(int a, int b)
{
    if (HasLiveSplitter()) {
        for (CViewCutPage* pUnit : {firstUnit, secondUnit})
            if (pUnit != nullptr && pUnit != this)
                if (const int answer = pUnit->QueryCommand(a, b))
                    return answer;
        return 0;
    }
    CViewCutPage* pPage = GetActiveTabPage();
    return pPage != nullptr ? pPage->QueryCommand(a, b) : 0;
}

void CZqTabManagerView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != VK_ADD && nChar != VK_SUBTRACT)
        CZqBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
    CVelCoolTab* pStrip = GetCoolTab();
    if (pStrip == nullptr || m_hWnd == NULL)
        return;
    const int count = pStrip->GetItemCount();
    int selected = pStrip->GetCurSel();
    if (nChar == VK_ADD)
        selected = selected < 0 || selected >= count - 1 ? 0 : selected + 1;
    else if (nChar == VK_SUBTRACT)
        selected = selected <= 0 ? count - 1 : selected - 1;
    if (selected >= count)
        selected = -1;
    pStrip->SetCurSel(selected);
    pStrip->Invalidate();
    // Every key re-activates the current tab.
    TabNotify record{-1, pStrip};
    AfxSendInProcess(m_hWnd, TabChangeMessage(), static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&record));
}

// --- strip notifications

LRESULT CZqTabManagerView::OnTabNotifyEntry(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, TabChangeMessage(), wParam, lParam))
        return 0;
    return OnTabNotify(wParam, reinterpret_cast<const TabNotify*>(lParam));
}

LRESULT CZqTabManagerView::OnTabRightClickEntry(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, TabRightUpMessage(), wParam, lParam))
        return 0;
    return OnTabRightClick(wParam, reinterpret_cast<const TabNotify*>(lParam));
}

LRESULT CZqTabManagerView::OnTabNotify(WPARAM wParam, const TabNotify* pRecord)
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pRecord == nullptr || pStrip == nullptr)
        return 0;
    // Items travel as addresses: only one of this strip's own is taken.
    auto ownItem = [](const std::vector<TabItem*>& items, WPARAM w) -> TabItem* {
        for (TabItem* pItem : items)
            if (reinterpret_cast<WPARAM>(pItem) == w)
                return pItem;
        return nullptr;
    };
    switch (pRecord->code) {
    case -6: {
        TabItem* pItem = nullptr;
        for (int i = 0; i < pStrip->GetItemCount() && pItem == nullptr; ++i)
            if (reinterpret_cast<WPARAM>(pStrip->GetItemPtr(i)) == wParam)
                pItem = pStrip->GetItemPtr(i);
        if (pItem == nullptr || pItem->text.Find("...") < 0)
            return 0;
        auto* pView = static_cast<CWnd*>(pItem->data);
        CString title;
        if (IndexOfView(pView) < 0 || !g_browserTitle(pView, &title))
            return 0;
        g_tabTip("提示", title);
        return 1;
    }
    case -3:
    case -5: {
        TabItem* pItem = ownItem(pStrip->GetButtonTabs(), wParam);
        if (pItem == nullptr)
            pItem = ownItem(pStrip->GetCategoryTabs(), wParam);
        if (pItem == nullptr)
            return 0;
        if (pItem->key == kTabKeyClose) {
            CloseCurrentTab();
            return 1;
        }
        if (pItem->key == kTabKeyList) {
            const int chosen = pStrip->TrackItemMenu(pItem, 0, pStrip->GetItemCount());
            TabItem* pChosen = chosen > 0 ? pStrip->GetItemPtr(chosen - 1) : nullptr;
            if (pChosen == nullptr || IndexOfView(static_cast<CWnd*>(pChosen->data)) < 0)
                return 0;
            SelectTab(chosen - 1);
            return 1;
        }
        return OnTabSelected(pItem, -1, pRecord->code);
    }
    default: {
        if (wParam == static_cast<WPARAM>(-1))
            return 0;
        const int index = static_cast<int>(wParam);
        TabItem* pItem = pStrip->GetItemPtr(index);
        if (pItem == nullptr)
            return 0;
        return OnTabSelected(pItem, index, pRecord->code);
    }
    }
}

int CZqTabManagerView::OnTabSelected(TabItem* pItem, int nIndex, int nCode)
{
    if (pItem == nullptr || IndexOfView(static_cast<CWnd*>(pItem->data)) < 0)
        return 0;
    if (nCode == -2) {
        if (GetTabCount() < 2 || FrameKeepsItsTabs(GetActiveChildFrame()))
            return 0;
        CloseCurrentTab();
    } else {
        SelectTab(nIndex);
    }
    if (CViewCutPage* pPage = GetActiveTabPage(); pPage != nullptr && !pPage->m_objects.IsEmpty()) {
        if (StockEntry* pStock = pPage->GetCurrentStock(0)) {
            const bool bIndex = pPage->TestFlag(kZqFlagIndexStaysIndex) != 0 || IsIndexMarketType(pStock->key.type);
            pPage->ShowStock(pStock, bIndex ? 41 : 34, 0, nullptr);
        }
    }
    return 1;
}

LRESULT CZqTabManagerView::OnTabRightClick(WPARAM wParam, const TabNotify* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    if (static_cast<int>(wParam) != pRecord->code)
        OnTabNotify(wParam, pRecord);
    if (static_cast<int>(wParam) != -7 || pRecord->code != -7)
        return 0;
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame != nullptr && pFrame->m_nPageType != 26043)
        return 0;
    return TrackTabMenu();
}

int CZqTabManagerView::TrackTabMenu()
{
    HMENU hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTabPageMenu));
    HMENU hPopup = hMenu != NULL ? ::GetSubMenu(hMenu, 0) : NULL;
    if (hPopup == NULL) {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return 0;
    }
    BuildInsertContentMenus();
    HMENU hInsert = CreateInsertContentMenu();
    if (hInsert != NULL)
        ::InsertMenuA(hPopup, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(hInsert), "插入内容");
    ::CheckMenuItem(hPopup, kTabAtTopCommand, MF_BYCOMMAND | (TestFlag(kTabFlagAtTop) ? MF_CHECKED : MF_UNCHECKED));
    POINT at{};
    ::GetCursorPos(&at);
    const int command = TrackVelMenuPopup(this, hPopup, at.x, at.y, kTabMenuTrackFlags);
    // The copy stays the insert menus' to free.
    if (hInsert != NULL)
        ::RemoveMenu(hPopup, 2, MF_BYPOSITION);
    ::DestroyMenu(hMenu);
    if (command == static_cast<int>(kTabAtTopCommand)) {
        UpdateTabStrip(kTabToggleEdge);
        if (CViewCutPage* pPage = GetActiveTabPage())
            pPage->Invalidate();
    } else if (command != 0) {
        const UINT id = static_cast<UINT>(command);
        // A unit takes its own commands; the page frame gets the rest.
        if (IsUnitMenuCommand(id) && AsSplitUnit(this) != nullptr)
            SendMessage(WM_COMMAND, id, 0);
        else if (CZqChildFrame* pFrame = GetActiveChildFrame())
            pFrame->SendMessage(WM_COMMAND, id, 0);
    }
    return 1;
}

// --- window

int CZqTabManagerView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CViewCutPage::OnCreate(lpcs) == -1)
        return -1;
    EnsureTabStrip();
    UpdateTabStrip(kTabShowOrHide);
    return 0;
}

void CZqTabManagerView::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    LayoutContent(CRect());
}

void CZqTabManagerView::LayoutContent(const CRect& rect)
{
    CRect target(rect);
    if (target.IsRectEmpty())
        CalcDrawRect(target);
    CWnd* pView = m_pCurrentTabView;
    if (pView == nullptr || IndexOfView(pView) < 0 || pView->GetSafeHwnd() == NULL)
        return;
    CRect now;
    pView->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now != target)
        pView->MoveWindow(target.left, target.top, target.Width(), target.Height(), FALSE);
}

// --- page file

CRuntimeClass* CZqTabManagerView::PageClassOfFile(const CString& className)
{
    CRuntimeClass* pClass = className.GetLength() <= kLongestClassName ? ResolvePageViewClass(className) : nullptr;
    if (pClass == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    return pClass;
}

CString CZqTabManagerView::InsertTabText(int nCommand)
{
    const InsertContentEntry* pEntry = FindInsertContentEntry(nCommand);
    if (pEntry == nullptr)
        return CString();
    CString text = GetRightPageName(static_cast<int>(pEntry->request.subType), FALSE);
    return text.IsEmpty() ? pEntry->name : text;
}

void CZqTabManagerView::SerializePageRecord(CArchive& ar, CViewCutPage* pPage, int* pInsertCommand)
{
    pPage->SerializeHost(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(pInsertCommand != nullptr ? *pInsertCommand : -1);
        if (PageFileVersion >= 4)
            ar << static_cast<BYTE>(0);
        return;
    }
    int32_t command = -1;
    ar >> command;
    if (pInsertCommand != nullptr)
        *pInsertCommand = command;
    if (PageFileVersion >= 4) {
        BYTE table = 0;
        ar >> table;
        // No page here keeps a table window in a unit: such a record has no reader.
        if (table != 0)
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

void CZqTabManagerView::SerializeTabs(CArchive& ar)
{
    int ownCommand = -1;
    SerializePageRecord(ar, this, &ownCommand);
    CVelCoolTab* pStrip = GetCoolTab();
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_dwFlags);
        ar << static_cast<BYTE>(pStrip != nullptr ? 1 : 0);
        if (pStrip != nullptr)
            pStrip->Serialize(ar);
        return;
    }
    int32_t flags = 0;
    ar >> flags;
    m_dwFlags = static_cast<DWORD>(flags);
    BYTE present = 0;
    ar >> present;
    if (present != 0) {
        // The strip's record can only be passed over by reading it.
        if (pStrip == nullptr)
            AfxThrowArchiveException(CArchiveException::badSchema);
        pStrip->Serialize(ar);
    }
    if (pStrip != nullptr) {
        const uint32_t others = pStrip->GetTabStyle() & ~kPlacementStyles;
        pStrip->SetTabStyle(others | (TestFlag(kTabFlagAtTop) ? kTabAtTop : kTabAtBottom));
    }
}

BOOL CZqTabManagerView::HasViewData(TabItem* pItem)
{
    auto* pView = pItem != nullptr ? static_cast<CWnd*>(pItem->data) : nullptr;
    return IndexOfView(pView) >= 0 && pView->IsKindOf(RUNTIME_CLASS(CViewCutPage));
}

void CZqTabManagerView::WriteViewData(CArchive& ar, TabItem* pItem)
{
    auto* pPage = static_cast<CViewCutPage*>(static_cast<CWnd*>(pItem->data));
    ar << CString(pPage->GetRuntimeClass()->m_lpszClassName);
    int command = GetInsertCommand(pPage);
    SerializePageRecord(ar, pPage, &command);
}

void CZqTabManagerView::ReadViewData(CArchive& ar)
{
    CString className;
    ar >> className;
    CRuntimeClass* pClass = PageClassOfFile(className);
    CViewCutPage* pPage = AddTabView(pClass, "", FALSE, -1);
    if (pPage == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    int command = -1;
    SerializePageRecord(ar, pPage, &command);
    SetInsertCommand(pPage, command);
    SetTabTextForWindow(InsertTabText(command), pPage);
}
