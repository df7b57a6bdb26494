/*
 * Carries the ranking menu's items between the profile and the dialog in three steps.
 * ReadRankItems returns the usable stored records and can also seed a map by column id;
 * BuildRankRecords turns a chosen column order plus the map's captions into records with fresh
 * command ids; WriteRankRecords puts the result in place of the old section. Captions thus survive
 * from read to write through the map, while command ids do not.
 */
#include "tickdesk/settings/RankItemRecords.h"
#include <algorithm>
#include <cstdio>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/grid/ColumnDictionary.h"

namespace {
constexpr int kExcludedColumns[] = {10047, 10058, 10073, 10074, 10075, 11080, 11081, 10152, 10153, 10125};
}  // namespace

bool IsRankExcludedColumn(int columnId)
{
    return std::find(std::begin(kExcludedColumns), std::end(kExcludedColumns), columnId) != std::end(kExcludedColumns);
}

std::vector<RankItemRecord> ReadRankItems(const char* profileFile, RankItemRecordMap* map)
{
    std::vector<RankItemRecord> items;
    if (profileFile == nullptr || profileFile[0] == '\0')
        return items;
    CStringArray keys;
    CPublicData::ReadIniSectionNames(kRankingMenuSection, keys, profileFile, nullptr);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const CString value = ReadProfileValue(kRankingMenuSection, keys[i], "", profileFile);
        const std::optional<RankingItem> item = RankingMenu::DecodeItem(value);
        // Values that do not decode and ids without column properties are dropped silently, so the
        // result can be shorter than the key list.
        if (!item || GetColProperty(item->columnId) == nullptr)
            continue;
        RankItemRecord record = *item;
        // A stored caption may lack its terminator: it is cut like a typed one.
        RankingMenu::SetCaption(record.descendingCaption, CString(item->descendingCaption, 32));
        RankingMenu::SetCaption(record.ascendingCaption, CString(item->ascendingCaption, 32));
        items.push_back(record);
        // emplace keeps an entry that is already there, so captions held in the map win over those
        // in the file.
        if (map != nullptr)
            map->emplace(record.columnId, record);
    }
    return items;
}

std::vector<RankItemRecord> BuildRankRecords(const std::vector<int>& chosen, const RankItemRecordMap& map)
{
    std::vector<RankItemRecord> records;
    int command = kFirstRankCommand;
    for (int id : chosen) {
        if (command >= kRankCommandEnd)
            break;
        if (GetColProperty(id) != nullptr) {
            RankItemRecord record;
            const auto found = map.find(id);
            if (found != map.end()) {
                record = found->second;
            } else {
                RankingMenu::SetCaption(record.descendingCaption, GetColumnName(id));
            }
            record.columnId = id;
            // Ids copied from the map are cleared, so a side without a caption ends with command
            // 0.
            record.descendingCommand = 0;
            record.ascendingCommand = 0;
            const bool descending = record.descendingCaption[0] != '\0';
            const bool ascending = record.ascendingCaption[0] != '\0';
            // From 27221, a column with both captions gets 27221 and 27222, the next with a
            // descending one alone gets 27223, and the one after starts at 27225.
            if (descending)
                record.descendingCommand = command++;
            if (ascending)
                record.ascendingCommand = command;
            if (!descending && !ascending) {
                RankingMenu::SetCaption(record.descendingCaption, GetColumnName(id));
                record.descendingCommand = command;
            }
            records.push_back(record);
        }
        ++command;
    }
    return records;
}

bool WriteRankRecords(const char* profileFile, const std::vector<RankItemRecord>& records)
{
    if (profileFile == nullptr || profileFile[0] == '\0')
        return false;
    ProfileWriteAside aside(profileFile);
    // Without this, columns no longer chosen would keep their old keys; with no records the
    // section is simply removed.
    aside.RemoveSection(kRankingMenuSection);
    for (const RankItemRecord& record : records) {
        char key[16];
        std::snprintf(key, sizeof key, "%i", static_cast<int>(record.columnId));
        aside.WriteString(kRankingMenuSection, key, RankingMenu::EncodeItem(record));
    }
    return aside.Commit();
}
