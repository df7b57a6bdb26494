// Reordering a detail table's records by a sort value: one {index, key} pair per record,
// sorted by key, then the records rebuilt in that order.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#pragma pack(push, 1)
struct DetailSortPair {
    int32_t index;  // 32 bits where the record's address once stood: 12-byte pairs, key at +4
    double key;
};
#pragma pack(pop)
static_assert(sizeof(DetailSortPair) == 12);

// Sorts the pairs by key (ascending or descending).
void SortDetailPairs(std::vector<DetailSortPair>& pairs, bool ascending);

// key(record, previous or null) gives each record's sort value.
template <class Record, class KeyOf>
void SortDetailRecords(std::vector<Record>& records, bool ascending, KeyOf key)
{
    if (records.size() < 2)
        return;
    std::vector<DetailSortPair> pairs(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        pairs[i] = {static_cast<int32_t>(i), key(records[i], i > 0 ? &records[i - 1] : nullptr)};
    SortDetailPairs(pairs, ascending);
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (const DetailSortPair& pair : pairs)
        sorted.push_back(std::move(records[static_cast<size_t>(pair.index)]));
    records.swap(sorted);
}
