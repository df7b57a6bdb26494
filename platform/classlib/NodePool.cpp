#include "platform/classlib/NodePool.h"

namespace {

size_t NodeBytes(size_t cbNode)
{
    const size_t align = alignof(std::max_align_t);
    if (cbNode < sizeof(void*))
        cbNode = sizeof(void*);
    return (cbNode + align - 1) / align * align;
}

} // namespace

ZqNodePool::ZqNodePool(size_t cbNode, size_t nBlockSize)
    : m_cbNode(NodeBytes(cbNode)), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1)
{
}

void* ZqNodePool::Take()
{
    if (m_pFree == nullptr) {
        CPlex* block = CPlex::Create(m_pBlocks, m_nBlockSize, m_cbNode);
        char* bytes = static_cast<char*>(block->data());
        // Thread the new nodes so that they are handed out in address order.
        for (size_t i = m_nBlockSize; i-- > 0;) {
            FreeNode* node = reinterpret_cast<FreeNode*>(bytes + i * m_cbNode);
            node->pNext = m_pFree;
            m_pFree = node;
        }
    }
    FreeNode* node = m_pFree;
    m_pFree = node->pNext;
    return node;
}

void ZqNodePool::Give(void* pNode)
{
    FreeNode* node = static_cast<FreeNode*>(pNode);
    node->pNext = m_pFree;
    m_pFree = node;
}

void ZqNodePool::FreeAll()
{
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
    m_pFree = nullptr;
}
