// ZqNodePool: the node store of one list or map.
#pragma once
#include <cstddef>
#include "platform/classlib/Plex.h"

// The nodes of one collection: a chain of blocks and a free list threaded through the
// unused nodes. Nodes are raw memory; the collection constructs and destroys them.
class ZqNodePool {
public:
    ZqNodePool(size_t cbNode, size_t nBlockSize);
    ~ZqNodePool() { FreeAll(); }
    ZqNodePool(const ZqNodePool&) = delete;
    ZqNodePool& operator=(const ZqNodePool&) = delete;

    void* Take();
    void Give(void* pNode);
    // Frees every block; nodes still in use must have been destroyed.
    void FreeAll();
    size_t GetBlockSize() const { return m_nBlockSize; }

private:
    struct FreeNode {
        FreeNode* pNext;
    };
    size_t m_cbNode;
    size_t m_nBlockSize;
    CPlex* m_pBlocks = nullptr;
    FreeNode* m_pFree = nullptr;
};
