/*
 * Builds a picker in which the tab decides what the left side lists, the left side fills the right
 * list, and the chosen right row is delivered as m_nMode says. OnInitDialog ends in SelectTab or
 * SetupGroupTabs, which select the first left row; the list's notice then comes back through
 * OnListNotify, which loads the right list or writes the caller's request. m_page tells that
 * handler what the left rows mean, so it is set before a row is selected. Right rows carry
 * StockEntry pointers as item data, left rows a category word, or 0 for a block.
 */
#include "tickdesk/tools/DlgSelectStock.h"
#include <commctrl.h>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKeyEntry.h"
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/tools/ToolFrameServices.h"

IMPLEMENT_DYNAMIC(CDlgSelectStock, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgSelectStock, CVelBaseDialog)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, kSelectStockTab, OnTabChanged)
    ON_NOTIFY(TVN_SELCHANGEDA, kSelectStockTree, OnTreeSelChanged)
    ON_MESSAGE(CVelListCtrlBase::kPickMessage, OnListNotify)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
END_MESSAGE_MAP()

namespace {

// Kind arguments for CPublicData::GetBlockNames, passed on by AppendBlockNames.
constexpr int kSystemBlocks = 242;
constexpr int kUserBlocks = 241;
constexpr int kGroupImage = 9;
constexpr WPARAM kDroppedStock = 4096;
// Serves as tab caption, as row text and as the text OnListNotify compares with, so the three uses
// have to stay the same string.
constexpr char kOverlayRow[] = "叠加大盘";

int ReadBlockDef(LPCSTR section, CStringArray& list, LPCSTR file)
{
    return CPublicData::ReadIniSectionNames(section, list, file, "");
}
// Shared by all instances and never null: SetBlockDefReader puts ReadBlockDef back when it is
// given null, so callers here need no check.
CDlgSelectStock::BlockDefReader g_blockDefReader = &ReadBlockDef;

CString BlockDefPath() { return GetFolderPath(kFolderBlock) + "block.def"; }

// Fixed-size name and code fields may be filled to the last byte without a terminator, so the
// length is bounded by the field: "ABC" in a 6-byte field gives 3 characters, six letters in it
// give 6.
CString FixedText(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

// What a row shows: the name, or the code when the security has none.
CString RowText(const StockEntry& stock)
{
    CString name = FixedText(stock.name, sizeof stock.name);
    name.Trim();
    return name.IsEmpty() ? FixedText(stock.key.code, sizeof stock.key.code) : name;
}

// Must use the same string as the ON_REGISTERED_MESSAGE_NAME entry in the message map: the name
// decides the message number, and OnCompileDragData checks the sender against this one.
UINT DragMessage() { return AfxRegisterWindowMessage("Compile Drag Data"); }

// The remembered sizes of the first lay-out, for the whole process.
struct LayoutSizes {
    bool known = false;
    int buttonWidth = 0, buttonHeight = 0, leftWidth = 0;
};
LayoutSizes g_sizes;

// Gives the child's rectangle in the parent's client coordinates, the form MoveWindow takes for a
// child. A missing control gives an empty rectangle, so its width and height read as 0.
CRect ChildRect(CWnd* pParent, UINT id)
{
    CRect rect;
    if (CWnd* pChild = pParent->GetDlgItem(id)) {
        pChild->GetWindowRect(&rect);
        pParent->ScreenToClient(&rect);
    }
    return rect;
}

}  // namespace

// Returns the reader it replaces so that a caller can put it back afterwards. OnInitDialog does
// the reading, so a replacement has to be set before the dialog opens.
CDlgSelectStock::BlockDefReader CDlgSelectStock::SetBlockDefReader(BlockDefReader reader)
{
    const BlockDefReader previous = g_blockDefReader;
    g_blockDefReader = reader != nullptr ? reader : &ReadBlockDef;
    return previous;
}

CDlgSelectStock::CDlgSelectStock(CWnd* pParent) : CVelBaseDialog(kSelectStockDialog, pParent) {}

void CDlgSelectStock::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSelectStockTab, m_tab);
    DDX_Control(pDX, kSelectStockCategories, m_leftList);
    DDX_Control(pDX, kSelectStockStocks, m_rightList);
    DDX_Control(pDX, kSelectStockTree, m_tree);
}

// The block.def tree is filled only without a market filter or with one that counts as the
// Shanghai/Shenzhen group; the overlay tab depends on the same test.
bool CDlgSelectStock::AllowsBlockDef() const { return m_marketFilter == 0 || IsSameMarket(m_marketFilter, kGroupShSz); }

BOOL CDlgSelectStock::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // 1.1: the tree lies over the left list, hidden.
    const CRect left = ChildRect(this, kSelectStockCategories);
    // The tree takes the left list's place exactly, so ShowTree can swap the two by visibility
    // alone.
    m_tree.MoveWindow(&left);
    m_tree.ShowWindow(SW_HIDE);
    if (IsMode(kSelectStockMultiSelect))
        m_rightList.ModifyStyle(LVS_SINGLESEL, 0);
    // 1.2
    m_leftList.SetListType(4);
    if (IsMode(kSelectStockReturnGroup))
        m_rightList.ShowWindow(SW_HIDE);
    else
        m_rightList.SetListType(2);
    // 1.3
    CString caption;
    caption.Format(IsMode(kSelectStockOverlay) ? "叠加%s" : "选择%s", GetMarketCategoryCaption(m_marketFilter));
    SetWindowText(caption);
    // 1.4
    if (AllowsBlockDef()) {
        // The section names have to be read before FillBlockTree, which makes one root item for
        // each of them.
        m_blockGroups.RemoveAll();
        g_blockDefReader(nullptr, m_blockGroups, BlockDefPath());
        FillBlockTree();
    }
    // 1.5
    if (IsMode(kSelectStockReturnGroup) && m_pRequest != nullptr) {
        SetupGroupTabs();
    } else {
        // The positions matter: OnTabChanged picks the page by tab index, 1 for the tree, 2 for
        // the user's blocks, 3 for the overlay row and anything else for the categories.
        m_tab.InsertItem(0, "系统分类");
        m_tab.InsertItem(1, "系统板块");
        m_tab.InsertItem(2, "自定板块");
        const bool overlay = IsMode(kSelectStockOverlay) && AllowsBlockDef();
        if (overlay)
            m_tab.InsertItem(3, kOverlayRow);
        // Overlay mode opens on its own tab when there is one. The tabs have to be inserted by
        // now, because OnTabChanged reads the current one back from the control.
        SelectTab(overlay ? 3 : 0);
    }
    // 1.6
    CRect client;
    // Comes after the tabs are inserted, because LayOut takes the top edge of the lists from the
    // height of the first tab; with no tab that height counts as 0.
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
    UpdateOkButton();
    return TRUE;
}

// Rebuilds the tree in two levels: a root item for each entry of m_blockGroups and, below it, the
// names that the reader returns for that section. OnTreeSelChanged relies on this shape, taking an
// item without children as a block to load.
void CDlgSelectStock::FillBlockTree()
{
    // The handle test keeps a second fill from creating the image list again. It is a member
    // because a tree control does not own its image list, which has to live as long as the tree
    // uses it.
    if (m_treeImages.GetSafeHandle() == NULL && m_treeImages.Create(kSelectStockTreeBitmap, 16, 1, RGB(0, 128, 128)))
        m_tree.SetImageList(m_treeImages, TVSIL_NORMAL);
    m_tree.DeleteAllItems();
    const CString path = BlockDefPath();
    HTREEITEM first = NULL;
    for (INT_PTR g = 0; g < m_blockGroups.GetSize(); ++g) {
        // Names from a file the servers refresh: shown as text only.
        TVINSERTSTRUCTA insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        // The cast only satisfies the structure's non-const field; an insert reads the text and
        // does not write to it.
        insert.item.pszText = const_cast<LPSTR>(m_blockGroups[g].GetString());
        insert.item.iImage = insert.item.iSelectedImage = kGroupImage;
        const HTREEITEM group = m_tree.InsertItem(&insert);
        if (first == NULL)
            first = group;
        CStringArray names;
        g_blockDefReader(m_blockGroups[g], names, path);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            m_tree.InsertItem(names[i], group);
    }
    if (first != NULL)
        m_tree.Expand(first, TVE_EXPAND);
}

// Appends at the end, so rows keep the order of the calls. The data value is what FindLeftRow
// searches for: a category word, or 0 for block names and the overlay row.
void CDlgSelectStock::AddLeftRow(const CString& text, DWORD_PTR data, int image)
{
    const int row = m_leftList.InsertItem(m_leftList.GetItemCount(), text, image);
    m_leftList.SetItemData(row, data);
}

// Walks the markets and adds a row for each category in use that has a name and some trading
// minutes. The lambda returns true for skipped markets as well, so that the walk goes on to the
// next one. Rows are appended, so the caller empties the list first.
void CDlgSelectStock::FillCategoryList(bool useExclusions)
{
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || word == kMarketLongNames || MarketGroupOf(word) == 0xF000)
            return true;
        // A filter of 0 lets every market through; otherwise only markets that IsSameMarket
        // matches to the filter contribute rows.
        if (m_marketFilter != 0 && !IsSameMarket(word, m_marketFilter))
            return true;
        const int count = UsedCategoryCount(market->block);
        for (int i = 0; i < count; ++i) {
            const MarketCategory& category = market->block.categories[i];
            CString name = FixedText(market->block.categoryNames[i], kCategoryNameSize);
            name.Trim();
            if (name.IsEmpty() || category.totalTradeMinutes <= 0)
                continue;
            bool excluded = false;
            // With useExclusions false the loop body never runs and no category is left out;
            // otherwise it stops at the first word equal to the category's type.
            for (INT_PTR e = 0; useExclusions && e < m_excludedWords.GetSize() && !excluded; ++e)
                excluded = m_excludedWords[e] == category.type;
            if (!excluded)
                AddLeftRow(name, category.type, kGroupImage);
        }
        return true;
    });
}

// Adds nothing when there is no public data. The rows get data 0, which is how OnListNotify can
// tell a block from a category when both stand in one list.
void CDlgSelectStock::AppendBlockNames(int kind)
{
    CPublicData* data = GetPublicData();
    if (data == nullptr)
        return;
    CStringArray names;
    data->GetBlockNames(kind, &names, nullptr, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        AddLeftRow(names[i], 0, kGroupImage);
}

// Sets up return-group mode with a single tab whose content follows the request's range. Needs
// m_pRequest, which OnInitDialog has checked.
void CDlgSelectStock::SetupGroupTabs()
{
    // Set first, because OnTabChanged returns at once on this page and so cannot empty the list
    // filled here.
    m_page = Page::Group;
    // Unless the request asks to keep them, the two words join the caller's own exclusions, which
    // FillCategoryList(true) then applies.
    if (m_pRequest->firstWord != static_cast<int32_t>(kPickKeepIndexes)) {
        m_excludedWords.Add(kMarketShanghai);
        m_excludedWords.Add(kMarketShenzhen);
    }
    m_leftList.DeleteAllItems();
    switch (m_pRequest->Range()) {
    case 0x100:
    case 0x400:
        m_tab.InsertItem(0, "系统分类");
        FillCategoryList(true);
        break;
    case 0x200:
        m_tab.InsertItem(0, "系统板块");
        m_leftList.SetListType(8);
        AppendBlockNames(kSystemBlocks);
        break;
    case 0x300:
        m_tab.InsertItem(0, "自定板块");
        m_leftList.SetListType(8);
        AppendBlockNames(kUserBlocks);
        break;
    case 0x800:
        m_tab.InsertItem(0, "自定板块/系统板块");
        m_leftList.SetListType(8);
        AppendBlockNames(kSystemBlocks);
        AppendBlockNames(kUserBlocks);
        break;
    default:
        m_tab.InsertItem(0, "所有分类");
        FillCategoryList(true);
        // The mixed list is switched to type 8 as a whole, so its category rows are handled under
        // that code too and are recognized there by a nonzero word.
        m_leftList.SetListType(8);
        AppendBlockNames(kSystemBlocks);
        AppendBlockNames(kUserBlocks);
        break;
    }
    // Selecting the first row sends the list's notice, and OnListNotify writes that row into the
    // request, so pressing OK straight away returns a choice. An empty list selects nothing.
    SelectLeftRow(0);
}

void CDlgSelectStock::ShowTree(bool show)
{
    m_tree.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_leftList.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

// Setting the current tab from code sends no TCN_SELCHANGE, so the handler is called directly. It
// runs even if the tab is already current, which is what fills the first page when the dialog
// opens.
void CDlgSelectStock::SelectTab(int index)
{
    if (m_tab.GetCurSel() != index)
        m_tab.SetCurSel(index);
    LRESULT result = 0;
    OnTabChanged(nullptr, &result);
}

int CDlgSelectStock::GetTabIndex() const { return m_tab.GetCurSel(); }

void CDlgSelectStock::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_page == Page::Group)
        return;
    // Both lists are emptied before the new page is built, so no row of the old page can be picked
    // under the new meaning of m_page.
    m_rightList.DeleteAllItems();
    m_leftList.DeleteAllItems();
    switch (m_tab.GetCurSel()) {
    case 1: {
        m_page = Page::SystemTree;
        ShowTree(true);
        const HTREEITEM root = m_tree.GetRootItem();
        if (root != NULL) {
            m_tree.Expand(root, TVE_EXPAND);
            if (const HTREEITEM first = m_tree.GetChildItem(root)) {
                m_tree.SelectItem(first);
                // Loaded here because SelectItem from code is neither a mouse nor a keyboard
                // action, and OnTreeSelChanged ignores such changes.
                if (AllowsBlockDef())
                    FillRightFromBlock(m_tree.GetItemText(first));
            }
        }
        m_tree.SetFocus();
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(TRUE);
        // Leaves before SelectLeftRow: on this page the left list is hidden and empty, and the
        // tree holds the selection.
        return;
    }
    case 2:
        m_page = Page::UserBlocks;
        ShowTree(false);
        m_leftList.SetListType(4);
        AppendBlockNames(kUserBlocks);
        break;
    case 3:
        m_page = Page::Overlay;
        ShowTree(false);
        m_leftList.SetListType(8);
        AddLeftRow(kOverlayRow, 0, kGroupImage);
        break;
    default:
        m_page = Page::Categories;
        ShowTree(false);
        m_leftList.SetListType(4);
        FillCategoryList(false);  // no exclusions here
        break;
    }
    // m_page and the rows have to be in place by now, since the notice sent by this selection is
    // handled according to both.
    SelectLeftRow(0);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
}

void CDlgSelectStock::OnTreeSelChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMTREEVIEWA*>(pNotify);
    // Reacts to the user's own selections only. Changes caused by filling the tree, deleting its
    // items or SelectItem pass by, so the right list is not loaded twice.
    if (change->action != TVC_BYMOUSE && change->action != TVC_BYKEYBOARD)
        return;
    m_rightList.DeleteAllItems();
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == NULL) {
        ShowTree(true);
        return;
    }
    // A group item only expands and leaves the right list empty; an item without children is taken
    // as a block name and loaded.
    if (!m_tree.ItemHasChildren(item))
        FillRightFromBlock(m_tree.GetItemText(item));
    m_tree.Expand(item, TVE_EXPAND);
}

// Needs a non-null entry. The row keeps the pointer and not a copy, so the entry has to outlive
// the row; GetStockAt hands the same pointer back.
void CDlgSelectStock::AddStockRow(const StockEntry* pStock)
{
    const int row = m_rightList.InsertItem(m_rightList.GetItemCount(), RowText(*pStock));
    m_rightList.SetItemData(row, reinterpret_cast<DWORD_PTR>(pStock));
}

// Replaces the right list with the block's securities. An empty name or missing public data leaves
// it empty. No row is selected here, unlike in FillRightFromCategory.
void CDlgSelectStock::FillRightFromBlock(const CString& name)
{
    m_rightList.DeleteAllItems();
    CPublicData* data = GetPublicData();
    if (data == nullptr || name.IsEmpty())
        return;
    CPtrArray stocks;
    // The reader turns plain block names only into paths.
    data->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        AddStockRow(static_cast<const StockEntry*>(stocks[i]));
}

// Asks the tool frame for the category's securities through a request with only kind and word
// filled in, then selects the first row so that OK has a stock to deliver.
void CDlgSelectStock::FillRightFromCategory(MarketType word)
{
    m_rightList.DeleteAllItems();
    StockPickRequest request;
    request.kind = kPickCategory;
    request.key.type = word;
    CPtrArray stocks;
    int count = 0;
    GetToolFrameServices().GetRangeStocks(request, &count, stocks);
    ::SendMessageA(m_rightList.m_hWnd, WM_SETREDRAW, FALSE, 0);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        AddStockRow(static_cast<const StockEntry*>(stocks[i]));
    ::SendMessageA(m_rightList.m_hWnd, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint what was added while it was off, so the whole list
    // is invalidated.
    m_rightList.Invalidate();
    if (m_rightList.GetItemCount() > 0)
        SelectStockRow(0);
}

// Offers the two market indexes and preselects the one that belongs to the stock on the active
// page. An index that is not found simply has no row, and without an active stock this method
// selects none.
void CDlgSelectStock::FillOverlayRows()
{
    m_rightList.DeleteAllItems();
    const StockEntry* pShanghai = FindStockByCode("1A0001", kMarketShanghai, kSearchCode | kSearchNoFallback, false);
    const StockEntry* pShenzhen = FindStockByCode("2A01", kMarketShenzhen, kSearchCode | kSearchNoFallback, false);
    if (pShanghai != nullptr)
        AddStockRow(pShanghai);
    if (pShenzhen != nullptr)
        AddStockRow(pShenzhen);
    const StockEntry* pShown = GetToolFrameServices().GetActivePageStock();
    if (pShown == nullptr)
        return;
    const MarketType word = pShown->key.type;
    // The mask drops the low four bits, which tell the categories of a market apart: 0x1101
    // becomes 0x1100, so all categories of one market lead to the same index. Other markets give
    // null and the loop below does not run.
    const StockEntry* pWanted = (word & 0xFFF0) == kMarketShanghai   ? pShanghai
                                : (word & 0xFFF0) == kMarketShenzhen ? pShenzhen
                                                                     : nullptr;
    for (int row = 0; pWanted != nullptr && row < m_rightList.GetItemCount(); ++row)
        if (GetStockAt(row) == pWanted)
            SelectStockRow(row);
}

int CDlgSelectStock::GetStockCount() const { return m_rightList.GetSafeHwnd() != NULL ? m_rightList.GetItemCount() : 0; }

// Turns the row's item data back into the pointer stored by AddStockRow. Rows out of range give
// null, including the -1 that GetSelectionMark returns without a mark; DeliverStock accepts that
// null.
const StockEntry* CDlgSelectStock::GetStockAt(int row) const
{
    if (row < 0 || row >= GetStockCount())
        return nullptr;
    return reinterpret_cast<const StockEntry*>(m_rightList.GetItemData(row));
}

// Returns the first match or -1. Block rows all hold 0, so searching for 0 finds the first of them
// and not a particular block.
int CDlgSelectStock::FindLeftRow(DWORD_PTR data) const
{
    for (int row = 0; row < m_leftList.GetItemCount(); ++row)
        if (m_leftList.GetItemData(row) == data)
            return row;
    return -1;
}

bool CDlgSelectStock::SelectLeftRow(int row)
{
    if (row < 0 || row >= m_leftList.GetItemCount())
        return false;
    constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
    // Clearing all rows first makes the next call a real change even for a row that was already
    // selected; without a change the list would send no notice and the right list would stay as it
    // was.
    m_leftList.SetItemState(-1, 0, kBoth);
    m_leftList.SetItemState(row, kBoth, kBoth);  // the list's notice fills the right list
    // Setting the item state does not move the selection mark, which UpdateOkButton reads.
    m_leftList.SetSelectionMark(row);
    ListView_EnsureVisible(m_leftList.m_hWnd, row, FALSE);
    UpdateOkButton();
    return true;
}

bool CDlgSelectStock::SelectStockRow(int row, bool addToSelection)
{
    if (row < 0 || row >= GetStockCount())
        return false;
    // Index -1 addresses all rows. With addToSelection the earlier ones stay selected, which has
    // an effect only if the list allows multiple selection.
    if (!addToSelection)
        m_rightList.SetItemState(-1, 0, LVIS_SELECTED);
    m_rightList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // OnOK and the row pick take the stock from the mark and not from the selected state, so the
    // two are set together.
    m_rightList.SetSelectionMark(row);
    ListView_EnsureVisible(m_rightList.m_hWnd, row, FALSE);
    UpdateOkButton();
    return true;
}

// Receives the notices of both lists. The low word of wParam is the code and the high word the
// category word; codes 2, 4 and 8 equal the values passed to SetListType, 2 for the right list and
// 4 or 8 for the left. Without usable text, the branches that need a name do nothing.
LRESULT CDlgSelectStock::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    const UINT code = LOWORD(wParam);
    // The row text comes as an address: read only from senders of this process.
    const bool textHere = lParam != 0 && AfxCameFromThisProcess(m_hWnd, CVelListCtrlBase::kPickMessage, wParam, lParam);
    const CString text = textHere ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString();
    switch (code) {
    case 515:
        if (IsMode(kSelectStockReturnGroup))
            EndDialog(IDOK);
        break;
    case 2:
        if (!IsMode(kSelectStockMultiSelect))
            DeliverStock(GetStockAt(m_rightList.GetSelectionMark()));  // the row of our own list
        break;
    case 4:
        if (IsMode(kSelectStockReturnGroup)) {
            if (m_pRequest != nullptr && textHere) {
                // Word and name are written on each selection, so the request already holds the
                // current choice when OK closes the dialog.
                m_pRequest->key.type = static_cast<MarketType>(HIWORD(wParam));
                m_pRequest->SetName(text);
            }
        } else if (m_page == Page::UserBlocks) {
            if (textHere)
                FillRightFromBlock(text);
        } else if (m_page == Page::Categories) {
            FillRightFromCategory(static_cast<MarketType>(HIWORD(wParam)));
        }
        break;
    case 8:
        // The overlay row is no block: its text is caught here before the next branch would try to
        // load it as a block name.
        if (IsMode(kSelectStockOverlay) && m_page == Page::Overlay && text == kOverlayRow) {
            FillOverlayRows();
        } else if (!IsMode(kSelectStockReturnGroup)) {
            if (textHere)
                FillRightFromBlock(text);
        } else if (m_pRequest != nullptr && textHere) {
            // In "所有分类" the category rows come through the block kind too: their word stays.
            const auto word = static_cast<MarketType>(HIWORD(wParam));
            m_pRequest->SetName(text);
            // A block row carries 0 and becomes kPickBlockWord, while a category row keeps its own
            // nonzero word.
            m_pRequest->key.type = word != 0 ? word : kPickBlockWord;
        }
        break;
    default:
        break;
    }
    UpdateOkButton();
    return 0;
}

// Carries out the first mode that matches. Overlay and send-to-frame act and leave the dialog
// open, multi-select ignores pStock and reads the selected rows, and return-stock writes the key
// and closes. A null stock does nothing in the three modes that use it.
void CDlgSelectStock::DeliverStock(const StockEntry* pStock)
{
    ToolFrameServices& services = GetToolFrameServices();
    if (IsMode(kSelectStockOverlay)) {
        CWnd* pPage = services.GetActiveCutPage();
        if (pStock != nullptr && pPage != nullptr && pPage->GetSafeHwnd() != NULL) {
            // The record lives on the stack, so its address is good only during the call; the
            // receiver has to copy what it wants to keep.
            PageStockDrop record{kPageOverlayKind, pPage, pStock};
            AfxSendInProcess(pPage->GetSafeHwnd(), kPageOverlayMessage, kPageOverlayStock,
                             reinterpret_cast<LPARAM>(&record));
        }
    } else if (IsMode(kSelectStockSendToFrame)) {
        CWnd* pFrame = services.GetActiveFrame();
        if (pStock != nullptr && pFrame != nullptr && pFrame->GetSafeHwnd() != NULL) {
            DragStockInfo info;
            info.Reset();
            info.SetCode(&pStock->key);
            AfxSendInProcess(pFrame->GetSafeHwnd(), DragMessage(), kDroppedStock, reinterpret_cast<LPARAM>(&info));
        }
    } else if (IsMode(kSelectStockMultiSelect)) {
        if (m_pSelection == nullptr)
            return;
        // Only the entries of our own rows, and an empty selection leaves the caller's list.
        CPtrArray chosen;
        // Starting from -1, each call gives the next selected row after the one passed in, and -1
        // ends the walk.
        for (int row = ListView_GetNextItem(m_rightList.m_hWnd, -1, LVNI_SELECTED); row >= 0;
             row = ListView_GetNextItem(m_rightList.m_hWnd, row, LVNI_SELECTED))
            if (const StockEntry* pRow = GetStockAt(row))
                chosen.Add(const_cast<StockEntry*>(pRow));
        if (chosen.GetSize() == 0)
            return;
        m_pSelection->RemoveAll();
        for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
            m_pSelection->Add(chosen[i]);
    } else if (IsMode(kSelectStockReturnStock)) {
        if (pStock == nullptr)
            return;
        if (m_pRequest != nullptr)
            m_pRequest->key = pStock->key;
        EndDialog(IDOK);
    }
}

void CDlgSelectStock::OnOK()
{
    const int mark = m_rightList.GetSelectionMark();
    // Without a marked right row there is nothing to deliver and the dialog just closes;
    // return-group mode ends this way, its request having been filled by OnListNotify.
    if (mark >= 0 && mark < GetStockCount())
        DeliverStock(GetStockAt(mark));
    EndDialog(IDOK);
}

// Takes a stock dropped on the dialog or chosen in the keyboard wizard. Returns 0 for a missing or
// foreign record and 1 without an active frame, both leaving the dialog open; otherwise it closes
// the dialog and returns the frame's window handle.
LRESULT CDlgSelectStock::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, DragMessage(), wParam, lParam))
        return 0;
    CWnd* pFrame = GetToolFrameServices().GetActiveFrame();
    if (pFrame == nullptr)
        return 1;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    StockEntry* pStock = FindStockOrDefaultEntry(&info->key);
    // Handled here because DeliverStock would read the selected rows in this mode and not the
    // stock that has just arrived.
    if (IsMode(kSelectStockMultiSelect) && m_pSelection != nullptr) {
        m_pSelection->RemoveAll();
        if (pStock != nullptr)
            m_pSelection->Add(pStock);
    } else {
        DeliverStock(pStock);
    }
    EndDialog(IDOK);
    return reinterpret_cast<LRESULT>(pFrame->GetSafeHwnd());
}

BOOL CDlgSelectStock::PreTranslateMessage(MSG* pMsg)
{
    // Key presses for the dialog or its children are offered to the wizard before the base class
    // sees them; a non-null answer means the key was taken and goes no further.
    if (pMsg->message == WM_KEYDOWN && m_hWnd != NULL && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) &&
        GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
        return TRUE;
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgSelectStock::UpdateOkButton()
{
    CWnd* ok = GetDlgItem(IDOK);
    if (ok == nullptr)
        return;
    // The handle tests allow a call before the lists are bound to their windows. The tree sets no
    // selection mark, so its page enables the button by itself.
    const bool marked = (m_leftList.GetSafeHwnd() != NULL && m_leftList.GetSelectionMark() >= 0) ||
                        (m_rightList.GetSafeHwnd() != NULL && m_rightList.GetSelectionMark() >= 0);
    ok->EnableWindow(marked || m_page == Page::SystemTree ? TRUE : FALSE);
}

void CDlgSelectStock::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

void CDlgSelectStock::LayOut(int cx, int cy)
{
    CWnd* pOk = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    // WM_SIZE can arrive while the dialog is still being created, before DoDataExchange has bound
    // the controls; such calls are skipped and OnInitDialog lays out once more.
    if (pOk == nullptr || pCancel == nullptr || m_tab.GetSafeHwnd() == NULL || m_leftList.GetSafeHwnd() == NULL)
        return;
    if (!g_sizes.known) {
        // Measured before the first MoveWindow, since return-group mode stretches the left list to
        // the full width and would otherwise spoil the remembered value.
        const CRect cancel = ChildRect(this, IDCANCEL);
        const CRect left = ChildRect(this, kSelectStockCategories);
        g_sizes = {true, cancel.Width(), cancel.Height(), left.Width()};
    }
    const int w = g_sizes.buttonWidth, h = g_sizes.buttonHeight;
    const bool group = IsMode(kSelectStockReturnGroup);
    m_tab.MoveWindow(4, 2, cx - 4, h - 3);
    CRect item;
    const int tabItem = m_tab.GetItemRect(0, &item) ? item.Height() : 0;
    // With a 400 by 300 client area, 60 by 22 buttons, a left width of 100 and tabs 18 high, top
    // is 26 and bottom 270, so the lists are 244 high. The right list starts at 110 and is 284
    // wide. Cancel goes to 334, 274 and a 60 wide OK button to 272.
    const int top = tabItem + 8;
    const int bottom = cy - (h + 8);
    const int leftWidth = group ? cx - 8 : g_sizes.leftWidth;
    m_leftList.MoveWindow(6, top, leftWidth, bottom - top);
    m_tree.MoveWindow(6, top, leftWidth, bottom - top);
    if (!group)
        m_rightList.MoveWindow(g_sizes.leftWidth + 10, top, cx - 6 - (g_sizes.leftWidth + 10), bottom - top);
    const int buttonTop = cy - (h + 4);
    pCancel->MoveWindow(cx - 6 - w, buttonTop, w, h);
    const CRect ok = ChildRect(this, IDOK);
    pOk->MoveWindow(cx - 6 - w - 2 - ok.Width(), buttonTop, ok.Width(), h);
    if (CWnd* pHint = GetDlgItem(kSelectStockHint)) {
        const CRect hint = ChildRect(this, kSelectStockHint);
        pHint->MoveWindow(6, buttonTop + (h - hint.Height()) / 2, hint.Width(), hint.Height());
    }
}
