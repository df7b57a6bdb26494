/*
 * Frees and deep-copies formula trees together with what the node flags say each node owns. The
 * flags decide both how a payload is deleted and how it is rebuilt, so they have to match the
 * payload at all times. A copy shares no nodes or names with its original, and either may be freed
 * first.
 */
#include "formula/engine/ExprTree.h"
#include <cstring>
#include "formula/engine/CallArguments.h"
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/ZqDataSource.h"

namespace {

void FreePayload(ExprNode* node) {
    if (node->payload == nullptr) return;
    if (node->flags & kNodeOwnsCallRecord) delete static_cast<FunctionCallRecord*>(node->payload);
    else if (node->flags & kNodeOwnsReference) delete static_cast<FormulaReference*>(node->payload);
    else if (node->flags & kNodeOwnsDataSource) delete static_cast<DataSourceHolder*>(node->payload);
    // Cleared so that a second call finds nothing to delete.
    node->payload = nullptr;
}

char* CopyName(const char* name) {
    if (name == nullptr) return nullptr;
    size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

void CopyPayload(const ExprNode* from, ExprNode* to) {
    to->payload = nullptr;
    if (from->payload == nullptr) return;
    if (from->flags & kNodeOwnsCallRecord) {
        auto* record = new FunctionCallRecord();
        // The function itself is shared between both records; only the argument list is new, and
        // it points to nodes of the copied tree.
        record->m_pFunction = static_cast<const FunctionCallRecord*>(from->payload)->m_pFunction;
        // The compiler's rule: a function of fewer than two arguments takes the whole tree as one.
        const CFunExpresion* function = record->m_pFunction;
        // With a count of 1, the list gets the copied left tree as its single entry, whatever
        // operation is at its top. A count of 2, variable arguments or a null function go through
        // CollectCallArguments.
        if (function != nullptr && !function->TestFlags(kValueVariableArgs) && function->m_argumentCount < 2)
            record->m_pArgs->Append(to->left);
        else
            CollectCallArguments(to->left, record->m_pArgs);
        to->payload = record;
    } else if (from->flags & kNodeOwnsDataSource) {
        const CZqDataSource* source = static_cast<const DataSourceHolder*>(from->payload)->m_pSource;
        CZqDataSource* copy = source != nullptr ? new CZqDataSource(source->m_pRequest, source->m_flags) : nullptr;
        to->payload = new DataSourceHolder(copy);
    } else {
        // The payload stays null here, so the copy must not claim to own a reference record.
        to->flags &= static_cast<uint8_t>(~kNodeOwnsReference);
    }
}

}  // namespace

void FreeExprTree(ExprNode* node) {
    // What was kept about the tree's nodes (their names, their shared calls) goes with it.
    if (node != nullptr) InvalidateNameBindings();
    // Statement and comma chains nest to the left: walk them instead of recursing.
    while (node != nullptr) {
        FreeExprTree(node->right);
        ExprNode* left = node->left;
        node->left = node->right = nullptr;
        // A call record goes before the argument nodes its list points to, which are freed in the
        // next rounds.
        FreePayload(node);
        if (node->flags & kNodeOwnsName) delete[] node->name;
        delete node;
        node = left;
    }
}

ExprNode* CopyExprTree(const ExprNode* node) {
    if (node == nullptr) return nullptr;
    auto* copy = new ExprNode();
    copy->operation = node->operation;
    copy->flags = node->flags;
    copy->height = node->height;
    // Name and number share one union, so the flag must pick the member; copying the wrong one
    // would leave two nodes owning one name.
    if (node->flags & kNodeOwnsName) copy->name = CopyName(node->name);
    else copy->number = node->number;
    copy->left = CopyExprTree(node->left);
    copy->right = CopyExprTree(node->right);
    // Has to follow the copy of the left tree, because a call record's list is filled from it.
    CopyPayload(node, copy);
    return copy;
}

ExprNode* FindNamedNode(ExprNode* node, const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    for (; node != nullptr; node = node->left)
        if ((node->flags & kNodeOwnsName) && node->name != nullptr && _stricmp(node->name, name) == 0) return node;
    return nullptr;
}
