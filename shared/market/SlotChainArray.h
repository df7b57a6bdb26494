// Growable array of linked slot chains: a head followed by value nodes.
#pragma once
#include <cstdint>
#include <vector>

struct SlotNode {
    void* value;
    SlotNode* next;
};

// Links count new empty nodes right after node (0 or less adds none); returns the last one
// linked, or node.
SlotNode* AppendListNodes(SlotNode* node, int16_t count);
// The node index steps after the one following node (0: the next node); null past the end.
SlotNode* GetListItemAt(SlotNode* node, int index);

class SlotChainArray {
public:
    static constexpr int kSlotsPerChain = 3;

    SlotChainArray() = default;
    ~SlotChainArray();
    SlotChainArray(const SlotChainArray&) = delete;
    SlotChainArray& operator=(const SlotChainArray&) = delete;

    // A new chain: a head and three nodes, all values null.
    SlotNode* AddChain();
    // Frees every chain and empties the array.
    void Clear();

    int GetCount() const { return static_cast<int>(chains_.size()); }
    SlotNode* GetAt(int index) const;

    // Records that keep a chain in a 32-bit field store this id (0 is none).
    uint32_t GetChainId(const SlotNode* head) const;
    SlotNode* FindChain(uint32_t id) const;

private:
    std::vector<SlotNode*> chains_;
};
