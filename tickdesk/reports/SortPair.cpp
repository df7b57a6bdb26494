#include "tickdesk/reports/SortPair.h"
#include <cstddef>
#include "shared/market/RecordSort.h"

static_assert(sizeof(SortPair) < 0x7FFF && offsetof(SortPair, key) + sizeof(double) <= sizeof(SortPair));

void SortPairs(std::vector<SortPair>& pairs, bool ascending)
{
    if (pairs.size() < 2)
        return;
    RecordSortSpec spec = {};
    spec.data = pairs.data();
    spec.recordSize = static_cast<int16_t>(sizeof(SortPair));
    spec.keyOffset = static_cast<int16_t>(offsetof(SortPair, key));
    spec.keyType = kKeyDouble;
    spec.first = 0;
    spec.last = static_cast<int32_t>(pairs.size()) - 1;
    if (ascending)
        QuickSortRecords(&spec);
    else
        QuickSortRecordsDesc(&spec);
}
