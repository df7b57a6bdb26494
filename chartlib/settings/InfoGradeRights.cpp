/*
 * Keeps the rights in string maps of owned records and a column map of plain integers, and answers
 * queries from them. The setters go through Store, the string lookups through Find, and both Clear
 * and the destructor free records through DeleteRecords. The queries below also weigh the
 * delivered flag, so filling the maps alone opens no column or name. Mind the polarity: the
 * Is...Denied methods return 1 for refused, the Get...Right methods 0.
 */
#include "chartlib/settings/InfoGradeRights.h"
#include <cstdint>

CInfoGradeRights::CInfoGradeRights() = default;

CInfoGradeRights::~CInfoGradeRights()
{
    // The maps hold bare pointers and free none of the records; m_columns stores integers, so it
    // needs no such pass.
    DeleteRecords(m_names);
    DeleteRecords(m_groups);
}

const CInfoGradeRights::RightRecord* CInfoGradeRights::Find(const CMapStringToPtr& map, const char* key)
{
    void* value = nullptr;
    if (key == nullptr || !map.Lookup(key, value))
        return nullptr;
    return static_cast<const RightRecord*>(value);
}

void CInfoGradeRights::Store(CMapStringToPtr& map, const char* key, int32_t right, const char* first,
                             const char* second)
{
    if (key == nullptr)
        return;
    void* value = nullptr;
    // A listed key keeps its record and is overwritten in place, so nothing leaks and pointers
    // from FindItemEntry stay valid until Clear.
    auto* record = map.Lookup(key, value) ? static_cast<RightRecord*>(value) : new RightRecord;
    record->right = right;
    record->first = first != nullptr ? first : "";
    record->second = second != nullptr ? second : "";
    map.SetAt(key, record);
}

void CInfoGradeRights::DeleteRecords(CMapStringToPtr& map)
{
    POSITION at = map.GetStartPosition();
    while (at != nullptr) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(at, key, value);
        delete static_cast<RightRecord*>(value);
    }
    // Must follow the loop, which leaves the map full of deleted pointers.
    map.RemoveAll();
}

int CInfoGradeRights::IsColumnDenied(int columnId) const
{
    void* value = nullptr;
    // The right itself is stored as the pointer value, so a column listed with right 0 reads back
    // as null and is refused.
    const bool open = m_rightsFlag != 0 &&
                      m_columns.Lookup(reinterpret_cast<void*>(static_cast<intptr_t>(columnId)), value) &&
                      value != nullptr;
    return open ? 0 : 1;
}

int CInfoGradeRights::IsNameDenied(const char* name) const
{
    if (m_rightsFlag == 0)
        return 1;
    const RightRecord* record = Find(m_names, name);
    return record != nullptr && record->right != 0 ? 0 : 1;
}

int CInfoGradeRights::GetGroupRight(const char* group) const
{
    const RightRecord* record = Find(m_groups, group);
    // Tested before the flag, so an unlisted group gives 1 even before delivery.
    if (record == nullptr)
        return 1;
    return m_rightsFlag != 0 ? record->right : 0;
}

int CInfoGradeRights::GetItemRight(const char* group, const char* item) const
{
    // Only the group's presence counts here: a group with right 0 and an item with right 3 give 3.
    if (Find(m_groups, group) == nullptr)
        return 1;
    if (m_rightsFlag == 0)
        return 0;
    const RightRecord* record = Find(m_names, item);
    return record != nullptr ? record->right : 0;
}

void CInfoGradeRights::Clear()
{
    DeleteRecords(m_names);
    DeleteRecords(m_groups);
    m_textPairs.RemoveAll();
    m_columns.RemoveAll();
    m_rightsFlag = 0;
    m_department = m_userNumber = 0;
    m_userNumberText.Empty();
    m_rankNumber.Empty();
    m_userName.Empty();
    m_displayName.Empty();
    m_gradeName.Empty();
    m_infoTip = 0;
    m_dailyAsset = m_member = -1;
    m_highestGrade.Empty();
    m_reportServer.Empty();
    SetReportCounts(0, 0, 0, 0);
}

void CInfoGradeRights::SetReportCounts(int32_t count, int32_t selectionCount, int32_t limit, int32_t selectionLimit)
{
    m_reportCount = count;
    m_selectionReportCount = selectionCount;
    m_reportStockLimit = limit;
    m_selectionStockLimit = selectionLimit;
}

void CInfoGradeRights::SetNameRight(const char* name, int32_t right, const char* first, const char* second)
{
    Store(m_names, name, right, first, second);
}

void CInfoGradeRights::SetGroupRight(const char* group, int32_t right, const char* first, const char* second)
{
    Store(m_groups, group, right, first, second);
}

void CInfoGradeRights::SetColumnRight(int columnId, int32_t right)
{
    m_columns.SetAt(reinterpret_cast<void*>(static_cast<intptr_t>(columnId)),
                    reinterpret_cast<void*>(static_cast<intptr_t>(right)));
}

CInfoGradeRights& GetInfoGradeRights()
{
    static CInfoGradeRights rights;
    return rights;
}
