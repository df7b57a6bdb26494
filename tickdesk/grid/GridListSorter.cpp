#include "tickdesk/grid/GridListSorter.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "shared/market/FinanceFile.h"
#include "shared/market/RecordSort.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kNameColumn = 10047;
constexpr int kCodeColumn = 10058;

void CopyKeyText(char (&out)[64], const CString& text)
{
    std::memset(out, 0, sizeof(out));
    std::memcpy(out, static_cast<LPCSTR>(text), std::min<size_t>(sizeof(out), static_cast<size_t>(text.GetLength())));
}

template <class Key>
void SortKeys(std::vector<Key>* keys, int16_t keyType, int direction)
{
    if (keys->empty())
        return;
    RecordSortSpec spec{};
    spec.data = keys->data();
    spec.recordSize = static_cast<int16_t>(sizeof(Key));
    spec.keyOffset = static_cast<int16_t>(sizeof(StockEntry*));
    spec.keyType = keyType;
    spec.first = 0;
    spec.last = static_cast<int32_t>(keys->size()) - 1;
    if (direction != 0)
        QuickSortRecords(&spec);
    else
        QuickSortRecordsDesc(&spec);
}
static_assert(offsetof(TextSortKey, text) == sizeof(StockEntry*), "text key follows the pointer");
static_assert(offsetof(NumberSortKey, value) == sizeof(StockEntry*), "number key follows the pointer");

double FinanceKeyValue(const StockEntry* stock, int id)
{
    if (stock == nullptr)
        return kInvalidItemValue;
    const FinanceRecord* record = FindFinanceData(&stock->key);
    if (record == nullptr)
        return 0.0;
    const FinanceRecord copy = *record;
    const double value = GetFinanceValue(reinterpret_cast<const float*>(&copy), static_cast<unsigned>(id));
    return static_cast<long long>(value) == static_cast<long long>(kInvalidItemValue) ? 0.0 : value;
}
}  // namespace

bool IsFinanceSortColumn(int id)
{
    return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199);
}

int GridListSorter::TakeLeadingEntries()
{
    const int fixed = m_grid != nullptr ? std::max(0, m_grid->GetFixedRowCount()) : 0;
    const size_t taken = std::min(m_list->size(), static_cast<size_t>(fixed));
    m_list->erase(m_list->begin(), m_list->begin() + static_cast<ptrdiff_t>(taken));
    m_leading = fixed;
    return fixed;
}

int GridListSorter::BuildNumberKeys()
{
    if (m_list == nullptr || columnId == -1)
        return 0;
    Clear();
    TakeLeadingEntries();
    if (m_list->empty())
        return 0;
    m_numberKeys.reserve(m_list->size());
    for (StockEntry* stock : *m_list)
        m_numberKeys.push_back({stock, FinanceKeyValue(stock, columnId)});
    return 1;
}

int GridListSorter::BuildTextKeys(std::vector<TextSortKey>* keys)
{
    TakeLeadingEntries();
    keys->resize(m_list->size());
    for (size_t i = 0; i < m_list->size(); ++i) {
        StockEntry* stock = (*m_list)[i];
        (*keys)[i].stock = stock;
        CopyKeyText((*keys)[i].text, stock == nullptr ? CString() : columnId == kNameColumn ? stock->GetName() : stock->GetCode());
    }
    return static_cast<int>(keys->size());
}

const NumberSortKey* GridListSorter::SortStockList(std::vector<StockEntry*>* list, int id, int newDirection)
{
    if (list == nullptr)
        return nullptr;
    bool changed = newDirection != direction;
    std::vector<TextSortKey> textKeys;
    bool textSort = false;
    if (id != columnId || static_cast<size_t>(m_leading) + m_numberKeys.size() != list->size()) {
        changed = true;
        m_list = list;
        columnId = id;
        if (IsFinanceSortColumn(id)) {
            if (!BuildNumberKeys())
                return nullptr;
        } else if (id == kNameColumn || id == kCodeColumn) {
            m_numberKeys.clear();  // keys of another column must not answer for this one
            if (BuildTextKeys(&textKeys) == 0)
                return nullptr;
            textSort = true;
        } else {
            return nullptr;
        }
    }
    direction = newDirection;
    if (!changed)
        return m_numberKeys.empty() ? nullptr : m_numberKeys.data();
    if (textSort)
        SortKeys(&textKeys, 64, newDirection);
    else
        SortKeys(&m_numberKeys, kKeyDouble, newDirection);
    m_list->assign(static_cast<size_t>(m_leading), nullptr);
    if (textSort) {
        for (const TextSortKey& key : textKeys)
            m_list->push_back(key.stock);
    } else {
        for (const NumberSortKey& key : m_numberKeys)
            if (key.stock != nullptr)
                m_list->push_back(key.stock);
    }
    return m_numberKeys.empty() ? nullptr : m_numberKeys.data();
}

void GridListSorter::SortStockListByValues(std::vector<StockEntry*>* list, int id, int newDirection,
                                           const std::function<double(const StockEntry*)>& valueOf)
{
    if (list == nullptr)
        return;
    Clear();
    m_list = list;
    columnId = id;
    direction = newDirection;
    TakeLeadingEntries();
    std::vector<StockEntry*> without;
    m_numberKeys.reserve(m_list->size());
    for (StockEntry* stock : *m_list) {
        if (stock == nullptr)
            continue;  // as the other sorts: no empty entry past the fixed rows
        const double value = valueOf(stock);
        if (std::isnan(value))
            without.push_back(stock);
        else
            m_numberKeys.push_back({stock, value});
    }
    // Equal values keep the list's order (the shared record sorter is no stable sort).
    std::stable_sort(m_numberKeys.begin(), m_numberKeys.end(), [newDirection](const NumberSortKey& a, const NumberSortKey& b) {
        return newDirection != 0 ? a.value < b.value : a.value > b.value;
    });
    m_list->assign(static_cast<size_t>(m_leading), nullptr);
    for (const NumberSortKey& key : m_numberKeys)
        m_list->push_back(key.stock);
    m_list->insert(m_list->end(), without.begin(), without.end());
}

double GridListSorter::GetSortedValue(int index, const StockEntry* stock) const
{
    if (index < 0 || index >= KeyCount())
        return 0.0;
    const NumberSortKey& key = m_numberKeys[static_cast<size_t>(index)];
    if (stock != nullptr && key.stock != stock)
        return 0.0;
    return key.value;
}

void GridListSorter::Clear()
{
    m_numberKeys.clear();
    m_numberKeys.shrink_to_fit();
    direction = -1;
    m_leading = 0;
}
