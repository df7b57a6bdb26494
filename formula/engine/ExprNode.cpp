/*
 * Serves plain nodes from one shared block pool; a request of another size goes to the global heap
 * instead.
 */
#include "formula/engine/ExprNode.h"
#include <new>
#include "formula/engine/RecycledBlocks.h"

namespace {
constinit RecycledBlocks g_nodes(sizeof(ExprNode));
}  // namespace

void* ExprNode::operator new(size_t size) { return size == sizeof(ExprNode) ? g_nodes.Take() : ::operator new(size); }

void ExprNode::operator delete(void* node, size_t size) noexcept {
    if (size == sizeof(ExprNode)) g_nodes.Give(node);
    else ::operator delete(node);
}
