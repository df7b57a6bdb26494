// The result columns of one run: their (id, name) pairs in order and each column's double and
// text result for the current stock.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "platform/classlib/String.h"

struct ColumnName {
    int32_t id = 0;
    CString name;
};

class ColumnTable {
public:
    // Appends the pair; answers the id.
    int32_t AddName(int32_t id, LPCSTR name);
    // Stores the value under the id (the entry made with the invalid value first).
    void SetValue(int32_t id, double value);
    void SetText(int32_t id, LPCSTR text);
    // Every double becomes the invalid value, every text empty.
    void ResetValues();
    void Clear();

    const std::vector<ColumnName>& Names() const { return m_names; }
    // The name of an id; null when the table has none.
    const CString* FindName(int32_t id) const;
    // False when the id has no double.
    bool GetValue(int32_t id, double& value) const;
    bool GetText(int32_t id, CString& text) const;
    const std::map<int32_t, double>& Values() const { return m_values; }
    const std::map<int32_t, CString>& Texts() const { return m_texts; }

    int32_t m_reserved = 0;

private:
    std::vector<ColumnName> m_names;
    std::map<int32_t, double> m_values;
    std::map<int32_t, CString> m_texts;
};

// lParam of "Compile Data" 30: the columns with ids from firstId up to endId were named in the
// table.
struct ColumnNamingRecord {
    int32_t unused[6] = {};
    int32_t endId = 0;
    int32_t firstId = 0;
    ColumnTable* table = nullptr;
};
