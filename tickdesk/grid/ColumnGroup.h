// One named group of the column dictionary: its records by column id, and the ids in the
// order they were added (the field dialogs list a group in that order).
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/Position.h"

class ColumnProperty;

enum ColumnGroupKind : uint8_t {
    kColumnGroupOrdinary = 1,
    kColumnGroupInternal = 2,  // records made on demand
    kColumnGroupCustom = 3,
    kColumnGroupInformation = 4,
};

// Group flags.
constexpr uint8_t kColumnGroupInFile = 0x01;       // records read from and written to ColProperty.cfg
constexpr uint8_t kColumnGroupFixedHeading = 0x02; // the heading text never comes from the file

class ColumnGroup {
public:
    ColumnGroup(UINT buckets, uint8_t kind, uint8_t flags);
    ~ColumnGroup();  // frees the records still entered
    ColumnGroup(const ColumnGroup&) = delete;
    ColumnGroup& operator=(const ColumnGroup&) = delete;

    // Takes the record: the saved line of the id in section (when the group is kept in the
    // file) or the string table gives its heading, then it is entered. A record it replaces
    // stays alive until the dictionary is destroyed. Null does nothing.
    void AddColumn(uint16_t id, ColumnProperty* record, LPCSTR section);
    // Takes the record and enters it as it is. When the id is present already, its record
    // leaves the group instead (kept alive until the dictionary is destroyed) and the given
    // record is freed.
    void SetColumnDirect(uint16_t id, ColumnProperty* record);

    ColumnProperty* Lookup(uint16_t id) const;
    INT_PTR GetCount() const { return m_records.GetCount(); }
    // Takes the id's record out of the map (the order keeps the id); null when absent.
    ColumnProperty* Detach(uint16_t id);

    // Every (id, record): buckets by (id / 16) mod the bucket count, newest first in a bucket.
    POSITION GetStartPosition() const { return m_records.GetStartPosition(); }
    void GetNextAssoc(POSITION& position, uint16_t& id, ColumnProperty*& record) const;

    const std::vector<uint16_t>& Order() const { return m_order; }
    uint8_t Kind() const { return m_kind; }
    uint8_t Flags() const { return m_flags; }

private:
    void Enter(uint16_t id, ColumnProperty* record);

    CMapWordToPtr m_records;
    std::vector<uint16_t> m_order;
    uint8_t m_kind;
    uint8_t m_flags;
};
