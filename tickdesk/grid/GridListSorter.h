// The sort state of a grid sorted by a list of keys rather than its own cells.
#pragma once
#include <cstdint>
#include <vector>

struct GridListSorter {
    int columnId = -1;
    void* list = nullptr;           // not owned
    std::vector<int32_t> keys;      // the key buffer
    int direction = -1;
};
