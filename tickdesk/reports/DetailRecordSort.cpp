#include "tickdesk/reports/DetailRecordSort.h"
#include <algorithm>

void SortDetailPairs(std::vector<DetailSortPair>& pairs, bool ascending)
{
    // Stable: records of equal value keep their order (trades of one price stay in time order).
    if (ascending)
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const DetailSortPair& a, const DetailSortPair& b) { return a.key < b.key; });
    else
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const DetailSortPair& a, const DetailSortPair& b) { return a.key > b.key; });
}
