#include "tickdesk/frame/ChildFrame.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ScreenProbes.h"
#include "shared/skin/DialogBarBase.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FramePlacement.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/PageKindTable.h"
#include "tickdesk/globals/MenuStyleHooks.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pageviews/ZqBaseView.h"

IMPLEMENT_DYNCREATE(CChildFrame, CZqChildFrame)

BEGIN_MESSAGE_MAP(CChildFrame, CZqChildFrame)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeDefault)
    ON_MESSAGE(kPageNameTextMessage, OnPageNameText)
    // The flat menus draw through these; without the shell's hooks the menus stay plain.
    ON_MESSAGE(WM_INITMENUPOPUP, OnMenuStyleMessage)
    ON_MESSAGE(WM_MEASUREITEM, OnMenuStyleMessage)
    ON_MESSAGE(WM_MENUCHAR, OnMenuStyleMessage)
    ON_MESSAGE(WM_DRAWITEM, OnMenuStyleMessage)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kStyleWithoutCaption = 0xFF34FFFF;  // no caption, system menu, min/max boxes
constexpr DWORD kStyleWithoutBorder = 0xFF7BFFFF;   // no border, no thick frame
constexpr SIZE kSearchPaneSize = {100, 100};

WORD LayoutFlags()
{
    PageFrameShell* pShell = GetPageFrameShell();
    return pShell != nullptr ? pShell->GetLayoutFlags() : 0;
}

bool HasMenuResource(UINT nId)
{
    return nId != 0 && ::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nId), MAKEINTRESOURCEA(4)) != NULL;
}

}  // namespace

CChildFrame::CChildFrame() { SetCurrentPageFrame(this); }

CChildFrame::~CChildFrame() { ForgetCurrentFrame(); }

BOOL CChildFrame::IsSplitFrame() const { return FALSE; }

BOOL CChildFrame::IsNeverSavedOnClose() const { return FALSE; }

BOOL CChildFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    PageFrameShell* pShell = GetPageFrameShell();
    if (pShell == nullptr)
        return CZqChildFrame::PreCreateWindow(cs);
    const WORD flags = pShell->GetLayoutFlags();
    if ((flags & kLayoutNativeFrame) != 0) {
        if ((flags & kLayoutDialogBar) != 0)
            cs.style &= kStyleWithoutCaption;
        return CZqChildFrame::PreCreateWindow(cs);
    }
    cs.style &= kStyleWithoutBorder;
    if (!CZqChildFrame::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_MAXIMIZE;
    return TRUE;
}

void CChildFrame::CreateDialogBar()
{
    auto* pBar = new CDialogBarBase;
    if (!pBar->Create(this, kPageDialogBarId, kPageDialogBarStyle, kPageDialogBarId)) {
        if (pBar->GetSafeHwnd() == NULL)
            delete pBar;  // no template: no window, so nothing freed it
        return;
    }
    m_pDialogBar = pBar;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if ((LayoutFlags() & kLayoutDialogBar) != 0)
        CreateDialogBar();
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return CZqChildFrame::OnCreateClient(lpcs, pContext);
    if (const PageKindRow* pRow = FindPageKindRow(pContext->m_pNewViewClass)) {
        m_nPageType = pRow->pageKind;
        m_nMenuId = pRow->menuId;
        m_nToolBarMenuId = pRow->secondMenuId;
        if (pRow->extra == PageKindExtra::ClearLayoutFlag)
            m_nLayoutFlag = 0;
        if (HasMenuResource(static_cast<UINT>(m_nMenuId)))
            m_pageMenu.LoadMenu(static_cast<UINT>(m_nMenuId));
        if (pRow->extra == PageKindExtra::SearchSplitter)
            return CreateSearchSplitter(pContext);
    }
    LoadDefinitionOfKind();
    if (m_nPageType != -1 && m_nPageType != kLevel2QuoteKind)
        return CZqChildFrame::OnCreateClient(lpcs, pContext);
    return CreateOwnView(pContext);
}

BOOL CChildFrame::CreateSearchSplitter(CCreateContext* pContext)
{
    // The two browser views live above the frame: made by their class names.
    CRuntimeClass* pIndex = CRuntimeClass::FromName("CViewSearchIndex");
    CRuntimeClass* pContent = CRuntimeClass::FromName("CViewSearchContent");
    if (pIndex == nullptr || pContent == nullptr)
        return FALSE;
    auto pSplitter = std::make_unique<CSplitterWnd>();
    const bool made = pSplitter->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) &&
                      pSplitter->CreateView(0, 0, pIndex, kSearchPaneSize, pContext) &&
                      pSplitter->CreateView(1, 0, pContent, kSearchPaneSize, pContext);
    if (!made) {
        if (pSplitter->GetSafeHwnd() != NULL)
            pSplitter->DestroyWindow();
        return FALSE;
    }
    pSplitter->SetActivePane(0, 0);
    m_pSearchSplitter = std::move(pSplitter);
    LoadDefinitionOfKind();
    return TRUE;
}

void CChildFrame::LoadDefinitionOfKind()
{
    // A stored page's own definition came with it; only a page of no name is the kind's.
    if (m_bDefinitionGiven)
        return;
    LoadPageDefinitionForKind(m_pageDefinition);
    m_strPageName = m_pageDefinition.name;
}

BOOL CChildFrame::CreateOwnView(CCreateContext* pContext)
{
    CWnd* pView = CreateView(pContext, AFX_IDW_PANE_FIRST);
    if (pView == nullptr)
        return FALSE;
    m_pFallbackView = pView->IsKindOf(RUNTIME_CLASS(CZqBaseView)) ? static_cast<CZqBaseView*>(pView) : nullptr;
    void* pBar = nullptr;
    if (!m_barMap.Lookup(kRightToolBarId, pBar) || pBar == nullptr) {
        PageFrameShell* pShell = GetPageFrameShell();
        if (CWnd* pMade = pShell != nullptr ? pShell->MakeFrameBar(this, kRightToolBarId) : nullptr)
            m_barMap.SetAt(kRightToolBarId, pMade);
    }
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    m_bDefinitionGiven = !m_pageDefinition.name.IsEmpty();
    if (CZqChildFrame::OnCreate(lpcs) == -1)
        return -1;
    MarkMenuStyleWindow(m_hWnd);
    SendMessage(WM_SETICON, ICON_SMALL, 0);
    SendMessage(WM_SETICON, ICON_BIG, 0);
    if ((LayoutFlags() & kLayoutDialogBar) != 0)
        GetClientRect(&m_savedRect);
    return 0;
}

void CChildFrame::RecalcLayout(BOOL bNotify)
{
    CZqChildFrame::RecalcLayout(bNotify);
    if (PageFrameShell* pShell = GetPageFrameShell())
        pShell->LayoutFrameBars(this);
}

void CChildFrame::ActivateFrame(int)
{
    CZqChildFrame::ActivateFrame(SW_SHOWMAXIMIZED);
    const PageDefinition definition = GetPageDefinition();
    SetPageDefinition(definition, TRUE);
}

LRESULT CChildFrame::OnMdiActivate(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CZqChildFrame::OnMdiActivate(wParam, lParam);
    const bool activated = reinterpret_cast<HWND>(lParam) == m_hWnd;
    OnUpdateFrameMenu(activated ? TRUE : FALSE, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)), NULL);
    if (!activated || IsProgramClosing())
        return result;
    PageFrameShell* pShell = GetPageFrameShell();
    if (pShell != nullptr)
        pShell->UpdateMainTitle();
    CView* pFocus = GetFocusView();
    if (pFocus == nullptr)
        pFocus = GetActiveView();
    if (pFocus != nullptr && pFocus->IsWindow())
        pFocus->SetFocus();
    if (pShell != nullptr)
        pShell->RestartPageTabTimer();
    return result;
}

void CChildFrame::OnDestroy()
{
    m_pageMenu.DestroyMenu();
    if (!IsProgramClosing()) {
        CZqChildFrame* pNext = GetActiveChildFrame();
        if (pNext != nullptr && pNext != this && pNext->IsKindOf(RUNTIME_CLASS(CChildFrame)))
            static_cast<CChildFrame*>(pNext)->ApplyPageMenus(0);
    }
    CZqChildFrame::OnDestroy();
}

void CChildFrame::ApplyPageMenus(int)
{
    PageFrameShell* pShell = GetPageFrameShell();
    if (IsProgramClosing() || pShell == nullptr)
        return;
    const int menuId = m_pageDefinition.mainMenuId != 0 ? m_pageDefinition.mainMenuId
                                                        : static_cast<int>(kDefaultPageMainMenu);
    pShell->SetMainMenu(static_cast<UINT>(menuId));
    // The page's tool bar comes with the skinned bars.
}

void CChildFrame::OnDetach()
{
    // The template's shared menu is not the frame's to free.
    ForgetCurrentFrame();
}

void CChildFrame::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pMain = GetMDIFrame();
    if (pMain == nullptr || pMain->m_hWndMDIClient == NULL)
        return;
    if (hMenuAlt == NULL && bActivate) {
        // A document's own default menu would come first; pages have none.
        hMenuAlt = m_pageMenu.GetSafeHmenu();
    }
    if (hMenuAlt != NULL && bActivate) {
        ::SendMessageA(pMain->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                       reinterpret_cast<LPARAM>(::GetSubMenu(hMenuAlt, ::GetMenuItemCount(hMenuAlt) - 1)));
    } else if (hMenuAlt != NULL && !bActivate && pActivateWnd == nullptr) {
        ::SendMessageA(pMain->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pMain->m_hMenuDefault), 0);
    } else {
        ::SendMessageA(pMain->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CZqChildFrame::OnUpdateFrameTitle(bAddToTitle);
    PageFrameShell* pShell = GetPageFrameShell();
    CWnd* pMain = AfxGetMainWnd();
    if (!bAddToTitle || (GetStyle() & FWS_ADDTOTITLE) == 0 || pShell == nullptr || pMain == nullptr)
        return;
    CString caption;
    pMain->GetWindowText(caption);
    pShell->WriteClientCaption(caption);
}

void CChildFrame::Serialize(CArchive& ar)
{
    CZqChildFrame::Serialize(ar);
    if (ar.IsStoring()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (m_hWnd != NULL)
            ::GetWindowPlacement(m_hWnd, &placement);
        WritePlacement(ar, placement);
        return;
    }
    WINDOWPLACEMENT placement{};
    if (!ReadPlacement(ar, &placement))
        return;
    CorrectStoredPlacement(placement, IsLowResolutionScreen() != 0);
    if (GetPageDefinition().pageId != -1 && m_hWnd != NULL)
        ::SetWindowPlacement(m_hWnd, &placement);
}

BOOL CChildFrame::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    const HWND hClient = ::GetParent(m_hWnd);
    CZqChildFrame::DestroyWindow();
    if (hClient != NULL && ::IsWindow(hClient))
        ::SendMessageA(hClient, WM_MDIACTIVATE, 0, 0);
    return TRUE;
}

void CChildFrame::ToggleFullClient(CChildFrame* pFrame)
{
    if (pFrame == nullptr || !pFrame->IsWindow())
        return;
    const HWND hClient = ::GetParent(pFrame->m_hWnd);
    if (hClient == NULL)
        return;
    if (pFrame->m_bFilled) {
        const CRect& r = pFrame->m_savedRect;
        pFrame->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
        pFrame->m_bFilled = 0;
        return;
    }
    RECT window{};
    ::GetWindowRect(pFrame->m_hWnd, &window);
    ::MapWindowPoints(NULL, hClient, reinterpret_cast<POINT*>(&window), 2);
    pFrame->m_savedRect = window;
    RECT client{};
    ::GetClientRect(hClient, &client);
    pFrame->MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    pFrame->m_bFilled = 1;
}

BOOL CChildFrame::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CChildFrame::OnNcCalcSizeDefault(WPARAM, LPARAM) { return Default(); }

LRESULT CChildFrame::OnMenuStyleMessage(WPARAM wParam, LPARAM lParam)
{
    return MenuStyleWindowMessage(this, GetCurrentMessage()->message, wParam, lParam);
}

LRESULT CChildFrame::OnPageNameText(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(static_cast<LPCSTR>(m_strPageName));
}
