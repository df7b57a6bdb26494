// The report table's columns: one descriptor per column, and the id -> column index.
#include <algorithm>
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
constexpr int32_t kSortByAbsoluteValue = 0x800000;

// Order inside the leading group; -1 for a column that is appended.
int LeadingRank(int id)
{
    switch (id) {
    case 11000: case 11020: case 11040: case 11066: case 11082: return 0;
    case kColRowNumber: return 1;
    case kColMineMark: return 2;
    case kColCode: return 3;
    case kColName: return 4;
    case kColNameMark: return 5;
    default: return -1;
    }
}
}  // namespace

void CZqGridTable::AddColumnById(int id)
{
    if (!IsColumnDefined(id) || GetColumnIndexById(id) >= 0)
        return;
    auto* descriptor = new ColumnDescriptor(static_cast<uint16_t>(id));
    if (id == kColOpen || id == kColPrice)
        *descriptor->mask |= kSortByAbsoluteValue;
    const int rank = LeadingRank(id);
    if (rank < 0) {
        m_columns.push_back(descriptor);
        RebuildColumnMap();
        return;
    }
    const int leading = std::min(m_fixedColCount, static_cast<int>(m_columns.size()));
    int at = leading;
    for (int i = 0; i < leading; ++i)
        if (LeadingRank(m_columns[static_cast<size_t>(i)]->ColumnId()) > rank) {
            at = i;
            break;
        }
    m_columns.insert(m_columns.begin() + at, descriptor);
    ++m_fixedColCount;
    RebuildColumnMap();
}

int CZqGridTable::OnColumnInserted(int id, int col)
{
    if (col < 0)
        return 1;
    const size_t at = std::min(static_cast<size_t>(col), m_columns.size());
    m_columns.insert(m_columns.begin() + static_cast<ptrdiff_t>(at), new ColumnDescriptor(static_cast<uint16_t>(id)));
    RebuildColumnMap();
    return col;
}

int CZqGridTable::OnColumnCopied(int fromCol, int col)
{
    if (col < 0)
        return 1;
    ColumnDescriptor* source = GetColumnObject(fromCol);
    if (source == nullptr)
        return col;
    auto* copy = new ColumnDescriptor(source->ColumnId());
    copy->UseOwnRecordOf(*source);
    copy->row = source->row;
    copy->state = source->state;
    const size_t at = std::min(static_cast<size_t>(col), m_columns.size());
    m_columns.insert(m_columns.begin() + static_cast<ptrdiff_t>(at), copy);
    RebuildColumnMap();
    return col;
}

int CZqGridTable::ReplaceColumn(int index, int id)
{
    if (index < 0)
        return 1;
    if (index >= static_cast<int>(m_columns.size()))
        return index;
    delete m_columns[static_cast<size_t>(index)];
    m_columns[static_cast<size_t>(index)] = new ColumnDescriptor(static_cast<uint16_t>(id));
    for (int row = 0; row < m_fixedRowCount; ++row)
        if (GridCell* cell = GetCell(row, index))
            cell->itemData = m_columns[static_cast<size_t>(index)];
    RebuildColumnMap();
    return index;
}

int CZqGridTable::OnColumnDeleted(int col)
{
    if (col >= 0 && col < static_cast<int>(m_columns.size())) {
        delete m_columns[static_cast<size_t>(col)];
        m_columns.erase(m_columns.begin() + col);
    }
    RebuildColumnMap();
    return 1;
}

void CZqGridTable::DeleteColumnDescriptors(int first, int end)
{
    const int count = static_cast<int>(m_columns.size());
    if (first == -1)
        first = 0;
    if (end == -1)
        end = count;
    first = std::max(0, first);
    end = std::min(count, end);
    if (first < end) {
        for (int i = first; i < end; ++i)
            delete m_columns[static_cast<size_t>(i)];
        m_columns.erase(m_columns.begin() + first, m_columns.begin() + end);
    }
    // Heading cells must not keep the descriptors that went.
    for (int row = 0; row < m_fixedRowCount && row < m_rowCount; ++row)
        for (int col = 0; col < m_colCount; ++col)
            if (GridCell* cell = GetCell(row, col))
                cell->itemData = nullptr;
    m_fixedColCount = 0;
    RebuildColumnMap();
}

ColumnDescriptor* CZqGridTable::GetColumnObject(int col)
{
    if (col < 0 || col >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[static_cast<size_t>(col)];
}

void* CZqGridTable::GetItemData(int row, int col)
{
    if (row == 0 || row < m_fixedRowCount)
        return GetColumnObject(col);
    return CZqGridCtrl::GetItemData(row, col);
}

ColumnDescriptor* CZqGridTable::GetColumnObjectById(int id, int* index)
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->ColumnId() == id) {
            if (index != nullptr)
                *index = static_cast<int>(i);
            return m_columns[i];
        }
    if (index != nullptr)
        *index = -1;
    return nullptr;
}

ColumnDescriptor* CZqGridTable::FindColumnObject(int id)
{
    return GetColumnObjectById(id, nullptr);
}

int CZqGridTable::GetColumnIndexById(int id)
{
    int index = -1;
    GetColumnObjectById(id, &index);
    return index;
}

int CZqGridTable::IndexOfColumnDescriptor(const ColumnDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return -1;
    for (int col = 0; col < m_colCount; ++col)
        if (GetItemData(0, col) == descriptor)
            return col;
    return -1;
}

int CZqGridTable::LookupColumnIndex(int id)
{
    void* value = nullptr;
    if (id < 0 || id > 0xFFFF || !m_columnIndex.Lookup(static_cast<WORD>(id), value))
        return -1;
    return static_cast<int>(reinterpret_cast<INT_PTR>(value));
}

void CZqGridTable::RebuildColumnMap()
{
    if (m_columns.empty()) {
        m_columnIndex.RemoveAll();
        return;
    }
    m_columnIndex.RemoveAll();
    m_columnIndex.InitHashTable(std::max(1u, static_cast<UINT>(static_cast<double>(m_columns.size()) * 1.2)));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const WORD id = m_columns[i]->ColumnId();
        void* existing = nullptr;
        if (!m_columnIndex.Lookup(id, existing))
            m_columnIndex.SetAt(id, reinterpret_cast<void*>(static_cast<INT_PTR>(i)));
    }
}

void CZqGridTable::SetColumnList(LPCSTR text)
{
    m_columnListText = text != nullptr ? text : "";
    RebuildColumnIndex();
}

uint16_t CZqGridTable::GetExtraDataFlags()
{
    uint16_t flags = 0;
    for (ColumnDescriptor* column : m_columns) {
        const int id = column->ColumnId();
        if (id >= 10204 && id <= 10215)
            flags |= 0x10;
        else if (id >= 10216 && id <= 10227)
            flags |= 0x20;
        else if (id >= 10238 && id <= 10250)
            flags |= 0x40;
    }
    return flags;
}
