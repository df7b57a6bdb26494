/*
 * Builds expression trees by hand and checks that copying gives a fully separate tree and that
 * freeing copes with very long chains. Three helpers make named, constant and joining nodes, with
 * flags that say what a node owns. The copy test frees both trees at the end, so anything owned by
 * both would be released twice. Function descriptors are the exception: the copy refers to the
 * same one.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/ZqDataSource.h"

namespace {

// The name is allocated with new[] and flagged as the node's own, so it goes when the tree is
// freed.
ExprNode* Named(const char* text, uint8_t op = kOpName) {
    auto* n = new ExprNode();
    n->operation = op;
    n->flags = kNodeOwnsName;
    n->name = new char[std::strlen(text) + 1];
    std::strcpy(n->name, text);
    return n;
}

ExprNode* Number(double x) {
    auto* n = new ExprNode();
    n->operation = kOpConstant;
    n->number = x;
    return n;
}

ExprNode* Join(uint8_t op, ExprNode* left, ExprNode* right) {
    auto* n = new ExprNode();
    n->operation = op;
    n->left = left;
    n->right = right;
    return n;
}

TEST(ExprTree, CopiesNamesCallRecordsAndDataSources) {
    // Lives on the stack and is shared by both call records, so it must outlast the two trees.
    CFunExpresion ma(216, "MA", 2, nullptr);
    ExprNode* call = Named("MA", kOpCall);
    call->flags |= kNodeOwnsCallRecord;
    // The tree for MA(C,5): a comma node joins the two arguments.
    call->left = Join(kOpComma, Named("C"), Number(5));
    // The record is given its function but no arguments here. The copy's record is still expected
    // to list two, taken from the copied comma node.
    auto* record = new FunctionCallRecord();
    record->m_pFunction = &ma;
    call->payload = record;
    ExprNode* switchNode = Named("600000", kOpDataSourceSwitch);
    switchNode->flags |= kNodeOwnsDataSource;
    SourceRequest request{};
    request.key.SetCode("600000");
    switchNode->payload = new DataSourceHolder(new CZqDataSource(&request, 0x120000));
    switchNode->right = call;

    ExprNode* copy = CopyExprTree(switchNode);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(switchNode->name, copy->name);
    EXPECT_STREQ("600000", copy->name);
    auto* holder = static_cast<DataSourceHolder*>(copy->payload);
    ASSERT_NE(nullptr, holder->m_pSource);
    // Each tree needs a source object of its own, though both answer the same code.
    EXPECT_NE(static_cast<DataSourceHolder*>(switchNode->payload)->m_pSource, holder->m_pSource);
    EXPECT_STREQ("600000", holder->m_pSource->GetRequest()->key.GetCode());
    auto* copiedRecord = static_cast<FunctionCallRecord*>(copy->right->payload);
    ASSERT_NE(nullptr, copiedRecord);
    EXPECT_EQ(&ma, copiedRecord->m_pFunction);
    ASSERT_EQ(2, copiedRecord->m_pArgs->GetCount());
    EXPECT_EQ(copy->right->left->right, copiedRecord->m_pArgs->GetAt(1)) << "arguments point into the copy";
    EXPECT_EQ(5.0, copiedRecord->m_pArgs->GetAt(1)->number);

    // The search ignores case, so "c" finds the node named C, while an empty name finds nothing.
    EXPECT_EQ(call->left->left, FindNamedNode(call->left, "c"));
    EXPECT_EQ(nullptr, FindNamedNode(call->left, "X"));
    EXPECT_EQ(nullptr, FindNamedNode(call->left, ""));
    FreeExprTree(switchNode);
    FreeExprTree(copy);
}

TEST(ExprTree, LongStatementChainsFreeWithoutDeepRecursion) {
    ExprNode* chain = Number(0);
    // Each pass puts the whole chain so far on the left of a new root, which ends 199999 statement
    // nodes deep. Freeing it with one call per level could exhaust the stack.
    for (int i = 1; i < 200000; ++i) chain = Join(kOpStatements, chain, Number(i));
    FreeExprTree(chain);
    FreeExprTree(nullptr);
    EXPECT_EQ(nullptr, CopyExprTree(nullptr));
}

}  // namespace
