#include "tickdesk/reports/DetailRecordSort.h"
#include "shared/market/RecordSort.h"

void SortDetailPairs(std::vector<DetailSortPair>& pairs, bool ascending)
{
    if (pairs.size() < 2)
        return;
    RecordSortSpec spec{pairs.data(), static_cast<int16_t>(sizeof(DetailSortPair)), 4, kKeyDouble, 0,
                        static_cast<int32_t>(pairs.size()) - 1};
    if (ascending)
        QuickSortRecords(&spec);
    else
        QuickSortRecordsDesc(&spec);
}
