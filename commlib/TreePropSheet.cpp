#include "commlib/TreePropSheet.h"

#include <commctrl.h>
#include <string>

#include "commlib/PageFrameWnd.h"
#include "commlib/PagePath.h"
#include "platform/classlib/KeyState.h"
#include "platform/classlib/MemoryException.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/TreeCtrl.h"

IMPLEMENT_DYNAMIC(CTreePropSheet, CZqPropertySheetBase)

BEGIN_MESSAGE_MAP(CTreePropSheet, CZqPropertySheetBase)
    ON_WM_DESTROY()
    ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
    ON_MESSAGE(PSM_SETCURSELID, OnSetCurSelId)
    ON_MESSAGE(PSM_ADDPAGE, OnAddPage)
    ON_MESSAGE(PSM_REMOVEPAGE, OnRemovePage)
    ON_MESSAGE(PSM_ISDIALOGMESSAGE, OnIsDialogMessage)
END_MESSAGE_MAP()

namespace {

constexpr UINT kCaptionProbeId = 4660;
constexpr int kTreeGap = 5;
constexpr int kTreeBelowFrame = 28;
constexpr int kMaxItemText = 260;

CRect ChildRect(HWND parent, HWND child)
{
    CRect rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

}  // namespace

CTreePropSheet::CTreePropSheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZqPropertySheetBase(pszCaption, pParentWnd, iSelectPage), m_bTreeMode(1), m_pTree(nullptr),
      m_pFrame(nullptr), m_bSelecting(0), m_bShowCaption(0), m_bTreeImages(0), m_nPaneWidth(150)
{
}

CTreePropSheet::~CTreePropSheet()
{
    // A window never destroyed (a failed run) still gives its tree and frame back.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    delete m_pTree;
    delete m_pFrame;
}

BOOL CTreePropSheet::SetTreeMode(BOOL bTreeMode, BOOL bShowCaption, BOOL bTreeImages)
{
    if (m_hWnd != NULL)
        return FALSE;
    m_bTreeMode = bTreeMode ? 1 : 0;
    if (m_bTreeMode) {
        m_bShowCaption = bShowCaption ? 1 : 0;
        m_bTreeImages = bTreeImages ? 1 : 0;
    }
    return TRUE;
}

BOOL CTreePropSheet::SetTreePaneWidth(int nWidth)
{
    if (m_hWnd != NULL)
        return FALSE;
    m_nPaneWidth = nWidth;
    return TRUE;
}

void CTreePropSheet::SetPageImages(const CImageList* pImages)
{
    m_pageImages.DeleteImageList();
    if (pImages != nullptr && pImages->GetSafeHandle() != nullptr)
        m_pageImages.m_hImageList = ::ImageList_Duplicate(pImages->GetSafeHandle());
}

// The caption takes the place of the first "%s" ("%%" is one "%"); the template is never a
// format of its own, so no other "%" reads an argument.
CString CTreePropSheet::MakeEmptyPageText(const CString& strTemplate, const CString& strCaption)
{
    const std::string text(strTemplate.GetString(), static_cast<size_t>(strTemplate.GetLength()));
    std::string out;
    bool used = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (text[i + 1] == 's' && !used) {
                out.append(strCaption.GetString(), static_cast<size_t>(strCaption.GetLength()));
                used = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return CString(out.c_str());
}

CTreeCtrl* CTreePropSheet::NewTreeControl() { return new CTreeCtrl; }

CPageFrame* CTreePropSheet::NewPageFrame() { return new CPageFrameWnd; }

BOOL CTreePropSheet::OnInitDialog()
{
    m_captionIcons.DeleteImageList();
    m_captionIcons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    const BOOL bResult = CZqPropertySheetBase::OnInitDialog();
    if (!m_bTreeMode)
        return bResult;

    HWND hTab = GetTabControl();
    ::SetWindowLongPtrA(hTab, GWL_STYLE, ::GetWindowLongPtrA(hTab, GWL_STYLE) & ~TCS_MULTILINE);
    ::SendMessageA(hTab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_pageImages.GetSafeHandle()));
    ::ShowWindow(hTab, SW_HIDE);
    ::EnableWindow(hTab, FALSE);
    const CRect rcFrame = ChildRect(m_hWnd, hTab);

    delete m_pFrame;
    m_pFrame = NewPageFrame();
    if (m_pFrame == nullptr || !m_pFrame->CreateFrame(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcFrame, this, kFrameId))
        AfxThrowMemoryException();
    // Beneath the pages, which it surrounds.
    ::SetWindowPos(m_pFrame->GetFrameWindow()->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pFrame->ShowCaptionStrip(m_bShowCaption != 0);

    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(NULL, 0, 0, rcWindow.Width() + m_nPaneWidth, rcWindow.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((GetStyle() & WS_CHILD) == 0)
        CenterWindow();
    ShiftChildWindows(m_nPaneWidth, 0);

    CRect rcTree = rcFrame;
    rcTree.right = rcFrame.left + m_nPaneWidth - kTreeGap;
    rcTree.bottom = rcFrame.bottom + kTreeBelowFrame;

    HWND hProbe = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, rcFrame.left, rcFrame.top, rcFrame.Width(),
                                    rcFrame.Height(), m_hWnd, reinterpret_cast<HMENU>(kCaptionProbeId), NULL, NULL);
    if (hProbe != NULL) {
        ::SendMessageA(hProbe, WM_SETFONT, ::SendMessageA(hTab, WM_GETFONT, 0, 0), FALSE);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>("");
        ::SendMessageA(hProbe, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        RECT rcItem = {};
        ::SendMessageA(hProbe, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem));
        ::DestroyWindow(hProbe);
        m_pFrame->SetStripHeight(rcItem.bottom - rcItem.top);
    }

    delete m_pTree;
    m_pTree = NewTreeControl();
    if (m_pTree == nullptr ||
        !m_pTree->CreateEx(WS_EX_NOPARENTNOTIFY, WC_TREEVIEWA, "",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_TRACKSELECT | TVS_SHOWSELALWAYS,
                           rcTree, this, kTreeId))
        AfxThrowMemoryException();
    if (m_bTreeImages) {
        m_pTree->SetImageList(m_pageImages.GetSafeHandle(), TVSIL_NORMAL);
        m_pTree->SetImageList(m_pageImages.GetSafeHandle(), TVSIL_STATE);
    }
    RebuildPageTree();
    if (GetActiveIndex() >= 0)
        SelectActivePageItem();

    ::SetDlgItemTextA(m_hWnd, IDOK, "确定");
    ::SetDlgItemTextA(m_hWnd, IDCANCEL, "取消");
    return bResult;
}

void CTreePropSheet::ShiftChildWindows(int dx, int dy)
{
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const CRect rc = ChildRect(m_hWnd, hChild);
        ::SetWindowPos(hChild, NULL, rc.left + dx, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CTreePropSheet::RebuildPageTree()
{
    if (m_pTree == nullptr || m_pTree->m_hWnd == NULL)
        return;
    m_pTree->DeleteAllItems();
    HWND hTab = GetTabControl();
    if (m_bTreeImages) {
        ::ImageList_RemoveAll(m_captionIcons.GetSafeHandle());
        HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(::SendMessageA(hTab, TCM_GETIMAGELIST, 0, 0));
        const int nImages = hImages != nullptr ? ::ImageList_GetImageCount(hImages) : 0;
        for (int i = 0; i < nImages; ++i) {
            HICON hIcon = ::ImageList_GetIcon(hImages, i, ILD_NORMAL);
            ::ImageList_AddIcon(m_captionIcons.GetSafeHandle(), hIcon);
            if (hIcon != nullptr)
                ::DestroyIcon(hIcon);
        }
    }
    const int nItems = static_cast<int>(::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nItems; ++i) {
        char text[kMaxItemText + 1] = {};
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = text;
        tab.cchTextMax = kMaxItemText;
        ::SendMessageA(hTab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&tab));
        HTREEITEM hItem = InsertPagePath(*m_pTree, CString(text), TVI_ROOT);
        if (hItem == nullptr)
            continue;
        m_pTree->SetItemData(hItem, static_cast<DWORD_PTR>(i));
        if (m_bTreeImages) {
            TVITEMA item = {};
            item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            item.hItem = hItem;
            item.iImage = item.iSelectedImage = i;
            m_pTree->SetItem(&item);
        }
    }
}

HTREEITEM CTreePropSheet::FindItemBelow(HTREEITEM hParent, int nPage) const
{
    for (HTREEITEM hItem = m_pTree->GetChildItem(hParent); hItem != nullptr;
         hItem = m_pTree->GetNextSiblingItem(hItem)) {
        if (static_cast<int>(m_pTree->GetItemData(hItem)) == nPage)
            return hItem;
        if (HTREEITEM hFound = FindItemBelow(hItem, nPage))
            return hFound;
    }
    return nullptr;
}

HTREEITEM CTreePropSheet::FindTreeItemOfPage(int nPage) const
{
    if (m_pTree == nullptr || m_pTree->m_hWnd == NULL || nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return FindItemBelow(TVI_ROOT, nPage);
}

BOOL CTreePropSheet::SelectTreeItemOfPage(int nPage)
{
    HTREEITEM hItem = FindTreeItemOfPage(nPage);
    return hItem != nullptr && m_pTree->SelectItem(hItem);
}

void CTreePropSheet::SelectActivePageItem()
{
    SelectTreeItemOfPage(GetActiveIndex());
}

void CTreePropSheet::SelectNextPageItem()
{
    if (m_pTree == nullptr || m_pTree->m_hWnd == NULL)
        return;
    HTREEITEM hItem = m_pTree->GetSelectedItem();
    HTREEITEM hNext = nullptr;
    if (hItem != nullptr) {
        hNext = m_pTree->GetChildItem(hItem);
        for (HTREEITEM hUp = hItem; hNext == nullptr && hUp != nullptr; hUp = m_pTree->GetParentItem(hUp))
            hNext = m_pTree->GetNextSiblingItem(hUp);
    }
    if (hNext == nullptr)
        hNext = m_pTree->GetRootItem();
    if (hNext != nullptr)
        m_pTree->SelectItem(hNext);
}

HTREEITEM CTreePropSheet::LastItemBelow(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = m_pTree->GetChildItem(hItem); hChild != nullptr; hChild = m_pTree->GetChildItem(hItem)) {
        hItem = hChild;
        for (HTREEITEM hNext = m_pTree->GetNextSiblingItem(hItem); hNext != nullptr;
             hNext = m_pTree->GetNextSiblingItem(hItem))
            hItem = hNext;
    }
    return hItem;
}

void CTreePropSheet::SelectPreviousPageItem()
{
    if (m_pTree == nullptr || m_pTree->m_hWnd == NULL)
        return;
    HTREEITEM hItem = m_pTree->GetSelectedItem();
    HTREEITEM hPrev = nullptr;
    if (hItem != nullptr) {
        if (HTREEITEM hSibling = m_pTree->GetNextItem(hItem, TVGN_PREVIOUS))
            hPrev = LastItemBelow(hSibling);
        else
            hPrev = m_pTree->GetParentItem(hItem);
    }
    if (hPrev == nullptr) {
        // The last item of the whole tree: after the last top-level item, its last descendant.
        HTREEITEM hLast = m_pTree->GetRootItem();
        for (HTREEITEM hNext = hLast; hNext != nullptr; hNext = m_pTree->GetNextSiblingItem(hNext))
            hLast = hNext;
        hPrev = hLast != nullptr ? LastItemBelow(hLast) : nullptr;
    }
    if (hPrev != nullptr)
        m_pTree->SelectItem(hPrev);
}

void CTreePropSheet::RefreshPageCaption()
{
    if (m_pTree == nullptr || m_pFrame == nullptr || m_pTree->m_hWnd == NULL)
        return;
    HTREEITEM hItem = m_pTree->GetSelectedItem();
    if (hItem == nullptr)
        return;
    const CString text = m_pTree->GetItemText(hItem);
    CPropertyPage* pPage = GetActivePage();
    const bool bPageShown = pPage != nullptr && pPage->m_hWnd != NULL && pPage->IsWindowVisible();
    if (!bPageShown)
        m_pFrame->SetMessage(MakeEmptyPageText(m_strEmptyPageText, text));
    if (!m_pFrame->IsCaptionShown())
        return;
    HICON hIcon = nullptr;
    if (m_bTreeImages) {
        int nImage = -1, nSelected = -1;
        m_pTree->GetItemImage(hItem, nImage, nSelected);
        hIcon = ::ImageList_GetIcon(m_captionIcons.GetSafeHandle(), nImage, ILD_NORMAL);
    } else if (bPageShown) {
        HWND hTab = GetTabControl();
        TCITEMA tab = {};
        tab.mask = TCIF_IMAGE;
        ::SendMessageA(hTab, TCM_GETITEMA, GetActiveIndex(), reinterpret_cast<LPARAM>(&tab));
        HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(::SendMessageA(hTab, TCM_GETIMAGELIST, 0, 0));
        if (hImages != nullptr && tab.iImage >= 0)
            hIcon = ::ImageList_GetIcon(hImages, tab.iImage, ILD_NORMAL);
    }
    m_pFrame->SetCaptionContent(text, hIcon);
    if (hIcon != nullptr)
        ::DestroyIcon(hIcon);
}

BOOL CTreePropSheet::OnTreeSelChanging(HTREEITEM hNewItem)
{
    if (m_bSelecting)
        return FALSE;
    m_bSelecting = 1;
    const int nPage = hNewItem != nullptr ? static_cast<int>(m_pTree->GetItemData(hNewItem)) : -1;
    BOOL bChanged = FALSE;
    if (nPage >= 0 && nPage < static_cast<int>(m_pTree->GetCount())) {
        bChanged = static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_SETCURSEL, nPage, 0));
    } else {
        // An item without a page (a parent of a path): the shown page is only hidden.
        CPropertyPage* pPage = GetActivePage();
        bChanged = PageLetsGo(pPage);
        if (bChanged && pPage != nullptr && pPage->m_hWnd != NULL)
            pPage->ShowWindow(SW_HIDE);
    }
    m_pTree->SetFocus();
    m_bSelecting = 0;
    return !bChanged;
}

BOOL CTreePropSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (m_pTree == nullptr || pHdr->hwndFrom != m_pTree->m_hWnd || pHdr->idFrom != kTreeId)
        return CZqPropertySheetBase::OnNotify(wParam, lParam, pResult);
    switch (pHdr->code) {
    case TVN_SELCHANGINGA:
    case TVN_SELCHANGINGW:
        // Both forms hold the new item's handle at the same place.
        *pResult = OnTreeSelChanging(reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.hItem);
        return TRUE;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
        RefreshPageCaption();
        *pResult = 0;
        return TRUE;
    default:
        return CZqPropertySheetBase::OnNotify(wParam, lParam, pResult);
    }
}

LRESULT CTreePropSheet::OnSetCurSel(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CZqPropertySheetBase::OnSetCurSel(wParam, lParam);
    SelectActivePageItem();
    RefreshPageCaption();
    return result;
}

LRESULT CTreePropSheet::OnSetCurSelId(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CZqPropertySheetBase::OnSetCurSelId(wParam, lParam);
    SelectActivePageItem();
    RefreshPageCaption();
    return result;
}

LRESULT CTreePropSheet::OnAddPage(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CZqPropertySheetBase::OnAddPage(wParam, lParam);
    RebuildPageTree();
    SelectActivePageItem();
    return result;
}

LRESULT CTreePropSheet::OnRemovePage(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CZqPropertySheetBase::OnRemovePage(wParam, lParam);
    RebuildPageTree();
    SelectActivePageItem();
    return result;
}

LRESULT CTreePropSheet::OnIsDialogMessage(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = DialogMessageOf(wParam, lParam);
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && KeyHeld(VK_CONTROL)) {
        if (KeyHeld(VK_SHIFT))
            SelectPreviousPageItem();
        else
            SelectNextPageItem();
        return TRUE;
    }
    return CZqPropertySheetBase::OnIsDialogMessage(wParam, lParam);
}

void CTreePropSheet::OnDestroy()
{
    CZqPropertySheetBase::OnDestroy();
    m_captionIcons.DeleteImageList();
    if (m_pTree != nullptr) {
        if (m_pTree->m_hWnd != NULL)
            m_pTree->DestroyWindow();
        delete m_pTree;
        m_pTree = nullptr;
    }
    if (m_pFrame != nullptr) {
        CWnd* pWnd = m_pFrame->GetFrameWindow();
        if (pWnd != nullptr && pWnd->m_hWnd != NULL)
            pWnd->DestroyWindow();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
}
