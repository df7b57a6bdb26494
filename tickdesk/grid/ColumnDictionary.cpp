/*
 * Resolves a column id in two steps: fixed id ranges give a group name, then the group registered
 * under that name is searched for the id. Lookups, registration and teardown share one static
 * registry of raw pointers, so lookups by id find nothing until groups are registered. Teardown
 * collects the lines of the records in one rewrite of the column file, frees the records, and
 * commits the rewrite afterwards.
 */
#include "tickdesk/grid/ColumnDictionary.h"
#include <utility>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/RunLog.h"
#include "tickdesk/grid/ColumnFileRewrite.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnPropertyFile.h"

namespace {
constexpr int kInternalColumnWidth = 12;

// The pointers are owning, but the vectors free nothing themselves: the objects live until
// DestroyColumnGroup or DestroyColumnDictionary deletes them.
struct Registry {
    std::vector<std::pair<CString, ColumnGroup*>> groups;  // in the order they were registered
    std::vector<ColumnGroup*> replacedGroups;
    std::vector<ColumnProperty*> retiredRecords;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

struct IdRange {
    uint16_t first;
    uint16_t last;
    const char* group;
};

// Tested in this order; the first range that holds the id names its group.
constexpr IdRange kIdRanges[] = {
    {10000, 10099, "股票行情字段"}, {10203, 10502, "股票扩展行情"}, {10101, 10150, "股票扩展行情"},
    {11000, 11150, "明细表"},       {11151, 11170, "股本数据"},     {11172, 11221, "财务数据"},
    {11223, 11322, "联动分析"},     {11778, 11827, "level2"},       {11829, 11838, "单笔撤单字段"},
    {11840, 11849, "累计撤单字段"}, {11851, 11860, "买卖队列字段"}, {10152, 10201, "期货行情"},
    {11726, 11755, "资讯/EMAIL字段"}, {11324, 11523, "自定义"},     {11525, 11724, "内部使用"},
};

CString KeyOfId(uint16_t id)
{
    CString key;
    key.Format("%d", static_cast<int>(id));
    return key;
}

// The group's records go into the rewrite (kept groups only); then group and records are freed.
void DestroyGroupInto(const CString& name, ColumnGroup* group, ColumnFileRewrite& rewrite)
{
    if (group == nullptr)
        return;
    if (group->Flags() & kColumnGroupInFile) {
        POSITION position = group->GetStartPosition();
        while (position != NULL) {
            uint16_t id = 0;
            ColumnProperty* record = nullptr;
            group->GetNextAssoc(position, id, record);
            // The current width becomes the saved one before the line is formatted. The rewrite
            // keeps its own copy of the text, so the group can be deleted before the commit.
            record->savedWidth = record->width;
            rewrite.Set(name, KeyOfId(id), FormatColumnLine(*record));
        }
    }
    delete group;
}

void CommitRewrite(ColumnFileRewrite& rewrite)
{
    if (!rewrite.IsEmpty() && !rewrite.Commit())
        WriteRunLog("ColProperty.cfg could not be written; the old file is kept");
}
}  // namespace

// Only the low 16 bits count: -1 becomes 65535, which lies in no range, and 10151 falls in the gap
// between 10150 and 10152, so both give an empty name.
CString GroupNameOfColumnId(int id)
{
    const auto word = static_cast<uint16_t>(id);
    for (const IdRange& range : kIdRanges)
        if (word >= range.first && word <= range.last)
            return range.group;
    return CString();
}

// The comparison is exact and heeds case, so a group is found by id only when registered under the
// very text kIdRanges holds.
ColumnGroup* FindColumnGroup(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (auto& [groupName, group] : TheRegistry().groups)
        if (groupName.Compare(name) == 0)
            return group;
    return nullptr;
}

ColumnGroup* GroupOfColumnId(int id)
{
    const CString name = GroupNameOfColumnId(id);
    return name.IsEmpty() ? nullptr : FindColumnGroup(name);
}

// Unlike GetColProperty this makes no record, so asking about an internal id leaves its group
// unchanged.
bool IsColumnDefined(int id)
{
    ColumnGroup* group = GroupOfColumnId(id);
    return group != nullptr && group->Lookup(static_cast<uint16_t>(id)) != nullptr;
}

void RegisterColumnGroup(LPCSTR name, ColumnGroup* group)
{
    if (group == nullptr || name == nullptr || name[0] == '\0')
        return;
    Registry& registry = TheRegistry();
    for (auto& entry : registry.groups)
        if (entry.first.Compare(name) == 0) {
            // Registering the same group again must not list it as replaced, or
            // DestroyColumnDictionary would delete it twice.
            if (entry.second != group)
                registry.replacedGroups.push_back(entry.second);
            entry.second = group;
            return;
        }
    registry.groups.emplace_back(name, group);
}

std::vector<ColumnGroupName> GetColumnGroupNames()
{
    std::vector<ColumnGroupName> names;
    for (const auto& [name, group] : TheRegistry().groups)
        names.push_back({name, group->Kind()});
    return names;
}

int GetColumnGroupCount()
{
    return static_cast<int>(TheRegistry().groups.size());
}

ColumnProperty* GetColProperty(int id)
{
    const auto word = static_cast<uint16_t>(id);
    ColumnGroup* group = GroupOfColumnId(word);
    if (group == nullptr)
        return nullptr;
    if (ColumnProperty* record = group->Lookup(word))
        return record;
    // Only an internal group makes records on demand: 11600 gets one at its first request, while
    // an id without a record in another group gives null.
    if (group->Kind() != kColumnGroupInternal)
        return nullptr;
    auto* record = new ColumnProperty(word, -1, -1, -1, -1, -1, kInternalColumnWidth);
    group->AddColumn(word, record, "内部使用");
    return group->Lookup(word);
}

CString GetColumnName(int id)
{
    ColumnProperty* record = GetColProperty(id);
    return record != nullptr ? record->headingText : CString("无");
}

int32_t* GetColumnStylePtr(int id)
{
    ColumnProperty* record = GetColProperty(id);
    return record != nullptr ? &record->styleWord : nullptr;
}

int32_t* GetHeadingFormatPtr(int id)
{
    ColumnProperty* record = GetColProperty(id);
    return record != nullptr ? &record->headingFormat : nullptr;
}

// The caption is stored only when at least one listed column has a record. Each call appends, so a
// second call for a carrier extends its spanned list.
void SetSpanningCaption(LPCSTR caption, int carrierId, std::initializer_list<int> spannedIds)
{
    ColumnProperty* carrier = GetColProperty(carrierId);
    if (carrier == nullptr)
        return;
    for (int id : spannedIds) {
        if (id == -1 || id == 0)
            break;
        if (ColumnProperty* spanned = GetColProperty(id)) {
            carrier->spanningCaption = caption;
            carrier->spanned.push_back(spanned);
        }
    }
}

void RemoveColumn(int id)
{
    const auto word = static_cast<uint16_t>(id);
    const CString name = GroupNameOfColumnId(word);
    ColumnGroup* group = FindColumnGroup(name);
    if (group == nullptr || group->GetCount() == 0 || !(group->Flags() & kColumnGroupInFile))
        return;
    if (GetColProperty(word) != nullptr) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(name, KeyOfId(word), nullptr);
    }
    // Descriptors and spanned lists may still point to the detached record, so it is retired
    // instead of deleted.
    if (ColumnProperty* record = group->Detach(word))
        RetireColumnRecord(record);
}

// Hand a record over once, and only after it has left its group: the group frees the records it
// still holds, and the retired ones are deleted separately.
void RetireColumnRecord(ColumnProperty* record)
{
    if (record != nullptr)
        TheRegistry().retiredRecords.push_back(record);
}

void DestroyColumnGroup(LPCSTR name)
{
    Registry& registry = TheRegistry();
    for (auto it = registry.groups.begin(); it != registry.groups.end(); ++it) {
        if (it->first.Compare(name) != 0)
            continue;
        // Copied first, because erase destroys the entry that holds the name.
        const CString groupName = it->first;
        ColumnGroup* group = it->second;
        registry.groups.erase(it);
        ColumnFileRewrite rewrite(GetColumnPropertyFilePath());
        DestroyGroupInto(groupName, group, rewrite);
        CommitRewrite(rewrite);
        return;
    }
}

void DestroyColumnDictionary()
{
    Registry& registry = TheRegistry();
    ColumnFileRewrite rewrite(GetColumnPropertyFilePath());
    for (auto& [name, group] : registry.groups)
        DestroyGroupInto(name, group, rewrite);
    // The loop leaves deleted pointers in the list, so it is emptied at once. An empty list also
    // lets BuildColumnDictionary build again.
    registry.groups.clear();
    CommitRewrite(rewrite);
    for (ColumnGroup* group : registry.replacedGroups)
        delete group;
    registry.replacedGroups.clear();
    for (ColumnProperty* record : registry.retiredRecords)
        delete record;
    registry.retiredRecords.clear();
}
