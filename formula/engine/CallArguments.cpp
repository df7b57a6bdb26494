/*
 * Turns the comma tree of a call into an ordered argument list, then checks that list's length
 * against the function.
 */
#include "formula/engine/CallArguments.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FunExpresion.h"

void CollectCallArguments(ExprNode* node, FormulaArgs* args) {
    if (node == nullptr || args == nullptr) return;
    if (node->operation == kOpComma) {
        // The root comma holds the last argument, so inserting at the front restores source order:
        // for a, b, c the list grows as c, then b c, then a b c.
        args->InsertAt(0, node->right);
        if (node->left != nullptr && node->left->operation != kOpComma) args->InsertAt(0, node->left);
    }
    // Stopping here keeps the commas of an inner call out of the outer list.
    if (node->operation != kOpCall && node->operation != kOpReference) {
        CollectCallArguments(node->left, args);
        CollectCallArguments(node->right, args);
    }
    if (args->GetCount() == 0) args->Append(node);
}

bool CheckCallArgumentCount(const CFunExpresion* function, const ExprNode*, const FormulaArgs* args) {
    if (function == nullptr || args == nullptr) return false;
    int count = args->GetCount();
    if (function->TestFlags(kValueVariableArgs)) return count >= function->m_argumentCount;
    return count == function->m_argumentCount;
}
