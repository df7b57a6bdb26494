// The chart menu of a pane kind as a flat item list, for callers that draw their own menus.
// The list keeps one array of records; each build frees the previous one.
#pragma once
#include <windows.h>
#include <vector>
#include "tickdesk/pageviews/MenuListRecord.h"

using ContextMenuItemRecord = MenuListRecord;

// The item-list menu of a pane kind: 26073 (kinds 1, 2), 26070 (3), 26071 (4, 5), 26072 (6-9);
// 0 for others.
int ChartMenuIdForItems(int nPaneKind);

class ContextMenuItems {
public:
    // The records of the menu's first sub-menu (depth first); null and count 0 without one.
    const ContextMenuItemRecord* Build(HMENU hMenu, int& count);
    const ContextMenuItemRecord* Data() const { return m_records.empty() ? nullptr : m_records.data(); }

private:
    std::vector<ContextMenuItemRecord> m_records;
};
