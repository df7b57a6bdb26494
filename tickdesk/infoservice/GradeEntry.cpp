/*
 * Finds grade entries either by row position, which walks the whole map, or by key, which uses the
 * hash lookup.
 */
#include "tickdesk/infoservice/GradeEntry.h"

// On a miss key keeps its old value; if two entries share a position, the first one in the map's
// own order wins.
bool FindKeyByPosition(const GradeEntryMap& map, int32_t position, int32_t& key)
{
    POSITION at = map.GetStartPosition();
    while (at != NULL) {
        int32_t k = 0;
        GradeEntry entry;
        map.GetNextAssoc(at, k, entry);
        if (entry.position == position) {
            key = k;
            return true;
        }
    }
    return false;
}

int FindRankEntry(const GradeEntryMap& table, int32_t key, GradeEntry& entry)
{
    return table.Lookup(key, entry) ? 1 : 0;
}
