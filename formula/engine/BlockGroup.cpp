/*
 * Manages the lifetime of block groups and gives bounds-checked access to their contents. Clearing
 * a group deletes its blocks but not the stocks they point at, and a set deletes its groups.
 * Weights and values share the universe's index, so clearing the universe drops them too.
 */
#include "formula/engine/BlockGroup.h"

void BlockGroup::Clear()
{
    // The array holds untyped pointers; the cast lets delete run the block's destructor, which
    // frees its name and member array.
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        delete static_cast<BlockGroupBlock*>(blocks.GetAt(i));
    blocks.RemoveAll();
    stocks.RemoveAll();
    ClearResults();
}

void BlockGroup::ClearResults()
{
    weights.clear();
    values.clear();
}

const BlockGroupBlock* BlockGroup::Block(int index) const
{
    return index >= 0 && index < blocks.GetSize() ? static_cast<const BlockGroupBlock*>(blocks.GetAt(index)) : nullptr;
}

BlockGroupBlock* BlockGroup::AddBlock(const CString& blockName)
{
    auto* block = new BlockGroupBlock;
    block->name = blockName;
    blocks.Add(block);
    return block;
}

const StockEntry* BlockGroup::Stock(int index) const
{
    return index >= 0 && index < stocks.GetSize() ? static_cast<const StockEntry*>(stocks.GetAt(index)) : nullptr;
}

const std::vector<double>* BlockGroup::ValuesOf(int k) const
{
    if (k < 0 || static_cast<size_t>(k) >= values.size() || values[static_cast<size_t>(k)].empty())
        return nullptr;
    return &values[static_cast<size_t>(k)];
}

double BlockGroup::WeightOf(int k) const
{
    // A 0.0 can mean a stored zero or no result for k.
    return k >= 0 && static_cast<size_t>(k) < weights.size() ? weights[static_cast<size_t>(k)] : 0.0;
}

void BlockGroupSet::FreeAll()
{
    for (BlockGroup* group : groups)
        delete group;
    groups.clear();
}

BlockGroup* BlockGroupSet::At(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < groups.size() ? groups[static_cast<size_t>(index)] : nullptr;
}
