// The chart panes' information-mine hooks open the information browser with the pane's list.
#pragma once
#include <memory>
#include <vector>
#include "tickdesk/info/DlgZqInfoDataBrowse.h"

class InfoMineList;
struct InfoMineRecord;

// The pane's lists as day groups of 256-byte records (the groups own their records).
struct InfoMineGroups {
    std::vector<std::unique_ptr<InfoDayGroup>> days;
    std::vector<InfoIndexRecord> records;
    CPtrArray array;  // InfoDayGroup*, in the pane's order
};
// Minute lists: one undated group per list group, each item's own record bytes.
void BuildMinuteGroups(const InfoMineList& list, InfoMineGroups& out);
// K-line lists: one group per date, in the list's order of first appearance.
void BuildBarGroups(const std::vector<InfoMineRecord>& list, InfoMineGroups& out);

void InstallInfoBrowserHooks();
