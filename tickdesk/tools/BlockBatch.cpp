/*
 * Lists the stocks of the active table and puts the marked ones into a block. A row's icon is its
 * mark and its item data is the stock pointer, so the list itself holds the whole state. The add
 * button opens the add-to-block dialog; the chosen block comes back as a "Compile Data" message
 * while that dialog runs, and the handler of that message does the adding.
 */
#include "tickdesk/tools/BlockBatch.h"
#include <commctrl.h>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/StockNameStart.h"
#include "tickdesk/tools/ToolFrameServices.h"

IMPLEMENT_DYNAMIC(CBlockBatch, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CBlockBatch, CVelBaseDialog)
    ON_BN_CLICKED(kBlockBatchAdd, OnAdd)
    ON_BN_CLICKED(kBlockBatchMarkAll, OnMarkAll)
    ON_BN_CLICKED(kBlockBatchClearAll, OnClearAll)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnListChanged)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr BYTE kTickListKind = 18;
constexpr int kShownRows = 2;  // the table's hand-over of the rows on screen
constexpr WPARAM kBlockChosen = 2;

// Image 1 means marked and image 0 unmarked; a row that cannot be read counts as unmarked.
bool IsMarked(CListCtrl& list, int row)
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return list.GetItem(&item) && item.iImage == 1;
}

}  // namespace

CBlockBatch::CBlockBatch(CWnd* pParent) : CVelBaseDialog(kBlockBatchDialog, pParent) {}

void CBlockBatch::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    // The list calls in OnInitDialog need m_list attached to its control first.
    DDX_Control(pDX, kBlockBatchList, m_list);
}

BOOL CBlockBatch::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockBatchAdd), FALSE);
    m_list.ShowWindow(SW_SHOW);
    m_list.SetListType(kTickListKind);
    m_list.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL);
    m_list.InsertColumn(0, "股票代码", LVCFMT_CENTER, 80);
    m_list.InsertColumn(1, "股票名称", LVCFMT_CENTER, 80);
    FillStockList();
    return TRUE;
}

// The rows the table shows now; the entries are the table's and outlive the dialog.
void CBlockBatch::FillStockList()
{
    CPtrArray stocks;
    GetToolFrameServices().CollectActiveTableStocks(kShownRows, stocks);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i) {
        auto* stock = static_cast<StockEntry*>(stocks[i]);
        if (stock == nullptr)
            continue;
        // Rows start with image 0, unmarked, which agrees with the add button being disabled at
        // the start.
        const int row = m_list.InsertItem(m_list.GetItemCount(), stock->GetCode(), 0);
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        m_list.SetItemText(row, 1, StockNameStart(stock->name, 8));
    }
}

void CBlockBatch::SetAllChecks(BOOL bCheck)
{
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        LVITEMA item = {};
        // With the image as the sole mask bit, the row's text and stock pointer stay untouched.
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = bCheck ? 1 : 0;
        m_list.SetItem(&item);
    }
    UpdateAddButton();
}

void CBlockBatch::UpdateAddButton()
{
    BOOL any = FALSE;
    const int count = m_list.GetItemCount();
    // Stops at the first marked row, since one is enough to enable the button.
    for (int row = 0; row < count && !any; ++row)
        any = IsMarked(m_list, row) ? TRUE : FALSE;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockBatchAdd), any);
}

LRESULT CBlockBatch::OnListChanged(WPARAM, LPARAM)
{
    UpdateAddButton();
    return 0;
}

void CBlockBatch::OnAdd()
{
    // The result of DoModal is not needed, because OnCompileData has added the stocks by the time
    // the dialog closes.
    CDlgAddToBlock dialog(kAddToBlockAddMode, this);
    dialog.DoModal();
}

int CBlockBatch::AddMarkedToBlock(const CString& block)
{
    CPtrArray marked;
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (IsMarked(m_list, row) && m_list.GetItemData(row) != 0)
            marked.Add(reinterpret_cast<void*>(m_list.GetItemData(row)));
    CPublicData* data = GetPublicData();
    // Without marked rows or block data the answer is 0 and no block is touched.
    return data != nullptr && marked.GetSize() > 0 ? data->AddStocksToBlock(block, kBlockAddStocks, &marked, "", FALSE) : 0;
}

// The add-to-block dialog's choice: the block takes the marked stocks, and the dialog is
// told (answer 1) not to add the page's own.
LRESULT CBlockBatch::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    // Registered messages can also come from other processes, where a pointer has no meaning here,
    // so the origin is checked before lParam is dereferenced.
    if (wParam != kBlockChosen || lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
        return 0;
    AddMarkedToBlock(*reinterpret_cast<const CString*>(lParam));
    return 1;
}
