#include "formulaui/manager/DlgStockList.h"
#include <cstring>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/WizardKeyRecord.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr char kDuplicateText[] = "重复加入";
constexpr char kFixedText[] = "固定股票，不能删除!";
constexpr char kCaption[] = "提示";

CString RowText(const StockEntry& entry) {
    const void* end = std::memchr(entry.name, 0, sizeof entry.name);
    const int length = end != nullptr ? static_cast<int>(static_cast<const char*>(end) - entry.name)
                                      : static_cast<int>(sizeof entry.name);
    return CString(entry.name, length);
}

}  // namespace

CDlgStockList::CDlgStockList(CWnd* owner) : CVelBaseDialog(kStockListTemplate, owner) {}

void CDlgStockList::SetStocks(StockEntry* fixedStock, const std::vector<StockEntry*>& stocks) {
    m_fixedStock = fixedStock;
    m_stocks.clear();
    for (StockEntry* entry : stocks)
        if (entry != nullptr) m_stocks.push_back(entry);
}

BOOL CDlgStockList::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_list.SetListType(kListKind);
    if (m_list.SubclassDlgItem(kList, this)) {
        RECT client;
        ::GetClientRect(m_list.m_hWnd, &client);
        if (m_list.GetItemCount() == 0) m_list.InsertColumn(0, "名称", LVCFMT_LEFT, client.right - client.left - 4);
    }
    FillList();
    return TRUE;
}

void CDlgStockList::FillList() {
    if (m_list.GetSafeHwnd() == NULL) return;
    m_list.DeleteAllItems();
    if (m_fixedStock != nullptr) AppendRow(m_fixedStock);
    for (const StockEntry* entry : m_stocks) AppendRow(entry);
}

void CDlgStockList::AppendRow(const StockEntry* entry) {
    if (m_list.GetSafeHwnd() == NULL || entry == nullptr) return;
    m_list.InsertItem(m_list.GetItemCount(), RowText(*entry));
}

BOOL CDlgStockList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        switch (LOWORD(wParam)) {
        case kAdd: AskForStock(); return TRUE;
        case kRemove: RemoveSelected(); return TRUE;
        case kCancel: EndDialog(IDCANCEL); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgStockList::AskForStock() {
    WizardKeyRecord record{m_hWnd, 0};
    SendCompileData(kServiceKeyboardWizard, reinterpret_cast<LPARAM>(&record));
}

BOOL CDlgStockList::PreTranslateMessage(MSG* pMsg) {
    // Typed characters go to the main program's keyboard wizard first, which answers this
    // dialog; only the character is handed over, as the wizard takes it.
    if (pMsg->message == WM_CHAR && pMsg->wParam > ' ' && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        WizardKeyRecord record{m_hWnd, static_cast<int32_t>(pMsg->wParam)};
        if (SendCompileData(kServiceKeyboardWizard, reinterpret_cast<LPARAM>(&record)) != 0) return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgStockList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileDragData) {
        // The record is an address: only from a sender of this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return -1;
        return OnStockChosen(wParam, lParam);
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

bool CDlgStockList::IsListed(const StockKey& key) const {
    if (m_fixedStock != nullptr && m_fixedStock->key == key) return true;
    for (const StockEntry* entry : m_stocks)
        if (entry->key == key) return true;
    return false;
}

LRESULT CDlgStockList::OnStockChosen(WPARAM, LPARAM lParam) {
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    if (info == nullptr) return -1;
    StockKey key = info->key;
    auto* entry = reinterpret_cast<StockEntry*>(SendCompileData(kServiceStockOfKey, reinterpret_cast<LPARAM>(&key)));
    // The main program may answer another security when it does not know the key.
    if (entry == nullptr || !(entry->key == info->key)) return -1;
    if (IsListed(entry->key)) {
        ::MessageBoxA(m_hWnd, kDuplicateText, kCaption, MB_OK);
        return 0;
    }
    m_stocks.push_back(entry);
    AppendRow(entry);
    return 0;
}

void CDlgStockList::RemoveSelected() {
    if (m_list.GetSafeHwnd() == NULL) return;
    const int row = m_list.GetSelectionMark();
    if (row < 0) return;
    if (row == 0 && m_fixedStock != nullptr) {
        ::MessageBoxA(m_hWnd, kFixedText, kCaption, MB_OK);
        return;
    }
    const int index = m_fixedStock != nullptr ? row - 1 : row;
    if (index >= static_cast<int>(m_stocks.size())) return;
    m_list.DeleteItem(row);
    m_stocks.erase(m_stocks.begin() + index);
}
