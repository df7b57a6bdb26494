// Freeing and copying compiled formula trees with the payloads their nodes own.
#pragma once

#include <cstdint>

struct ExprNode;

// Frees both sub-trees, then the node: its owned name (a new[] array) and payload go with it.
void FreeExprTree(ExprNode* node);
// A deep copy: names are copied, a call record gets its own argument list over the copied
// argument tree, a data-source switch its own data source over the same request. A reference
// record is not copied (a reference is instantiated by the compiler): the copy keeps the
// reference node's subtree and leaves its payload empty.
ExprNode* CopyExprTree(const ExprNode* node);

// Starting at the node and following left children, the first node owning a name equal to the
// given one without regard to case; null for a null node, an empty name or when the chain ends.
ExprNode* FindNamedNode(ExprNode* node, const char* name);

// A name and a kind, as the compiler records a formula reference.
#pragma pack(push, 1)
struct FormulaNameAndKind {
    char* name;     // owned by the compiler's record
    uint8_t kind;
};
#pragma pack(pop)
