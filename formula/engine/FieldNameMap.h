// Entry 7 of the shared formula objects: the main program's column and field names by group
// ("联动分析", "股本数据", "财务数据", "股票行情字段"). The main program builds and owns it; the
// formula library only reads it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/classlib/String.h"

struct FieldNameEntry {
    uint16_t id;
    CString text;
};

class FieldNameGroup {
public:
    // A second entry of the same id replaces the text.
    void Add(uint16_t id, const CString& text);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<FieldNameEntry>& Entries() const { return m_entries; }
    // The display text of the id; empty when the group lacks it.
    CString GetText(uint16_t id) const;
    // The same by the id written as a decimal number; empty for anything else.
    CString GetText(const char* decimalId) const;

private:
    std::vector<FieldNameEntry> m_entries;
    std::map<uint16_t, size_t> m_index;
};

class FieldNameMap {
public:
    // The group of that name, made empty when missing.
    FieldNameGroup& AddGroup(const char* name);
    const FieldNameGroup* FindGroup(const char* name) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // The text of an id in a group; empty when the group or the entry is missing.
    CString GetTitle(const char* group, uint16_t id) const;

private:
    std::map<std::string, FieldNameGroup> m_groups;
};
