// CPlex: the blocks from which lists and maps take their nodes, nBlockSize nodes at a time.
// The blocks are chained and freed together when the collection is emptied.
#pragma once
#include <cstddef>

// Aligned so that the nodes after the header suit any element type.
struct alignas(std::max_align_t) CPlex {
    CPlex* pNext;

    void* data() { return this + 1; }

    // A new block of nMax elements of cbElement bytes each, put at the head of the chain.
    static CPlex* Create(CPlex*& pHead, size_t nMax, size_t cbElement);
    // Frees this block and every block after it.
    void FreeDataChain();
};
