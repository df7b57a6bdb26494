#include "formulaui/manager/DlgStockList.h"
#include <cstring>
#include "shared/market/StockEntry.h"

namespace {

// "600000 name": the name read up to its terminator within its bytes.
CString RowText(const StockEntry& entry) {
    const void* end = std::memchr(entry.name, 0, sizeof entry.name);
    const int length = end != nullptr ? static_cast<int>(static_cast<const char*>(end) - entry.name)
                                      : static_cast<int>(sizeof entry.name);
    return entry.key.GetCode() + " " + CString(entry.name, length);
}

}  // namespace

CDlgStockList::CDlgStockList(CWnd* owner) : CVelBaseDialog(kStockListTemplate, owner) {}

void CDlgStockList::Prepare(StockEntry* defaultStock, const std::vector<StockEntry*>& stocks) {
    m_defaultStock = defaultStock;
    m_stocks.clear();
    for (StockEntry* entry : stocks)
        if (entry != nullptr) m_stocks.push_back(entry);
}

BOOL CDlgStockList::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    FillList();
    return TRUE;
}

BOOL CDlgStockList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kRemove: RemoveSelected(); return TRUE;
        case kClear:
            m_stocks.clear();
            FillList();
            return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgStockList::FillList() {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    if (list == nullptr) return;
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const StockEntry* entry : m_stocks) {
        const CString text = RowText(*entry);
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CDlgStockList::RemoveSelected() {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    if (list == nullptr) return;
    // From the last down, so that the indexes still to remove stay valid.
    for (int i = static_cast<int>(m_stocks.size()) - 1; i >= 0; --i)
        if (::SendMessageA(list, LB_GETSEL, i, 0) > 0) m_stocks.erase(m_stocks.begin() + i);
    FillList();
}
