/*
 * Builds and runs the docked function bar, a painted caption strip above a folder control that
 * holds three command trees. ConnectFunctionBar registers the maker, the maker wraps a created bar
 * in an adapter, and the adapter's BuildMenus fills the folders once. The trees are filled by
 * walking menus and block name lists, so an item's data is a command id, a refill mark, or 0 or -1
 * for a plain node. A double click reaches RunItem, which refills a marked node or sends the
 * command to the active child frame. The folder control has to exist before filling, since
 * FillFolders and AddFolder do nothing without it.
 */
#include "tickdesk/shell/DlgToolBarFunction.h"
#include <algorithm>
#include <memory>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/TableWindowMenus.h"

IMPLEMENT_DYNAMIC(CFunctionTreeCtrl, CNewsTreeCtrl)
IMPLEMENT_DYNAMIC(CDlgToolBarFunction, CDlgToolBarBase)

namespace {

constexpr const char* kBarTip = "袖珍通";
constexpr const char* kCloseTip = "关闭";
constexpr UINT kFolderQuery = WM_USER + 1;
constexpr int16_t kTreeBackColour = 83;  // "资讯背景颜色"
constexpr int16_t kTreeTextColour = 84;  // "资讯前景颜色"
constexpr int16_t kTreeFont = 2009;      // "资讯浏览"
// Block leaves get consecutive command ids counted up from these bases, so the order of the names
// decides which command a leaf sends.
constexpr UINT kSystemBlockFirst = 26265;
constexpr UINT kUserBlockFirst = 26237;
constexpr int kShowBar = 5;

// Appends after the last sibling, which keeps tree order equal to menu or file order. The
// const_cast is harmless because the tree copies the text on insertion and does not write to it;
// callers may pass temporary buffers.
HTREEITEM AddItem(CTreeCtrl& tree, LPCSTR text, int image, int selected, DWORD_PTR data, HTREEITEM parent)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selected;
    insert.item.lParam = static_cast<LPARAM>(data);
    return tree.InsertItem(&insert);
}

void DeleteChildren(CTreeCtrl& tree, HTREEITEM parent)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr;) {
        // The next sibling is fetched first, because the child's handle is invalid once the item
        // is deleted.
        const HTREEITEM next = tree.GetNextSiblingItem(child);
        tree.DeleteItem(child);  // its own children go with it
        child = next;
    }
}

// Owns the bar: the caller of the maker holds this adapter, and the bar lives exactly as long as
// it does.
class FunctionBarAdapter : public FunctionBar {
public:
    explicit FunctionBarAdapter(CDlgToolBarFunction* pBar) : m_pBar(pBar) {}
    ~FunctionBarAdapter() override
    {
        // The window goes while the object is still whole, so its destroy handlers run on the full
        // class; inside the destructor, virtual calls would no longer reach the derived overrides.
        if (m_pBar->GetSafeHwnd() != NULL)
            m_pBar->DestroyWindow();
        delete m_pBar;
    }
    CWnd* GetWindow() override { return m_pBar; }
    CMenu* FindMenuOf(UINT) override { return nullptr; }
    CMenu* GetSubMenu(int) override { return nullptr; }
    void BuildMenus() override { m_pBar->FillFolders(); }
    CWnd* GetPanel(int nId) override
    {
        // Only the formula panel is offered, and only once its tree has a window; other ids give
        // null.
        CWnd* pTree = nId == kFormulaTreePanel ? &m_pBar->GetTree(kFormulaTreeId) : nullptr;
        return pTree != nullptr && pTree->GetSafeHwnd() != NULL ? pTree : nullptr;
    }
    void Show(BOOL bShow) override
    {
        if (m_pBar->GetSafeHwnd() != NULL)
            m_pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }

private:
    CDlgToolBarFunction* m_pBar;
};

// Until the adapter takes over, the bar belongs to this function, so a failed Create deletes it
// here and the caller gets null.
FunctionBar* MakeFunctionBar(CWnd* pMainFrame, UINT nTemplate, DWORD dwStyle, UINT nId)
{
    auto* pBar = new CDlgToolBarFunction;
    if (!pBar->Create(pMainFrame, nTemplate, dwStyle, nId)) {
        delete pBar;
        return nullptr;
    }
    return new FunctionBarAdapter(pBar);
}

}  // namespace

// Only hands over the maker; no window is created here.
void ConnectFunctionBar() { SetFunctionBarMaker(&MakeFunctionBar); }

CRect PlaceFunctionBar(CRect rest)
{
    FunctionBar* pShown = GetFunctionBar(FALSE);
    // The shown bar may be null or of another class, so the cast decides; without a visible bar of
    // this class the free area comes back unchanged.
    auto* pBar = pShown != nullptr ? dynamic_cast<CDlgToolBarFunction*>(pShown->GetWindow()) : nullptr;
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL || !pBar->IsWindowVisible())
        return rest;
    CRect rc = rest;
    // The bar takes its width from the left, at most what is there. With rest 0 to 1000 and a
    // width of 180, the bar gets 0 to 180 and the rest starts at 180; with rest 0 to 100, the bar
    // gets all 100 and the rest is empty.
    rc.right = rest.left = std::min<LONG>(rest.right, rest.left + pBar->m_nWidth);
    pBar->MoveWindow(&rc, TRUE);
    return rest;
}

CFunctionTreeCtrl::CFunctionTreeCtrl()
{
    m_nMode = kNewsTreeCommandKind;
    // The trees keep no selection of their own: the information tree's saved name stays.
    m_strTreeFile.Empty();
}

void CFunctionTreeCtrl::RunItem(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return;
    // The refill marks 241 and 242 are tested before the command check below, otherwise they would
    // be sent as commands. Refilling deletes only the children, so hItem is still valid for
    // Expand.
    const DWORD_PTR data = GetItemData(hItem);
    if (data == kUserBlockNode || data == kDefinedBlockNode) {
        CDlgToolBarFunction::FillUserBlockTree(*this, static_cast<int>(data), hItem);
        Expand(hItem, TVE_EXPAND);
        return;
    }
    // Nodes carry -1 or 0; only leaves have a command (the function tree's 1 is none either).
    if (data == 0 || data > 0xFFFF || (GetDlgCtrlID() == static_cast<int>(kFunctionTreeId) && data == 1))
        return;
    // Without an active frame the double click is dropped. SendMessage returns only after the
    // frame has handled the command.
    if (CZqChildFrame* pFrame = GetActiveChildFrame(); pFrame != nullptr && pFrame->GetSafeHwnd() != NULL)
        pFrame->SendMessage(WM_COMMAND, static_cast<WPARAM>(data), 0);
}

BEGIN_MESSAGE_MAP(CDlgToolBarFunction, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(kFolderQuery, OnFolderQuery)
END_MESSAGE_MAP()

CDlgToolBarFunction::CDlgToolBarFunction()
{
    // PlaceFunctionBar reads m_nWidth, so this is the width the bar first docks with; it agrees
    // with GetDefaultSize.
    m_nWidth = m_nSavedWidth = 180;
    m_nHeight = m_nSavedHeight = 200;
    for (CFunctionTreeCtrl* pTree : {&m_functionTree, &m_stockTree, &m_spareTree})
        pTree->m_pBar = this;
}

CDlgToolBarFunction::~CDlgToolBarFunction() = default;

// Never fails: an id other than the function or stock tree's gives the spare tree, which also
// serves as the formula tree.
CFunctionTreeCtrl& CDlgToolBarFunction::GetTree(UINT nId)
{
    return nId == kFunctionTreeId ? m_functionTree : nId == kStockTreeId ? m_stockTree : m_spareTree;
}

// Returning -1 makes the window creation fail, and MakeFunctionBar then gives null. A missing
// tooltip or image list is tolerated, a missing folder control or tree is not.
int CDlgToolBarFunction::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDlgToolBarBase::OnCreate(lpcs) == -1)
        return -1;
    if (m_tip.Create(this)) {
        m_tip.AddTool(this, kBarTip);
        m_tip.Activate(TRUE);
    }
    // Everything starts with an empty rectangle; LayoutContent gives the folder control its real
    // size later.
    CRect none(0, 0, 0, 0);
    if (!m_folders.Create(WS_CHILD | WS_VISIBLE, none, this, kFunctionFolders))
        return -1;
    m_folders.SetOwnerWindow(AfxGetMainWnd());
    CImageList* pImages = GetPublicData()->GetChartIconList();
    if (pImages != nullptr) {
        m_folders.SetImageList(pImages, 0);
        m_folders.SetImageList(pImages, 1);
    }
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    // The trees are children of the folder control, not of the bar, so the control must be created
    // before this loop.
    for (UINT id : {kSpareTreeId, kFunctionTreeId, kStockTreeId}) {
        CFunctionTreeCtrl& tree = GetTree(id);
        if (!tree.Create(treeStyle, none, &m_folders, id))
            return -1;
        if (pImages != nullptr)
            tree.SetImageList(pImages->GetSafeHandle(), TVSIL_NORMAL);
    }
    return 0;
}

void CDlgToolBarFunction::DestroyContent()
{
    // The trees go before the folder control that is their parent. The handle test lets this run
    // after a partly failed OnCreate, or a second time.
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_functionTree, &m_stockTree, &m_spareTree, &m_folders, &m_tip})
        if (pWnd->GetSafeHwnd() != NULL)
            pWnd->DestroyWindow();
}

void CDlgToolBarFunction::LayoutContent()
{
    // A size message can arrive before OnCreate has made the folder control.
    if (m_folders.GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    // The folder control gets all below the caption: a client height of 200 leaves 181 rows, and a
    // height of 10 gives 0 instead of a negative size.
    m_folders.MoveWindow(0, kFunctionCaptionHeight, client.Width(), std::max<int>(0, client.Height() - kFunctionCaptionHeight));
    if (!m_folders.IsWindowVisible())
        m_folders.ShowWindow(SW_SHOW);
    // The close box hangs on the right edge, so a new width moves it and the caption must be
    // painted again.
    CRect caption(0, 0, client.Width(), kFunctionCaptionHeight);
    InvalidateRect(&caption, FALSE);
}

void CDlgToolBarFunction::OnSize(UINT nType, int cx, int cy)
{
    CDlgToolBarBase::OnSize(nType, cx, cy);
    LayoutContent();
}

// Measured from the right edge: a client width of 180 gives columns 159 to 172 and rows 0 to 20.
// Painting, clicks and tooltip all use this rectangle, so change it only here.
CRect CDlgToolBarFunction::GetCloseBoxRect() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return CRect(client.right - 21, 0, client.right - 7, 21);
}

void CDlgToolBarFunction::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect top(0, 0, client.right, std::min<int>(client.bottom, 128));
    ::FillRect(dc.m_hDC, &top, ::GetSysColorBrush(COLOR_SCROLLBAR));
    // The close box: a cross in the text colour (the strip is light).
    const CRect box = GetCloseBoxRect();
    HPEN pen = ::CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNTEXT));
    // The old pen is kept to be selected back before the new one is deleted, as a pen still
    // selected in a device context must not be deleted.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, pen);
    ::MoveToEx(dc.m_hDC, box.left + 3, 5, nullptr);
    ::LineTo(dc.m_hDC, box.right - 3, 14);
    ::MoveToEx(dc.m_hDC, box.right - 3, 5, nullptr);
    ::LineTo(dc.m_hDC, box.left + 3, 14);
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(pen);
    // The grip: dots on rows 4 to 7, every second column.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int y = 4; y <= 7; ++y)
        for (int x = 4; x < client.Width() - 4; x += 2)
            ::SetPixel(dc.m_hDC, x, y, shadow);
}

BOOL CDlgToolBarFunction::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(pDC->m_hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CDlgToolBarFunction::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The close box is tested first and returns, so a click on it never reaches the base class,
    // which handles the sizing drag.
    if (GetCloseBoxRect().PtInRect(point)) {
        ShowFunctionBar(0, IsWindowVisible() ? 0 : kShowBar, 0);
        return;
    }
    CDlgToolBarBase::OnLButtonDown(nFlags, point);
}

void CDlgToolBarFunction::OnMouseMove(UINT nFlags, CPoint point)
{
    // The tooltip text changes only when the pointer crosses the edge of the close box, not on
    // every move.
    const bool inside = GetCloseBoxRect().PtInRect(point) != FALSE;
    if (m_tip.GetSafeHwnd() != NULL && inside != m_bInCloseBox)
        m_tip.UpdateTipText(inside ? kCloseTip : kBarTip, this);
    m_bInCloseBox = inside;
    CDlgToolBarBase::OnMouseMove(nFlags, point);
}

// System colour brushes belong to the system, so handing one out on each call leaks nothing and
// nobody has to delete it.
HBRUSH CDlgToolBarFunction::OnCtlColor(CDC*, CWnd*, UINT) { return ::GetSysColorBrush(COLOR_BTNFACE); }

LRESULT CDlgToolBarFunction::OnFolderQuery(WPARAM wParam, LPARAM) { return wParam == 2 || wParam == 3 ? 1 : 0; }

void CDlgToolBarFunction::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    // The base fills the structure first; the minimum of 120 by 120 then overrides its values.
    CDlgToolBarBase::OnGetMinMaxInfo(pInfo);
    pInfo->ptMinTrackSize.x = 120;
    pInfo->ptMinTrackSize.y = 120;
}

// Calls CDialogBarBase directly, skipping CDlgToolBarBase, whose version hands key-downs and
// characters to the active page's view. The tooltip sees the message first, since the call below
// may consume it.
BOOL CDlgToolBarFunction::PreTranslateMessage(MSG* pMsg)
{
    if (m_tip.GetSafeHwnd() != NULL)
        m_tip.RelayEvent(pMsg);
    // Unlike the other bars, keys stay here.
    return CDialogBarBase::PreTranslateMessage(pMsg);
}

// A colour or font the settings do not have leaves the window's present one in place. The messages
// are tree view messages, so pass only tree windows.
void CDlgToolBarFunction::ApplyTreeLook(CWnd* pWindow)
{
    if (pWindow == nullptr || pWindow->GetSafeHwnd() == NULL)
        return;
    CPublicData* pData = GetPublicData();
    const ColorItem* pBack = pData->GetColorMember(kTreeBackColour);
    const ColorItem* pText = pData->GetColorMember(kTreeTextColour);
    if (pBack != nullptr)
        ::SendMessageA(pWindow->m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(pBack->color));
    if (pText != nullptr)
        ::SendMessageA(pWindow->m_hWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(pText->color));
    const FontItem* pFont = pData->GetFontMember(kTreeFont);
    if (pFont != nullptr && pFont->font != nullptr)
        pWindow->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->font->GetSafeHandle()), TRUE);
}

void CDlgToolBarFunction::ApplyDisplaySettings(WPARAM, LPARAM)
{
    for (CWnd* pTree : std::initializer_list<CWnd*>{&m_functionTree, &m_stockTree, &m_spareTree})
        ApplyTreeLook(pTree);
}

int CDlgToolBarFunction::RefreshDisplaySettings()
{
    ApplyDisplaySettings(0, 0);
    return 1;
}

// An id outside 1 to 3 gets an empty text but is still stored as the folder's data, so
// FindFolderWindow can find it.
int CDlgToolBarFunction::AddFolder(CWnd* pWindow, int nFolderId)
{
    if (m_folders.GetSafeHwnd() == NULL)
        return -1;
    static const char* const kTexts[] = {"", "功能", "公式", "股票"};
    const char* text = nFolderId >= 1 && nFolderId <= 3 ? kTexts[nFolderId] : "";
    if (pWindow == nullptr)
        return m_folders.AddFolder(text, static_cast<DWORD>(nFolderId));
    ApplyTreeLook(pWindow);
    return m_folders.AddFolderBar(text, pWindow, static_cast<DWORD>(nFolderId), nullptr);
}

CWnd* CDlgToolBarFunction::FindFolderWindow(int nFolderId)
{
    for (int i = 0; i < m_folders.GetFolderCount(); ++i) {
        if (m_folders.GetFolderData(i) != static_cast<DWORD>(nFolderId))
            continue;
        CWnd* pChild = m_folders.GetFolderChild(i);
        // A folder without a child window answers with the folder control, so null means only that
        // no folder has this id.
        return pChild != nullptr ? pChild : &m_folders;
    }
    return nullptr;
}

void CDlgToolBarFunction::FillFolders()
{
    // Folder 2 serves as the mark that filling has been done. Without this test a repeated
    // BuildMenus would add all folders again and double the function tree, which is not cleared
    // before filling.
    if (m_folders.GetSafeHwnd() == NULL || FindFolderWindow(2) != nullptr)
        return;
    AddFolder(&m_functionTree, 1);
    FillFunctionTree(m_functionTree);
    // The formula folder shows the formula tree: the user's indicator combinations so far.
    AddFolder(&m_spareTree, 2);
    AddFolder(&m_stockTree, 3);
    FillStockTree();
    m_folders.SetSelFolder(0);
    LayoutContent();
}

void CDlgToolBarFunction::FillFunctionTree(CTreeCtrl& tree)
{
    // If the menu cannot be loaded, the tree still gets the trade leaf. The menu can go right
    // after filling because the tree holds its own copies of texts and ids.
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFunctionMenuResource));
    FillFunctionTreeFrom(tree, hMenu);
    if (hMenu != NULL)
        ::DestroyMenu(hMenu);
}

void CDlgToolBarFunction::FillFunctionTreeFrom(CTreeCtrl& tree, HMENU hMenu)
{
    if (hMenu != NULL && ::IsMenu(hMenu))
        FillTreeFromMenu(hMenu, tree, TVI_ROOT);
    AddItem(tree, "交易委托", kImageLeaf, kImageLeafSelected, kTradeWindowCommand, TVI_ROOT);
}

// Copies a menu into the tree, one level per call. A sub-menu becomes a node with data -1, which
// RunItem ignores, and its items go below it; any other item becomes a leaf with its command id as
// data.
void CDlgToolBarFunction::FillTreeFromMenu(HMENU hMenu, CTreeCtrl& tree, HTREEITEM hParent)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        // The structure is set up anew for each item, because GetMenuItemInfo overwrites cch with
        // the length of the text it found.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) != 0)
            continue;
        if (info.hSubMenu != NULL) {
            // Only sub-menus directly at the root get the top image. FillStockTree passes a
            // category node as parent, so its sub-menus get kImageNode.
            const int image = hParent == TVI_ROOT ? kImageTopNode : kImageNode;
            const HTREEITEM node = AddItem(tree, text, image, image, static_cast<DWORD_PTR>(-1), hParent);
            FillTreeFromMenu(info.hSubMenu, tree, node);
        } else {
            AddItem(tree, text, kImageLeaf, kImageLeafSelected, info.wID, hParent);
        }
    }
}

void CDlgToolBarFunction::FillStockTree()
{
    CTreeCtrl& tree = m_stockTree;
    // The tree is emptied first, so a second call rebuilds it instead of doubling it.
    if (!tree.DeleteAllItems())
        return;
    const HTREEITEM categories = AddItem(tree, "系统分类", kImageTopNode, kImageTopNode, 0, TVI_ROOT);
    {
        // This menu is never shown; it only carries texts and commands from the menu builder to
        // the tree.
        CVelMenu menu;
        menu.CreatePopupMenu();
        for (MarketType word : {MarketType(0x1100), MarketType(0x1200), MarketType(0x4000), MarketType(0x1140)})
            AppendMarketCategoryItems(menu, word, 0, {});
        FillTreeFromMenu(menu.m_hMenu, tree, categories);
        menu.DestroyMenu();
    }
    const HTREEITEM blocks = AddItem(tree, "系统板块", kImageTopNode, kImageTopNode, 0, TVI_ROOT);
    {
        CVelMenu menu;
        menu.CreatePopupMenu();
        BuildBlockMenu(nullptr, &menu, kSystemBlockFirst, nullptr, 0, "", FALSE, "", "block.def");
        FillTreeFromMenu(menu.m_hMenu, tree, blocks);
        menu.DestroyMenu();  // its sub-menus with it
    }
    // Unlike the two nodes above, with data 0, this one carries the refill mark, so a double click
    // reads the user's blocks again.
    const HTREEITEM own = AddItem(tree, "自定义板块", kImageTopNode, kImageTopNode, kUserBlockNode, TVI_ROOT);
    FillUserBlockTree(tree, static_cast<int>(kUserBlockNode), own);
}

void CDlgToolBarFunction::FillUserBlockTree(CTreeCtrl& tree, int nKind, HTREEITEM hParent)
{
    // Old children go first, so a refill shows renamed or removed blocks correctly and makes no
    // duplicates.
    DeleteChildren(tree, hParent);
    if (nKind == static_cast<int>(kDefinedBlockNode)) {
        const CString file = GetFolderPath(kFolderBlock) + "UsrDefblock.def";
        CStringArray groups;
        CPublicData::ReadIniSectionNames(nullptr, groups, file, nullptr);
        // The command runs on across groups, and a group without keys gets neither a node nor a
        // number. Groups with 2, 0 and 3 keys give 26265 and 26266, then 26267 to 26269.
        UINT command = kSystemBlockFirst;
        for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
            CStringArray keys;
            CPublicData::ReadIniSectionNames(groups[g], keys, file, nullptr);
            if (keys.GetSize() == 0)
                continue;
            const HTREEITEM node = AddItem(tree, groups[g], kImageLeaf, kImageLeaf, static_cast<DWORD_PTR>(-1), hParent);
            for (INT_PTR k = 0; k < keys.GetSize(); ++k)
                AddItem(tree, keys[k], kImageLeaf, kImageLeafSelected, command++, node);
        }
        return;
    }
    CStringArray names;
    GetPublicData()->GetBlockNames(static_cast<int>(kUserBlockNode), &names, nullptr, nullptr);
    // The leaf's command follows from its place in the list: the third name, i = 2, sends 26239.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        AddItem(tree, names[i], kImageLeaf, kImageLeafSelected, kUserBlockFirst + static_cast<UINT>(i), hParent);
}
