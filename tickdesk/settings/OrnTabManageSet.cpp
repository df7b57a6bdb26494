/*
 * Lets the user build an ordered list of report tabs from a tree of markets, categories and
 * blocks. In group mode the text in m_strGroup picks an ini section: the user's file is read
 * first, the system file is the fallback, and only the user's file is written. In table mode the
 * rows come from m_tabLines and go back there. Each row's item data points to a TabEntry held by
 * m_entries, and GetRows joins row text and definition for moving and saving. Edits stay in the
 * list until OnOK, which saves just the group shown at that moment.
 */
#include "tickdesk/settings/OrnTabManageSet.h"
#include <commctrl.h>
#include <cstdlib>
#include "platform/classlib/StringArray.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/settings/NewTabDlg.h"
#include "tickdesk/settings/OrnTabPropertySet.h"
#include "tickdesk/settings/TabCategories.h"
#include "tickdesk/tools/ListBoxText.h"

IMPLEMENT_DYNAMIC(COrnTabManageSet, CVelBaseDialog)

BEGIN_MESSAGE_MAP(COrnTabManageSet, CVelBaseDialog)
    ON_BN_CLICKED(kTabManageAdd, OnAdd)
    ON_BN_CLICKED(kTabManageDelete, OnDelete)
    ON_BN_CLICKED(kTabManageDeleteAll, OnDeleteAll)
    ON_BN_CLICKED(kTabManageUp, OnMoveUp)
    ON_BN_CLICKED(kTabManageDown, OnMoveDown)
    ON_BN_CLICKED(kTabManageRestore, OnRestore)
    ON_BN_CLICKED(kTabManageNewGroup, OnNewGroup)
    ON_BN_CLICKED(kTabManageProperties, OnProperties)
    ON_CBN_SELCHANGE(kTabManageGroup, OnGroupChanged)
    ON_LBN_DBLCLK(kTabManageList, OnListDoubleClick)
    ON_NOTIFY(NM_DBLCLK, kTabManageTree, OnTreeNotify)
    ON_CONTROL(LBN_SETFOCUS, kTabManageList, OnListFocus)
    ON_NOTIFY(NM_SETFOCUS, kTabManageTree, OnTreeFocus)
END_MESSAGE_MAP()

namespace {

// The word serves as the item data of the market's root in the tree, as the argument for its
// category list, and in BuildDefinition, where its top hex digit picks the market.
const struct {
    const char* text;
    int32_t word;
} kMarketGroups[] = {{"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000}};

// A section of the tab files that FillGroupsFrom leaves out of the group combo.
constexpr char kStyleSection[] = "股票风格";
// This text and the next are tree captions that BuildDefinition also compares against, so caption
// and test must stay the same string.
constexpr char kOwnStocks[] = "自选板块";
constexpr char kSystemBlocks[] = "系统板块";
constexpr char kUserBlockSection[] = "自定义板块";
constexpr UINT kTabTreeBitmap = 28601;
constexpr int kSystemBlockImage = 9;

CString SystemTabFile() { return GetFolderPath(kFolderSetting) + "ReportTab.ini"; }
CString UserTabFile() { return GetFolderPath(kFolderSetting) + "ReportTabUsr.ini"; }

// Returns the item's caption, cut at 255 bytes, and through pValue its item data: a category or
// market word, or -1 for headings and blocks.
CString TreeItemText(HWND tree, HTREEITEM item, LPARAM* pValue)
{
    char text[256] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT | TVIF_PARAM;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (pValue != nullptr)
        *pValue = tv.lParam;
    return text;
}

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, LPCSTR text, LPARAM value, int image = 0)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    // Both image fields are set, since a tree otherwise shows image 0 for an item while it is
    // selected.
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.lParam = value;
    insert.item.iImage = insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Searches depth first: an item, then its children, then the next sibling. "自选板块" is therefore
// found under "全部" before the root of the same name is reached.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const CString& text)
{
    for (; item != NULL; item = TreeView_GetNextSibling(tree, item)) {
        if (TreeItemText(tree, item, nullptr) == text)
            return item;
        if (HTREEITEM inner = FindTreeItem(tree, TreeView_GetChild(tree, item), text))
            return inner;
    }
    return NULL;
}

}  // namespace

COrnTabManageSet::COrnTabManageSet(CWnd* pParent) : CVelBaseDialog(kTabManageSetDialog, pParent) {}

BOOL COrnTabManageSet::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The mode must be set before DoModal. Table mode has no groups, so the controls that deal
    // with them are hidden.
    if (m_nMode == kTableMode) {
        for (UINT id : {kTabManageGroup, kTabManageRestore, kTabManageNewGroup}) {
            if (HWND item = ::GetDlgItem(m_hWnd, id))
                ::ShowWindow(item, SW_HIDE);
        }
    } else {
        // The groups come before the rows because filling them settles m_strGroup, from which
        // LoadRows takes its section.
        FillGroups();
    }
    FillTree();
    LoadRows(false);
    EnablePropertiesButton(FALSE);
    return TRUE;
}

// Lists the file's sections as groups and selects the one that begins with m_strGroup. On false
// the combo is filled but nothing is selected, and m_strGroup is unchanged.
bool COrnTabManageSet::FillGroupsFrom(const CString& file)
{
    HWND combo = ::GetDlgItem(m_hWnd, kTabManageGroup);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    CStringArray sections;
    // A null section name asks for the names of the sections instead of the keys of one.
    ReadProfileKeys(nullptr, sections, file);
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        if (sections[i] == kStyleSection)
            continue;
        // The combo shows the category name; CurrentSection goes from the shown text to the
        // section key through ReportCategoryKey.
        const CString name = ReportCategoryName(sections[i]);
        const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
        ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    // An empty group text begins every item.
    const LRESULT found = m_strGroup.IsEmpty()
                              ? (::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0 ? 0 : CB_ERR)
                              : ::SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strGroup)));
    if (found != CB_ERR) {
        // The group is the item's whole text, as the combo box hands it back.
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        GetDlgItemText(kTabManageGroup, m_strGroup);
        return true;
    }
    return false;
}

// Takes the groups from the user's file if it has any section, otherwise from the system file. If
// the wanted group is not among the user's, the system groups replace them in the combo, and as a
// last resort the first group listed is taken.
void COrnTabManageSet::FillGroups()
{
    CStringArray user;
    ReadProfileKeys(nullptr, user, UserTabFile());
    const bool fromUser = user.GetSize() > 0;
    if (FillGroupsFrom(fromUser ? UserTabFile() : SystemTabFile()))
        return;
    if (fromUser && FillGroupsFrom(SystemTabFile()))
        return;
    HWND combo = ::GetDlgItem(m_hWnd, kTabManageGroup);
    if (::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) {
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
        GetDlgItemText(kTabManageGroup, m_strGroup);
    }
}

void COrnTabManageSet::FillTree()
{
    HWND tree = ::GetDlgItem(m_hWnd, kTabManageTree);
    // The image list is a member and is created once: a tree view does not own its normal image
    // list, so the list has to outlive its use by the tree.
    if (m_treeImages.GetSafeHandle() == NULL && m_treeImages.Create(kTabTreeBitmap, 16, 1, RGB(0, 128, 128)))
        ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_treeImages.GetSafeHandle()));
    ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    const CString blockFolder = GetFolderPath(kFolderBlock);
    CStringArray blockFiles, userBlocks;  // kinds 243 and 241 begin with 自选板块
    GetPublicData()->GetBlockNames(kBlockKindFiles, &blockFiles, nullptr, nullptr);
    GetPublicData()->GetBlockNames(kBlockKindUser, &userBlocks, nullptr, nullptr);
    // The value -1 marks items without a category word; BuildDefinition then works from the
    // caption.
    HTREEITEM all = InsertTreeItem(tree, TVI_ROOT, "全部", -1);
    HTREEITEM blocks = InsertTreeItem(tree, TVI_ROOT, "所有板块", -1);
    HTREEITEM system = InsertTreeItem(tree, TVI_ROOT, kSystemBlocks, -1);
    HTREEITEM own = InsertTreeItem(tree, TVI_ROOT, kOwnStocks, -1);
    for (const auto& group : kMarketGroups) {
        HTREEITEM root = InsertTreeItem(tree, TVI_ROOT, group.text, group.word);
        for (const TabCategory& category : OfferedTabCategories(static_cast<MarketType>(group.word)))
            InsertTreeItem(tree, root, category.name, category.word);
    }
    // Both headings offer the same blocks, but only "全部" also gets the categories of all markets.
    for (HTREEITEM parent : {all, blocks}) {
        InsertTreeItem(tree, parent, kOwnStocks, -1);
        InsertTreeItem(tree, parent, kSystemBlocks, -1);
        if (parent == all) {
            for (const TabCategory& category : OfferedTabCategories())
                InsertTreeItem(tree, parent, category.name, category.word);
        }
        for (INT_PTR i = 0; i < blockFiles.GetSize(); ++i)
            InsertTreeItem(tree, parent, blockFiles[i], -1);
    }
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, blockFolder + "block.def");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        // This section is not listed under the system blocks; the user's blocks are added under
        // "自选板块" below, from GetBlockNames.
        if (sections[i] == kUserBlockSection)
            continue;
        HTREEITEM section = InsertTreeItem(tree, system, sections[i], -1, kSystemBlockImage);
        CStringArray keys;
        ReadProfileKeys(sections[i], keys, blockFolder + "block.def");
        for (INT_PTR k = 0; k < keys.GetSize(); ++k)
            InsertTreeItem(tree, section, keys[k], -1, kSystemBlockImage);
    }
    for (INT_PTR i = 0; i < userBlocks.GetSize(); ++i)
        InsertTreeItem(tree, own, userBlocks[i], -1);
}

CString COrnTabManageSet::CurrentSection() const { return ReportCategoryKey(m_strGroup); }

void COrnTabManageSet::AddRow(const CString& name, const CString& definition)
{
    // Field 1 is the kind and field 2 the category word: "82;8100;1101;股票" splits into 82, 8100,
    // 1101 and 股票.
    const std::vector<CString> fields = SplitTabFields(definition, ';');
    if (fields.size() < 3)
        return;  // too short to be shown
    const int kind = ParseTabDecimal(fields[1]);
    MarketType word = 0;
    // A comma-separated list of words, or a word that cannot be parsed, gives code 0.
    int32_t code = SplitTabFields(fields[2], ',').size() > 1 || !ParseTabWord(fields[2], word) ? 0 : word;
    CString text = name;
    // A name containing "市场名" is a placeholder and gives way to the category's own name; it stays
    // if the category has none.
    if (name.Find("市场名") >= 0) {
        const CString category = TabCategoryName(static_cast<uint32_t>(code));
        if (!category.IsEmpty())
            text = category;
    }
    // These are the kinds BuildDefinition writes for blocks, so the code becomes -1 as on the
    // tree's block items. This comes after the name lookup, which needs the parsed word.
    if (kind == 200 || kind == 300)
        code = -1;
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    const LRESULT row = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    if (row < 0)
        return;
    // Each record is allocated on its own, so the address given to the list stays valid when the
    // vector grows.
    m_entries.push_back(std::make_unique<TabEntry>(TabEntry{code, definition}));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(m_entries.back().get()));
}

// Refills the list from m_tabLines in table mode, otherwise from the current group's section. With
// bSystemOnly the user's file is passed over, which is how OnRestore brings back the system tabs.
void COrnTabManageSet::LoadRows(bool bSystemOnly)
{
    ::SendMessageA(::GetDlgItem(m_hWnd, kTabManageList), LB_RESETCONTENT, 0, 0);
    if (m_nMode == kTableMode) {
        for (INT_PTR i = 0; i < m_tabLines.GetSize(); ++i) {
            // Only the first '=' splits the line: "A=82;300;;40" becomes the name "A" and the
            // definition "82;300;;40". A line without one is skipped.
            const int at = m_tabLines[i].Find('=');
            if (at >= 0)
                AddRow(m_tabLines[i].Left(at), m_tabLines[i].Mid(at + 1));
        }
        return;
    }
    const CString section = CurrentSection();
    CString file = bSystemOnly ? SystemTabFile() : UserTabFile();
    CStringArray keys;
    ReadProfileKeys(section, keys, file);
    // A section without keys in the user's file counts as not set, and the system file's tabs are
    // shown for it.
    if (keys.GetSize() == 0 && !bSystemOnly) {
        file = SystemTabFile();
        ReadProfileKeys(section, keys, file);
    }
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString definition;
        ReadProfileString(section, keys[i], definition, file);
        AddRow(keys[i], definition);
    }
}

// Builds the definition string for a picked tree item. The group's market supplies the default
// word, the market name and the last field; caption and value decide the rest.
CString COrnTabManageSet::BuildDefinition(const CString& text, int32_t value) const
{
    int32_t word = -1;
    for (const auto& group : kMarketGroups) {
        // The market name may stand anywhere in the group text; the first match in table order
        // wins.
        if (m_strGroup.Find(group.text) >= 0) {
            word = group.word;
            break;
        }
    }
    if (word < 0)
        word = static_cast<int32_t>(std::strtoul(m_strGroup, nullptr, 16));
    const char* prefix = "1101;";
    const char* market = "";
    const char* suffix = "";
    switch (word & 0xF000) {
    case 0x1000: prefix = "1101;", market = "股票", suffix = ";1"; break;
    case 0x2000: prefix = "2300;", market = "港股", suffix = ";2"; break;
    case 0x4000: prefix = "4100;", market = "期货", suffix = ";4"; break;
    case 0x5000: prefix = "5100;", market = "外盘", suffix = ";8"; break;
    case 0x8000: prefix = "8100;", market = "外汇", suffix = ";10"; break;
    default: break;
    }
    CString definition = "82;";
    // The named cases also carry the value -1, so they must be tested before the general block
    // case. In group "港股", "全部" gives "82;8100;2300;港股;2"; in "股票", a block X gives
    // "82;200;1101;X" and category 0x1101 gives "82;8100;1101;股票".
    if (text == "全部") {
        definition += CString("8100;") + prefix + market + suffix;
    } else if (text == kOwnStocks) {
        definition += "300;;40";
    } else if (text == kSystemBlocks) {
        definition += CString("200;") + prefix + market + ";20";
    } else if (value == -1) {
        definition += CString("200;") + prefix + text;
    } else {
        CString hex;
        hex.Format("8100;%x;%s", static_cast<unsigned>(value), market);
        definition += hex;
    }
    return definition;
}

void COrnTabManageSet::OnAdd()
{
    HWND tree = ::GetDlgItem(m_hWnd, kTabManageTree);
    HTREEITEM item = TreeView_GetSelection(tree);
    if (item == NULL)
        return;
    LPARAM value = -1;
    const CString text = TreeItemText(tree, item, &value);
    // These captions are headings and cannot become tabs.
    if (text == "所有板块" || text == "板块分类")
        return;
    // Market names are refused only at the top level; a deeper item with the same caption can
    // still be added.
    if (TreeView_GetParent(tree, item) == NULL) {
        for (const auto& group : kMarketGroups) {
            if (text == group.text)
                return;
        }
    }
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    const int rows = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        // A row that begins with the picked caption counts as already present and is selected
        // instead of a new one being added.
        if (GetListBoxText(list, i).Find(text) == 0) {
            SelectRow(i);
            return;
        }
    }
    // BuildDefinition reads the market from m_strGroup, so the text is refreshed from the combo
    // first.
    if (m_nMode == kGroupMode && ::GetDlgItem(m_hWnd, kTabManageGroup) != NULL)
        GetDlgItemText(kTabManageGroup, m_strGroup);
    const LRESULT row = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    m_entries.push_back(std::make_unique<TabEntry>(TabEntry{static_cast<int32_t>(value), BuildDefinition(text, static_cast<int32_t>(value))}));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(m_entries.back().get()));
    SelectRow(static_cast<int>(row));
}

void COrnTabManageSet::OnDelete()
{
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    const int rows = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The row that moved up into the gap is selected, or the new last one: deleting row 2 of three
    // leaves two rows and selects row 1.
    if (rows > 0)
        SelectRow(row < rows ? row : rows - 1);
}

// Empties only the list; the user's file changes when OnOK writes the group.
void COrnTabManageSet::OnDeleteAll() { ::SendMessageA(::GetDlgItem(m_hWnd, kTabManageList), LB_RESETCONTENT, 0, 0); }

void COrnTabManageSet::Move(int nStep)
{
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    const int row = GetSelectedRow();
    const int rows = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    const int to = row + nStep;
    // Stops at both ends of the list, and also when no row is selected, as row is then -1.
    if (row < 0 || to < 0 || to >= rows)
        return;
    // The text has to be fetched before the row is deleted.
    const std::vector<std::pair<CString, CString>> before = GetRows();
    // Deleting a row does not free its record in m_entries, so the same pointer can be attached to
    // the row inserted again.
    const LPARAM data = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    // The target index holds after the deletion: moving row 1 of four down deletes it, leaves
    // three rows and inserts at 2. LB_INSERTSTRING puts the row exactly there, without sorting.
    const LRESULT at = ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(to),
                                      reinterpret_cast<LPARAM>(static_cast<LPCSTR>(before[static_cast<size_t>(row)].first)));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), data);
    SelectRow(to);
}

// Puts the system file's tabs in the list; they reach the user's file only through OnOK.
void COrnTabManageSet::OnRestore()
{
    if (m_nMode == kGroupMode && !m_strGroup.IsEmpty())
        LoadRows(true);
}

void COrnTabManageSet::OnNewGroup()
{
    if (m_nMode != kGroupMode)
        return;
    CNewTabDlg input(this);
    if (input.DoModal() == IDOK)
        AddGroup(input.m_strName);
}

void COrnTabManageSet::AddGroup(const CString& name)
{
    HWND combo = ::GetDlgItem(m_hWnd, kTabManageGroup);
    // CB_FINDSTRING matches beginnings and ignores case, so a name that starts an existing group's
    // text selects that group instead of adding one.
    LRESULT item = ::SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    if (item == CB_ERR)
        item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    GetDlgItemText(kTabManageGroup, m_strGroup);
    // A new group has no keys in either file and so starts with an empty list; its section is
    // written on OK.
    LoadRows(false);
}

void COrnTabManageSet::OnGroupChanged()
{
    GetDlgItemText(kTabManageGroup, m_strGroup);
    // The rows are read afresh from the files, so the list shows what is saved for the chosen
    // group.
    LoadRows(false);
}

void COrnTabManageSet::OnProperties()
{
    const int row = GetSelectedRow();
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    auto* pEntry = row < 0 ? nullptr : reinterpret_cast<TabEntry*>(::SendMessageA(list, LB_GETITEMDATA, row, 0));
    // LB_GETITEMDATA reports failure as -1, which the cast turns into a non-null pointer, so it is
    // tested apart from null.
    if (pEntry == nullptr || pEntry == reinterpret_cast<TabEntry*>(LB_ERR)) {
        ::MessageBoxA(m_hWnd, "请选择要设置的Tab", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The properties are edited on a copy, and the row's record changes only on OK.
    CString definition = pEntry->definition;
    if (EditTabProperties(this, GetListBoxText(list, row), definition) == IDOK)
        pEntry->definition = definition;
}

// The properties button follows the focus: the list enables it and the tree disables it. Clicking
// the button moves the focus to neither, so it stays enabled.
void COrnTabManageSet::OnListFocus() { EnablePropertiesButton(TRUE); }

void COrnTabManageSet::OnTreeFocus(NMHDR*, LRESULT* pResult)
{
    EnablePropertiesButton(FALSE);
    if (pResult != nullptr)
        *pResult = 0;
}

void COrnTabManageSet::EnablePropertiesButton(BOOL bEnable)
{
    if (HWND properties = ::GetDlgItem(m_hWnd, kTabManageProperties))
        ::EnableWindow(properties, bEnable);
}

// A double-click adds the selected item just as the add button does; the result 0 leaves the tree
// its normal handling of the click.
void COrnTabManageSet::OnTreeNotify(NMHDR*, LRESULT* pResult)
{
    OnAdd();
    if (pResult != nullptr)
        *pResult = 0;
}

BOOL COrnTabManageSet::SelectTreeItem(LPCSTR lpszText)
{
    HWND tree = ::GetDlgItem(m_hWnd, kTabManageTree);
    // Null is searched as empty text, and the first match in depth-first order is selected.
    HTREEITEM item = FindTreeItem(tree, TreeView_GetRoot(tree), lpszText != nullptr ? lpszText : "");
    return item != NULL && TreeView_SelectItem(tree, item);
}

std::vector<std::pair<CString, CString>> COrnTabManageSet::GetRows() const
{
    std::vector<std::pair<CString, CString>> rows;
    HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const CString text = GetListBoxText(list, i);
        auto* pEntry = reinterpret_cast<TabEntry*>(::SendMessageA(list, LB_GETITEMDATA, i, 0));
        // A row without a record yields an empty definition, which WriteGroup leaves out.
        rows.emplace_back(text, pEntry != nullptr && pEntry != reinterpret_cast<TabEntry*>(LB_ERR) ? pEntry->definition
                                                                                                   : CString());
    }
    return rows;
}

int COrnTabManageSet::GetSelectedRow() const
{
    const LRESULT row = ::SendMessageA(::GetDlgItem(m_hWnd, kTabManageList), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

void COrnTabManageSet::SelectRow(int nRow) { ::SendMessageA(::GetDlgItem(m_hWnd, kTabManageList), LB_SETCURSEL, nRow, 0); }

// The group's section is rewritten in a copy of the user's file that then replaces it, so a
// failed write leaves the user's tabs as they were.
bool COrnTabManageSet::WriteGroup()
{
    const CString user = UserTabFile();
    // Checked before anything is written, since an empty list needs no file if there was none.
    const bool existed = ::GetFileAttributesA(user) != INVALID_FILE_ATTRIBUTES;
    const CString section = IniSafeName(CurrentSection());
    // Keys and values one after another, each ended by a NUL, the block by a second one; an
    // empty list keeps the section without keys.
    std::vector<char> block;
    bool any = false;
    for (const auto& row : GetRows()) {
        if (row.second.IsEmpty())
            continue;
        // Name and definition both pass through IniSafeName, so that neither can break the line; a
        // row becomes for example "A=82;300;;40" and a NUL.
        const CString line = IniSafeName(row.first) + "=" + IniSafeName(row.second);
        block.insert(block.end(), static_cast<LPCSTR>(line), static_cast<LPCSTR>(line) + line.GetLength());
        block.push_back('\0');
        any = true;
    }
    // With no rows these two NULs are the whole block, still a properly ended one.
    block.push_back('\0');
    block.push_back('\0');
    if (!any && !existed)
        return true;  // no file and nothing to keep in it
    ProfileWriteAside aside(user);
    // Commit runs only after the section was written; if either step fails, OnOK shows the
    // message.
    return aside.WriteSection(section, block.data()) && aside.Commit();
}

void COrnTabManageSet::OnOK()
{
    if (m_nMode == kTableMode) {
        // The caller's lines are rebuilt from the list, in its order.
        m_tabLines.RemoveAll();
        HWND list = ::GetDlgItem(m_hWnd, kTabManageList);
        const std::vector<std::pair<CString, CString>> rows = GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (::SendMessageA(list, LB_GETITEMDATA, i, 0) == 0)
                continue;  // a row without a record is never written
            CString line;
            line.Format("%s=%s", static_cast<LPCSTR>(rows[i].first), static_cast<LPCSTR>(rows[i].second));
            m_tabLines.Add(line);
        }
    } else if (!m_strGroup.IsEmpty() && !WriteGroup()) {
        ::MessageBoxA(m_hWnd, "不能保存TAB页设置", "提示", MB_OK | MB_ICONWARNING);
        // The dialog stays open with the rows intact, so the user can try again or cancel.
        return;
    }
    CVelBaseDialog::OnOK();
}

// Runs the manager in either mode. In table mode lines is copied in and, only on OK, copied back;
// in group mode lines is not touched and the dialog saves to the user's file itself.
int RunReportTabManager(CWnd* pParent, bool bTableMode, CStringArray& lines, const CString& group)
{
    COrnTabManageSet dialog(pParent);
    if (bTableMode) {
        dialog.m_nMode = COrnTabManageSet::kTableMode;
        dialog.m_tabLines.Copy(lines);
    } else {
        dialog.m_strGroup = group;
    }
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK && bTableMode)
        lines.Copy(dialog.m_tabLines);
    return result;
}

// Edits a table's tab lines in table mode; on anything but OK it returns false and lines keeps its
// content.
bool EditTableTabs(CWnd* pOwner, CStringArray& lines)
{
    COrnTabManageSet dialog(pOwner);
    dialog.m_nMode = COrnTabManageSet::kTableMode;
    dialog.m_tabLines.Copy(lines);
    if (dialog.DoModal() != IDOK)
        return false;
    lines.Copy(dialog.m_tabLines);
    return true;
}
