// The rank menu items of the quote report as the display-fields dialog edits them: the
// records of profile section "排名菜单项目" (the ranking menu's own 76-byte record), the
// friendly names kept while the dialog runs, and the command ids handed out on OK.
#pragma once
#include <map>
#include <vector>
#include "tickdesk/reports/RankingMenu.h"

using RankItemRecord = RankingItem;
// The dialog run's records by column id.
using RankItemRecordMap = std::map<int, RankItemRecord>;

constexpr int kFirstRankCommand = 27221;
constexpr int kRankCommandEnd = 27280;  // no item takes this id or one above it
constexpr int kMaxRankItems = 59;

// Columns that never become rank items (code, name, market marks and the like).
bool IsRankExcludedColumn(int columnId);

// The items of the profile's section in key order: each record that decodes whole and names
// a known column. Records for ids not yet in the map are copied into it.
std::vector<RankItemRecord> ReadRankItems(const char* profileFile, RankItemRecordMap* map);

// The records for the chosen columns in order, with command ids from 27221 on: a descending
// name takes an id and skips the next, an ascending name takes the one after; an entry
// without names takes its column name as descending name. Unknown columns use their step
// and are not written; the walk ends before 27280.
std::vector<RankItemRecord> BuildRankRecords(const std::vector<int>& chosen, const RankItemRecordMap& map);

// The section replaced by the records, in one move of the profile; false leaves the file as
// it was.
bool WriteRankRecords(const char* profileFile, const std::vector<RankItemRecord>& records);
