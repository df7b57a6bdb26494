/*
 * Stores display texts by id within named groups, each group keeping its entries in the order
 * first added plus an index from id to position; a lookup that misses gives an empty text.
 */
#include "formula/engine/FieldNameMap.h"
#include <cstdlib>

void FieldNameGroup::Add(uint16_t id, const CString& text) {
    auto found = m_index.find(id);
    if (found != m_index.end()) {
        m_entries[found->second].text = text;
        return;
    }
    // The size before the push is the new entry's position, so the index is filled first.
    m_index.emplace(id, m_entries.size());
    m_entries.push_back({id, text});
}

CString FieldNameGroup::GetText(uint16_t id) const {
    auto found = m_index.find(id);
    return found != m_index.end() ? m_entries[found->second].text : CString();
}

CString FieldNameGroup::GetText(const char* decimalId) const {
    // strtoul would skip leading blanks and take a sign, so the first character must be a digit.
    if (decimalId == nullptr || *decimalId < '0' || *decimalId > '9') return CString();
    char* end = nullptr;
    const unsigned long value = std::strtoul(decimalId, &end, 10);
    // 70000 is refused here, since the cast would wrap it to 4464.
    if (end == nullptr || *end != '\0' || value > 0xFFFF) return CString();
    return GetText(static_cast<uint16_t>(value));
}

FieldNameGroup& FieldNameMap::AddGroup(const char* name) { return m_groups[name != nullptr ? name : ""]; }

const FieldNameGroup* FieldNameMap::FindGroup(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = m_groups.find(name);
    return found != m_groups.end() ? &found->second : nullptr;
}

CString FieldNameMap::GetTitle(const char* group, uint16_t id) const {
    const FieldNameGroup* found = FindGroup(group);
    return found != nullptr ? found->GetText(id) : CString();
}
