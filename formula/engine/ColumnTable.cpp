/*
 * Stores a run's column names apart from its values and texts, which are keyed by column id.
 * Setting a value or text needs no prior name. Resetting between stocks keeps the names and the
 * map entries, while clearing drops everything.
 */
#include "formula/engine/ColumnTable.h"
#include "formula/engine/FormulaMarkers.h"

int32_t ColumnTable::AddName(int32_t id, LPCSTR name) {
    m_names.push_back(ColumnName{id, CString(name != nullptr ? name : "")});
    return id;
}

void ColumnTable::SetValue(int32_t id, double value) { m_values[id] = value; }

void ColumnTable::SetText(int32_t id, LPCSTR text) {
    CString& slot = m_texts[id];
    slot.Format("%s", text != nullptr ? text : "");
}

void ColumnTable::ResetValues() {
    // The entry stays, so GetValue still answers true afterwards and hands back the invalid value.
    for (auto& entry : m_values) entry.second = kInvalidValue;
    for (auto& entry : m_texts) entry.second.Empty();
}

void ColumnTable::Clear() {
    m_names.clear();
    m_values.clear();
    m_texts.clear();
}

const CString* ColumnTable::FindName(int32_t id) const {
    // Ids are not checked for duplicates when added; the first pair with the id wins.
    for (const ColumnName& name : m_names)
        if (name.id == id) return &name.name;
    return nullptr;
}

bool ColumnTable::GetValue(int32_t id, double& value) const {
    auto it = m_values.find(id);
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

bool ColumnTable::GetText(int32_t id, CString& text) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return false;
    text = it->second;
    return true;
}
