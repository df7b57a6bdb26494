/*
 * Combines two named blocks into a result list that can be trimmed and then added to a block.
 * Choosing a group and saving share one modal dialog: RunBlockDialog notes the purpose in
 * m_nPending, the dialog answers with a "Compile Data" message, and TakeBlockName uses the noted
 * purpose to decide what the name is for. Compute takes the names back from the two name controls
 * and fills the list. The rows' item data is the sole store of the result, which deleting and
 * saving work on.
 */
#include "tickdesk/tools/BlockCalDlg.h"
#include <commctrl.h>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/BlockIncludeDlg.h"
#include "tickdesk/tools/BlockSetArithmetic.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/StockNameStart.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CBlockCalDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CBlockCalDlg, CVelBaseDialog)
    ON_BN_CLICKED(kBlockCalChoose1, OnChooseGroup1)
    ON_BN_CLICKED(kBlockCalChoose2, OnChooseGroup2)
    ON_CBN_SELCHANGE(kBlockCalOperation, OnOperationChanged)
    ON_BN_CLICKED(kBlockCalCompute, Compute)
    ON_BN_CLICKED(kBlockCalDeleteStocks, DeleteStocks)
    ON_BN_CLICKED(kBlockCalSave, SaveResult)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kChooseBlockMode = 32;
constexpr uint32_t kSaveBlockMode = 16;
constexpr int kResultImage = 3;
// The position in this array becomes the combo index and, through OnOperationChanged,
// m_nOperation, so the order must agree with the operation constants from kBlockUnion to
// kBlockIntersection.
const char* const kOperations[] = {"并集 (+)", "差集 (-)", "交集 (*)"};

// Collects the block's stock pointers without owning the stocks; data must not be null, which
// Compute checks beforehand.
std::vector<const StockEntry*> ReadBlock(CPublicData* data, const CString& name)
{
    CPtrArray stocks;
    data->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr);
    std::vector<const StockEntry*> out;
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        out.push_back(static_cast<const StockEntry*>(stocks[i]));
    return out;
}

}  // namespace

CBlockCalDlg::CBlockCalDlg(CWnd* pParent) : CVelBaseDialog(kBlockCalDialog, pParent) {}

BOOL CBlockCalDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kBlockCalResult, this);
    m_list.ShowWindow(SW_SHOW);
    // The strip is cut into images 16 pixels wide, with the teal colour as the transparent mask.
    if (m_images.GetSafeHandle() == nullptr)
        m_images.Create(kBlockIconBitmap, 16, 1, RGB(0, 128, 128));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // Selecting an entry by message raises no CBN_SELCHANGE, so the first entry has to agree with
    // m_nOperation's initial 0.
    const HWND combo = ::GetDlgItem(m_hWnd, kBlockCalOperation);
    for (const char* text : kOperations)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    m_list.InsertColumn(0, "股票代码", LVCFMT_CENTER, 80);
    m_list.InsertColumn(1, "股票名称", LVCFMT_CENTER, 80);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();
    EnableControl(kBlockCalCompute, FALSE);
    EnableControl(kBlockCalDeleteStocks, FALSE);
    EnableControl(kBlockCalSave, FALSE);
    EnableControl(kBlockCalChoose2, TRUE);
    ::SetFocus(::GetDlgItem(m_hWnd, kBlockCalChoose1));
    // FALSE keeps the focus just set on the first choose button; TRUE would let the dialog manager
    // move it to the default control.
    return FALSE;
}

bool CBlockCalDlg::RunBlockDialog(int choice, uint32_t mode)
{
    // Must be set before DoModal, because the answer that reads it arrives while the dialog is
    // still running.
    m_nPending = choice;
    CDlgAddToBlock dialog(mode, this);
    return dialog.DoModal() == IDOK;
}

void CBlockCalDlg::EnableComputeWhenChosen()
{
    if (m_bChosen1 && m_bChosen2)
        EnableControl(kBlockCalCompute, TRUE);
}

void CBlockCalDlg::OnChooseGroup1()
{
    if (RunBlockDialog(kChooseGroup1, kChooseBlockMode)) {
        // The shown result belonged to the previous first group, so it goes together with the
        // buttons that act on it. A cancelled dialog leaves it in place.
        m_list.DeleteAllItems();
        EnableControl(kBlockCalChoose1, TRUE);
        EnableControl(kBlockCalChoose2, TRUE);
        EnableControl(kBlockCalDeleteStocks, FALSE);
        EnableControl(kBlockCalSave, FALSE);
        SetStatus("计算结果:");
    }
    // Runs after a cancel too: the chosen flags are kept, so two groups picked earlier still
    // enable the compute button.
    EnableComputeWhenChosen();
}

void CBlockCalDlg::OnChooseGroup2()
{
    if (RunBlockDialog(kChooseGroup2, kChooseBlockMode))
        EnableControl(kBlockCalChoose2, TRUE);
    EnableComputeWhenChosen();
}

void CBlockCalDlg::OnOperationChanged()
{
    // Enabled without looking at the groups; Compute checks them itself and tells the user which
    // one is missing.
    EnableControl(kBlockCalCompute, TRUE);
    const int selection = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kBlockCalOperation, CB_GETCURSEL, 0, 0));
    // With nothing selected the combo answers -1, and the previous operation stays in force.
    if (selection >= kBlockUnion && selection <= kBlockIntersection)
        m_nOperation = selection;
}

void CBlockCalDlg::Compute()
{
    // Stays disabled after the run until a group or the operation is chosen again.
    EnableControl(kBlockCalCompute, FALSE);
    if (!m_bChosen1 || !m_bChosen2) {
        // At least one group is missing here, so a chosen first group means the second is the
        // missing one.
        const char* text = m_bChosen1 ? "请选择组合二!" : (m_bChosen2 ? "请选择组合一!" : "请选择两个股票组合!");
        ToolMessageBox(m_hWnd, text, "提示：", MB_ICONINFORMATION);
        EnableControl(kBlockCalChoose1, TRUE);
        return;
    }
    CPublicData* data = GetPublicData();
    if (data == nullptr)
        return;
    CString name1, name2;
    GetDlgItemText(kBlockCalName1, name1);
    GetDlgItemText(kBlockCalName2, name2);
    // The last argument tells CombineBlocks that both names denote the same block, compared
    // without regard to case.
    const std::vector<const StockEntry*> result =
        CombineBlocks(ReadBlock(data, name1), ReadBlock(data, name2), m_nOperation, name1.CompareNoCase(name2) == 0);
    ShowResult(result);
    EnableControl(kBlockCalDeleteStocks, !result.empty());
    EnableControl(kBlockCalSave, !result.empty());
    EnableControl(kBlockCalChoose1, TRUE);
    EnableControl(kBlockCalChoose2, TRUE);
}

void CBlockCalDlg::ShowResult(const std::vector<const StockEntry*>& stocks)
{
    CString status;
    status.Format("计算结果:共 %4d 只股票", static_cast<int>(stocks.size()));
    SetStatus(status);
    m_list.DeleteAllItems();
    for (const StockEntry* s : stocks) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), s->GetCode(), kResultImage);
        // The list keeps just the pointer; ResultStocks reads it back from here.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(s));
        m_list.SetItemText(row, 1, StockNameStart(s->name, 8));
    }
}

std::vector<const StockEntry*> CBlockCalDlg::ResultStocks() const
{
    std::vector<const StockEntry*> stocks;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        stocks.push_back(reinterpret_cast<const StockEntry*>(m_list.GetItemData(i)));
    return stocks;
}

void CBlockCalDlg::DeleteStocks()
{
    std::vector<int> selected;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    // With no row selected the command means the whole list, so it asks first.
    if (selected.empty()) {
        if (ToolMessageBox(m_hWnd, "确认要删除全部的结果？", "提示", MB_YESNOCANCEL | MB_ICONINFORMATION) == IDYES) {
            m_list.DeleteAllItems();
            EnableControl(kBlockCalChoose1, TRUE);
            EnableControl(kBlockCalChoose2, TRUE);
            EnableControl(kBlockCalDeleteStocks, FALSE);
            EnableControl(kBlockCalSave, FALSE);
            SetStatus("计算结果:");
        }
    } else {
        // Deletes from the bottom up, because removing a row shifts the indexes of those below it.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            m_list.DeleteItem(*it);
        // Selects the row that followed the last deleted one. Deleting rows 2, 4 and 5 of eight
        // gives 5 - 3 + 1 = 3, where the old row 6 now stands. If the end of the list was deleted,
        // the new last row is taken, and an emptied list gives -1 and no selection.
        int next = selected.back() - static_cast<int>(selected.size()) + 1;
        if (next >= m_list.GetItemCount())
            next = m_list.GetItemCount() - 1;
        if (next >= 0)
            m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    CString status;
    status.Format("删除结果:还有 %4d 只股票", m_list.GetItemCount());
    SetStatus(status);
    if (m_list.GetItemCount() == 0) {
        EnableControl(kBlockCalDeleteStocks, FALSE);
        EnableControl(kBlockCalSave, FALSE);
    }
}

void CBlockCalDlg::SaveResult()
{
    if (m_list.GetItemCount() == 0) {
        ToolMessageBox(m_hWnd, "没有要加入到板块的股票!", "提示", MB_ICONINFORMATION);
        return;
    }
    // The adding itself happens in TakeBlockName while this dialog runs.
    RunBlockDialog(kSaveResult, kSaveBlockMode);
}

LRESULT CBlockCalDlg::TakeBlockName(int choice, const CString& name)
{
    // Group choices answer 0. Saving answers 1, which tells the dialog that the stocks have been
    // dealt with here.
    switch (choice) {
    case kChooseGroup1:
        SetDlgItemText(kBlockCalName1, name);
        m_bChosen1 = true;
        return 0;
    case kChooseGroup2:
        SetDlgItemText(kBlockCalName2, name);
        m_bChosen2 = true;
        return 0;
    case kSaveResult: {
        CPtrArray stocks;
        for (const StockEntry* s : ResultStocks())
            if (s != nullptr)
                stocks.Add(const_cast<StockEntry*>(s));
        if (CPublicData* data = GetPublicData())
            data->AddStocksToBlock(name, kBlockAddStocks, &stocks, "", FALSE);
        return 1;
    }
    default:
        return 0;
    }
}

// The name pointer is the add-to-block dialog's, valid during the call only.
LRESULT CBlockCalDlg::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // The origin check comes before the dereference, since lParam is a pointer that has meaning in
    // this process alone.
    if (wParam != 2 || lParam == 0 || !AfxCameFromThisProcess(m_hWnd, ::RegisterWindowMessageA("Compile Data"), wParam, lParam))
        return 0;
    return TakeBlockName(m_nPending, *reinterpret_cast<const CString*>(lParam));
}
