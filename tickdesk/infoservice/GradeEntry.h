// The four-field entry of the grade, service, rank and department maps: the row's position,
// its name, a number and a text. The maps hash their integer keys over 17 buckets.
#pragma once
#include <cstdint>
#include "platform/classlib/Map.h"
#include "platform/classlib/String.h"

struct GradeEntry {
    int32_t position = 0;
    CString name;
    int32_t value = 0;
    CString text;
};
using ServiceEntry = GradeEntry;

class GradeEntryMap : public CMap<int32_t, int32_t, GradeEntry, const GradeEntry&> {
public:
    GradeEntryMap() : CMap<int32_t, int32_t, GradeEntry, const GradeEntry&>(10) {}
};

// The key of the entry at the position; false when none has it.
bool FindKeyByPosition(const GradeEntryMap& map, int32_t position, int32_t& key);
// Copies the key's entry: 1 when present, else 0.
int FindRankEntry(const GradeEntryMap& table, int32_t key, GradeEntry& entry);
