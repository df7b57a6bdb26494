// The set arithmetic of two blocks: union, difference and intersection over whole keys, in the
// orders users see (union: A then B's new ones in B's order; difference: A's order;
// intersection: B's order).
#pragma once
#include <vector>

class StockEntry;

enum BlockSetOperation : int { kBlockUnion = 0, kBlockDifference = 1, kBlockIntersection = 2 };

// a and b are the two blocks' members in file order; sameBlock when both name one block.
std::vector<const StockEntry*> CombineBlocks(const std::vector<const StockEntry*>& a,
                                             const std::vector<const StockEntry*>& b, int operation, bool sameBlock);
