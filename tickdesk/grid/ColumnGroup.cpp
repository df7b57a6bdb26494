/*
 * Holds one group's column records in a map, with the ids in adding order beside it. AddColumn
 * first settles the heading, SetColumnDirect skips that step, and both finish in Enter. A record
 * pushed out of the map goes to RetireColumnRecord instead of being freed, since pointers from
 * Lookup may still be in use; the destructor frees just those still entered.
 */
#include "tickdesk/grid/ColumnGroup.h"
#include <cstdlib>
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnPropertyFile.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {
// The string-table text of the number the heading holds, when the table has one.
void TakeHeadingFromStringTable(ColumnProperty& record)
{
    // A heading of "300" asks for string 300, while "Price" converts to 0 and stays. Loading into
    // a separate string keeps the heading when the table has no such entry.
    const long id = std::strtol(record.headingText, nullptr, 10);
    if (id <= 0 || id > 0xFFFF)
        return;
    CString text;
    if (text.LoadString(static_cast<UINT>(id)))
        record.headingText = text;
}
}  // namespace

ColumnGroup::ColumnGroup(UINT buckets, uint8_t kind, uint8_t flags) : m_kind(kind), m_flags(flags)
{
    m_records.InitHashTable(buckets > 0 ? buckets : 17);
}

ColumnGroup::~ColumnGroup()
{
    POSITION position = GetStartPosition();
    while (position != NULL) {
        uint16_t id = 0;
        ColumnProperty* record = nullptr;
        GetNextAssoc(position, id, record);
        delete record;
    }
    m_records.RemoveAll();
}

void ColumnGroup::AddColumn(uint16_t id, ColumnProperty* record, LPCSTR section)
{
    if (record == nullptr)
        return;
    CString line;
    if ((m_flags & kColumnGroupInFile) && ReadColumnLine(id, line, section)) {
        // A saved line with fewer than seven fields changes nothing, so the heading is looked up
        // as if no line existed.
        if (!ApplyColumnLine(*record, line, (m_flags & kColumnGroupFixedHeading) != 0))
            TakeHeadingFromStringTable(*record);
    } else {
        TakeHeadingFromStringTable(*record);
    }
    Enter(id, record);
}

void ColumnGroup::SetColumnDirect(uint16_t id, ColumnProperty* record)
{
    if (ColumnProperty* existing = Detach(id)) {
        RetireColumnRecord(existing);
        // The caller may pass the very record that was entered; it is retired by now and must not
        // be freed here.
        if (record != existing)
            delete record;
        return;
    }
    if (record != nullptr)
        Enter(id, record);
}

void ColumnGroup::Enter(uint16_t id, ColumnProperty* record)
{
    m_order.push_back(id);
    void*& slot = m_records[id];
    // A new id starts with a null slot, and entering the same pointer again must not retire it.
    if (slot != nullptr && slot != record)
        RetireColumnRecord(static_cast<ColumnProperty*>(slot));
    slot = record;
}

ColumnProperty* ColumnGroup::Lookup(uint16_t id) const
{
    void* record = nullptr;
    return m_records.Lookup(id, record) ? static_cast<ColumnProperty*>(record) : nullptr;
}

ColumnProperty* ColumnGroup::Detach(uint16_t id)
{
    ColumnProperty* record = Lookup(id);
    if (m_records.PLookup(id) != nullptr)
        m_records.RemoveKey(id);
    return record;
}

void ColumnGroup::GetNextAssoc(POSITION& position, uint16_t& id, ColumnProperty*& record) const
{
    WORD key = 0;
    void* value = nullptr;
    m_records.GetNextAssoc(position, key, value);
    id = key;
    record = static_cast<ColumnProperty*>(value);
}
