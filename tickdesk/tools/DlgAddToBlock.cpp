/*
 * Edits blocks through three linked lists: categories, the blocks of the chosen category, and the
 * stocks of the chosen block. Control runs down that chain: FillCategoryList selects a row,
 * CategoryChosen makes it m_strCategory and fills the blocks, and LoadBlockStocks fills the
 * stocks, the count and the column group. m_nMode decides which rows, buttons and caption appear.
 * Changes are written to the block and definition files through CPublicData or a copy written
 * aside, and the active frame is told when the set of blocks changes. OK sends the selected block
 * to the parent or to the window that asked.
 */
#include "tickdesk/tools/DlgAddToBlock.h"
#include <algorithm>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgNewName.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/ORNBlockWIZDlg.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CDlgAddToBlock, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAddToBlock, CVelBaseDialog)
    ON_BN_CLICKED(kAddToBlockNew, OnNewBlock)
    ON_BN_CLICKED(kAddToBlockRename, OnRenameBlock)
    ON_BN_CLICKED(kAddToBlockClear, OnClearBlock)
    ON_BN_CLICKED(kAddToBlockDelete, OnDeleteBlock)
    ON_BN_CLICKED(kAddToBlockAddCodes, OnAddCodes)
    ON_BN_CLICKED(kAddToBlockDeleteCodes, OnDeleteCodes)
    ON_BN_CLICKED(kAddToBlockWizard, OnBlockWizard)
    ON_CBN_SELCHANGE(kAddToBlockFieldGroup, OnFieldGroupChanged)
    ON_NOTIFY(LVN_BEGINLABELEDITA, kAddToBlockBlocks, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDITA, kAddToBlockBlocks, OnEndLabelEdit)
    ON_MESSAGE(CVelListCtrlBase::kPickMessage, OnListNotify)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kAllSystemBlocks[] = "全部系统板块";
constexpr char kAllUserBlocks[] = "全部自定板块";
constexpr char kCommonBlocks[] = "常用板块";
constexpr char kOwnStocks[] = "自选板块";
constexpr char kCountFormat[] = "%s 股票数:%4d只";
constexpr char kChosenCountFormat[] = "%s 股票名称:%4d";
constexpr char kDuplicateNew[] = "板块名重复，加入不起效，输入将被自动取消!";
constexpr char kDuplicateRename[] = "板块名重复，改名不起效，输入将被自动取消!";
constexpr WPARAM kBlockChosen = 2;
constexpr WPARAM kBlocksChanged = 2;
constexpr WPARAM kShowStockInPage = 4096;  // "Compile Drag Data": a stock for the active page
constexpr int kRowImage = 9;
constexpr int kMaxBlockName = 32;  // bytes of the GBK text
constexpr int kListGap = 6;
// These kinds go to SetListType; OnListNotify tests the notices' codes for the same numbers 16, 8,
// 2 and 1.
constexpr BYTE kStockListKind = 2;
constexpr BYTE kCategoryListKind = 16;
constexpr BYTE kBlockListKind = 8;
constexpr BYTE kPickBlockListKind = 1;
constexpr uint32_t kMarketCategoryQuery = 0x8100;

// Shared by all instances of the dialog, so a replacement set through SetBlockNamePrompt holds
// until it is set back.
BlockNamePrompt g_namePrompt = &PromptBlockName;

CString BlockFile(LPCSTR name) { return GetFolderPath(kFolderBlock) + name; }
CString UserDefinitions() { return BlockFile("UsrDefblock.def"); }
CString SystemDefinitions() { return BlockFile("block.def"); }

bool IsOwnStocks(const CString& name) { return name.CompareNoCase(kOwnStocks) == 0; }
bool IsUserCategory(const CString& name) { return name.CompareNoCase(kUserCategory) == 0; }

// Walks every section of the file: a null section yields the section names, and a named one yields
// its keys. Letter case is ignored because the keys also name files, and Windows file names do not
// differ by case.
bool HasKeyNoCase(LPCSTR file, const CString& name)
{
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, file, nullptr);
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        CStringArray keys;
        CPublicData::ReadIniSectionNames(sections[i], keys, file, nullptr);
        for (INT_PTR k = 0; k < keys.GetSize(); ++k)
            if (keys[k].CompareNoCase(name) == 0)
                return true;
    }
    return false;
}

// A name is free only when no block anywhere has it: creating one would truncate that
// block's file, and a second key would make two blocks share one file.
bool BlockNameTaken(const CString& name)
{
    const CString path = GetBlockFilePath(name);
    return IsOwnStocks(name) || (!path.IsEmpty() && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) ||
           HasKeyNoCase(UserDefinitions(), name) || HasKeyNoCase(SystemDefinitions(), name);
}

void Warn(HWND owner, LPCSTR text) { ToolMessageBox(owner, text, "提示", MB_OK | MB_ICONWARNING); }

// A typed name that cannot be a block: too long (told with the limit) or not one plain file
// name (it would reach outside the block folder or break the definition file).
bool RefuseBadName(HWND owner, const CString& name)
{
    // The length counts bytes, and a Chinese character takes two in GBK: 16 of them make 32 and
    // pass, 17 make 34 and are refused.
    if (name.GetLength() > kMaxBlockName) {
        CString message;
        message.Format(" 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ", kMaxBlockName);
        Warn(owner, message);
        return true;
    }
    // A key of the definition files cannot hold "[", "]" or "=".
    if (GetBlockFilePath(name).IsEmpty() || name.FindOneOf("[]=") >= 0) {
        Warn(owner, "板块名称不能含有 \\ / : * ? \" < > | = [ ]");
        return true;
    }
    return false;
}

CWinApp* App() { return AfxGetApp(); }

}  // namespace

// A null prompt puts the standard one back. The previous prompt is returned so that a caller can
// restore it.
BlockNamePrompt SetBlockNamePrompt(BlockNamePrompt prompt)
{
    const BlockNamePrompt previous = g_namePrompt;
    g_namePrompt = prompt != nullptr ? prompt : &PromptBlockName;
    return previous;
}

// The parent's window handle is kept here because GetParent later gives the dialog's owner, which
// may be a different window; OnOK needs the one that really asked.
CDlgAddToBlock::CDlgAddToBlock(uint32_t nMode, CWnd* pParent)
    : CVelBaseDialog(kAddToBlockDialog, pParent), m_nMode(nMode), m_hRequester(pParent != nullptr ? pParent->GetSafeHwnd() : NULL)
{
}

void CDlgAddToBlock::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAddToBlockCategories, m_categories);
    DDX_Control(pDX, kAddToBlockBlocks, m_blocks);
    DDX_Control(pDX, kAddToBlockStocks, m_stocks);
}

// Matches whole values, not bits: a mode that combines several bits gets the default caption.
const char* CDlgAddToBlock::CaptionOfMode(uint32_t nMode)
{
    switch (nMode) {
    case 2: return "添加到板块...";
    case 4: return "查看系统板块";
    case 8: return "自定义板块";
    case 16: return "保存到板块...";
    case 32: return "选择板块...";
    case 64: return "选股至板块";
    default: return "板块设置";
    }
}

BOOL CDlgAddToBlock::OnInitDialog()
{
    // The base call comes first: the three lists are bound to their controls in DoDataExchange,
    // and everything below works on them.
    CVelBaseDialog::OnInitDialog();
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kAddToBlockIcon))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    FillFieldGroupCombo();
    m_stocks.SetListType(kStockListKind);
    m_categories.SetListType(kCategoryListKind);
    // In view mode the blocks are sorted by name; in the other modes they keep the order in which
    // FillBlockList adds them.
    if (m_nMode & kAddToBlockViewMode)
        m_blocks.ModifyStyle(0, LVS_SORTASCENDING);
    else
        m_blocks.ModifyStyle(LVS_SORTASCENDING, 0);
    m_blocks.ModifyStyle(0, LVS_EDITLABELS);
    m_blocks.SetListType(kBlockListKind);
    for (CVelListCtrlBase* list : {&m_categories, &m_blocks, &m_stocks}) {
        CRect client;
        list->GetClientRect(&client);
        // The single column leaves room for the vertical scroll bar. With a 17-pixel bar a client
        // width of 150 gives 133, while a width of 30 would give 13 and is raised to 20.
        list->InsertColumn(0, "", LVCFMT_LEFT, std::max(20, static_cast<int>(client.Width()) - ::GetSystemMetrics(SM_CXVSCROLL)));
    }
    // The hint is shown in user mode and in each mode that has no caption of its own and so falls
    // to the default one.
    const bool hint = m_nMode == kAddToBlockUserMode || CaptionOfMode(m_nMode) == CaptionOfMode(0);
    ::ShowWindow(::GetDlgItem(m_hWnd, kAddToBlockHint), hint ? SW_SHOW : SW_HIDE);
    // The system categories are loaded before the category list is filled, since FillCategoryList
    // takes its rows from m_systemCategories.
    LoadSystemCategories();
    SetCaptionByMode();
    FillCategoryList();
    UpdateButtons();
    EnsureSelfSelectedBlockFile();
    return TRUE;
}

// "缺省" and the saved column groups; the drop-down is as wide as its widest entry.
void CDlgAddToBlock::FillFieldGroupCombo()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kAddToBlockFieldGroup);
    if (combo == NULL)
        return;
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    CStringArray names;
    // This entry must stay first: OnNewBlock reads entry 0 as the group of a new block.
    names.Add("缺省");
    CStringArray groups;
    LoadTemplateNames(groups, kTemplateColumnGroup);
    names.Append(groups);
    const HDC dc = ::GetDC(combo);
    // The text is measured in the combo's own font; a fresh device context would measure in
    // another one. The old font is selected again before the context is released.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, names[i], names[i].GetLength(), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(combo, dc);
    ::SendMessageA(combo, CB_SETDROPPEDWIDTH, widest + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL), 0);
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void CDlgAddToBlock::LoadSystemCategories()
{
    m_systemCategories.RemoveAll();
    CPublicData::ReadIniSectionNames(nullptr, m_systemCategories, SystemDefinitions(), nullptr);
}

void CDlgAddToBlock::SetCaptionByMode() { ::SetWindowTextA(m_hWnd, CaptionOfMode(m_nMode)); }

// Rebuilds everything below it too, since it ends in CategoryChosen. A mode with none of the low
// seven bits set, such as 0, gets no categories and therefore empty block and stock lists.
void CDlgAddToBlock::FillCategoryList()
{
    m_categories.DeleteAllItems();
    m_strCategory.Empty();
    if ((m_nMode & 0x7F) != 0) {
        m_categories.InsertItem(m_categories.GetItemCount(), kUserCategory, kRowImage);
        // The user's category already has the first row, so a section of the same name in
        // block.def is left out.
        for (INT_PTR i = 0; i < m_systemCategories.GetSize(); ++i)
            if (!IsUserCategory(m_systemCategories[i]))
                m_categories.InsertItem(m_categories.GetItemCount(), m_systemCategories[i], kRowImage);
    }
    if (m_categories.GetItemCount() > 0)
        SelectRow(m_categories, 0);
    CategoryChosen();
}

// Makes one row the only selected one. An invalid row, such as 0 in an empty list, just clears the
// selection.
void CDlgAddToBlock::SelectRow(CListCtrl& list, int row)
{
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row < 0 || row >= list.GetItemCount())
        return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The mark is set along with the selected state because ShowStockInFrame goes by the mark,
    // while GetSelectedBlock and the delete handlers go by the state.
    list.SetSelectionMark(row);
    list.EnsureVisible(row, FALSE);
}

// The category list's selected row becomes the current category.
void CDlgAddToBlock::CategoryChosen()
{
    const int row = m_categories.GetNextItem(-1, LVNI_SELECTED);
    m_strCategory = row >= 0 ? m_categories.GetItemText(row, 0) : CString();
    FillBlockList(m_strCategory);
    UpdateButtons();
}

// The user's category reads its keys from UsrDefblock.def, any other category from block.def. The
// first block is then selected and its stocks loaded; with no blocks, the empty name clears the
// stock list and the count.
void CDlgAddToBlock::FillBlockList(const CString& category)
{
    m_blocks.DeleteAllItems();
    if (!category.IsEmpty()) {
        CStringArray keys;
        const bool user = category == kUserCategory;
        if (user) {
            // The mask 0x7B is the low seven bits without bit 4: mode 4 alone does not list this
            // block, while modes 2, 8 or 12 do.
            if ((m_nMode & 0x7B) != 0)
                m_blocks.InsertItem(m_blocks.GetItemCount(), kOwnStocks, kRowImage);
            CPublicData::ReadIniSectionNames(kUserCategory, keys, UserDefinitions(), nullptr);
        } else {
            CPublicData::ReadIniSectionNames(category, keys, SystemDefinitions(), nullptr);
        }
        // A key naming 自选板块 is skipped in the user's category, so that the block does not appear
        // twice beside the fixed row.
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (!keys[i].IsEmpty() && !(user && IsOwnStocks(keys[i])))
                m_blocks.InsertItem(m_blocks.GetItemCount(), keys[i], kRowImage);
    }
    SelectRow(m_blocks, 0);
    LoadBlockStocks(GetSelectedBlock());
}

// An empty name leaves the list empty and the count blank. Rows show only a name, so each carries
// its StockEntry pointer as item data; AddStockRow, OnDeleteCodes and ShowStockInFrame depend on
// it. The entries are not owned by the list, and the dialog never frees them.
void CDlgAddToBlock::LoadBlockStocks(const CString& block)
{
    m_stocks.DeleteAllItems();
    CPtrArray stocks;
    if (!block.IsEmpty())
        if (CPublicData* data = GetPublicData())
            data->ReadBlockFile(&stocks, block, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (auto* stock = static_cast<StockEntry*>(stocks.GetAt(i))) {
            const int row = m_stocks.InsertItem(m_stocks.GetItemCount(), stock->GetName());
            m_stocks.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        }
    ShowCount(block, kCountFormat);
    SelectRow(m_stocks, 0);
    SelectFieldGroupOf(block);
}

void CDlgAddToBlock::ShowCount(const CString& block, LPCSTR format)
{
    CString count;
    if (!block.IsEmpty())
        count.Format(format, static_cast<LPCSTR>(block), m_stocks.GetItemCount());
    ::SetDlgItemTextA(m_hWnd, kAddToBlockCount, count);
}

// The column group the report tables use for the block.
void CDlgAddToBlock::SelectFieldGroupOf(const CString& block)
{
    const HWND combo = ::GetDlgItem(m_hWnd, kAddToBlockFieldGroup);
    if (combo == NULL || block.IsEmpty() || App() == nullptr)
        return;
    // The choice is kept in the profile under the block's name, which is why RenameBlock has to
    // move the entry to the new name.
    const CString group = App()->GetProfileString(kAddToBlockTitleSection, block, "");
    ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(group.GetString()));
}

void CDlgAddToBlock::OnFieldGroupChanged()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kAddToBlockFieldGroup);
    const int entry = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    const CString block = GetSelectedBlock();
    if (entry < 0 || block.IsEmpty() || App() == nullptr)
        return;
    char text[256] = {};
    // The length excludes the terminator, so at most 255 bytes go into the 256-byte buffer. A
    // longer entry leaves the text empty and nothing is written.
    if (::SendMessageA(combo, CB_GETLBTEXTLEN, entry, 0) < static_cast<LRESULT>(sizeof text))
        ::SendMessageA(combo, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
    if (text[0] != '\0')
        App()->WriteProfileString(kAddToBlockTitleSection, block, text);
}

// 自选板块's file exists from the start (empty: the first append writes the header).
void CDlgAddToBlock::EnsureSelfSelectedBlockFile()
{
    const CString path = GetBlockFilePath(kOwnStocks);
    if (!path.IsEmpty() && ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW fails on an existing file instead of truncating it, so a file that appeared
        // since the test keeps its contents.
        const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        else
            ShowToolErrorPrompt("无法创建自选板块文件");
    }
}

bool CDlgAddToBlock::IsSystemCategory(const CString& name) const
{
    for (INT_PTR i = 0; i < m_systemCategories.GetSize(); ++i)
        if (m_systemCategories[i].CompareNoCase(name) == 0)
            return true;
    return false;
}

bool CDlgAddToBlock::IsProtectedCategory(const CString& name) const
{
    return name.CompareNoCase(kAllUserBlocks) == 0 || name.CompareNoCase(kAllSystemBlocks) == 0 ||
           name.CompareNoCase(kCommonBlocks) == 0 || IsSystemCategory(name);
}

// Returns the first row whose text matches exactly, letter case included, or -1.
int CDlgAddToBlock::FindRow(CListCtrl& list, const CString& text) const
{
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        if (list.GetItemText(i, 0) == text)
            return i;
    return -1;
}

// Compares exactly, with letter case. The row in except is passed over, so a block being renamed
// does not collide with itself; names in other categories or other case are left to
// BlockNameTaken.
bool CDlgAddToBlock::HasBlockRow(const CString& name, int except) const
{
    const int count = m_blocks.GetItemCount();
    for (int i = 0; i < count; ++i)
        if (i != except && m_blocks.GetItemText(i, 0) == name)
            return true;
    return false;
}

CString CDlgAddToBlock::GetSelectedBlock() const
{
    // Without a list window there is no selection, so the result is empty and no message is sent
    // to a null handle.
    const int row = m_blocks.m_hWnd != NULL ? m_blocks.GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 ? m_blocks.GetItemText(row, 0) : CString();
}

// New blocks and deletions are for the user's category; the stock buttons need a block.
void CDlgAddToBlock::UpdateButtons()
{
    const auto enable = [&](UINT id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); };
    for (UINT id : {1520u, 1519u})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    // Everything is switched off first and then switched on by state, so a rule below only has to
    // say when a button is available. In mode 0 only OK comes back.
    for (UINT id : {1520u, 1519u, kAddToBlockNew, kAddToBlockRename, kAddToBlockClear, kAddToBlockDelete, 10161u,
                    kAddToBlockAddCodes, kAddToBlockDeleteCodes})
        enable(id, false);
    const bool user = IsUserCategory(m_strCategory);
    const bool blocks = m_blocks.GetItemCount() > 0;
    if (m_nMode != 0) {
        m_blocks.ModifyStyle(0, LVS_SINGLESEL);
        if (user) {
            enable(kAddToBlockNew, true);
            enable(kAddToBlockDelete, blocks);
        }
        // Clearing needs stocks to clear; in the user's category it also needs a block in the
        // list.
        enable(kAddToBlockClear, m_stocks.GetItemCount() > 0 && (!user || blocks));
        // block.def is the system's: only user blocks are renamed here.
        enable(kAddToBlockRename, blocks && user);
        enable(kAddToBlockAddCodes, blocks);
        enable(kAddToBlockDeleteCodes, blocks);
        enable(IDOK, true);
        enable(IDCANCEL, true);
    }
    // Runs on each refresh of the buttons, so Relayout must give the same result when repeated.
    Relayout();
    const DWORD labels = LVS_EDITLABELS;
    for (CVelListCtrlBase* list : {&m_categories, &m_blocks, &m_stocks})
        if (m_nMode & kAddToBlockViewMode)
            list->ModifyStyle(labels, 0);
        else
            list->ModifyStyle(0, labels);
    enable(IDOK, true);
}

// Bit 0x40: no stock list; the block list takes its place down to its bottom edge.
void CDlgAddToBlock::Relayout()
{
    CRect blocks, stocks;
    m_blocks.GetWindowRect(&blocks);
    m_stocks.GetWindowRect(&stocks);
    // The lists are measured on the screen, but the new height must be worked out in the dialog's
    // coordinates.
    ScreenToClient(&blocks);
    ScreenToClient(&stocks);
    const bool pick = (m_nMode & kAddToBlockPickMode) != 0;
    // With the stock list from 200 to 320, the block list ends at 194 normally and at 320 in pick
    // mode. The window is resized only when its bottom edge differs.
    const int bottom = pick ? stocks.bottom : stocks.top - kListGap;
    if (blocks.bottom != bottom)
        m_blocks.SetWindowPos(nullptr, 0, 0, blocks.Width(), bottom - blocks.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (UINT id : {kAddToBlockStocks, kAddToBlockAddCodes, kAddToBlockDeleteCodes})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), pick ? SW_HIDE : SW_SHOW);
    if (pick && m_blocks.GetListType() != kPickBlockListKind)
        m_blocks.SetListType(kPickBlockListKind);
}

// Call this after the files are written: the send returns only when the frame has handled it, so a
// frame that reads the definitions at once must find the new state. Without an active frame nobody
// is told.
void CDlgAddToBlock::NotifyBlocksChanged()
{
    static const UINT message = ::RegisterWindowMessageA("DOWNLOAD_ZQ_MESSAGE");
    if (const HWND frame = GetToolActiveFrame())
        ::SendMessageA(frame, message, kBlocksChanged, 0);
}

void CDlgAddToBlock::OnNewBlock()
{
    CString name;
    if (g_namePrompt == nullptr || !g_namePrompt(this, "新建板块", name))
        return;
    name.Trim();
    if (name.IsEmpty())
        return;
    // The list is searched as well as the files, and both before the block is created.
    if (HasBlockRow(name) || BlockNameTaken(name)) {
        Warn(m_hWnd, kDuplicateNew);
        return;
    }
    if (RefuseBadName(m_hWnd, name))
        return;
    // A self-selected block belongs with the user's blocks, any other with the system's.
    bool listed = true;
    // Four bytes are the two GBK characters of 自选, so each name that begins with them counts as
    // self-selected.
    const bool own = name.Left(4) == "自选";
    CString switchTo;
    if (own && m_strCategory == kAllSystemBlocks)
        switchTo = kAllUserBlocks;
    else if (!own && m_strCategory == kAllUserBlocks)
        switchTo = kAllSystemBlocks;
    if (!switchTo.IsEmpty()) {
        const int row = FindRow(m_categories, switchTo);
        if (row >= 0) {
            SelectRow(m_categories, row);
            // Selecting the row may already have brought the change about through the list's
            // notice; the test avoids filling the lists twice.
            if (m_strCategory != switchTo)
                CategoryChosen();
        } else {
            // The matching category has no row, so the block is still created but not shown among
            // the blocks of another category.
            listed = false;
        }
    }
    // The two collective categories are not passed on as a category; an empty name goes in their
    // place.
    const CString category = m_strCategory == kAllUserBlocks || m_strCategory == kAllSystemBlocks ? CString() : m_strCategory;
    CPublicData* data = GetPublicData();
    if (data == nullptr || !data->AddStocksToBlock(name, kBlockCreate, nullptr, category, FALSE))
        return;
    if (listed) {
        const int row = m_blocks.InsertItem(m_blocks.GetItemCount(), name, kRowImage);
        SelectRow(m_blocks, row);
        m_blocks.SetFocus();
        LoadBlockStocks(name);
    }
    NotifyBlocksChanged();
    UpdateButtons();
    // Set after UpdateButtons, which leaves the clear button off for a block without stocks, as a
    // new one is.
    for (UINT id : {kAddToBlockClear, kAddToBlockDelete, static_cast<UINT>(IDOK)})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
    // The new block starts with the first column group, both in the combo and in the profile, so
    // an entry left over under the same name does not carry on.
    const HWND combo = ::GetDlgItem(m_hWnd, kAddToBlockFieldGroup);
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    char first[256] = {};
    if (::SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0) < static_cast<LRESULT>(sizeof first))
        ::SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    if (App() != nullptr && first[0] != '\0')
        App()->WriteProfileString(kAddToBlockTitleSection, name, first);
}

void CDlgAddToBlock::OnRenameBlock()
{
    m_blocks.SetFocus();
    const int row = m_blocks.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    if (IsOwnStocks(m_blocks.GetItemText(row, 0))) {
        Warn(m_hWnd, "对不起,自选板块不能进行改名!");
        return;
    }
    // Only opens the row's label editor. The rename itself happens in OnEndLabelEdit, the same way
    // as for an edit begun in the list.
    m_blocks.SendMessage(LVM_EDITLABELA, row, 0);
}

// A result of TRUE forbids the edit.
void CDlgAddToBlock::OnBeginLabelEdit(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(pNotify);
    m_strEditFrom = m_blocks.GetItemText(info->item.iItem, 0);
    // 自选板块 keeps its name; block.def's blocks are the system's.
    *pResult = IsOwnStocks(m_strEditFrom) || !IsUserCategory(m_strCategory) ? TRUE : FALSE;
}

void CDlgAddToBlock::OnEndLabelEdit(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(pNotify);
    *pResult = 0;  // the row's text is set here when the rename is made
    // A null text means that the user cancelled the edit.
    if (info->item.pszText != nullptr)
        RenameBlock(info->item.iItem, info->item.pszText);
}

// Checks the name, moves the file, changes the key, then carries the column group over; the row's
// text changes last. Each early return therefore leaves the old name on screen. The text is taken
// by value because it is trimmed here.
bool CDlgAddToBlock::RenameBlock(int row, CString text)
{
    text.Trim();
    const CString old = m_blocks.GetItemText(row, 0);
    if (row < 0 || text.IsEmpty() || text == old || IsOwnStocks(old) || !IsUserCategory(m_strCategory))
        return false;
    // Tested before the duplicate check, so that a name that is too long is told with the limit.
    if (text.GetLength() > kMaxBlockName) {
        RefuseBadName(m_hWnd, text);
        return false;
    }
    // Another block's name (in any letter case) is refused; the block's own in other case is not.
    if (HasBlockRow(text, row) || (text.CompareNoCase(old) != 0 && BlockNameTaken(text))) {
        Warn(m_hWnd, kDuplicateRename);
        return false;
    }
    if (RefuseBadName(m_hWnd, text))
        return false;
    const CString from = GetBlockFilePath(old), to = GetBlockFilePath(text);
    CPublicData* data = GetPublicData();
    if (data == nullptr || from.IsEmpty() || to.IsEmpty())
        return false;
    // Never over another block's file; the key follows only a file that moved.
    if (!::MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED)) {
        Warn(m_hWnd, kDuplicateRename);
        return false;
    }
    // The key is changed after the file because a failure here can still be undone by moving the
    // file back.
    if (!data->EditIniKey(old, nullptr, UserDefinitions(), kEditIniRename, text, nullptr)) {
        // The key stayed: so does the file's name.
        ::MoveFileExA(to, from, 0);
        ShowToolErrorPrompt("无法写入板块定义文件");
        return false;
    }
    if (App() != nullptr) {
        const CString group = App()->GetProfileString(kAddToBlockTitleSection, old, "");
        if (!group.IsEmpty()) {
            App()->WriteProfileString(kAddToBlockTitleSection, text, group);
            // A null value deletes the entry, so the old name leaves no column group behind.
            App()->WriteProfileString(kAddToBlockTitleSection, old, nullptr);
        }
    }
    m_blocks.SetItemText(row, 0, text);
    NotifyBlocksChanged();
    LoadBlockStocks(text);
    return true;
}

void CDlgAddToBlock::OnClearBlock()
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    // The question comes last in the condition, so the user is asked only when there is a block to
    // clear.
    if (block.IsEmpty() || data == nullptr ||
        ToolMessageBox(m_hWnd, "请确认是否清空 ？", "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Clearing is the create operation on an existing block, which truncates its file. The block
    // itself stays in the list.
    data->AddStocksToBlock(block, kBlockCreate, nullptr, "", FALSE);
    m_stocks.DeleteAllItems();
    ShowCount(block, kCountFormat);
    UpdateButtons();
}

void CDlgAddToBlock::OnDeleteBlock()
{
    const int row = m_blocks.GetNextItem(-1, LVNI_SELECTED);
    CPublicData* data = GetPublicData();
    if (row < 0 || data == nullptr ||
        ToolMessageBox(m_hWnd, "请确认是否删除？", "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString block = m_blocks.GetItemText(row, 0);
    if (IsOwnStocks(block)) {
        ToolMessageBox(m_hWnd, "对不起,自选板块不能删除!", "警告：", MB_OKCANCEL | MB_ICONWARNING);
        return;
    }
    // The files come first: if this fails, the row stays and the list still agrees with what is
    // stored.
    if (!data->AddStocksToBlock(block, kBlockDelete, nullptr, "", FALSE)) {
        ShowToolErrorPrompt("无法写入板块定义文件");
        return;
    }
    m_blocks.DeleteItem(row);
    m_stocks.DeleteAllItems();
    ::SetDlgItemTextA(m_hWnd, kAddToBlockCount, "");
    SelectRow(m_blocks, 0);
    m_blocks.SetFocus();
    // After the deletion row 0 is selected. If no block is left, the name is empty and the stock
    // list and count are cleared.
    LoadBlockStocks(GetSelectedBlock());
    UpdateButtons();
    NotifyBlocksChanged();
}

// The user picks securities in the select-stock dialog; they join the selected block in one
// append, and their rows are selected.
void CDlgAddToBlock::OnAddCodes()
{
    // Declared before the picker, which holds its address, so the array outlives it.
    CPtrArray chosen;
    CDlgSelectStock picker(this);
    picker.m_nMode = kSelectStockMultiSelect;
    picker.m_pSelection = &chosen;
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    if (picker.DoModal() != IDOK || chosen.GetSize() == 0 || block.IsEmpty() || data == nullptr)
        return;
    data->AddStocksToBlock(block, kBlockAddStocks, &chosen, "", FALSE);
    // AddStockRow adds to the selection, so the old one is cleared once here; afterwards exactly
    // the chosen stocks are selected.
    m_stocks.SetItemState(-1, 0, LVIS_SELECTED);
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
        AddStockRow(static_cast<StockEntry*>(chosen[i]));
    UpdateButtons();
    ShowCount(block, kCountFormat);
    m_stocks.SetFocus();
}

// The stock's row (added under its name when missing) is selected, marked and shown. Rows are
// matched by the security's key: two markets' securities may share a name.
void CDlgAddToBlock::AddStockRow(StockEntry* pStock)
{
    if (pStock == nullptr)
        return;
    int row = -1;
    // Ends at the first row with the same key; row keeps -1 when there is none.
    for (int i = 0, count = m_stocks.GetItemCount(); i < count && row < 0; ++i) {
        const auto* listed = reinterpret_cast<const StockEntry*>(m_stocks.GetItemData(i));
        if (listed != nullptr && listed->key == pStock->key)
            row = i;
    }
    if (row < 0) {
        row = m_stocks.InsertItem(m_stocks.GetItemCount(), pStock->GetName());
        m_stocks.SetItemData(row, reinterpret_cast<DWORD_PTR>(pStock));
    }
    m_stocks.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_stocks.SetSelectionMark(row);
    m_stocks.SendMessage(LVM_SETHOTITEM, row, 0);
    m_stocks.EnsureVisible(row, FALSE);
}

// Adds one stock, as a dropped one. The rows change only after the file has taken it, and the
// result tells OnCompileDragData whether it did.
BOOL CDlgAddToBlock::AddStockToBlock(StockEntry* pStock)
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    if (pStock == nullptr || block.IsEmpty() || data == nullptr)
        return FALSE;
    CPtrArray one;
    one.Add(pStock);
    if (!data->AddStocksToBlock(block, kBlockAddStocks, &one, "", FALSE))
        return FALSE;
    m_stocks.SetItemState(-1, 0, LVIS_SELECTED);
    AddStockRow(pStock);
    ShowCount(block, kCountFormat);
    UpdateButtons();
    return TRUE;
}

// The block's members are replaced through a file written aside: the file's own keys less
// the chosen rows', so members the market tables do not know stay.
void CDlgAddToBlock::OnDeleteCodes()
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    if (block.IsEmpty() || data == nullptr || m_stocks.GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    std::vector<StockKey> removedKeys;
    int lastRemoved = -1, removed = 0;
    // The keys are gathered before anything is written, because LoadBlockStocks later replaces the
    // rows they come from.
    for (int row = m_stocks.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_stocks.GetNextItem(row, LVNI_SELECTED)) {
        if (const auto* stock = reinterpret_cast<const StockEntry*>(m_stocks.GetItemData(row)))
            removedKeys.push_back(stock->key);
        lastRemoved = row;
        ++removed;
    }
    std::vector<StockKey> keys;
    // If the file cannot be read, stop: writing a list that was never loaded would empty the
    // block.
    if (!ReadBlockMembers(GetBlockFilePath(block), keys))
        return;
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const StockKey& key) {
                                  return std::find(removedKeys.begin(), removedKeys.end(), key) != removedKeys.end();
                              }),
               keys.end());
    if (data->ReplaceBlockKeys(block, keys) < 0)
        return;
    LoadBlockStocks(block);
    // The row now at the last removed one's place, or the one before it past the end.
    const int count = m_stocks.GetItemCount();
    // If rows 2, 3 and 5 of eight go, 5 - 3 + 1 = 3, where old row 6 now stands. Had row 5 been
    // the last of six, three rows remain and the limit gives row 2.
    if (count > 0)
        SelectRow(m_stocks, std::min(lastRemoved - removed + 1, count - 1));
    UpdateButtons();
}

void CDlgAddToBlock::OnDeleteCategory()
{
    const int row = m_categories.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    const CString category = m_categories.GetItemText(row, 0);
    CString text;
    // Tested before the question, so the user is not asked to confirm what will be refused.
    if (IsProtectedCategory(category)) {
        text.Format("对不起，\"%s\"分类不能删除！", static_cast<LPCSTR>(category));
        ToolMessageBox(m_hWnd, text, "提示：", MB_OK | MB_ICONINFORMATION);
        return;
    }
    text.Format("请确认是否删除 \"%s\" 分类？", static_cast<LPCSTR>(category));
    if (ToolMessageBox(m_hWnd, text, "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (IsUserCategory(category)) {
        // The user's definitions change through a copy put in place whole.
        ProfileWriteAside aside(UserDefinitions());
        aside.RemoveSection(kUserCategory);
        if (!aside.Commit()) {
            ShowToolErrorPrompt("无法写入板块定义文件");
            return;
        }
    }
    m_categories.DeleteItem(row);
    m_blocks.DeleteAllItems();
    m_stocks.DeleteAllItems();
    // The lists are rebuilt from the files, not just shortened by a row: FillCategoryList brings
    // the row of the user's category back, now without the deleted blocks.
    LoadSystemCategories();
    FillCategoryList();
    UpdateButtons();
    NotifyBlocksChanged();
}

void CDlgAddToBlock::OnBlockWizard()
{
    ORNBlockWIZDlg wizard(this);
    wizard.m_strCategoryName = m_strCategory;
    wizard.m_strBlockName = GetSelectedBlock();
    if (wizard.DoModal() != IDOK)
        return;
    // After OK both levels are read again, so that categories and blocks the wizard changed
    // appear. FillCategoryList returns the selection to the first category.
    LoadSystemCategories();
    FillCategoryList();
}

// Blocks dropped on a category move there (both keys in UsrDefblock.def); block.def's
// categories take nothing.
void CDlgAddToBlock::DropBlocksOn(POINT screen)
{
    // The drop point comes in screen coordinates, while HitTest works in those of the list.
    POINT client = screen;
    m_categories.ScreenToClient(&client);
    const int target = m_categories.HitTest(client);
    if (target < 0)
        return;
    const CString category = m_categories.GetItemText(target, 0);
    CPublicData* data = GetPublicData();
    // Dropping on the current category would remove and add the same entry, so it is ignored too.
    if (IsSystemCategory(category) || data == nullptr || category == m_strCategory)
        return;
    // The walk is steady because no row is deleted in it; the block list is filled anew only
    // afterwards.
    for (int row = m_blocks.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_blocks.GetNextItem(row, LVNI_SELECTED)) {
        const CString block = m_blocks.GetItemText(row, 0);
        data->AddStocksToBlock(block, kBlockRemoveEntry, nullptr, m_strCategory, FALSE);
        data->AddStocksToBlock(block, kBlockAddEntry, nullptr, category, FALSE);
    }
    SelectRow(m_categories, target);
    m_categories.SetFocus();
    if (m_strCategory != category)
        CategoryChosen();
    NotifyBlocksChanged();
}

LRESULT CDlgAddToBlock::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // lParam is used as an address below, and an address means something only in the process that
    // made it. A registered message can be sent by other processes, so its origin is checked
    // before it is read.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, dragMessage, wParam, lParam))
        return 0;
    // Values 0 (dragging over) and 1 (dropped) carry a screen point; any other value is taken to
    // carry a DragStockInfo.
    if (wParam == 0 || wParam == 1) {
        const POINT screen = *reinterpret_cast<const POINT*>(lParam);
        if (wParam == 1) {
            DropBlocksOn(screen);
            return 0;
        }
        // Dragging over: the focus mark follows the category under the cursor.
        POINT client = screen;
        m_categories.ScreenToClient(&client);
        m_categories.SetFocus();
        const int row = m_categories.HitTest(client);
        if (row >= 0)
            m_categories.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        return 0;
    }
    if (GetToolActiveFrame() == NULL)
        return 0;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    // The stock is looked up by key, since the rows need a StockEntry. A null one makes
    // AddStockToBlock return FALSE, and the sender gets 0.
    return AddStockToBlock(FindStock(&info->key, false)) ? 1 : 0;
}

// The double-clicked stock is shown in the active page frame; the dialog stays open.
void CDlgAddToBlock::ShowStockInFrame()
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    const int row = m_stocks.GetSelectionMark();
    const auto* stock = row >= 0 ? reinterpret_cast<const StockEntry*>(m_stocks.GetItemData(row)) : nullptr;
    const HWND frame = GetToolActiveFrame();
    if (stock == nullptr || frame == NULL)
        return;
    // A local is enough: the frame handles the message before the send returns, so the address
    // must not be kept by the receiver.
    DragStockInfo info;
    info.Reset();
    info.SetCode(&stock->key);
    AfxSendInProcess(frame, dragMessage, kShowStockInPage, reinterpret_cast<LPARAM>(&info));
}

// A market category's securities in the stock list.
void CDlgAddToBlock::FillMarketCategory(uint32_t category)
{
    StockPickRequest request;
    request.kind = kMarketCategoryQuery;
    // The category travels in the request key's type field, and the securities come back from the
    // frame's services, not from a block file.
    request.key.type = static_cast<MarketType>(category);
    CPtrArray stocks;
    GetToolFrameServices().GetRangeStocks(request, nullptr, stocks);
    m_stocks.DeleteAllItems();
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (auto* stock = static_cast<StockEntry*>(stocks[i])) {
            const int row = m_stocks.InsertItem(m_stocks.GetItemCount(), stock->GetName());
            m_stocks.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        }
}

// The skinned lists' notices. The rows are read from the lists themselves: the text an
// address carries is the same row's.
LRESULT CDlgAddToBlock::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam is ignored, without even a refresh of the buttons.
    if (lParam == 0)
        return 0;
    const uint32_t code = static_cast<uint32_t>(wParam);
    // Some notices are matched by the whole code, others by the low word with the high word as a
    // parameter: 0x00080004 has low word 4 and asks for market category 8.
    if (code == 16) {
        CategoryChosen();
    } else if (code == 515) {
        const uint32_t low = m_nMode & 0xFFFF;
        if (lParam == 10 && (m_nMode & kAddToBlockAddMode) && low != 241 && low != 242 && m_nMode != 0xFFFFFFFFu) {
            OnOK();
            // Returns at once because OnOK has already ended the dialog, so there are no buttons
            // to refresh.
            return 0;
        }
    } else if (code == 2) {
        ShowStockInFrame();
    } else if ((code & 0xFFFF) == 4) {
        FillMarketCategory(code >> 16);
    } else if ((code & 0xFFFF) == 1) {
        const CString block = GetSelectedBlock();
        LoadBlockStocks(block);
        // LoadBlockStocks has just written the count in the usual format; this replaces it with
        // the wording for a chosen block.
        ShowCount(block, kChosenCountFormat);
    } else if ((code & 0xFFFF) == 8) {
        LoadBlockStocks(GetSelectedBlock());
    }
    UpdateButtons();
    return 0;
}

BOOL CDlgAddToBlock::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
        const HWND focus = ::GetFocus();
        // Delete acts on the list that has the focus, and only with a selected row; otherwise the
        // key goes on below.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
            if (focus == m_blocks.m_hWnd && m_blocks.GetNextItem(-1, LVNI_SELECTED) >= 0) {
                OnDeleteBlock();
                return TRUE;
            }
            if (focus == m_categories.m_hWnd && m_categories.GetNextItem(-1, LVNI_SELECTED) >= 0) {
                OnDeleteCategory();
                return TRUE;
            }
            if (focus == m_stocks.m_hWnd && m_stocks.GetNextItem(-1, LVNI_SELECTED) >= 0) {
                OnDeleteCodes();
                return TRUE;
            }
        }
        // A label editor is a child window of its list. While one has the focus, typed characters
        // belong to the name being edited and must not go to the express window.
        const bool labelEditor = focus != NULL && (::GetParent(focus) == m_blocks.m_hWnd || ::GetParent(focus) == m_categories.m_hWnd);
        if (!labelEditor && GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
            return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgAddToBlock::OnOK()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    const CString block = GetSelectedBlock();
    // Without a selected block nothing is sent or reloaded, and the dialog just closes.
    if (!block.IsEmpty()) {
        // A pick goes to the window that asked, also a child one (the modal owner is its
        // top-level window, which would take the choice for a request of its own).
        CWnd* parent = GetParent();
        HWND target = parent != nullptr ? parent->GetSafeHwnd() : NULL;
        // The handle was taken when the dialog was made, so the window may be gone by now; the
        // parent then stays the target.
        if ((m_nMode & kAddToBlockPickMode) != 0 && m_hRequester != NULL && ::IsWindow(m_hRequester))
            target = m_hRequester;
        LRESULT answer = 0;
        // The receiver gets the address of the local name and must copy it before it returns. An
        // answer of 1 means that it took the block.
        if (target != NULL && ::IsWindow(target))
            answer = AfxSendInProcess(target, message, kBlockChosen, reinterpret_cast<LPARAM>(&block));
        // A parent that did not take the block leaves it the active page's stocks.
        if (m_nMode == kAddToBlockAddMode && answer != 1)
            if (CPublicData* data = GetPublicData())
                data->AddStocksToBlock(block, kBlockAddStock, nullptr, "", FALSE);
        GetToolFrameServices().ReloadSelfSelectedCodes();
    }
    // Comes last: the base call ends the dialog, and the block is read from the list and delivered
    // before that.
    CVelBaseDialog::OnOK();
}

void CDlgAddToBlock::OnDestroy()
{
    m_systemCategories.RemoveAll();
    CVelBaseDialog::OnDestroy();
}
