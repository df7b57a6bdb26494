#include "tickdesk/tools/ORNBlockPPageT.h"
#include <algorithm>
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/ListBoxText.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

IMPLEMENT_DYNAMIC(ORNBlockPPageT, CDialog)

BEGIN_MESSAGE_MAP(ORNBlockPPageT, CDialog)
    ON_CBN_SELCHANGE(kBlockStocksMarket, OnMarketChanged)
    ON_CBN_SELCHANGE(kBlockStocksCategory, OnCategoryChanged)
    ON_BN_CLICKED(kBlockStocksFilter, OnFilter)
    ON_EN_CHANGE(kBlockStocksSearchText, OnFilter)
    ON_BN_CLICKED(kBlockStocksAdd, OnAdd)
    ON_LBN_DBLCLK(kBlockStocksFound, OnAdd)
    ON_BN_CLICKED(kBlockStocksAddAll, OnAddAll)
    ON_BN_CLICKED(kBlockStocksRemove, OnRemove)
    ON_LBN_DBLCLK(kBlockStocksChosen, OnRemove)
    ON_BN_CLICKED(kBlockStocksRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(kBlockStocksUp, OnUp)
    ON_BN_CLICKED(kBlockStocksDown, OnDown)
END_MESSAGE_MAP()

namespace {

constexpr MarketType kExtendedCategories = 0x1140;

struct MarketGroup {
    const char* name;
    MarketType word;
};
constexpr MarketGroup kMarketGroups[] = {
    {"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000}};

CString RowText(const StockEntry* stock)
{
    const CString name = stock->GetName();
    return name.IsEmpty() ? stock->GetCode() : stock->GetCode() + " " + name;
}

int RowCount(HWND list) { return static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0)); }

void AppendRow(HWND list, const CString& text, LPARAM data)
{
    const LRESULT row = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    if (row >= 0)
        ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), data);
}

// The first row of the list that begins with text, or -1.
int FindRowStarting(HWND list, const CString& text)
{
    const int rows = RowCount(list);
    for (int i = 0; i < rows; ++i) {
        if (GetListBoxText(list, i).Left(text.GetLength()) == text)
            return i;
    }
    return -1;
}

// Moves one row from one list to the other: the source's selection stays at its index; in
// the target the row is selected, or an existing row that begins with its text.
void MoveRow(HWND from, HWND to, int row)
{
    const CString text = GetListBoxText(from, row);
    const LPARAM data = ::SendMessageA(from, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    ::SendMessageA(from, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    const int left = RowCount(from);
    if (left > 0)
        ::SendMessageA(from, LB_SETCURSEL, static_cast<WPARAM>(std::min(row, left - 1)), 0);
    int target = FindRowStarting(to, text);
    if (target < 0) {
        AppendRow(to, text, data);
        target = RowCount(to) - 1;
    }
    ::SendMessageA(to, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
}

void MoveSelected(HWND from, HWND to)
{
    const LRESULT row = ::SendMessageA(from, LB_GETCURSEL, 0, 0);
    if (row != LB_ERR)
        MoveRow(from, to, static_cast<int>(row));
}

void MoveAll(HWND from, HWND to)
{
    while (RowCount(from) > 0)
        MoveRow(from, to, 0);
    ::SendMessageA(to, LB_SETCURSEL, 0, 0);
}

void SwapRows(HWND list, int a, int b)
{
    const CString textA = GetListBoxText(list, a);
    const CString textB = GetListBoxText(list, b);
    const LPARAM dataA = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(a), 0);
    const LPARAM dataB = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(b), 0);
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(high), 0);
    ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(low), 0);
    const CString& lowText = low == a ? textB : textA;
    const CString& highText = low == a ? textA : textB;
    ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(low), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(lowText)));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(low), low == a ? dataB : dataA);
    ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(high), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(highText)));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(high), low == a ? dataA : dataB);
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(b), 0);
}

void MoveChosen(HWND list, int step)
{
    const LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return;
    const int to = static_cast<int>(row) + step;
    if (to < 0 || to >= RowCount(list))
        return;
    SwapRows(list, static_cast<int>(row), to);
}

void AddComboItem(HWND combo, const CString& text, DWORD_PTR value)
{
    const LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    if (item >= 0)
        ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(value));
}

DWORD_PTR SelectedValue(HWND combo)
{
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return item == CB_ERR ? 0 : static_cast<DWORD_PTR>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

CString Trimmed(const char* text, size_t size)
{
    CString name(text, static_cast<int>(strnlen(text, size)));
    name.Trim();
    return name;
}

// The offered categories of the market whose word is given: a name, trading minutes and a
// command number; from slot 30 on for the extended categories of 0x1140.
void AddMarketCategories(HWND combo, MarketInfo* market, MarketType group, int firstSlot)
{
    const MarketBlock& block = market->block;
    const int count = std::clamp<int>(block.categoryCount, 0, kMaxMarketCategories);
    for (int i = firstSlot; i < count; ++i) {
        const MarketCategory& category = block.categories[i];
        const CString name = Trimmed(block.categoryNames[i], kCategoryNameSize);
        if (name.IsEmpty() || category.totalTradeMinutes <= 0 || block.commandNumbers[i] <= 0)
            continue;
        if ((category.type & 0xF000) == group)
            AddComboItem(combo, name, category.type);
    }
}

}  // namespace

ORNBlockPPageT::ORNBlockPPageT(CWnd* pParent) : CDialog(kBlockStocksPage, pParent) {}

BOOL ORNBlockPPageT::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND markets = ::GetDlgItem(m_hWnd, kBlockStocksMarket);
    for (const MarketGroup& group : kMarketGroups)
        AddComboItem(markets, group.name, group.word);
    ::SendMessageA(markets, CB_SETCURSEL, 0, 0);
    m_wMarketGroup = kMarketGroups[0].word;
    FillCategories();
    HWND field = ::GetDlgItem(m_hWnd, kBlockStocksSearchField);
    AddComboItem(field, "代码", 0);
    AddComboItem(field, "名称", 1);
    ::SendMessageA(field, CB_SETCURSEL, 0, 0);
    FillFound(false);
    return TRUE;
}

void ORNBlockPPageT::FillCategories()
{
    HWND combo = ::GetDlgItem(m_hWnd, kBlockStocksCategory);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    AddComboItem(combo, "全部", 0);
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (word != 0x1400 && word != 0xF000 && market != nullptr)
            AddMarketCategories(combo, market, m_wMarketGroup, 0);
        return true;
    });
    if ((kExtendedCategories & 0xF000) == m_wMarketGroup) {
        if (MarketInfo* market = GetMarketInfo(0x1100))
            AddMarketCategories(combo, market, m_wMarketGroup, 30);
    }
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void ORNBlockPPageT::AddCategoryStocks(MarketType word, bool filter, const CString& text, bool byName)
{
    RangeItem item;
    item.code = static_cast<int32_t>(word | m_wMarketGroup);
    CPtrArray stocks;
    AppendRangeItemStocks(item, stocks);
    HWND found = ::GetDlgItem(m_hWnd, kBlockStocksFound);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i) {
        auto* stock = static_cast<StockEntry*>(stocks[i]);
        if (stock == nullptr)
            continue;
        const CString row = RowText(stock);
        if (filter && (byName ? row : stock->GetCode()).Find(text) < 0)
            continue;
        AppendRow(found, row, reinterpret_cast<LPARAM>(stock));
    }
}

void ORNBlockPPageT::FillFound(bool filter)
{
    ::SendDlgItemMessageA(m_hWnd, kBlockStocksFound, LB_RESETCONTENT, 0, 0);
    CString text;
    GetDlgItemText(kBlockStocksSearchText, text);
    const bool byName = SelectedValue(::GetDlgItem(m_hWnd, kBlockStocksSearchField)) == 1;
    HWND combo = ::GetDlgItem(m_hWnd, kBlockStocksCategory);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return;
    if (selected > 0) {
        AddCategoryStocks(static_cast<MarketType>(SelectedValue(combo)), filter, text, byName);
        return;
    }
    const int items = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 1; i < items; ++i) {
        const auto word = static_cast<MarketType>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        AddCategoryStocks(word, filter, text, byName);
    }
}

void ORNBlockPPageT::OnMarketChanged()
{
    m_wMarketGroup = static_cast<MarketType>(SelectedValue(::GetDlgItem(m_hWnd, kBlockStocksMarket)));
    FillCategories();
    OnCategoryChanged();
}

void ORNBlockPPageT::OnCategoryChanged() { FillFound(false); }

void ORNBlockPPageT::OnFilter()
{
    CString text;
    GetDlgItemText(kBlockStocksSearchText, text);
    FillFound(!text.IsEmpty());
}

void ORNBlockPPageT::OnAdd()
{
    MoveSelected(::GetDlgItem(m_hWnd, kBlockStocksFound), ::GetDlgItem(m_hWnd, kBlockStocksChosen));
}

void ORNBlockPPageT::OnAddAll()
{
    MoveAll(::GetDlgItem(m_hWnd, kBlockStocksFound), ::GetDlgItem(m_hWnd, kBlockStocksChosen));
}

void ORNBlockPPageT::OnRemove()
{
    MoveSelected(::GetDlgItem(m_hWnd, kBlockStocksChosen), ::GetDlgItem(m_hWnd, kBlockStocksFound));
}

void ORNBlockPPageT::OnRemoveAll()
{
    MoveAll(::GetDlgItem(m_hWnd, kBlockStocksChosen), ::GetDlgItem(m_hWnd, kBlockStocksFound));
}

void ORNBlockPPageT::OnUp() { MoveChosen(::GetDlgItem(m_hWnd, kBlockStocksChosen), -1); }

void ORNBlockPPageT::OnDown() { MoveChosen(::GetDlgItem(m_hWnd, kBlockStocksChosen), 1); }

void ORNBlockPPageT::LoadBlock(const CString& name)
{
    HWND chosen = ::GetDlgItem(m_hWnd, kBlockStocksChosen);
    ::SendMessageA(chosen, LB_RESETCONTENT, 0, 0);
    CPublicData* data = GetPublicData();
    if (name.IsEmpty() || data == nullptr)
        return;
    CPtrArray stocks;
    data->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i) {
        auto* stock = static_cast<StockEntry*>(stocks[i]);
        if (stock == nullptr)
            continue;
        const CString row = RowText(stock);
        if (FindRowStarting(chosen, row) < 0)
            AppendRow(chosen, row, reinterpret_cast<LPARAM>(stock));
    }
}

void ORNBlockPPageT::GetChosenStocks(CPtrArray& stocks) const
{
    HWND chosen = ::GetDlgItem(m_hWnd, kBlockStocksChosen);
    const int rows = RowCount(chosen);
    for (int i = 0; i < rows; ++i) {
        auto* stock = reinterpret_cast<void*>(::SendMessageA(chosen, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        if (stock != nullptr && stock != reinterpret_cast<void*>(LB_ERR))
            stocks.Add(stock);
    }
}
