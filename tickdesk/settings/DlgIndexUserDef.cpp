#include "tickdesk/settings/DlgIndexUserDef.h"
#include <cstring>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/tools/DlgSelectStock.h"

namespace {

constexpr char kNotValidCode[] = "不是有效的代码，请重新选择！";
constexpr WORD kSelectStockForIndexBar = 2048;

// Tickers show indices and quotes, not blocks (0x1400, 0x1800) nor the markets from 0xF000.
bool IsTickerStock(MarketType word)
{
    const MarketType group = static_cast<MarketType>(word & 0xFFF0);
    return group != 0x1400 && group != 0x1800 && word < 0xF000;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgIndexUserDef, CVelBaseDialog)
    ON_BN_CLICKED(kIndexAddStock, OnAdd)
    ON_BN_CLICKED(kIndexDeleteStock, OnDelete)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
END_MESSAGE_MAP()

CDlgIndexUserDef::CDlgIndexUserDef(CWnd* pParent) : CVelBaseDialog(kIndexUserDefDialog, pParent) {}

BOOL CDlgIndexUserDef::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    for (int group = 0; group < 4; ++group)
        if (m_lists[group].SubclassDlgItem(kIndexGroupLists[group], this))
            m_lists[group].MakeDragList();
    if (m_pSeconds != nullptr)
        SetDlgItemInt(kIndexSecondsEdit, static_cast<UINT>(*m_pSeconds > 0 ? *m_pSeconds : 0), FALSE);
    ::CheckDlgButton(m_hWnd, kIndexShowThird, m_bShowThird ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kIndexShowFourth, m_bShowFourth ? BST_CHECKED : BST_UNCHECKED);
    CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance();
    if (GetActiveChildFrame() == nullptr || bar == nullptr)
        return TRUE;
    IndexBarSettings& settings = bar->GetSettings();
    for (int row = 0; row < kIndexGroupRows; ++row)
        for (int group = 0; group < 4; ++group) {
            IndexSlot& slot = settings.slots[row][group];
            if (!slot.IsSet())
                continue;
            if (const StockEntry* stock = FindStock(&slot.entry.key, false))
                AppendStock(m_lists[group], stock);
            else
                slot.entry.key.type = 0;  // gone from the tables: dropped on OK
        }
    m_bFilled = true;
    return TRUE;
}

BOOL CDlgIndexUserDef::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == LBN_SETFOCUS) {
        for (int group = 0; group < 4; ++group)
            if (id == kIndexGroupLists[group])
                m_pCurrent = &m_lists[group];
    } else if (code == EN_SETFOCUS && id == kIndexSecondsEdit) {
        m_pCurrent = nullptr;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgIndexUserDef::AppendStock(CDragListBox& list, const StockEntry* pStock)
{
    CString text = pStock->GetName();
    if (text.IsEmpty())
        text = pStock->GetCode();
    const int row = list.AddString(text);
    if (row >= 0)
        list.SetItemData(row, reinterpret_cast<DWORD_PTR>(pStock));
}

LRESULT CDlgIndexUserDef::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only this process's own senders are heard.
    if (lParam == 0 || !AcceptRegisteredMessage(m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), wParam, lParam))
        return 0;
    return AddStock(reinterpret_cast<const DragStockInfo*>(lParam));
}

LRESULT CDlgIndexUserDef::AddStock(const DragStockInfo* pInfo)
{
    if (m_pCurrent == nullptr || m_pCurrent->GetSafeHwnd() == NULL || pInfo == nullptr)
        return 0;
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return 1;
    const StockEntry* stock = FindStock(&pInfo->key, false);
    if (stock == nullptr)
        return 0;
    if (!IsTickerStock(stock->key.type)) {
        MessageBox(kNotValidCode, "提示", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CDragListBox& list = *m_pCurrent;
    for (int row = 0; row < list.GetCount(); ++row) {
        const auto* listed = reinterpret_cast<const StockEntry*>(list.GetItemData(row));
        if (listed != nullptr && IsSameStock(&listed->key, &stock->key)) {
            list.SetCurSel(row);
            return 0;
        }
    }
    if (list.GetCount() >= kIndexGroupRows) {
        const int selected = list.GetCurSel();
        list.DeleteString(static_cast<UINT>(selected >= 0 ? selected : list.GetCount() - 1));
    }
    AppendStock(list, stock);
    return reinterpret_cast<LRESULT>(frame->GetSafeHwnd());
}

void CDlgIndexUserDef::OnAdd()
{
    if (m_pCurrent == nullptr)
        return;
    CDragListBox* list = m_pCurrent;
    StockPickRequest request;
    CDlgSelectStock dialog(this);
    dialog.m_nMode = kSelectStockForIndexBar;
    dialog.m_pRequest = &request;
    if (dialog.DoModal() != IDOK)
        return;
    m_pCurrent = list;  // the picker took the focus from the list
    DragStockInfo info;
    info.SetCode(&request.key);
    AddStock(&info);
}

void CDlgIndexUserDef::OnDelete()
{
    if (m_pCurrent == nullptr || m_pCurrent->GetSafeHwnd() == NULL)
        return;
    const int row = m_pCurrent->GetCurSel();
    if (row >= 0)
        m_pCurrent->DeleteString(static_cast<UINT>(row));
}

void CDlgIndexUserDef::StoreList(IndexBarSettings& settings, int group)
{
    for (int row = 0; row < kIndexGroupRows; ++row)
        settings.slots[row][group].Clear();
    CDragListBox& list = m_lists[group];
    const int count = list.GetCount() < kIndexGroupRows ? list.GetCount() : kIndexGroupRows;
    for (int row = 0; row < count; ++row)
        if (const auto* stock = reinterpret_cast<const StockEntry*>(list.GetItemData(row)))
            settings.slots[row][group].entry.CopyFrom(stock);
}

void CDlgIndexUserDef::OnOK()
{
    BOOL translated = FALSE;
    const UINT seconds = GetDlgItemInt(kIndexSecondsEdit, &translated, FALSE);
    if (m_pSeconds != nullptr) {
        if (!translated || seconds > 0x7FFFFFFF / 1000) {
            MessageBox("请输入有效的秒数。", "提示", MB_OK | MB_ICONINFORMATION);
            GetDlgItem(kIndexSecondsEdit)->SetFocus();
            return;
        }
        *m_pSeconds = static_cast<int>(seconds);
    }
    m_bShowThird = ::IsDlgButtonChecked(m_hWnd, kIndexShowThird) == BST_CHECKED;
    m_bShowFourth = ::IsDlgButtonChecked(m_hWnd, kIndexShowFourth) == BST_CHECKED;
    // Lists never filled (no page frame) would empty every group: the records stay then.
    if (m_bFilled)
        if (CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance())
            for (int group = 0; group < 4; ++group)
                StoreList(bar->GetSettings(), group);
    EndDialog(IDOK);
}

BOOL RunIndexUserDefDialog(CWnd* pParent, int& seconds, uint8_t& showThird, uint8_t& showFourth)
{
    CDlgIndexUserDef dialog(pParent);
    dialog.m_pSeconds = &seconds;
    dialog.m_bShowThird = showThird != 0;
    dialog.m_bShowFourth = showFourth != 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    showThird = dialog.m_bShowThird ? 1 : 0;
    showFourth = dialog.m_bShowFourth ? 1 : 0;
    return TRUE;
}
