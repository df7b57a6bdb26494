// Identical pure calls of one line are computed once. While a line is calculated, a scope of
// this thread knows which call nodes of the line's tree have an identical twin (same function,
// same argument trees); the first of a group to be evaluated keeps its result, and the others
// borrow it (not-owned flag) as long as they run on the same formula, data source and context.
//
// Pure: a routine whose result depends only on its arguments and the data source's bars; the
// function library marks its routines so (MarkPureRoutine). Calls with anything else in their
// argument trees (references to other formulas, data-source switches, impure calls) are never
// shared, nor are calls in single-bar mode.
#pragma once
#include <cstdint>
#include <vector>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/InlineArray.h"

class CExpression;
class CZqDataSource;
struct ExprNode;

// Marks a routine as pure; at start-up, before any evaluation.
void MarkPureRoutine(FormulaRoutine routine);
bool IsPureRoutine(FormulaRoutine routine);

class SharedCallScope {
public:
    // Finds the groups of identical pure calls in the tree and becomes this thread's scope.
    explicit SharedCallScope(ExprNode* tree);
    // Restores the scope it replaced and releases the kept results.
    ~SharedCallScope();
    SharedCallScope(const SharedCallScope&) = delete;
    SharedCallScope& operator=(const SharedCallScope&) = delete;

    // This thread's scope, or null outside a line calculation.
    static SharedCallScope* Active();

    // The group of a call node; -1 when the node has no twin.
    int GroupOf(const ExprNode* node) const;
    // When the group's result is kept for the same formula, source and context: lends it to the
    // result series, sets *number and answers true.
    bool Reuse(int group, CExpression* formula, CZqDataSource* source, FormulaSeries* result, double* number);
    // Keeps the result the group's first call left in the result series (an owned array is taken
    // over and lent back).
    void Keep(int group, CExpression* formula, CZqDataSource* source, FormulaSeries* result, double number);

private:
    struct Member {
        const ExprNode* node;
        int group;
    };
    // Plain data, all zero when a group is added (InlineArray::resize), so that a scope's room
    // for them costs nothing to make.
    struct Kept {
        bool done;
        CExpression* formula;
        CZqDataSource* source;
        void* context;
        double number;
        uint32_t flags;
        CalcValue* elements;
        int32_t count;
        bool owned;
    };

    // The groups of the tree: kept by the thread per tree and name epoch, else found afresh.
    void FindGroups(ExprNode* tree);

    SharedCallScope* saved_;
    // Room for the groups a thread keeps per tree (and so for a usual line's) inside the scope.
    InlineArray<Member, 24> members_;
    InlineArray<Kept, 12> kept_;
};
