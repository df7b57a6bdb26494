// Per-thread tables kept by expression tree in small sets of ways: a tree's table stays while
// other trees come and go, and a set full of other trees gives up the one used least lately.
#pragma once
#include <cstddef>
#include <cstdint>

// The way of the set holding the tree's entry, else the one used least lately, marked as used
// now. Entry has `tree` and a `uint32_t used`.
template <typename Entry, typename Tree>
Entry& TreeKeptWay(Entry* set, size_t ways, const Tree* tree, uint32_t& uses) {
    Entry* slot = set;
    for (size_t way = 0; way < ways; ++way) {
        if (set[way].tree == tree) {
            slot = &set[way];
            break;
        }
        if (set[way].used < slot->used) slot = &set[way];
    }
    slot->used = ++uses;
    return *slot;
}
