/*
 * Turns a binary answer record into rows of text cells and looks them up by row, column, expected
 * name or key. Parse hands over to ParseInfoTable, which clears the old state, checks the function
 * number, the counts and the column names, and raises m_valid near its end. The readers test
 * m_valid, so after a refused answer they give -1 or empty text while the error text tells why.
 * m_columnMap leads from an expected name to its column, whatever order the answer uses.
 */
#include "tickdesk/infoservice/InfoTextTable.h"
#include <cstdio>
#include <cstdlib>
#include "shared/market/PacketBytes.h"
#include "shared/market/TextFields.h"

namespace {
constexpr int kRecordHead = 19;
constexpr char kSeparator[] = "\x01";
}  // namespace

CInfoTextTable::CInfoTextTable(uint16_t function, InfoAnswerFieldList names) : m_function(function)
{
    for (size_t i = 0; i < names.count; ++i) {
        m_names.emplace_back(names.names[i]);
        m_columnMap.push_back(static_cast<int32_t>(i));
    }
}

CInfoTextTable::~CInfoTextTable() = default;

int CInfoTextTable::GetColumnCount() const
{
    if (!m_valid || m_rows.IsEmpty())
        return -1;
    return static_cast<int>(m_rows[0].size());
}

int CInfoTextTable::GetRowCount() const { return m_valid ? m_rows.GetSize() : -1; }

int CInfoTextTable::GetColumn(int column, std::vector<std::string>& out) const
{
    out.clear();
    // Without rows GetColumnCount gives -1, so any column is refused here. By then out has been
    // emptied, whereas GetRow leaves out untouched when it refuses.
    if (!m_valid || column < 0 || column >= GetColumnCount())
        return -1;
    for (int row = 0; row < m_rows.GetSize(); ++row)
        out.push_back(GetCell(row, column));
    return static_cast<int>(out.size());
}

int CInfoTextTable::GetRow(int row, std::vector<std::string>& out) const
{
    if (!m_valid || row < 0 || row >= m_rows.GetSize())
        return -1;
    out = m_rows[static_cast<size_t>(row)];
    return static_cast<int>(out.size());
}

std::string CInfoTextTable::GetCell(int row, int column) const
{
    if (!m_valid || row < 0 || row >= m_rows.GetSize() || column < 0)
        return std::string();
    const std::vector<std::string>& values = m_rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < values.size() ? values[static_cast<size_t>(column)] : std::string();
}

int CInfoTextTable::Parse(const uint8_t* record, int length) { return ParseInfoTable(*this, record, length); }

void CInfoTextTable::Reset()
{
    m_valid = 0;
    m_rows.RemoveAll();
}

int CInfoTextTable::ColumnOf(int k) const
{
    return k >= 0 && static_cast<size_t>(k) < m_columnMap.size() ? m_columnMap[static_cast<size_t>(k)] : -1;
}

const std::string* CInfoTextTable::KeyOf(int row) const
{
    // The row is not checked: both callers walk m_rows within its size. The returned pointer
    // reaches into m_rows and dies with the next Parse or Reset.
    const int column = ColumnOf(1);
    const std::vector<std::string>& values = m_rows[static_cast<size_t>(row)];
    return column >= 0 && static_cast<size_t>(column) < values.size() ? &values[static_cast<size_t>(column)] : nullptr;
}

int CInfoTextTable::FindRowsByKeyLength(int length, std::vector<int>& out) const
{
    out.clear();
    if (!m_valid)
        return -1;
    for (int row = 0; row < m_rows.GetSize(); ++row)
        if (const std::string* key = KeyOf(row); key != nullptr && static_cast<int>(key->size()) == length)
            out.push_back(row);
    return static_cast<int>(out.size());
}

int CInfoTextTable::FindChildRows(const std::string& prefix, std::vector<int>& out) const
{
    out.clear();
    if (!m_valid || prefix.empty())
        return -1;
    for (int row = 0; row < m_rows.GetSize(); ++row) {
        const std::string* key = KeyOf(row);
        // Prefix "01" takes "01A" but neither "01" nor "01AB", so direct children are found and
        // deeper levels are not.
        if (key != nullptr && key->size() == prefix.size() + 1 && key->compare(0, prefix.size(), prefix) == 0)
            out.push_back(row);
    }
    return static_cast<int>(out.size());
}

int ParseInfoTable(CInfoTextTable& table, const uint8_t* record, int length)
{
    table.m_valid = 0;
    table.m_rows.RemoveAll();
    table.m_errorCode = 0;
    table.m_errorText.Empty();
    if (record == nullptr || length < kRecordHead || ValueAt<uint16_t>(record, 4) != table.m_function) {
        table.m_errorText = kTableWrongFunction;
        return 0;
    }
    const uint32_t announced = ValueAt<uint32_t>(record, 11);
    // The text ends at the shorter of the announced length and the bytes present: 500 announced in
    // a 119-byte record gives 119 - 19 = 100 bytes. The length test above keeps this subtraction
    // from wrapping.
    const uint32_t room = static_cast<uint32_t>(length - kRecordHead);
    const std::string text(reinterpret_cast<const char*>(record + kRecordHead), announced < room ? announced : room);
    const int32_t errorFlag = ValueAt<int32_t>(record, 15);
    std::vector<std::string> fields;
    const int n = SplitTextFields(text, fields, kSeparator);
    if (n < 2) {
        table.m_errorCode = errorFlag;
        if (n == 1)
            table.m_errorText = fields[0].c_str();
        if (table.m_errorText.IsEmpty())
            table.m_errorText.Format(kTableIncompleteFormat, static_cast<int>(static_cast<int16_t>(table.m_function)));
        return 0;
    }
    // In a table of two columns, fields 0 and 1 are the counts and 2 and 3 the names, so the first
    // row's values are fields 4 and 5.
    if (errorFlag != 0) {
        // An error table: its first row's error_no and error_info.
        table.m_errorCode = n >= 5 ? std::atoi(fields[4].c_str()) : errorFlag;
        table.m_errorText = n >= 6 ? fields[5].c_str() : kTableCountMismatch;
        return 0;
    }
    const int64_t c = std::atoi(fields[0].c_str());
    const int64_t r = std::atoi(fields[1].c_str());
    // The fields are two counts, c names and r rows of c values: c = 3 and r = 2 need 3 * 3 + 2 =
    // 11. In 64 bits the product cannot overflow for any two int counts.
    if (c < 0 || r < 0 || c * (r + 1) + 2 != n) {
        table.m_errorText = kTableCountMismatch;
        return 0;
    }
    table.m_rows.RemoveAll();
    // Back to -1 first, so that columns left from the constructor or an earlier answer cannot hide
    // a name missing from this one.
    table.m_columnMap.assign(table.m_names.size(), -1);
    for (int64_t i = 0; i < c; ++i) {
        const int k = FindStringNoCase(table.m_names, fields[static_cast<size_t>(2 + i)], 0);
        if (k >= 0)
            table.m_columnMap[static_cast<size_t>(k)] = static_cast<int32_t>(i);  // the last such column is kept
    }
    size_t matches = 0;
    for (int32_t column : table.m_columnMap)
        matches += column >= 0 ? 1 : 0;
    if (matches != table.m_names.size()) {
        table.m_errorText = kTableStructureMismatch;
        return 0;
    }
    table.m_rows.Resize(static_cast<int>(r), static_cast<int>(c));
    for (int64_t j = 0; j < r; ++j)
        for (int64_t i = 0; i < c; ++i)
            table.m_rows[static_cast<size_t>(j)][static_cast<size_t>(i)] =
                fields[static_cast<size_t>(2 + c + j * c + i)];
    // An answer with matching names but no rows returns 1 and still stays invalid, so callers must
    // look at IsValid as well as at the result.
    table.m_valid = r >= 1 && !table.m_rows.IsEmpty() ? 1 : 0;
    return 1;
}
