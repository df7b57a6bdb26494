#include "tickdesk/pageviews/ContextMenuItems.h"

int ChartMenuIdForItems(int nPaneKind)
{
    switch (nPaneKind) {
    case 1:
    case 2:
        return 26073;
    case 3:
        return 26070;
    case 4:
    case 5:
        return 26071;
    case 6:
    case 7:
    case 8:
    case 9:
        return 26072;
    default:
        return 0;
    }
}

const ContextMenuItemRecord* ContextMenuItems::Build(HMENU hMenu, int& count)
{
    std::vector<ContextMenuItemRecord>().swap(m_records);
    count = 0;
    HMENU hFirst = hMenu != NULL ? ::GetSubMenu(hMenu, 0) : NULL;
    if (hFirst == NULL)
        return nullptr;
    FlattenMenuItems(m_records, count, hFirst, 0, FALSE);
    return Data();
}
