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
    struct Kept {
        bool done = false;
        CExpression* formula = nullptr;
        CZqDataSource* source = nullptr;
        void* context = nullptr;
        double number = 0.0;
        uint32_t flags = 0;
        CalcValue* elements = nullptr;
        int32_t count = 0;
        bool owned = false;
    };

    // The groups of the tree: kept by the thread per tree and name epoch, else found afresh.
    void FindGroups(ExprNode* tree);

    SharedCallScope* saved_;
    std::vector<Member> members_;
    std::vector<Kept> kept_;
};
