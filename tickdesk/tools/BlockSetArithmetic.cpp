/*
 * Combines two member lists into a new vector. One list becomes a key set and the other is walked
 * in order against it, so the result follows a list's order and never the set's. The pointers
 * returned are those passed in; no entry is copied.
 */
#include "tickdesk/tools/BlockSetArithmetic.h"
#include <cstring>
#include <set>
#include "shared/market/StockEntry.h"

namespace {

// Orders keys by their raw bytes; the order only has to be consistent for the set and never
// reaches the result.
struct KeyLess {
    bool operator()(const StockKey& x, const StockKey& y) const { return std::memcmp(&x, &y, sizeof(StockKey)) < 0; }
};
using KeySet = std::set<StockKey, KeyLess>;

// Each block is read once into a set for the membership checks.
KeySet KeysOf(const std::vector<const StockEntry*>& stocks)
{
    KeySet keys;
    for (const StockEntry* s : stocks)
        if (s != nullptr)
            keys.insert(s->key);
    return keys;
}

bool Holds(const KeySet& keys, const StockEntry* s) { return s != nullptr && keys.count(s->key) != 0; }

}  // namespace

std::vector<const StockEntry*> CombineBlocks(const std::vector<const StockEntry*>& a,
                                             const std::vector<const StockEntry*>& b, int operation, bool sameBlock)
{
    // A block against itself needs no lookup: the difference is empty, and union and intersection
    // are the block.
    if (sameBlock)
        return operation == kBlockDifference ? std::vector<const StockEntry*>() : a;
    std::vector<const StockEntry*> result;
    switch (operation) {
    case kBlockUnion: {
        result = a;
        const KeySet inA = KeysOf(a);
        // With A = X, Y and B = Y, Z, the set stops Y and lets Z through, giving X, Y, Z.
        for (const StockEntry* s : b)
            if (s != nullptr && !Holds(inA, s))
                result.push_back(s);
        break;
    }
    case kBlockDifference: {
        const KeySet inB = KeysOf(b);
        for (const StockEntry* s : a)
            if (!Holds(inB, s))
                result.push_back(s);
        break;
    }
    case kBlockIntersection: {
        const KeySet inA = KeysOf(a);
        for (const StockEntry* s : b)
            if (Holds(inA, s))
                result.push_back(s);
        break;
    }
    default:
        break;
    }
    return result;
}
