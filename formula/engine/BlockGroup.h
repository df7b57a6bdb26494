// One block category of the block analysis: the page frame builds it (its blocks and their
// stocks, the universe, and after a run each stock's circulating capital and item values), the
// library's block-analysis dialog reads it and sets the names of the item formulas the run
// computes. The main program owns it; both modules of the process read it by pointer.
#pragma once
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class StockEntry;

// One block: its name and members (not owned).
struct BlockGroupBlock {
    CString name;
    CPtrArray stocks;  // StockEntry*
};

struct BlockGroup {
    CString name;
    CPtrArray blocks;  // BlockGroupBlock*, owned
    CPtrArray stocks;  // the universe: StockEntry*, not owned
    // Parallel to the universe after a run: the circulating capital, and the item values in the
    // order of the item formulas (empty when the stock was not computed).
    std::vector<double> weights;
    std::vector<std::vector<double>> values;
    // The dialog's item formula names, in column order (not owned).
    const std::vector<CString>* itemFormulas = nullptr;

    BlockGroup() = default;
    BlockGroup(const BlockGroup&) = delete;
    BlockGroup& operator=(const BlockGroup&) = delete;
    ~BlockGroup() { Clear(); }
    void Clear();
    // The results of the last run dropped, the universe kept.
    void ClearResults();

    int BlockCount() const { return static_cast<int>(blocks.GetSize()); }
    const BlockGroupBlock* Block(int index) const;
    BlockGroupBlock* AddBlock(const CString& blockName);
    const StockEntry* Stock(int index) const;
    int StockCount() const { return static_cast<int>(stocks.GetSize()); }
    // The values of universe stock k, or null when it has none.
    const std::vector<double>* ValuesOf(int k) const;
    double WeightOf(int k) const;
};

// The group set: the first group holds all blocks, then one per block category.
struct BlockGroupSet {
    std::vector<BlockGroup*> groups;  // owned
    BlockGroupSet() = default;
    BlockGroupSet(const BlockGroupSet&) = delete;
    BlockGroupSet& operator=(const BlockGroupSet&) = delete;
    ~BlockGroupSet() { FreeAll(); }
    void FreeAll();
    int Count() const { return static_cast<int>(groups.size()); }
    BlockGroup* At(int index) const;
};
