// The record the tables sort rows or records with: an item and its floating sort key. The sort
// description takes its record size and the key's offset from this layout.
#pragma once
#include <vector>

struct SortPair {
    void* item;
    double key;
};

// Sorts the pairs by key, ascending or descending, with the shared record sorts.
void SortPairs(std::vector<SortPair>& pairs, bool ascending);
