/*
 * Shows the blocks that contain one stock in a modeless window. The constructor creates the
 * window, whose initialisation sets up the list and fills it; a refresh later swaps the stock and
 * fills it again. Activating a row sends that block's name to the active frame.
 */
#include "tickdesk/tools/BlockIncludeDlg.h"
#include "tickdesk/tools/StockNameStart.h"
#include <commctrl.h>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/ToolFrameServices.h"

IMPLEMENT_DYNAMIC(CBlockIncludeDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CBlockIncludeDlg, CVelBaseDialog)
    ON_BN_CLICKED(kBlockIncludeRefresh, OnRefresh)
    ON_NOTIFY(LVN_ITEMACTIVATE, kBlockIncludeList, OnItemActivate)
END_MESSAGE_MAP()

namespace {

constexpr int kBlockRowImage = 4;
constexpr int kCaptionNameBytes = 8;

}  // namespace

CBlockIncludeDlg::CBlockIncludeDlg(const StockEntry* pStock, CWnd* pParent)
    : CVelBaseDialog(kBlockIncludeDialog, pParent)
{
    // Stored before Create, because OnInitDialog runs inside Create and its Fill reads the stock.
    m_pStock = pStock;
    Create(kBlockIncludeDialog, pParent);
    if (m_hWnd != NULL)
        ShowWindowAnimated(SW_SHOW);
}

CBlockIncludeDlg::~CBlockIncludeDlg()
{
    // Cancelling just hides the window, so it can still exist here.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CBlockIncludeDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (CWnd* pParent = GetParent())
        CenterWindow(pParent);
    m_list.SubclassDlgItem(kBlockIncludeList, this);
    if (m_images.GetSafeHandle() == nullptr)
        m_images.Create(kBlockIconBitmap, 16, 1, RGB(0, 128, 128));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // The view type is a field of values, not separate flags, so it is cleared first: LVS_LIST is
    // 3, and adding LVS_REPORT, 1, to it would leave 3.
    const LONG style = ::GetWindowLongA(m_list.m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_list.m_hWnd, GWL_STYLE, (style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SINGLESEL);
    // One-click activation is cleared and two-click set, so OnItemActivate answers a double click.
    DWORD extended = m_list.GetExtendedStyle() & ~LVS_EX_ONECLICKACTIVATE;
    extended |= LVS_EX_UNDERLINEHOT | LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    m_list.SetExtendedStyle(extended);
    m_list.InsertColumn(0, "板块名称", LVCFMT_CENTER, 150);
    m_list.InsertColumn(1, "支数", LVCFMT_CENTER, 60);
    Fill();
    return FALSE;
}

int CBlockIncludeDlg::SetStock(const StockEntry* pStock)
{
    if (pStock == nullptr)
        return 0;
    m_pStock = pStock;
    return 1;
}

int CBlockIncludeDlg::Fill()
{
    if (m_pStock == nullptr || m_hWnd == NULL)
        return 0;
    SetWindowText(StockNameStart(m_pStock->name, kCaptionNameBytes) + "(" + m_pStock->GetCode() + ")所属板块");
    m_list.DeleteAllItems();
    CPublicData* data = GetPublicData();
    // Without block data the caption is set and the list stays empty, yet the answer is still 1.
    if (data == nullptr)
        return 1;
    CStringArray names;
    data->FindBlocksOfStock(m_pStock, names, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), names[i], kBlockRowImage);
        CString count;
        // Called without an array, just for its return value, which is shown as the stock count.
        count.Format("%i", data->ReadBlockFile(nullptr, names[i], FALSE, nullptr, nullptr, nullptr));
        m_list.SetItemText(row, 1, count);
    }
    return 1;
}

// The frame keeps the window for the next use.
void CBlockIncludeDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CBlockIncludeDlg::OnRefresh()
{
    // Without an active stock SetStock answers 0, and the present stock and rows remain.
    if (SetStock(GetToolFrameServices().GetActivePageStock()))
        Fill();
}

void CBlockIncludeDlg::OnItemActivate(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const HWND frame = GetToolActiveFrame();
    // The row is -1 when the activation hit no item.
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNotify)->iItem;
    if (frame == NULL || row < 0 || row >= m_list.GetItemCount())
        return;
    DragStockInfo info;
    info.Reset();
    info.SetText(m_list.GetItemText(row, 0));
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // The message carries the address of a local, so the receiver must finish with it before the
    // call returns.
    AfxSendInProcess(frame, dragMessage, 4101, reinterpret_cast<LPARAM>(&info));
}
