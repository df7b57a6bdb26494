// A name is resolved once and kept, yet every change of the tables it was found in (a replaced
// parameter, shared maps handed over, an instance made) is seen at the next evaluation.
#include <gtest/gtest.h>
#include <thread>
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/NameBindings.h"
#include "formula/engine/NumericValue.h"

namespace {

CNumericValue* Number(double value) {
    auto* p = new CNumericValue();
    p->SetMinimum(-1000);
    p->SetMaximum(1000);
    p->SetValue(value);
    return p;
}

struct NameNode {
    char text[2] = {'N', '\0'};
    ExprNode node;
    NameNode() {
        node.operation = kOpName;
        node.flags = kNodeOwnsName;
        node.name = text;
    }
};

double EvaluateName(CExpression& formula, NameNode& n) {
    FormulaSeries series(0u);
    return formula.Evaluate(&n.node, &series);
}

TEST(NameBindings, ChangedTablesAreSeenAtTheNextEvaluation) {
    NameNode n;
    CExpression formula;
    formula.AddParameter("N", Number(5));
    EXPECT_EQ(5.0, EvaluateName(formula, n));
    const uint32_t bound = CurrentNameEpoch();
    EXPECT_EQ(5.0, EvaluateName(formula, n));
    EXPECT_EQ(bound, CurrentNameEpoch()) << "evaluating changes no table";

    // The old entry is deleted when replaced: a kept binding would point at freed memory.
    formula.AddParameter("N", Number(7));
    EXPECT_EQ(7.0, EvaluateName(formula, n));

    // A shared map consulted before the formula's own tables.
    CExpressionMap second;
    second.SetAt("N", Number(100));
    SetSharedNameMaps(&second, nullptr);
    EXPECT_EQ(100.0, EvaluateName(formula, n));
    SetSharedNameMaps(nullptr, nullptr);
    EXPECT_EQ(7.0, EvaluateName(formula, n));

    // The same node evaluated for another formula: an instance finds its owner's parameter.
    CExpression instance;
    instance.MakeInlineInstance(&formula, nullptr);
    formula.AddParameter("N", Number(9));
    EXPECT_EQ(9.0, EvaluateName(instance, n));
    CExpression stranger;
    EXPECT_EQ(kInvalidValue, EvaluateName(stranger, n));
    EXPECT_EQ(9.0, EvaluateName(formula, n));

    // Removed: the name is not found any more.
    formula.GetParamMap()->RemoveKey("N");
    EXPECT_EQ(kInvalidValue, EvaluateName(formula, n));
    DestroyMap(&second, false);
}

TEST(NameBindings, ThreadsResolveForThemselves) {
    NameNode n;
    CExpression formula;
    formula.AddParameter("N", Number(3));
    EXPECT_EQ(3.0, EvaluateName(formula, n));
    double seen = 0;
    std::thread other([&] { seen = EvaluateName(formula, n); });
    other.join();
    EXPECT_EQ(3.0, seen);
}

}  // namespace
