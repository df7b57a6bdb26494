#include "tickdesk/tools/DlgSelectStock.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"

IMPLEMENT_DYNAMIC(CDlgSelectStock, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgSelectStock, CVelBaseDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, kSelectStockCategories, OnListChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, kSelectStockStocks, OnListChanged)
    ON_NOTIFY(NM_DBLCLK, kSelectStockStocks, OnListActivated)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxFoundRows = 500;  // typing lists at most this many matches
constexpr int kMaxTyped = 16;

CString FixedText(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

// What a row shows: the name, or the code when the security has none.
CString RowText(const StockEntry& stock)
{
    CString name = FixedText(stock.name, sizeof stock.name);
    name.Trim();
    return name.IsEmpty() ? FixedText(stock.key.code, sizeof stock.key.code) : name;
}

bool IsListedMarket(MarketType word, MarketType filter)
{
    if (word == 0x1400 || (word & 0xF000) == 0xF000)
        return false;
    return filter == 0 || (word & 0xF000) == (filter & 0xF000);
}

void SelectRow(HWND list, int row)
{
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }
}

void AddRow(HWND list, int row, const CString& text)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPSTR>(text.GetString());
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

CDlgSelectStock::CDlgSelectStock(CWnd* pParent) : CVelBaseDialog(kSelectStockDialog, pParent) {}

MarketType CDlgSelectStock::GetCategoryWord(int row) const
{
    return row >= 0 && row < GetCategoryCount() ? m_categories[static_cast<size_t>(row)] : 0;
}

const StockEntry* CDlgSelectStock::GetStockAt(int row) const
{
    return row >= 0 && row < GetStockCount() ? m_stocks[static_cast<size_t>(row)] : nullptr;
}

int CDlgSelectStock::GetSelectedStock() const
{
    return m_hWnd != NULL ? ListView_GetNextItem(Item(kSelectStockStocks), -1, LVNI_SELECTED) : -1;
}

BOOL CDlgSelectStock::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetWindowText((m_marketFilter & 0xF000) == 0x4000 || (m_marketFilter & 0xF000) == 0x5000 ? "选择合约"
                  : (m_marketFilter & 0xF000) == 0x8000                                       ? "选择货币"
                                                                                              : "选择股票");
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<LPSTR>("系统分类");
    ::SendMessageA(Item(kSelectStockTab), TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    FillCategories();
    SelectCategory(m_categories.empty() ? -1 : 0);
    return TRUE;
}

void CDlgSelectStock::FillCategories()
{
    m_categories.clear();
    const HWND list = Item(kSelectStockCategories);
    ListView_DeleteAllItems(list);
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || !IsListedMarket(word, m_marketFilter))
            return true;
        const int count = UsedCategoryCount(market->block);
        for (int i = 0; i < count; ++i) {
            const MarketCategory& category = market->block.categories[i];
            CString name = FixedText(market->block.categoryNames[i], kCategoryNameSize);
            name.Trim();
            if (name.IsEmpty() || category.totalTradeMinutes <= 0)
                continue;
            AddRow(list, static_cast<int>(m_categories.size()), name);
            m_categories.push_back(category.type);
        }
        return true;
    });
}

void CDlgSelectStock::SelectCategory(int row)
{
    const MarketType word = GetCategoryWord(row);
    std::vector<const StockEntry*> stocks;
    if (word != 0) {
        MarketInfo* market = GetMarketInfo(word);
        const int first = GetCategoryFirstIndex(word);
        const int count = GetCategoryStockCount(word);
        for (int i = first; market != nullptr && i < first + count; ++i)
            if (const StockEntry* stock = market->GetStock(i))
                stocks.push_back(stock);
    }
    m_filling = true;
    SelectRow(Item(kSelectStockCategories), row);
    m_filling = false;
    ShowStocks(std::move(stocks));
}

void CDlgSelectStock::ShowStocks(std::vector<const StockEntry*> stocks)
{
    m_filling = true;
    m_stocks = std::move(stocks);
    const HWND list = Item(kSelectStockStocks);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < m_stocks.size(); ++i)
        AddRow(list, static_cast<int>(i), RowText(*m_stocks[i]));
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    SelectRow(list, m_stocks.empty() ? -1 : 0);
    m_filling = false;
    UpdateOkButton();
}

void CDlgSelectStock::TypeCharacter(char ch)
{
    if (ch == '\b') {
        if (!m_typed.IsEmpty())
            m_typed = m_typed.Left(m_typed.GetLength() - 1);
    } else if (m_typed.GetLength() < kMaxTyped) {
        m_typed += ch;
    }
    ::SetDlgItemTextA(m_hWnd, kSelectStockHint, m_typed.IsEmpty() ? CString("可用键盘精灵进行选择") : "查找: " + m_typed);
    if (m_typed.IsEmpty()) {
        const HWND categories = Item(kSelectStockCategories);
        SelectCategory(ListView_GetNextItem(categories, -1, LVNI_SELECTED));
        return;
    }
    FindTyped();
}

// Codes that start with the typed text first, then pinyin initials that start with it and
// names that hold it, in market order.
void CDlgSelectStock::FindTyped()
{
    CString wanted = m_typed;
    wanted.MakeUpper();
    std::vector<const StockEntry*> byCode, byName;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || !IsListedMarket(word, m_marketFilter))
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            if (stock == nullptr || stock->key.type == 0)
                continue;
            if (Upper(FixedText(stock->key.code, sizeof stock->key.code)).Find(wanted) == 0)
                byCode.push_back(stock);
            else if (Upper(FixedText(stock->pinyin, sizeof stock->pinyin)).Find(wanted) == 0 ||
                     FixedText(stock->name, sizeof stock->name).Find(m_typed) >= 0)
                byName.push_back(stock);
            if (static_cast<int>(byCode.size()) >= kMaxFoundRows)
                return false;
        }
        return true;
    });
    byCode.insert(byCode.end(), byName.begin(), byName.end());
    if (static_cast<int>(byCode.size()) > kMaxFoundRows)
        byCode.resize(kMaxFoundRows);
    ShowStocks(std::move(byCode));
}

BOOL CDlgSelectStock::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_CHAR && m_hWnd != NULL && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        const auto ch = static_cast<unsigned>(pMsg->wParam);
        if (ch == '\b' || (ch > ' ' && ch < 0x7F)) {
            TypeCharacter(static_cast<char>(ch));
            return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgSelectStock::OnListChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    if (m_filling || (change->uChanged & LVIF_STATE) == 0)
        return;
    const bool selected = (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
    if (pNotify->idFrom == kSelectStockCategories && selected) {
        m_typed.Empty();
        SelectCategory(change->iItem);
    }
    UpdateOkButton();
}

void CDlgSelectStock::OnListActivated(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (GetSelectedStock() >= 0)
        OnOK();
}

void CDlgSelectStock::UpdateOkButton()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(GetSelectedStock() >= 0 || (m_nMode & kSelectStockReturnStock) == 0 ? TRUE : FALSE);
}

void CDlgSelectStock::OnOK()
{
    const StockEntry* stock = GetStockAt(GetSelectedStock());
    if ((m_nMode & kSelectStockReturnStock) != 0) {
        if (stock == nullptr)
            return;  // nothing chosen yet: the dialog stays
        if (m_pResult != nullptr)
            *m_pResult = stock->key;
    }
    CVelBaseDialog::OnOK();
}
