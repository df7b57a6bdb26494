#include "tickdesk/tools/DlgAddToBlock.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/ListBoxText.h"

IMPLEMENT_DYNAMIC(CDlgAddToBlock, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAddToBlock, CVelBaseDialog)
    ON_LBN_SELCHANGE(kAddToBlockCategories, OnCategoryChanged)
    ON_LBN_SELCHANGE(kAddToBlockBlocks, OnBlockChanged)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kOwnStocks[] = "自选板块";
constexpr WPARAM kBlockChosen = 2;

CString BlockFile(LPCSTR name) { return GetFolderPath(kFolderBlock) + name; }

}  // namespace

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
    return TRUE;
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
    CPtrArray stocks;
    if (!block.IsEmpty())
        if (CPublicData* data = GetPublicData())
            data->ReadBlockFile(&stocks, block, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (const auto* stock = static_cast<const StockEntry*>(stocks.GetAt(i)))
            AddListBoxText(list, stock->GetName());
    CString count;
    count.Format("%s 股票数:%4d只", static_cast<LPCSTR>(block), static_cast<int>(stocks.GetSize()));
    ::SetDlgItemTextA(m_hWnd, kAddToBlockCount, block.IsEmpty() ? "" : static_cast<LPCSTR>(count));
}

CString CDlgAddToBlock::GetSelectedBlock() const { return GetSelectedListBoxText(::GetDlgItem(m_hWnd, kAddToBlockBlocks)); }

void CDlgAddToBlock::OnOK()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    const CString block = GetSelectedBlock();
    CWnd* parent = GetParent();
    if (!block.IsEmpty() && parent != nullptr && ::IsWindow(parent->GetSafeHwnd()))
        AfxSendInProcess(parent->GetSafeHwnd(), message, kBlockChosen, reinterpret_cast<LPARAM>(&block));
    CVelBaseDialog::OnOK();
}
