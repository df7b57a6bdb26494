/*
 * Follows a function call from its argument tree to the routine's result. Trees builds the comma
 * chain, CollectCallArguments flattens it into a FormulaArgs list, CheckCallArgumentCount holds
 * that list against the function's declared count, and CFunExpresion::Call runs the routine and
 * hands back a status and a number. Nodes and functions are borrowed along the way: lists and call
 * records keep plain pointers, so whatever they point to must outlive them.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "CountingAllocator.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CallArguments.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"

namespace {

// A tiny tree builder; the nodes live as long as the builder.
class Trees {
public:
    ExprNode* Leaf(double number) {
        ExprNode* n = Make(kOpConstant);
        n->number = number;
        return n;
    }
    ExprNode* Op(uint8_t code, ExprNode* left, ExprNode* right) {
        ExprNode* n = Make(code);
        n->left = left;
        n->right = right;
        return n;
    }
    // The left-nested comma chain the parser builds for F(a, b, c, ...).
    ExprNode* Commas(std::vector<ExprNode*> args) {
        // args must not be empty, as its first entry starts the chain. {a, b, c} becomes ((a, b),
        // c), and a single argument is returned as it is, without a comma node.
        ExprNode* chain = args[0];
        for (size_t i = 1; i < args.size(); ++i) chain = Op(kOpComma, chain, args[i]);
        return chain;
    }

private:
    ExprNode* Make(uint8_t code) {
        nodes_.push_back(std::make_unique<ExprNode>());
        nodes_.back()->operation = code;
        return nodes_.back().get();
    }
    // Each node is allocated on its own, so the pointers handed out stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<ExprNode>> nodes_;
};

std::vector<ExprNode*> ListOf(const FormulaArgs& args) {
    std::vector<ExprNode*> out;
    for (int i = 0; i < args.GetCount(); ++i) out.push_back(args.GetAt(i));
    return out;
}

TEST(FormulaArgs, ListOperations) {
    FormulaArgs args;
    EXPECT_EQ(0, args.GetCount());
    EXPECT_EQ(nullptr, args.GetAt(0));
    ExprNode a, b, c;
    // A null node is ignored by Append, and by InsertAt below, so a list holds no null entries and
    // a null from GetAt can only mean an index out of range.
    args.Append(nullptr);
    EXPECT_EQ(0, args.GetCount());
    args.Append(&b);
    args.InsertAt(0, &a);
    args.InsertAt(9, &c);  // beyond the end: at the end
    args.InsertAt(1, nullptr);
    EXPECT_EQ((std::vector<ExprNode*>{&a, &b, &c}), ListOf(args));
    EXPECT_EQ(nullptr, args.GetAt(-1));
    EXPECT_EQ(nullptr, args.GetAt(3));
}

// Past the few arguments the list holds itself it moves to the heap: inserts at the front, the
// middle and the end keep the order a plain vector gives.
TEST(FormulaArgs, LongListsKeepTheirOrder) {
    // Sized once and never grown, so the addresses put in the list stay valid.
    std::vector<ExprNode> nodes(40);
    FormulaArgs args;
    std::vector<ExprNode*> expected;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Inserts take turns at the front, the middle and the end. With i entries present, i = 3
        // inserts at 0, i = 4 at 4 / 2 = 2 and i = 5 at 5.
        const int at = static_cast<int>(i % 3 == 0 ? 0 : i % 3 == 1 ? expected.size() / 2 : expected.size());
        args.InsertAt(at, &nodes[i]);
        expected.insert(expected.begin() + at, &nodes[i]);
        // Compared after each insert, so that a failure names the length at which the order broke.
        ASSERT_EQ(expected, ListOf(args)) << "after " << i + 1;
    }
    EXPECT_EQ(nullptr, args.GetAt(40));
}

TEST(CollectCallArguments, SplitsTheCommaChainInOrder) {
    Trees t;
    ExprNode* close = t.Leaf(1);
    ExprNode* five = t.Leaf(5);
    FormulaArgs two;
    CollectCallArguments(t.Commas({close, five}), &two);  // MA(CLOSE, 5)
    EXPECT_EQ((std::vector<ExprNode*>{close, five}), ListOf(two));

    ExprNode* a = t.Op(kOpAdd, t.Leaf(1), t.Leaf(2));
    // The commas of the inner call lie below its kOpCall node, where splitting must not reach. The
    // outer list therefore has three entries, not four.
    ExprNode* inner = t.Op(kOpCall, t.Commas({t.Leaf(3), t.Leaf(4)}), nullptr);  // a call keeps its own
    ExprNode* c = t.Leaf(6);
    FormulaArgs three;
    CollectCallArguments(t.Commas({a, inner, c}), &three);
    EXPECT_EQ((std::vector<ExprNode*>{a, inner, c}), ListOf(three));

    FormulaArgs one;
    // The root itself is a call here: it counts as one argument although there is a comma directly
    // beneath it.
    ExprNode* single = t.Op(kOpCall, t.Commas({t.Leaf(7), t.Leaf(8)}), nullptr);
    CollectCallArguments(single, &one);
    EXPECT_EQ((std::vector<ExprNode*>{single}), ListOf(one));

    FormulaArgs none;
    CollectCallArguments(nullptr, &none);
    EXPECT_EQ(0, none.GetCount());
}

TEST(CheckCallArgumentCount, ExactUnlessVariable) {
    Trees t;
    CFunExpresion ma(254, "MA", 2, nullptr);
    CFunExpresion var(400, "VAR", 2, nullptr);
    // With this flag the declared count of 2 becomes a minimum, so 2 and 3 arguments pass and 1
    // fails. Without it, only exactly 2 pass.
    var.m_flags |= kValueVariableArgs;
    struct Case { CFunExpresion* function; int args; bool pass; };
    const Case cases[] = {
        {&ma, 2, true}, {&ma, 1, false}, {&ma, 3, false},
        {&var, 3, true}, {&var, 2, true}, {&var, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<ExprNode*> leaves;
        for (int i = 0; i < c.args; ++i) leaves.push_back(t.Leaf(i));
        ExprNode* subtree = t.Commas(leaves);
        FormulaArgs args;
        CollectCallArguments(subtree, &args);
        EXPECT_EQ(c.pass, CheckCallArgumentCount(c.function, subtree, &args))
            << (LPCSTR)c.function->GetName() << " with " << c.args;
    }
    FormulaArgs args;
    // A missing function or a missing list fails the check and is not dereferenced.
    EXPECT_FALSE(CheckCallArgumentCount(nullptr, nullptr, &args));
    EXPECT_FALSE(CheckCallArgumentCount(&ma, nullptr, nullptr));

    // A function of one argument takes the whole comma subtree as its argument: F(a, b).
    CFunExpresion f(300, "F", 1, nullptr);
    ExprNode* subtree = t.Commas({t.Leaf(1), t.Leaf(2)});
    // The list is filled by hand because CollectCallArguments would split the subtree into two
    // entries. With the subtree as its one entry the count matches.
    FormulaArgs whole;
    whole.Append(subtree);
    EXPECT_TRUE(CheckCallArgumentCount(&f, subtree, &whole));
    EXPECT_EQ(subtree, whole.GetAt(0));
}

// Reports status 0 and still returns a number, so the test can tell whether Call passes both on.
CalcValue FailingRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    *status = 0;
    return CalcValue(42.0);
}

// Leaves the status alone. The -1 expected from Call must therefore have been set before the
// routine ran.
CalcValue AttachingRoutine(CExpression*, FormulaArgs* args, FormulaSeries* series, int*) {
    CalcValue v(static_cast<double>(args->GetCount()));
    v.SetAttachment(nullptr, true);
    series->AddFlags(kSeriesDrawing);
    return v;
}

TEST(CFunExpresion, CallReportsStatusAndNumber) {
    // Declared first and so destroyed last, after the series and the arguments.
    CountingAllocator alloc;
    FormulaSeries series;
    FormulaArgs args;
    ExprNode node;
    args.Append(&node);

    CFunExpresion failing(210, "CLOSE", 0, &FailingRoutine);
    double result = kInvalidValue;
    EXPECT_EQ(0, failing.Call(nullptr, &args, &series, &result));
    EXPECT_EQ(42.0, result);  // the evaluator gives the invalid value for a status of 0 or more

    CFunExpresion attaching(211, "X", 1, &AttachingRoutine);
    EXPECT_EQ(-1, attaching.Call(nullptr, &args, &series, &result));
    // The routine returns its argument count, and args holds one node.
    EXPECT_EQ(1.0, result);
    EXPECT_TRUE(series.TestFlags(kSeriesDrawing));

    CFunExpresion missing(212, "Y", 0, nullptr);
    result = 3.0;
    // Without a routine Call returns 0, as for the failing one, but leaves result untouched. The
    // 3.0 set just before proves it.
    EXPECT_EQ(0, missing.Call(nullptr, &args, &series, &result));
    EXPECT_EQ(3.0, result);
    alloc.ExpectBalanced();  // the routine's attachment was released by the call
}

TEST(CFunExpresion, FieldsAndCategories) {
    CFunExpresion close(210, "CLOSE", 0, nullptr);
    EXPECT_TRUE(close.TestFlags(kValueFunction));
    EXPECT_EQ(1, close.m_category);
    EXPECT_STREQ("CLOSE", close.GetName());
    CFunExpresion unnamed(65535, "", 0, nullptr);
    // An empty name is stored as a null pointer, yet GetName still gives an empty string.
    EXPECT_EQ(nullptr, unnamed.m_pName);
    EXPECT_TRUE(unnamed.GetName().IsEmpty());
    EXPECT_EQ(0, unnamed.m_category);
    EXPECT_EQ(0, unnamed.SetArgumentCount(3));
    EXPECT_EQ(3, unnamed.m_argumentCount);
    struct Case { uint16_t id; int32_t category; };
    // Many of the ids probe where a category begins or ends: 221 is still in 1 while 222 gives 0,
    // and 101 gives 0 while 102 gives 12.
    const Case cases[] = {{203, 1}, {221, 1}, {222, 0}, {224, 2}, {263, 3}, {266, 4}, {295, 5}, {298, 6},
                          {324, 7}, {327, 8}, {356, 9}, {397, 10}, {102, 12}, {200, 12}, {433, 13},
                          {436, 11}, {464, 11}, {465, 0}, {101, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.category, GetFunctionCategory(c.id)) << c.id;
}

TEST(FunctionCallRecord, OwnsOnlyItsArgumentList) {
    ExprNode arg;
    CFunExpresion ma(254, "MA", 2, nullptr);
    {
        FunctionCallRecord record;
        EXPECT_EQ(nullptr, record.m_pFunction);
        // The record makes its own argument list, so a caller can append at once.
        ASSERT_NE(nullptr, record.m_pArgs);
        EXPECT_EQ(0, record.m_pArgs->GetCount());
        record.m_pFunction = &ma;
        record.m_pArgs->Append(&arg);
    }
    // The record is gone by now. ma and arg are local objects, so a record that deleted what it
    // points to would have freed memory that never came from the heap.
    EXPECT_STREQ("MA", ma.GetName());  // neither the function nor the node was freed
}

}  // namespace
