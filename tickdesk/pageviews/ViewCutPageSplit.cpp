// The page view's split pages: cutting a page into two units, collapsing and replacing
// units, the numbering of the frame's page list, and the units linked to each other.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/SplitPageParts.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/SplitUnitLinks.h"
#include "tickdesk/pageviews/UnitSplitter.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr DWORD kStyleUnitPage = 2;
constexpr DWORD kStyleFloatingBox = 64;
// Pages with this bit are left out of the default link list, are not found by FindPageByUnitIndex,
// and are passed over by BroadcastStockToUnits.
constexpr DWORD kStyleUnlinked = 2048;
constexpr int kFirstUnitIndex = 2;
// The answer of GetUnitIndex for a page outside a unit. Indices are read back as unsigned 16-bit
// values, so a stored -1 reads as this same 65535.
constexpr int kNoUnitIndex = 0xFFFF;
constexpr int kSideColumnWidth = 180;
constexpr uint32_t kLinkedDispatchFlags = 0x1201;
// Open types whose content page becomes the frame's active view of a page without units.
constexpr int kActiveContentTypes[] = {96, 105, 130};
// Linked commands for a right-hand page's main pane: 中文经纪名, English Broker Name, 经纪代码.
constexpr UINT kFirstBrokerCommand = 30198;
constexpr UINT kLastBrokerCommand = 30200;

// Gives null both for a null frame and for a frame that does not implement PageFrameHost, so
// callers test the result instead of the frame.
PageFrameHost* HostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }

CViewCutPage* PageOfHandle(HWND hWnd)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return nullptr;
    // The permanent map holds only windows with a lasting C++ object, so no temporary wrapper is
    // created here. A live window without such an object gives null, as does one of another class.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pWnd) : nullptr;
}

CSplitterWnd* AsSplitter(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) ? static_cast<CSplitterWnd*>(pWnd) : nullptr;
}

// The live pages of a list, as their windows say now (a stale entry is never followed).
std::vector<CViewCutPage*> LiveEntries(const std::vector<CViewCutPage*>* pList)
{
    std::vector<HWND> handles;
    std::vector<CViewCutPage*> pages;
    if (pList == nullptr)
        return pages;
    for (CViewCutPage* pPage : *pList)
        if (pPage != nullptr)
            handles.push_back(pPage->GetSafeHwnd());
    // Each handle is turned back into a page, and that page must still be in the list; a handle
    // that leads to some other window is dropped. The result is a separate vector, so callers can
    // loop over it while the frame's list is rebuilt.
    for (size_t i = 0; i < handles.size(); ++i) {
        CViewCutPage* pPage = PageOfHandle(handles[i]);
        if (pPage != nullptr && std::find(pList->begin(), pList->end(), pPage) != pList->end())
            pages.push_back(pPage);
    }
    return pages;
}

bool IsActiveContentType(int openType)
{
    // Only the low byte takes part in the comparison: an open type of 352 (0x160) is reduced to
    // 0x60, which is 96, and matches.
    const int low = openType & 0xFF;
    return std::find(std::begin(kActiveContentTypes), std::end(kActiveContentTypes), low) != std::end(kActiveContentTypes);
}

LinkListReader g_linkReader = nullptr;
StockKey g_lastLinkedStock;
bool g_hasLastLinkedStock = false;

// The key is the index in decimal, so unit 3 reads the list stored under "3". Values are appended
// to whatever out already holds, and text that is not a number becomes 0 through atol.
int ReadLinkList(int nIndex, std::vector<int>& out)
{
    CString key;
    key.Format("%i", nIndex);
    CStringArray values;
    if (g_linkReader != nullptr)
        g_linkReader(key, values);
    else
        CPageSettings().ReadPageList(key, values, nullptr);
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        out.push_back(static_cast<int>(std::atol(values.GetAt(i))));
    return static_cast<int>(values.GetSize());
}

}  // namespace

// Passing null puts reading back on CPageSettings.
void SetLinkListReader(LinkListReader reader) { g_linkReader = reader; }

// The pointer leads to one file-wide key that the next SyncLinkedPages overwrites, so copy the key
// if it must outlast that. Null until the first sync.
const StockKey* GetLastLinkedStock() { return g_hasLastLinkedStock ? &g_lastLinkedStock : nullptr; }

// --- units and their indices

CViewCutPage* CViewCutPage::GetOwnerSplitView(CWnd* pWnd)
{
    // The walk starts at the window itself, so a unit is its own owner. It climbs by handle
    // because windows without a permanent object still have a parent and are simply stepped over.
    for (HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        if (!::IsWindow(hWnd))
            return nullptr;
        CWnd* pAt = CWnd::FromHandlePermanent(hWnd);
        if (pAt == nullptr)
            continue;
        if (CZqSplitViewBase* pUnit = AsSplitUnit(pAt))
            return SplitUnitPage(pUnit);
        // A splitter reached before a unit means the window sits in a cell that is not a unit.
        // Stopping here keeps an outer unit from being taken for its owner.
        if (pAt->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
            return nullptr;
    }
    return nullptr;
}

BOOL CViewCutPage::IsUnitIndex(int nIndex) const { return GetUnitIndex() == nIndex; }

int CViewCutPage::GetUnitIndex() const
{
    CViewCutPage* pView = GetOwnerSplitView(const_cast<CViewCutPage*>(this));
    // SetUnitIndex narrows to signed 16 bits and this cast undoes the sign: index 40000 is passed
    // on as -25536 and reads as 40000 again.
    return pView != nullptr ? static_cast<int>(static_cast<uint16_t>(pView->GetUnitNumber())) : kNoUnitIndex;
}

void CViewCutPage::SetUnitIndex(int nIndex)
{
    // A page outside a unit has nowhere to keep an index, and the call does nothing.
    if (CViewCutPage* pView = GetOwnerSplitView(this))
        pView->SetUnitNumber(static_cast<int16_t>(nIndex));
}

CViewCutPage* CViewCutPage::GetLiveUnit(int nWhich)
{
    if (!HasLiveSplitter())
        return nullptr;
    CSplitterWnd* pSplit = AsSplitter(splitter);
    if (pSplit == nullptr)
        return nullptr;
    // Unit 0 is the top or left cell. Any other nWhich means the second cell, which is (1, 0) when
    // the splitter has two rows and (0, 1) when it has two columns.
    CWnd* pPane = nullptr;
    if (nWhich == 0)
        pPane = pSplit->GetPane(0, 0);
    else
        pPane = pSplit->GetRowCount() > 1 ? pSplit->GetPane(1, 0) : pSplit->GetPane(0, 1);
    CViewCutPage* pUnit = pPane != nullptr ? PageOfHandle(pPane->GetSafeHwnd()) : nullptr;
    // The fields follow the cells: a unit that went away is never reached through them.
    (nWhich == 0 ? firstUnit : secondUnit) = pUnit;
    return pUnit;
}

// --- splitting

int CViewCutPage::SplitUnit(int nMode)
{
    // Only an empty page without a live splitter can be cut. Mode 1 makes two rows and mode 2 two
    // columns; any other mode returns 0 before anything is changed.
    if (m_hWnd == NULL || HasLiveSplitter() || !HasNoContent() || nMode == 0)
        return 0;
    CRuntimeClass* pUnitClass = GetSplitUnitClass();
    if (pUnitClass == nullptr || (nMode != 1 && nMode != 2))
        return 0;
    ClearFlag(kStyleFloatingBox, FALSE);
    // Both failure paths below put this value back, so a failed split does not leave the page
    // reporting a mode it has no splitter for.
    const int oldMode = m_nSplitMode;
    m_nSplitMode = nMode;
    const int rows = nMode == 1 ? 2 : 1;
    const int cols = nMode == 1 ? 1 : 2;
    CSplitterWnd* pSplit = MakePageSplitter(this, rows, cols);
    if (pSplit == nullptr) {
        m_nSplitMode = oldMode;
        return 0;
    }
    CCreateContext context;
    context.m_pNewViewClass = pUnitClass;
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    const int secondRow = rows - 1;
    const int secondCol = cols - 1;
    // The second cell is (1, 0) for mode 1 and (0, 1) for mode 2. Until the field below is set,
    // the splitter belongs to this method, which must destroy and delete it if either view fails.
    if (!pSplit->CreateView(0, 0, pUnitClass, SIZE{0, 0}, &context) ||
        !pSplit->CreateView(secondRow, secondCol, pUnitClass, SIZE{0, 0}, &context)) {
        pSplit->DestroyWindow();
        delete pSplit;
        m_nSplitMode = oldMode;
        return 0;
    }
    // Must come before the loops below, because GetLiveUnit finds the units through this field.
    // From here on ClearSplit is what frees the splitter.
    splitter = pSplit;
    // The unit is looked up afresh on each pass, so a unit that vanished while the other handled
    // its initial update is not sent the message.
    for (int which = 0; which < 2; ++which)
        if (CViewCutPage* pUnit = GetLiveUnit(which))
            pUnit->SendMessage(WM_INITIALUPDATE, 0, 0);
    CRect rect;
    GetClientRect(&rect);
    SetViewRect(rect);
    // In a client area 600 high and 800 wide, mode 1 gives two rows of 300 and one column of 800;
    // mode 2 gives one row of 600 and two columns of 400.
    for (int r = 0; r < rows; ++r)
        pSplit->SetRowInfo(r, rect.Height() / rows, 0);
    for (int c = 0; c < cols; ++c)
        pSplit->SetColumnInfo(c, rect.Width() / cols, 0);
    pSplit->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    // The halves as given, by the standard rule; the proportional layout takes over at the
    // next resize.
    pSplit->RecalcLayout();
    for (int which = 0; which < 2; ++which)
        if (CViewCutPage* pUnit = GetLiveUnit(which))
            pUnit->RelayoutAll();
    // The new units receive their indices here, and units elsewhere in the frame may be
    // renumbered.
    RebuildFramePageList();
    return 1;
}

// Cuts the unit that holds this page, or the page itself when it is in no unit. nWhich picks the
// half to activate: 0 is the first, anything else the second.
int CViewCutPage::SplitOwningView(int nMode, int nWhich)
{
    CViewCutPage* pView = GetOwnerSplitView(this);
    if (pView == nullptr)
        pView = this;
    const int result = pView->SplitUnit(nMode);
    // Nothing is activated when the page was its own target or the split failed.
    if (pView == this || result == 0)
        return result;
    // Inside a tabbed view the chosen half becomes active.
    if (CViewCutPage* pHalf = pView->GetLiveUnit(nWhich == 0 ? 0 : 1))
        if (PageFrameHost* pHost = HostOf(GetChildFrame()))
            pHost->ActivateFramePage(pHalf);
    return result;
}

int CViewCutPage::SplitUnitRows(int nWhich) { return SplitOwningView(1, nWhich); }

int CViewCutPage::SplitUnitColumns(int nWhich) { return SplitOwningView(2, nWhich); }

void CViewCutPage::ToggleUnitZoomWalk()
{
    // Every splitter above the unit zooms the cell that holds it, innermost first.
    HWND hCell = NULL;
    CViewCutPage* pView = GetOwnerSplitView(this);
    if (pView == nullptr)
        pView = this;
    // hCell trails hWnd by one step, so when the walk reaches a splitter, hCell is the direct
    // child through which it came, which is the cell to zoom. The walk ends at the page frame.
    for (HWND hWnd = pView->GetSafeHwnd(); hWnd != NULL && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd)) {
        CWnd* pAt = CWnd::FromHandlePermanent(hWnd);
        if (pAt != nullptr && hCell != NULL)
            if (UnitSplitter* pSplitter = AsUnitSplitter(pAt))
                pSplitter->ToggleZoom(CWnd::FromHandlePermanent(hCell), kUnitZoomCommandId);
        hCell = hWnd;
        if (pAt != nullptr && AsPageFrameWnd(pAt) != nullptr)
            break;
    }
}

// Unlike SplitUnit, this accepts a page that already shows something: its open request is opened
// again in the first cell and handed to the second, and both cells are plain CViewCutPage views.
int CViewCutPage::SplitWithSideColumn(int nMode)
{
    if (m_hWnd == NULL || HasLiveSplitter())
        return 0;
    if (pageBox != nullptr && pageBox->IsWindow())
        pageBox->ShowWindow(SW_HIDE);
    if (nMode != 1 && nMode != 2)
        return 0;
    m_nSplitMode = nMode;
    const int rows = nMode == 1 ? 2 : 1;
    const int cols = nMode == 1 ? 1 : 2;
    CSplitterWnd* pSplit = MakePageSplitter(this, rows, cols);
    if (pSplit == nullptr) {
        m_nSplitMode = 0;
        return 0;
    }
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CViewCutPage);
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    if (!pSplit->CreateView(0, 0, RUNTIME_CLASS(CViewCutPage), SIZE{0, 0}, &context) ||
        !pSplit->CreateView(rows - 1, cols - 1, RUNTIME_CLASS(CViewCutPage), SIZE{0, 0}, &context)) {
        pSplit->DestroyWindow();
        delete pSplit;
        m_nSplitMode = 0;
        return 0;
    }
    splitter = pSplit;
    CViewCutPage* pFirst = GetLiveUnit(0);
    CViewCutPage* pSecond = GetLiveUnit(1);
    // Taken by value so that both cells get the same request, even if opening the chart in the
    // first one changes what this page holds.
    const ChartOpenRequest request = *GetOpenRequest();
    if (pFirst != nullptr) {
        pFirst->SendMessage(WM_INITIALUPDATE, 0, 0);
        // A page that shows nothing yet leaves its units empty.
        if (request.openType != 0)
            pFirst->OpenChart(request, 1, 0, 0, 0);
        pFirst->RelayoutAll();
    }
    if (pSecond != nullptr) {
        // Set before the initial-update message, so the request is already in place when the
        // second page handles it.
        pSecond->SetOpenRequest(request);
        pSecond->SendMessage(WM_INITIALUPDATE, 0, 0);
    }
    CRect rect;
    // The area comes from the parent's client rectangle, mapped into this page's coordinates. The
    // count of 2 converts both corners of the rectangle.
    if (CWnd* pParent = GetParent()) {
        pParent->GetClientRect(&rect);
        ::MapWindowPoints(pParent->GetSafeHwnd(), m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    }
    SetViewRect(rect);
    for (int r = 0; r < rows; ++r)
        pSplit->SetRowInfo(r, rect.Height(), 0);
    if (cols > 1) {
        // The side column gets its fixed width and the main column the rest: 1000 wide gives 820
        // and 180. In a page narrower than 180 the main column is held at 0 instead of going
        // negative.
        pSplit->SetColumnInfo(0, std::max(0, rect.Width() - kSideColumnWidth), 0);
        pSplit->SetColumnInfo(1, kSideColumnWidth, 0);
    } else {
        pSplit->SetColumnInfo(0, rect.Width(), 0);
    }
    pSplit->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    pSplit->RecalcLayout();
    if (pFirst != nullptr) {
        pFirst->RequestData();
        if (PageFrameHost* pHost = HostOf(GetChildFrame()))
            pHost->ActivateFramePage(pFirst);
    }
    return 1;
}

void CViewCutPage::RelayoutInnerSplitter()
{
    if (m_hWnd == NULL || !HasLiveSplitter())
        return;
    CRect rect;
    GetClientRect(&rect);
    // The splitter's own size message lays its cells out.
    splitter->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

// --- collapsing and replacing

void CViewCutPage::ClearSplit()
{
    if (splitter != nullptr) {
        // The field is emptied before the window is destroyed, so code that runs during the
        // destruction no longer finds a splitter through this page. Destroying the splitter window
        // takes its cells with it.
        CWnd* pSplit = splitter;
        splitter = nullptr;
        if (pSplit->IsWindow())
            pSplit->DestroyWindow();
        delete pSplit;
    }
    m_nSplitMode = 0;
    firstUnit = nullptr;
    secondUnit = nullptr;
}

LRESULT CViewCutPage::OnCollapseMessage(WPARAM, LPARAM)
{
    // The last clicked page, the frame's active view and the page list can all refer to units
    // about to be destroyed, so they are reset before ClearSplit. The list is rebuilt once the
    // units are gone.
    SetLastClickedPage(nullptr);
    PageFrameHost* pHost = HostOf(GetChildFrame());
    if (pHost != nullptr) {
        pHost->ResetFrameActiveView();
        if (std::vector<CViewCutPage*>* pList = pHost->GetRebuildablePageList())
            pList->clear();
    }
    ClearSplit();
    RebuildFramePageList();
    return 0;
}

// Puts pNewPage where this page stands, either in a splitter cell or as the frame's main page, and
// destroys this page's window. On a return of 1 the caller must not touch this page again; a
// return of 0 comes before anything has changed.
int CViewCutPage::ReplaceInParent(CViewCutPage* pNewPage)
{
    if (m_hWnd == NULL || pNewPage == nullptr || pNewPage == this || pNewPage->GetSafeHwnd() == NULL)
        return 0;
    // Everything needed after this page is gone is taken now.
    const HWND hSelf = m_hWnd;
    const HWND hNew = pNewPage->m_hWnd;
    CWnd* pParent = GetParent();
    CSplitterWnd* pParentSplit = AsSplitter(pParent);
    CFrameWnd* pFrame = GetChildFrame();
    PageFrameHost* pHost = HostOf(pFrame);
    const HWND hFrame = pFrame != nullptr ? pFrame->GetSafeHwnd() : NULL;
    // A splitter finds its panes by child window id. The old page therefore gives up its id first
    // and the new one takes the id of the same row and column; otherwise two children would answer
    // for one cell.
    if (pParentSplit != nullptr) {
        int row = 0;
        int col = 0;
        if (!pParentSplit->IsChildPane(this, &row, &col))
            return 0;
        // The page above the splitter also keeps direct pointers to its units, and these must
        // follow the swap.
        if (CViewCutPage* pOwnerPage = PageOfHandle(::GetParent(pParentSplit->m_hWnd))) {
            if (pOwnerPage->firstUnit == this)
                pOwnerPage->firstUnit = pNewPage;
            if (pOwnerPage->secondUnit == this)
                pOwnerPage->secondUnit = pNewPage;
        }
        ::SetWindowLongPtrA(hSelf, GWLP_ID, 0);
        ::SetParent(hNew, pParentSplit->m_hWnd);
        ::SetWindowLongPtrA(hNew, GWLP_ID, pParentSplit->IdFromRowCol(row, col));
    } else if (pHost != nullptr && pParent == pFrame && ::GetWindow(hFrame, GW_CHILD) != NULL) {
        // The frame's main page is swapped the same way: the id is read, cleared on the old window
        // and then given to the new one.
        const LONG_PTR id = ::GetWindowLongPtrA(hSelf, GWLP_ID);
        ::SetWindowLongPtrA(hSelf, GWLP_ID, 0);
        ::SetParent(hNew, hFrame);
        ::SetWindowLongPtrA(hNew, GWLP_ID, id);
        pHost->ReplaceMainFramePage(pNewPage);
    } else {
        return 0;
    }
    SetLastClickedPage(nullptr);
    if (pHost != nullptr) {
        pHost->ResetFrameActiveView();
        if (std::vector<CViewCutPage*>* pList = pHost->GetRebuildablePageList())
            pList->clear();
    }
    // The new page may come from this page's own splitter, as it does in RemoveUnit. It has
    // already been given another parent, so destroying the splitter here takes the remaining unit
    // and leaves the new page alive.
    ClearSplit();
    // The new page's tree, without this page: it leaves the frame's lists as its window goes.
    ::DestroyWindow(hSelf);
    // Looked up again by handle, because destroying the old window runs other code that could have
    // closed the new page too.
    if (CViewCutPage* pNew = PageOfHandle(hNew))
        pNew->RebuildFramePageList();
    if (pParentSplit != nullptr && ::IsWindow(pParentSplit->m_hWnd)) {
        if (UnitSplitter* pCells = AsUnitSplitter(pParentSplit))
            pCells->LayoutCells(FALSE);
        else
            pParentSplit->RecalcLayout();
        pParentSplit->Invalidate(TRUE);
    }
    // pFrame is used only after its saved handle proves to be a live window.
    if (hFrame != NULL && ::IsWindow(hFrame))
        pFrame->RecalcLayout();
    if (::IsWindow(hNew))
        ::InvalidateRect(hNew, nullptr, TRUE);
    return 1;
}

// A unit is removed by letting its sibling take the place of the page that was cut. If page P
// holds units A and B, removing A moves B to P's place, and P and A are destroyed.
int CViewCutPage::RemoveUnit()
{
    CViewCutPage* pUnit = GetOwnerSplitView(this);
    if (pUnit == nullptr || pUnit->GetSafeHwnd() == NULL)
        return 0;
    const HWND hUnit = pUnit->m_hWnd;
    const HWND hSplit = ::GetParent(hUnit);
    CViewCutPage* pParentView = PageOfHandle(hSplit != NULL ? ::GetParent(hSplit) : NULL);
    if (pParentView == nullptr || pParentView->GetSafeHwnd() == NULL)
        return 0;
    CViewCutPage* pFirst = pParentView->GetLiveUnit(0);
    CViewCutPage* pSecond = pParentView->GetLiveUnit(1);
    if (pFirst == nullptr || pSecond == nullptr || AsSplitUnit(pFirst) == nullptr || AsSplitUnit(pSecond) == nullptr)
        return 0;
    // The unit must be one of the two cells found above; otherwise the choice of the other unit
    // below would be wrong.
    if (pFirst != pUnit && pSecond != pUnit)
        return 0;
    CViewCutPage* pOther = pFirst == pUnit ? pSecond : pFirst;
    const HWND hOther = pOther->m_hWnd;
    // This page goes with the unit: nothing of it is touched after the replacement.
    if (!pParentView->ReplaceInParent(pOther))
        return 0;
    if (CViewCutPage* pKept = PageOfHandle(hOther))
        pKept->RebuildFramePageList();
    return 1;
}

// --- the frame's page list

void CViewCutPage::RebuildFramePageList()
{
    PageFrameHost* pHost = HostOf(GetChildFrame());
    std::vector<CViewCutPage*>* pList = pHost != nullptr ? pHost->GetRebuildablePageList() : nullptr;
    if (pList == nullptr)
        return;
    // An index names a position in this walk, not a lasting identity: each rebuild starts from an
    // empty list and numbers the units again, so a page's index can change when units are added or
    // removed.
    pList->clear();
    CViewCutPage* pRoot = GetTopPage();
    if (pRoot == nullptr)
        pRoot = this;
    const bool rootHasUnits = pRoot->GetLiveUnit(0) != nullptr || pRoot->GetLiveUnit(1) != nullptr;
    // A root without units is listed without being given an index, and only when another page
    // started the rebuild. If the root itself is the caller, the list stays empty.
    if (pRoot != this && !rootHasUnits)
        pList->push_back(pRoot);
    int next = kFirstUnitIndex;
    // Pre-order by the splitters' cells: a unit, its own units, then the second unit.
    std::vector<CViewCutPage*> stack;
    // The second unit is pushed first so that the first is popped first. With units A and B, and A
    // cut into A1 and A2, the numbers are A 2, A1 3, A2 4 and B 5.
    for (int which = 1; which >= 0; --which)
        if (CViewCutPage* pUnit = pRoot->GetLiveUnit(which))
            stack.push_back(pUnit);
    while (!stack.empty()) {
        CViewCutPage* pUnit = stack.back();
        stack.pop_back();
        if (std::find(pList->begin(), pList->end(), pUnit) != pList->end())
            continue;
        pUnit->SetUnitIndex(next++);
        pList->push_back(pUnit);
        for (int which = 1; which >= 0; --which)
            if (CViewCutPage* pInner = pUnit->GetLiveUnit(which))
                stack.push_back(pInner);
    }
    if (!rootHasUnits)
        if (CViewCutPage* pContent = pRoot->GetContentPage())
            if (IsActiveContentType(pContent->GetOpenRequest()->openType))
                pHost->ActivateFramePage(pContent);
}

// True when the page's cell has shrunk to its minimum width or height, or when a cell further up
// that holds it has. A page whose parent is not a splitter gives FALSE.
BOOL CViewCutPage::IsCellAtMinimum()
{
    CSplitterWnd* pSplit = AsSplitter(m_hWnd != NULL ? GetParent() : nullptr);
    if (pSplit == nullptr)
        return FALSE;
    int row = 0;
    int col = 0;
    if (pSplit->IsChildPane(this, &row, &col)) {
        int width = 0;
        int minWidth = 0;
        int height = 0;
        int minHeight = 0;
        pSplit->GetColumnInfo(col, width, minWidth);
        pSplit->GetRowInfo(row, height, minHeight);
        // Either direction is enough: a column of width 40 with a minimum of 40 counts, however
        // tall the row is.
        if (width <= minWidth || height <= minHeight)
            return TRUE;
    }
    if (IsRightPane())
        return FALSE;
    CViewCutPage* pAbove = PageOfHandle(::GetParent(pSplit->m_hWnd));
    PageFrameHost* pHost = HostOf(GetChildFrame());
    // The search goes up one splitter at a time, and stops at the frame's active page or at a page
    // whose pane kind is 0.
    if (pAbove != nullptr && pAbove != this && (pHost == nullptr || pHost->GetActiveFramePage() != pAbove) &&
        pAbove->GetPaneKind() != 0)
        return pAbove->IsCellAtMinimum();
    return FALSE;
}

// --- linked units

int CViewCutPage::CollectLinkedIndices(std::vector<int>& indices)
{
    indices.clear();
    // A list stored for this unit's index replaces the default completely. When it is empty, the
    // link covers the frame's listed pages that are not marked unlinked, which can include this
    // page.
    if (ReadLinkList(GetUnitIndex(), indices) > 0)
        return static_cast<int>(indices.size());
    indices.clear();
    for (CViewCutPage* pPage : LiveEntries(GetFramePageList()))
        if (pPage->TestFlag(kStyleUnlinked) == 0)
            indices.push_back(pPage->GetUnitIndex());
    return static_cast<int>(indices.size());
}

// Returns the first match in list order. An unlinked page is not found even if a stored link list
// names its index.
CViewCutPage* CViewCutPage::FindPageByUnitIndex(int nIndex)
{
    for (CViewCutPage* pPage : LiveEntries(GetFramePageList()))
        if (pPage->TestFlag(kStyleUnlinked) == 0 && pPage->GetUnitIndex() == nIndex)
            return pPage;
    return nullptr;
}

CViewCutPage* CViewCutPage::FindPageByUnitIndex(LPCSTR lpszIndex)
{
    return lpszIndex != nullptr ? FindPageByUnitIndex(static_cast<int>(std::atol(lpszIndex))) : nullptr;
}

// The return value counts the linked indices, not the pages reached. Pages are looked up one index
// at a time, so one closed by an earlier command is skipped.
int CViewCutPage::BroadcastToLinkedPages(UINT nCommand, WPARAM, LPARAM lParam)
{
    std::vector<int> indices;
    CollectLinkedIndices(indices);
    for (int index : indices) {
        CViewCutPage* pPage = FindPageByUnitIndex(index);
        CViewCutPage* pContent = pPage != nullptr ? pPage->GetContentPage() : nullptr;
        if (pContent != nullptr && pContent->GetSafeHwnd() != NULL)
            pContent->OnLinkedCommand(nCommand, lParam);
    }
    return static_cast<int>(indices.size());
}

int CViewCutPage::OnLinkedCommand(UINT nCommand, LPARAM lParam)
{
    // Commands 30198 to 30200 go to the active pane of a right-hand page; everything else is
    // ignored, and the result is 1 either way.
    if (nCommand >= kFirstBrokerCommand && nCommand <= kLastBrokerCommand && IsRightPane())
        if (CCutBase* pPane = GetActivePane())
            pPane->OnPaneCommand(static_cast<int>(nCommand), static_cast<int>(lParam), 0);
    return 1;
}

int CViewCutPage::SyncLinkedPages(int nCode, const StockEntry* pStock, BOOL bSend)
{
    if (GetChildFrame() == nullptr)
        return 0;
    // The pages are shown this local copy, so a change to the caller's entry along the way does
    // not reach them. With a null pStock the entry keeps its initial key, which is still recorded
    // as the last linked stock.
    StockEntry stock;
    if (pStock != nullptr)
        stock.CopyFrom(pStock);
    g_lastLinkedStock = stock.key;
    g_hasLastLinkedStock = true;
    std::vector<int> indices;
    CollectLinkedIndices(indices);
    // One sequence number is shared by all packets gathered in this sync and by the dispatch that
    // carries them.
    const uint8_t sequence = AdvanceRequestSequence(1);
    const std::vector<StockKey> stocks = GetStepStocks();
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    const HWND hSelf = m_hWnd;
    // Codes 13 and 34 show the stock in the linked pages and gather their requests; 41 gathers
    // without showing. 34 and 41 also add this page's own requests. Any other code collects
    // nothing and only refreshes the title.
    if (nCode == 13 || nCode == 34 || nCode == 41) {
        for (int index : indices) {
            CViewCutPage* pPage = FindPageByUnitIndex(index);
            if (pPage == nullptr)
                continue;
            CViewCutPage* pTarget = pPage->GetContentPage() != nullptr ? pPage->GetContentPage() : pPage;
            const HWND hTarget = pTarget->m_hWnd;
            if (nCode != 41 && pStock != nullptr)
                pTarget->ShowStock(&stock, 0, 0, &stocks);
            // The page may have gone while it showed the stock.
            if (PageOfHandle(hTarget) != pTarget)
                continue;
            // This page can turn up as the listed page, as its content or as the target. All three
            // are excluded so that its own requests are not gathered here and then a second time
            // after the loop.
            if (pPage != this && pTarget != this && pPage->GetContentPage() != this)
                pTarget->CollectRequests(sequence, owners, packets, lengths);
        }
        if ((nCode == 34 || nCode == 41) && PageOfHandle(hSelf) == this)
            CollectRequests(sequence, owners, packets, lengths);
    }
    if (!packets.empty()) {
        DispatchArgs args(sequence, kLinkedDispatchFlags);
        // Packets and lengths are matched by position, and a packet without a length is added with
        // 0. If bSend is false the packets are put together but not dispatched.
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], i < lengths.size() ? lengths[i] : 0);
        if (bSend)
            DispatchDataRequests(args);
    }
    if (PageOfHandle(hSelf) == this)
        UpdateFrameTitle();
    return static_cast<int>(indices.size());
}

int CViewCutPage::ShowStockInChildPages(const StockEntry* pStock, int)
{
    // Handles are collected first because showing a stock can close pages or alter childPages. A
    // child with an active pane takes the stock there; one without opens it through ShowStock. The
    // result counts the calls that reported success.
    std::vector<HWND> handles;
    for (CViewCutPage* pChild : childPages)
        if (pChild != nullptr)
            handles.push_back(pChild->GetSafeHwnd());
    int shown = 0;
    for (HWND hChild : handles) {
        CViewCutPage* pChild = PageOfHandle(hChild);
        if (pChild == nullptr || pStock == nullptr)
            continue;
        if (pChild->GetActivePane() != nullptr)
            shown += pChild->SetPaneStock(0, const_cast<StockEntry*>(pStock)) != 0 ? 1 : 0;
        else
            shown += pChild->ShowStock(pStock, 1, 0, nullptr) != 0 ? 1 : 0;
    }
    return shown;
}

void CViewCutPage::BroadcastStockToUnits(int nKind, int* pCounter)
{
    // A page that is not a unit page hands the call up to its owner, until a unit page is reached
    // or there is no other owner.
    if (TestFlag(kStyleUnitPage) == 0) {
        if (ownerPage != nullptr && ownerPage != this)
            ownerPage->BroadcastStockToUnits(nKind, pCounter);
        return;
    }
    // The counter works as a latch and must be 0 at the first call. The first unit page sets it to
    // 1, and unit pages reached from the loop below then return here, which keeps pages from
    // broadcasting to one another without end.
    if (pCounter == nullptr || *pCounter != 0 || nKind == 1)
        return;
    *pCounter = 1;
    for (CViewCutPage* pPage : LiveEntries(GetFramePageList())) {
        if (pPage == this || pPage->TestFlag(kStyleUnlinked) != 0)
            continue;
        if (CViewCutPage* pContent = pPage->GetContentPage())
            if (pContent != this)
                pContent->BroadcastStockToUnits(nKind, pCounter);
    }
}

void CViewCutPage::OnStockChanged(const StockEntry* pStock)
{
    if (ownerPage != nullptr && pStock != nullptr) {
        // A right-hand page updates its own pane; any other page passes the stock to its owner.
        // Both happen only for a chart-kind page in view mode 1.
        CViewCutPage* pMaster = IsRightPane() ? this : ownerPage;
        if (pMaster != nullptr && IsChartKind() && GetViewMode() == 1)
            pMaster->SetPaneStock(0, const_cast<StockEntry*>(pStock));
    }
    UpdateFrameTitle();
}

CZqView* CViewCutPage::GetMasterHost()
{
    // A page linked to another (a docked bar's view and its owner, say) asks through it.
    if (linkedView != nullptr)
        return linkedView;
    // After a linked view the order is the owner, then the page itself if it is a right-hand page,
    // then the frame's main page. The result is null when there is no owner and the frame is not a
    // host.
    CViewCutPage* pMaster = ownerPage != nullptr ? ownerPage : (IsRightPane() ? this : nullptr);
    if (pMaster == nullptr)
        if (PageFrameHost* pHost = HostOf(GetChildFrame()))
            pMaster = pHost->GetMainFramePage();
    return pMaster;
}

// Unlike GetMasterHost, this turns to the owner only for a right-hand page and otherwise answers
// with the page itself, so it does not return null.
CZqView* CViewCutPage::GetHostForSide()
{
    if (IsRightPane() && ownerPage != nullptr)
        return ownerPage;
    return this;
}

int CViewCutPage::FollowMasterPage(int nKind, const StockEntry* pStock, BOOL bNoShow, CWnd* pWindow)
{
    PageFrameHost* pHost = HostOf(GetChildFrame());
    if (pHost != nullptr && pWindow != nullptr)
        if (auto* pFocus = dynamic_cast<CViewCutPage*>(pWindow); pFocus != nullptr && pFocus->GetSafeHwnd() != NULL)
            pHost->ActivateFramePage(pFocus);
    // A page without an owner has no master to follow, so it passes the stock down to its child
    // pages and reports no change.
    if (ownerPage == nullptr) {
        if (pStock != nullptr)
            ShowStockInChildPages(pStock, 0);
        return 0;
    }
    CViewCutPage* pMaster = ownerPage;
    const HWND hMaster = pMaster->GetSafeHwnd();
    const HWND hSelf = m_hWnd;
    if (hMaster == NULL)
        return 0;
    StockEntry stock;
    if (pStock != nullptr)
        stock.CopyFrom(pStock);
    int changed = 0;
    if (pMaster->GetActivePane() != nullptr) {
        // The group of the stock, else of what this page shows now.
        const StockEntry* pOwn = GetCurrentStock(0);
        const MarketType market = pStock != nullptr ? stock.key.type : (pOwn != nullptr ? pOwn->key.type : 0);
        const StockEntry* pShown = pMaster->GetCurrentStock(0);
        // The followed group changes only when the master shows no stock or one from a different
        // market group.
        if (pShown == nullptr || MarketGroupOf(pShown->key.type) != MarketGroupOf(market))
            m_nFollowedGroup = MarketGroupOf(market);
        if (pHost != nullptr)
            pHost->TellSideBar(2, nKind, pStock != nullptr ? &stock : nullptr);
        if (nKind > 0 && pMaster->GetPaneKind() != nKind && IsChartKind()) {
            pMaster->SetPaneKind(nKind);
            changed = 1;
        }
        if (childPages.empty())
            NotifyFrameOfKind(TRUE, 0, nKind);
        // The steps above may have closed the master, so its handle must still lead to the same
        // page. This page is checked in the same way before its children are updated.
        if (!bNoShow && pStock != nullptr && ::IsWindow(hMaster) && PageOfHandle(hMaster) == pMaster) {
            changed |= pMaster->SetPaneStock(0, &stock) != 0 ? 1 : 0;
            if (PageOfHandle(hSelf) == this)
                ShowStockInChildPages(&stock, 0);
        }
        return changed;
    }
    // A master without a pane opens the stock in its default pane first.
    if (pStock != nullptr)
        changed = pMaster->ShowStock(&stock, 1, 0, nullptr) != 0 ? 1 : 0;
    if (PageOfHandle(hMaster) != pMaster)
        return changed;
    if (pHost != nullptr && pMaster->GetActivePane() != nullptr)
        pHost->TellSideBar(2, nKind, pStock != nullptr ? &stock : nullptr);
    NotifyFrameOfKind(TRUE, 0, nKind);
    if (pMaster->GetActivePane() != nullptr && nKind > 0) {
        // Kinds 4 and 5 are passed on as -1 here, while other positive kinds go through unchanged.
        // The stock is set again after the change of kind.
        pMaster->SetPaneKind(nKind == 4 || nKind == 5 ? -1 : nKind);
        if (pStock != nullptr)
            pMaster->SetPaneStock(0, &stock);
    }
    return changed;
}

void CViewCutPage::NotifyFrameOfKind(BOOL bOnlyWhenEnabled, int, int nKind)
{
    PageFrameHost* pHost = HostOf(GetChildFrame());
    if (pHost == nullptr)
        return;
    // A kind of 0 stands for the kind the pane has now.
    if (nKind == 0)
        nKind = GetPaneKind();
    const uint32_t* flags = GetDefaultDisplayFlags();
    // The display flag is consulted only when bOnlyWhenEnabled is set; without it the frame is
    // told regardless of the flags.
    if (bOnlyWhenEnabled && (flags == nullptr || (flags[0] & 0x20000000u) == 0))
        return;
    pHost->NotifyPageKind(bOnlyWhenEnabled ? 1 : 0, nKind);
}

LRESULT CViewCutPage::ForwardToSplitView(WPARAM a, LPARAM b)
{
    CWnd* pParent = GetParent();
    // The search starts at the parent because GetOwnerSplitView begins with the window it is
    // given, and a unit would otherwise find itself. For a page directly in a splitter cell the
    // search ends at that splitter and the result is 0.
    CViewCutPage* pOwner = pParent != nullptr ? GetOwnerSplitView(pParent) : nullptr;
    if (pOwner == nullptr || pOwner == this || pOwner->GetSafeHwnd() == NULL)
        return 0;
    return pOwner->SendMessage(WM_COMMAND, a, b);
}
