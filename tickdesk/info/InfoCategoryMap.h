// The information categories by key, shared by the browser and the publishing dialog; the
// browser fills it with the five star levels.
#pragma once
#include <cstdint>
#include <map>
#include "platform/classlib/String.h"

struct InfoCategoryEntry {
    int32_t number = 0;
    CString name;
    int32_t word = 0;
    CString second;
};

class InfoCategoryMap {
public:
    void RemoveAll() { m_entries.clear(); }
    // The entry's number is the count before the insertion.
    void Add(int32_t key, const char* name);
    const InfoCategoryEntry* Find(int32_t key) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::map<int32_t, InfoCategoryEntry> m_entries;
};

InfoCategoryMap& GetInfoCategoryMap();
// Empties the map and enters the star keys 1 << 23 ... 1 << 27 as "★" ... "★★★★★".
void ResetInfoCategoryStars();
