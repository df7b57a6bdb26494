/*
 * Keeps one process-wide table of category entries by key and can refill it with the five star
 * levels.
 */
#include "tickdesk/info/InfoCategoryMap.h"

void InfoCategoryMap::Add(int32_t key, const char* name)
{
    InfoCategoryEntry entry;
    // Read before the insertion below, which may raise the count: after a clear, the five stars
    // get 0 to 4.
    entry.number = GetCount();
    entry.name = name;
    m_entries[key] = entry;
}

const InfoCategoryEntry* InfoCategoryMap::Find(int32_t key) const
{
    const auto found = m_entries.find(key);
    return found != m_entries.end() ? &found->second : nullptr;
}

InfoCategoryMap& GetInfoCategoryMap()
{
    static InfoCategoryMap map;
    return map;
}

void ResetInfoCategoryStars()
{
    static const char* const kStars[5] = {"★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★"};
    InfoCategoryMap& map = GetInfoCategoryMap();
    map.RemoveAll();
    for (int i = 0; i < 5; ++i)
        map.Add(1 << (23 + i), kStars[i]);
}
