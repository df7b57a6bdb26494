// The page view: creation, its record, its display states and the page-list bookkeeping.
#include "tickdesk/pageviews/ViewCutPage.h"
#include <algorithm>
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MDIChildWnd.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/SavedViewState.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/LastShownStock.h"
#include "tickdesk/pageviews/SplitUnitLinks.h"

namespace {
// The last clicked page and its window: the pointer counts only while the window is still
// that page.
CViewCutPage* g_pLastClicked = nullptr;
HWND g_hLastClicked = NULL;

// The cast goes through CWnd because PageFrameHost is a side interface of the frame. A null frame,
// or a frame that does not implement it, yields null, so callers may pass GetChildFrame()
// unchecked and test only the result.
PageFrameHost* FrameHostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }
}  // namespace

CViewCutPage* GetLastClickedPage()
{
    // The stored pointer is only compared, never followed, so a page already deleted does no harm
    // here. The permanent map check also covers a window handle that the system has reused for
    // another window.
    if (g_pLastClicked == nullptr || g_hLastClicked == NULL || !::IsWindow(g_hLastClicked) ||
        CWnd::FromHandlePermanent(g_hLastClicked) != g_pLastClicked)
        return nullptr;
    return g_pLastClicked;
}

void SetLastClickedPage(CViewCutPage* pPage)
{
    g_pLastClicked = pPage;
    g_hLastClicked = pPage != nullptr ? pPage->GetSafeHwnd() : NULL;
}

// Maps an open type to its pane kind by table. For example 105 gives 4, while 18 and 27 give 9
// although their neighbours give 6 or 7. Any type not listed gives 0, which IsChartPaneKind
// rejects.
int PaneKindOfOpenType(int openType)
{
    switch (openType) {
    case 96: case 113: case 115: return 3;
    case 105: return 4;
    case 36: return 5;
    case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: return 6;
    case 18: case 27: return 9;
    case 21: case 22: case 23: case 30: case 31: case 32: return 7;
    case 114: return 15;
    case 116: return 17;
    default: return 0;
    }
}

bool IsChartPaneKind(int kind)
{
    // Kind 8 is deliberately outside the set: the range stops at 7 and 9 is tested by itself.
    return (kind >= 3 && kind <= 7) || kind == 9 || kind == 15 || kind == 17;
}

int ReturnCommandOf(int openType)
{
    // The grouping is coarser than the pane kinds: 36 and 105 are kinds 5 and 4 but share 30863.
    switch (openType) {
    case 36: case 105: return 30863;
    case 96: case 113: case 115: return 30864;
    case 130: case 131: case 132: case 134: case 135: case 136: case 137: case 144: case 153: case 272: return 30862;
    default: return -1;
    }
}

int AlarmKindCommand(WPARAM kind)
{
    // The commands do not follow the order of the kinds (3 gives 26206, 5 gives 26201), so the
    // value can't be computed. Kinds 4, 8 and 9 fall to -1.
    switch (kind) {
    case 1: return 26203;
    case 2: return 26204;
    case 3: return 26206;
    case 5: return 26201;
    case 6: return 26202;
    case 7: return 26205;
    case 10: return 26221;
    default: return -1;
    }
}

IMPLEMENT_DYNCREATE(CViewCutPage, CZqBaseView)

BEGIN_MESSAGE_MAP(CViewCutPage, CZqBaseView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SYSKEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateEntry)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragDataEntry)
    ON_REGISTERED_MESSAGE_NAME("Compile Update Data", OnCompileUpdateDataEntry)
    ON_MESSAGE(kPageAlarmKindMessage, OnAlarmKindMessage)
    ON_MESSAGE(kPageStockDropMessage, OnStockDropEntry)
    ON_MESSAGE(kPagePaneMessage, OnPaneMessage)
    ON_MESSAGE(kPageCollapseMessage, OnCollapseMessage)
    // split pages
    ON_COMMAND(kUnitZoomCommandId, ToggleUnitZoomWalk)
    ON_MESSAGE(kPageRequestDataMessage, OnRequestDataMessage)
    ON_MESSAGE(kPageIsActiveFrameMessage, OnIsActiveFrameMessage)
    ON_PAGE_CHART_COMMANDS()
    // the context menus' commands
    ON_PAGE_MENU_COMMANDS()
    ON_PAGE_MENU_COMMANDS_II()
    // the indicator tab strip's notices
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabChangeActive), OnTabChangeEntry)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabRightButtonUp), OnTabRightButtonUpEntry)
    // "财务图示\tCtrl+F5"
    ON_COMMAND(30858, OnFinanceChartCommand)
END_MESSAGE_MAP()

CViewCutPage::CViewCutPage() : m_nUnitNumber(-1), m_lastShownStock(), m_bHasShownStock(false) { InitPaneHost(); }

CViewCutPage::~CViewCutPage()
{
    // The second test is needed because GetLastClickedPage answers null once the window is gone,
    // and the raw pointer would then outlive the page.
    if (GetLastClickedPage() == this || g_pLastClicked == this)
        SetLastClickedPage(nullptr);
    // OnDestroy has normally done this and the next step already; they are repeated for a page
    // that never had a window. Virtual calls made from here reach this class's versions, not those
    // of a derived page.
    DestroyTableWindows();
    ReleasePaneHost();
    SetLinkedView(nullptr);  // links are mutual: the linked view forgets this page
}

// Overwrites the owned pointers (splitter, pageBox, tableAux, workerThread) without freeing them,
// so it belongs to construction. To empty a page in use, call ReleasePaneHost.
void CViewCutPage::InitPaneHost()
{
    std::fill(std::begin(splitSizes), std::end(splitSizes), 0);
    splitter = nullptr;
    firstUnit = secondUnit = ownerPage = nullptr;
    tableWnd = nullptr;
    pageBox = nullptr;
    tableAux = nullptr;
    workerState = 0;
    workerThread = NULL;
    autoSwitch = 0;
    // RemovePageFromList finds a page by this field, so a page whose self is not set can't be
    // taken off a list.
    self = this;
    pageId = -1;
}

BOOL CViewCutPage::HasContentCategory(int) const { return FALSE; }

void CViewCutPage::RelinkFramePages() {}

void CViewCutPage::SetLastShownStock(const StockKey& key)
{
    m_lastShownStock = key;
    // The flag tells a recorded stock from the default key; until it is set GetLastShownStock
    // returns null.
    m_bHasShownStock = true;
    NoteLastShownStock(key);
}

CString CViewCutPage::GetPageTitle() const
{
    CString title;
    if (m_hWnd != NULL)
        GetWindowText(title);
    return title;
}

void CViewCutPage::Refresh()
{
    // The request goes out even for a page without a window; only the repaint depends on one.
    RequestData();
    if (IsWindow())
        Invalidate(FALSE);
}

// --- creation and destruction

BOOL CViewCutPage::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.lpszClass = nullptr;
    return CZqBaseView::PreCreateWindow(cs);
}

int CViewCutPage::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZqBaseView::OnCreate(lpcs) == -1)
        return -1;
    if (PageFrameHost* pHost = FrameHostOf(GetChildFrame())) {
        // The frame's own data object wins, and the shared one is used only when the frame has
        // none. Outside a page frame nothing is set here.
        MainDataObject* pData = pHost->GetFrameDataObject();
        SetDataObject(pData != nullptr ? pData : GetMainDataObject(nullptr));
    }
    return 0;
}

void CViewCutPage::OnInitialUpdate()
{
    CZqBaseView::OnInitialUpdate();
    if (PageFrameHost* pHost = FrameHostOf(GetChildFrame()))
        pHost->RegisterMainPage(this);
}

// All the clean-up comes before the base handler, while m_hWnd is still set. LeavePageLists finds
// the frame through the window, and without it the frame would keep a pointer to a page that is
// going away.
void CViewCutPage::OnDestroy()
{
    DestroyTableWindows();
    ReleasePaneHost();
    KillTimer(kAutoSwitchTimer);
    // This timer uses the page's own address as its id. The paging timer below has its id kept in
    // m_nPagingTimer, where 0 means that none is running.
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    if (m_nPagingTimer != 0)
        KillTimer(m_nPagingTimer);
    m_nPagingTimer = 0;
    LeavePageLists();
    CZqBaseView::OnDestroy();
}

void CViewCutPage::LeavePageLists()
{
    if (PageFrameHost* pHost = FrameHostOf(GetChildFrame()))
        pHost->ForgetFramePage(this);
    if (ownerPage != nullptr) {
        RemovePageFromList(ownerPage->childPages, this);
        ownerPage = nullptr;
    }
    // Children are not destroyed, they only lose their owner. The comparison with this spares a
    // child that AddChildPage has since given to another page: it keeps its new owner.
    for (CViewCutPage* pChild : childPages)
        if (pChild != nullptr && pChild->ownerPage == this)
            pChild->ownerPage = nullptr;
    childPages.clear();
    if (g_pLastClicked == this)
        SetLastClickedPage(nullptr);
}

void CViewCutPage::StopWorker()
{
    // States 3, 4 and -2 mean the worker is running. Storing 2 asks it to stop; the wait has no
    // time limit, so the worker has to watch for that value or the calling thread stays here.
    const LONG state = workerState;
    if (state == 3 || state == 4 || state == -2) {
        ::InterlockedExchange(&workerState, 2);
        // The worker may still read the page: wait for it to leave, answering its sends.
        if (workerThread != NULL) {
            for (;;) {
                // Returns WAIT_OBJECT_0 when the thread has ended and WAIT_OBJECT_0 + 1 when a
                // sent message is waiting. Any other result, a failed wait included, also leaves
                // the loop.
                const DWORD wait = ::MsgWaitForMultipleObjects(1, &workerThread, FALSE, INFINITE, QS_SENDMESSAGE);
                if (wait != WAIT_OBJECT_0 + 1)
                    break;
                // Peeking is enough to have the sent messages delivered. Without it a worker
                // blocked in SendMessage to this thread and this thread waiting for the worker
                // would hold each other forever. Posted messages stay in the queue.
                MSG msg;
                ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
        }
    }
    // Also reached when the state was not a running one, so the handle of a worker that finished
    // by itself is closed too.
    if (workerThread != NULL) {
        ::CloseHandle(workerThread);
        workerThread = NULL;
    }
    workerState = 0;
}

// The worker is stopped first because it may still read what the later steps release. The method
// may run twice, from OnDestroy and then the destructor: each owned pointer is set to null once
// freed, so the second pass finds nothing to delete.
void CViewCutPage::ReleasePaneHost()
{
    StopWorker();
    DetachTableWindow();
    UnregisterAll();
    ReleaseAll();
    if (splitter != nullptr) {
        if (splitter->GetSafeHwnd() != NULL)
            splitter->DestroyWindow();
        delete splitter;
        splitter = nullptr;
    }
    if (pageBox != nullptr) {
        if (pageBox->GetSafeHwnd() != NULL)
            pageBox->DestroyWindow();
        delete pageBox;
        pageBox = nullptr;
    }
}

// --- display states

CFrameWnd* CViewCutPage::GetChildFrame() const
{
    CFrameWnd* pFrame = m_hWnd != NULL ? AfxGetParentFrame(this) : nullptr;
    return AsPageFrameWnd(pFrame);
}

void* CViewCutPage::GetPageFrame() const { return GetChildFrame(); }

const std::vector<CViewCutPage*>* CViewCutPage::GetFramePageList() const
{
    PageFrameHost* pHost = FrameHostOf(GetChildFrame());
    return pHost != nullptr ? pHost->GetFramePages() : nullptr;
}

CWnd* CViewCutPage::GetMainFrame() const
{
    // The climb starts at the parent, so the page itself is never the answer. The result is the
    // last ancestor that has a window, or null for a page without a window or a parent.
    CWnd* pWnd = m_hWnd != NULL ? GetParent() : nullptr;
    CWnd* pLast = nullptr;
    for (; pWnd != nullptr && pWnd->GetSafeHwnd() != NULL; pWnd = pWnd->GetParent())
        pLast = pWnd;
    return pLast;
}

bool CViewCutPage::IsLivePage(const CViewCutPage* pPage, HWND hWnd)
{
    // pPage is only compared, so it may point to a deleted page, provided hWnd was saved earlier
    // and not read from that page now.
    return pPage != nullptr && hWnd != NULL && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pPage;
}

BOOL CViewCutPage::IsTableMode() const
{
    if (IsTableModeSuppressed() || tableWnd == nullptr || !tableWnd->IsWindow() || m_hWnd == NULL)
        return FALSE;
    // A live table window is not enough: it must be a direct child of this page. A table hosted by
    // another page leaves this one out of table mode.
    return ::GetParent(tableWnd->GetSafeHwnd()) == m_hWnd;
}

CTableBaseWnd* CViewCutPage::GetTableWnd() const { return IsTableMode() ? tableWnd : nullptr; }

BOOL CViewCutPage::HasNoContent() { return !IsTableMode() && GetActivePane() == nullptr; }

BOOL CViewCutPage::IsChartKind() const { return IsChartPaneKind(paneKind) ? TRUE : FALSE; }

int CViewCutPage::GetPaneKind()
{
    // A right-hand pane answers for the frame's active page, worked out from that page's open
    // type: with 105 open there, this returns 4 whatever its own paneKind is. It falls back to its
    // own kind when it is itself the active page or there is none with a window.
    if (IsRightPane()) {
        if (PageFrameHost* pHost = FrameHostOf(GetChildFrame())) {
            CViewCutPage* pActive = pHost->GetActiveFramePage();
            if (pActive != nullptr && pActive != this && pActive->IsWindow())
                return PaneKindOfOpenType(pActive->GetOpenRequest()->openType);
        }
    }
    return paneKind;
}

BOOL CViewCutPage::HasLiveSplitter()
{
    if (splitter == nullptr)
        return FALSE;
    if (splitter->IsWindow())
        return TRUE;
    // The window can go before its C++ object does, so the object is freed here. This query can
    // therefore change the page: don't hold a copy of splitter across a call.
    delete splitter;
    splitter = nullptr;
    return FALSE;
}

BOOL CViewCutPage::IsIndependentPage()
{
    PageFrameHost* pHost = FrameHostOf(GetChildFrame());
    // An ownerless right-hand pane and the frame's main page are independent whatever they show.
    const bool ownMaster = (ownerPage == nullptr && IsRightPane()) || (pHost != nullptr && pHost->GetMainFramePage() == this);
    if (ownMaster || HasLiveSplitter() || IsTableMode() || IsCellAtMinimum())
        return TRUE;
    // An empty page is not independent. It needs its own test, because kind 0 is no chart kind and
    // the last line would answer TRUE for it.
    if (paneKind == 0 && GetActivePane() == nullptr)
        return FALSE;
    return IsChartKind() ? FALSE : TRUE;
}

BOOL CViewCutPage::AreAllPagesIndependent()
{
    const std::vector<CViewCutPage*>* pPages = GetFramePageList();
    if (pPages == nullptr)
        return TRUE;
    // The loop runs on a copy, so a change to the frame's list during the calls can't invalidate
    // the iteration.
    const std::vector<CViewCutPage*> pages = *pPages;
    for (CViewCutPage* pPage : pages) {
        // A destroyed page has left the list in its OnDestroy; a page being made is not asked.
        if (pPage == nullptr || !IsLivePage(pPage, pPage->GetSafeHwnd()))
            continue;
        if (!pPage->IsIndependentPage())
            return FALSE;
    }
    return TRUE;
}

BOOL CViewCutPage::IsActiveFramePage() const
{
    PageFrameHost* pHost = FrameHostOf(GetChildFrame());
    return pHost != nullptr && pHost->GetActiveFramePage() == this;
}

// Each non-null entry is read for its self field, so the list may hold only live pages. Only the
// first match is erased, and the page is handed back, not destroyed.
CViewCutPage* CViewCutPage::RemovePageFromList(std::vector<CViewCutPage*>& pages, CViewCutPage* pPage)
{
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        if (*it != nullptr && (*it)->self == pPage) {
            CViewCutPage* pFound = *it;
            pages.erase(it);
            return pFound;
        }
    }
    return nullptr;
}

void CViewCutPage::AddChildPage(CViewCutPage* pChild)
{
    if (pChild == nullptr || pChild == this)
        return;
    // Adding a child again leaves a single entry, but the owner is set each time.
    if (std::find(childPages.begin(), childPages.end(), pChild) == childPages.end())
        childPages.push_back(pChild);
    pChild->ownerPage = this;
}

CViewCutPage* CViewCutPage::GetMasterPage() const { return ownerPage; }

CViewCutPage* CViewCutPage::GetTopPage()
{
    for (CWnd* pWnd = this; pWnd != nullptr && pWnd->GetSafeHwnd() != NULL; pWnd = pWnd->GetParent()) {
        CWnd* pParent = pWnd->GetParent();
        // The climb ends at the first window placed directly in a page frame. If that window is
        // not a page, a splitter for instance, the answer is null even though pages lie below it.
        if (pParent != nullptr && AsPageFrameWnd(pParent) != nullptr)
            return pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pWnd) : nullptr;
    }
    return nullptr;
}

// --- the table window

void CViewCutPage::AttachTableWindow(CTableBaseWnd* pTable, CObject* pAux)
{
    if (tableWnd != pTable)
        DetachTableWindow();
    tableWnd = pTable;
    tableAux = pAux;
}

void CViewCutPage::DetachTableWindow()
{
    // The table window is only forgotten, not destroyed; DestroyTableWindows is the separate step
    // for that. The companion object is owned and is deleted.
    tableWnd = nullptr;
    delete tableAux;
    tableAux = nullptr;
}

int CViewCutPage::ActivateTableWindow()
{
    // A current pane takes precedence: the table is shown only on a page without one.
    if (GetActivePane() != nullptr || tableWnd == nullptr || !tableWnd->IsWindow())
        return 0;
    if (!tableWnd->IsWindowEnabled())
        tableWnd->EnableWindow(TRUE);
    // Must come before the layout and the refresh: IsTableMode requires the table to be a child of
    // this page, so until this call a table taken from elsewhere does not count.
    tableWnd->ReparentTo(this);
    tableWnd->ShowWindow(SW_SHOW);
    RelayoutAll();
    tableWnd->RefreshData();
    return 1;
}

void CViewCutPage::SetOpenRequest(const ChartOpenRequest& request) { CZqView::SetOpenRequest(request); }

ChartOpenRequest* CViewCutPage::GetOpenRequest()
{
    // A wider test than IsTableMode: any live table window answers, whoever its parent is. The
    // pointer leads into that window and is valid only as long as it exists.
    if (tableWnd != nullptr && tableWnd->IsWindow())
        return &tableWnd->m_request;
    return CZqView::GetOpenRequest();
}

void CViewCutPage::GetTitleText(CString* out) const
{
    if (out == nullptr)
        return;
    if (IsTableMode()) {
        *out = tableWnd->GetTitle();
        return;
    }
    CZqBaseView::GetTitleText(out);
}

CWnd* CViewCutPage::GetTableGrid()
{
    if (!IsTableMode() || !IsActiveFramePage())
        return nullptr;
    return tableWnd->GetGrid();
}
