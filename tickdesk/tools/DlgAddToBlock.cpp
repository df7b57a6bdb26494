#include "tickdesk/tools/DlgAddToBlock.h"
#include <algorithm>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MarketTables.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgNewName.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/ListBoxText.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CDlgAddToBlock, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAddToBlock, CVelBaseDialog)
    ON_LBN_SELCHANGE(kAddToBlockCategories, OnCategoryChanged)
    ON_LBN_SELCHANGE(kAddToBlockBlocks, OnBlockChanged)
    ON_BN_CLICKED(kAddToBlockNew, OnNewBlock)
    ON_BN_CLICKED(kAddToBlockRename, OnRenameBlock)
    ON_BN_CLICKED(kAddToBlockClear, OnClearBlock)
    ON_BN_CLICKED(kAddToBlockDelete, OnDeleteBlock)
    ON_BN_CLICKED(kAddToBlockAddCodes, OnAddCodes)
    ON_BN_CLICKED(kAddToBlockDeleteCodes, OnDeleteCodes)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kOwnStocks[] = "自选板块";
constexpr WPARAM kBlockChosen = 2;

constexpr int kMaxBlockName = 32;
BlockNamePrompt g_namePrompt = &PromptBlockName;

CString BlockFile(LPCSTR name) { return GetFolderPath(kFolderBlock) + name; }

bool IsOwnStocks(const CString& name) { return name.CompareNoCase(kOwnStocks) == 0; }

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
           HasKeyNoCase(BlockFile("UsrDefblock.def"), name) || HasKeyNoCase(BlockFile("block.def"), name);
}

}  // namespace

BlockNamePrompt SetBlockNamePrompt(BlockNamePrompt prompt)
{
    const BlockNamePrompt previous = g_namePrompt;
    g_namePrompt = prompt != nullptr ? prompt : &PromptBlockName;
    return previous;
}

CDlgAddToBlock::CDlgAddToBlock(uint32_t nMode, CWnd* pParent) : CVelBaseDialog(kAddToBlockDialog, pParent), m_nMode(nMode) {}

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
    CVelBaseDialog::OnInitDialog();
    ::SetWindowTextA(m_hWnd, CaptionOfMode(m_nMode));
    if (m_nMode & kAddToBlockPickMode) {
        // The stocks are not shown: the block list takes their place below.
        ::ShowWindow(::GetDlgItem(m_hWnd, kAddToBlockStocks), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, kAddToBlockCount), SW_HIDE);
    }
    FillCategories();
    EnsureSelfSelectedBlockFile();
    return TRUE;
}

// 自选板块's file exists from the start (empty: the first append writes the header).
void CDlgAddToBlock::EnsureSelfSelectedBlockFile()
{
    const CString path = GetBlockFilePath(kOwnStocks);
    if (!path.IsEmpty() && ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
}

void CDlgAddToBlock::FillCategories()
{
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockCategories);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if ((m_nMode & 0x7F) != 0) {
        AddListBoxText(list, kUserCategory);
        CStringArray sections;
        CPublicData::ReadIniSectionNames(nullptr, sections, BlockFile("block.def"), nullptr);
        for (INT_PTR i = 0; i < sections.GetSize(); ++i)
            if (sections[i].CompareNoCase(kUserCategory) != 0)
                AddListBoxText(list, sections[i]);
    }
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    OnCategoryChanged();
}

void CDlgAddToBlock::OnCategoryChanged()
{
    FillBlocks(GetSelectedListBoxText(::GetDlgItem(m_hWnd, kAddToBlockCategories)));
}

void CDlgAddToBlock::FillBlocks(const CString& category)
{
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockBlocks);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (!category.IsEmpty()) {
        CStringArray keys;
        if (category == kUserCategory) {
            if ((m_nMode & 0x7B) != 0)
                AddListBoxText(list, kOwnStocks);
            CPublicData::ReadIniSectionNames(kUserCategory, keys, BlockFile("UsrDefblock.def"), nullptr);
        } else {
            CPublicData::ReadIniSectionNames(category, keys, BlockFile("block.def"), nullptr);
        }
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (!keys[i].IsEmpty() && !(category == kUserCategory && keys[i].CompareNoCase(kOwnStocks) == 0))
                AddListBoxText(list, keys[i]);
    }
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    OnBlockChanged();
    UpdateButtons();
}

void CDlgAddToBlock::OnBlockChanged()
{
    const CString block = GetSelectedBlock();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), block.IsEmpty() ? FALSE : TRUE);
    FillStocks(block);
}

void CDlgAddToBlock::FillStocks(const CString& block)
{
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockStocks);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    m_stocks.clear();
    CPtrArray stocks;
    if (!block.IsEmpty())
        if (CPublicData* data = GetPublicData())
            data->ReadBlockFile(&stocks, block, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (auto* stock = static_cast<StockEntry*>(stocks.GetAt(i))) {
            AddListBoxText(list, stock->GetName());
            m_stocks.push_back(stock);
        }
    ShowCount(block);
}

void CDlgAddToBlock::ShowCount(const CString& block)
{
    CString count;
    count.Format("%s 股票数:%4d只", static_cast<LPCSTR>(block), static_cast<int>(m_stocks.size()));
    ::SetDlgItemTextA(m_hWnd, kAddToBlockCount, block.IsEmpty() ? "" : static_cast<LPCSTR>(count));
}

CString CDlgAddToBlock::CurrentCategory() const
{
    return GetSelectedListBoxText(::GetDlgItem(m_hWnd, kAddToBlockCategories));
}

bool CDlgAddToBlock::HasBlockRow(const CString& name) const
{
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockBlocks);
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (GetListBoxText(list, i) == name)
            return true;
    return false;
}

// Creating and deleting blocks is for the user's category only; the stock buttons need a block.
void CDlgAddToBlock::UpdateButtons()
{
    const bool user = m_nMode != 0 && CurrentCategory().CompareNoCase(kUserCategory) == 0;
    const bool block = !GetSelectedBlock().IsEmpty();
    const bool stocks = (m_nMode & kAddToBlockPickMode) == 0;
    const auto enable = [&](UINT id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); };
    enable(kAddToBlockNew, user);
    enable(kAddToBlockDelete, user && block);
    enable(kAddToBlockRename, user && block);
    enable(kAddToBlockClear, user && block && !m_stocks.empty());
    enable(kAddToBlockAddCodes, user && block && stocks);
    enable(kAddToBlockDeleteCodes, user && block && stocks);
    if (!stocks)
        for (UINT id : {kAddToBlockAddCodes, kAddToBlockDeleteCodes})
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
}

void CDlgAddToBlock::OnNewBlock()
{
    CString name;
    if (g_namePrompt == nullptr || !g_namePrompt(this, "新建板块", name))
        return;
    name.Trim();
    if (name.IsEmpty())
        return;
    if (HasBlockRow(name) || BlockNameTaken(name)) {
        ToolMessageBox(m_hWnd, "板块名重复，加入不起效，输入将被自动取消!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (name.GetLength() > kMaxBlockName || GetBlockFilePath(name).IsEmpty()) {
        CString message;
        message.Format(" 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ", kMaxBlockName);
        ToolMessageBox(m_hWnd, name.GetLength() > kMaxBlockName ? message.GetString()
                                                                : "板块名称不能含有 \\ / : * ? \" < > | = [ ]",
                       "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CPublicData* data = GetPublicData();
    if (data == nullptr || !data->AddStocksToBlock(name, kBlockCreate, nullptr, CurrentCategory(), FALSE))
        return;
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockBlocks);
    AddListBoxText(list, name);
    ::SendMessageA(list, LB_SETCURSEL, ::SendMessageA(list, LB_GETCOUNT, 0, 0) - 1, 0);
    OnBlockChanged();
    UpdateButtons();
}

void CDlgAddToBlock::OnRenameBlock()
{
    const CString old = GetSelectedBlock();
    if (old.IsEmpty())
        return;
    if (IsOwnStocks(old)) {
        ToolMessageBox(m_hWnd, "对不起,自选板块不能进行改名!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CString name = old;
    if (g_namePrompt == nullptr || !g_namePrompt(this, "板块改名", name))
        return;
    name.Trim();
    if (name.IsEmpty() || name == old)
        return;
    if (name.GetLength() > kMaxBlockName) {
        CString message;
        message.Format(" 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ", kMaxBlockName);
        ToolMessageBox(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const bool caseOnly = name.CompareNoCase(old) == 0;
    const auto refuse = [&] {
        ToolMessageBox(m_hWnd, "板块名重复，改名不起效，输入将被自动取消!", "提示", MB_OK | MB_ICONWARNING);
    };
    if (!caseOnly && (HasBlockRow(name) || BlockNameTaken(name))) {
        refuse();
        return;
    }
    const CString from = GetBlockFilePath(old), to = GetBlockFilePath(name);
    CPublicData* data = GetPublicData();
    if (data == nullptr || from.IsEmpty() || to.IsEmpty())
        return;
    // Never over another block's file; the key follows only a file that moved.
    if (!::MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED)) {
        refuse();
        return;
    }
    const CString category = CurrentCategory();
    data->AddStocksToBlock(old, kBlockRemoveEntry, nullptr, category, FALSE);
    data->AddStocksToBlock(name, kBlockAddEntry, nullptr, category, FALSE);
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockBlocks);
    const int row = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    ::SendMessageA(list, LB_DELETESTRING, row, 0);
    ::SendMessageA(list, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(name.GetString()));
    ::SendMessageA(list, LB_SETCURSEL, row, 0);
    OnBlockChanged();
}

void CDlgAddToBlock::OnClearBlock()
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    if (block.IsEmpty() || data == nullptr ||
        ToolMessageBox(m_hWnd, "请确认是否清空 ？", "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    data->AddStocksToBlock(block, kBlockCreate, nullptr, "", FALSE);
    FillStocks(block);
    UpdateButtons();
}

void CDlgAddToBlock::OnDeleteBlock()
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    if (block.IsEmpty() || data == nullptr ||
        ToolMessageBox(m_hWnd, "请确认是否删除？", "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (IsOwnStocks(block)) {
        ToolMessageBox(m_hWnd, "对不起,自选板块不能删除!", "警告：", MB_OKCANCEL | MB_ICONWARNING);
        return;
    }
    data->AddStocksToBlock(block, kBlockDelete, nullptr, "", FALSE);
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockBlocks);
    ::SendMessageA(list, LB_DELETESTRING, ::SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    OnBlockChanged();
    UpdateButtons();
}

// The user picks a security in the select-stock dialog and it joins the selected block
// (the keyboard wizard's "Compile Drag Data" adds one the same way).
void CDlgAddToBlock::OnAddCodes()
{
    CPtrArray chosen;
    CDlgSelectStock picker(this);
    picker.m_nMode = kSelectStockMultiSelect;
    picker.m_pSelection = &chosen;
    if (picker.DoModal() != IDOK)
        return;
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
        AddStockToBlock(static_cast<StockEntry*>(chosen[i]));
    ::SetFocus(::GetDlgItem(m_hWnd, kAddToBlockStocks));
}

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
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockStocks);
    int row = -1;
    for (size_t i = 0; i < m_stocks.size(); ++i)
        if (m_stocks[i]->key == pStock->key)
            row = static_cast<int>(i);
    if (row < 0) {
        AddListBoxText(list, pStock->GetName());
        m_stocks.push_back(pStock);
        row = static_cast<int>(m_stocks.size()) - 1;
    }
    ::SendMessageA(list, LB_SETSEL, FALSE, -1);
    ::SendMessageA(list, LB_SETSEL, TRUE, row);
    ShowCount(block);
    UpdateButtons();
    return TRUE;
}

LRESULT CDlgAddToBlock::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    if (lParam == 0 || wParam <= 1 || !AfxCameFromThisProcess(m_hWnd, dragMessage, wParam, lParam))
        return 0;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    return AddStockToBlock(FindStock(&info->key, false)) ? 1 : 0;
}

// The block's members are replaced through a file written aside, so a failed write leaves
// the block as it was.
void CDlgAddToBlock::OnDeleteCodes()
{
    const CString block = GetSelectedBlock();
    CPublicData* data = GetPublicData();
    const HWND list = ::GetDlgItem(m_hWnd, kAddToBlockStocks);
    if (block.IsEmpty() || data == nullptr || ::SendMessageA(list, LB_GETSELCOUNT, 0, 0) <= 0)
        return;
    std::vector<StockKey> removedKeys;
    int lastRemoved = -1, removed = 0;
    for (size_t i = 0; i < m_stocks.size(); ++i)
        if (::SendMessageA(list, LB_GETSEL, i, 0) > 0) {
            lastRemoved = static_cast<int>(i);
            ++removed;
            removedKeys.push_back(m_stocks[i]->key);
        }
    // The file's own keys less the chosen rows: members the market tables do not know stay.
    std::vector<StockKey> keys;
    if (!ReadBlockMembers(GetBlockFilePath(block), keys))
        return;
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const StockKey& key) {
                                  return std::find(removedKeys.begin(), removedKeys.end(), key) != removedKeys.end();
                              }),
               keys.end());
    if (data->ReplaceBlockKeys(block, keys) < 0)
        return;
    FillStocks(block);
    // The row now at the last removed one's place, or the last row.
    const int count = static_cast<int>(m_stocks.size());
    if (count > 0)
        ::SendMessageA(list, LB_SETSEL, TRUE, std::min(lastRemoved - removed + 1, count - 1));
    UpdateButtons();
}

CString CDlgAddToBlock::GetSelectedBlock() const { return GetSelectedListBoxText(::GetDlgItem(m_hWnd, kAddToBlockBlocks)); }

void CDlgAddToBlock::OnOK()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    const CString block = GetSelectedBlock();
    if (!block.IsEmpty()) {
        CWnd* parent = GetParent();
        LRESULT answer = 0;
        if (parent != nullptr && ::IsWindow(parent->GetSafeHwnd()))
            answer = AfxSendInProcess(parent->GetSafeHwnd(), message, kBlockChosen, reinterpret_cast<LPARAM>(&block));
        // A parent that did not take the block leaves it the active page's stocks.
        if (m_nMode == kAddToBlockAddMode && answer != 1)
            if (CPublicData* data = GetPublicData())
                data->AddStocksToBlock(block, kBlockAddStock, nullptr, "", FALSE);
        GetToolFrameServices().ReloadSelfSelectedCodes();
    }
    CVelBaseDialog::OnOK();
}
