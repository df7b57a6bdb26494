// The start shared by the routines over two arguments: what stops them early and with which
// answer, and that nothing is evaluated before the entry checks pass.
#include <gtest/gtest.h>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/PriceDataFunctions.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// A copy of what one start left behind, so the checks can run after the pair and its result are
// gone. A status of -1 means untouched.
struct PairOutcome {
    bool ready;
    double early;
    int status;
    int evaluations;
    int32_t resultCount;
};

// Runs one start on a fresh result. The status begins at -1 because 0 is the failure answer, and
// the evaluation count is reset so that each outcome counts its own start only.
PairOutcome Start(RoutineKit& kit, FormulaArgs* args, int minimumList = 1) {
    FormulaSeries result;
    result.dataSource = &kit.source;
    int status = -1;
    kit.formula.evaluations = 0;
    RoutineArgumentPair pair(&kit.formula, args, &result, &status, minimumList);
    return {pair.ready, pair.early, status, kit.formula.evaluations, result.count};
}

TEST(RoutineArgumentPair, StopsEarlyWithTheAnswerOfTheFailedCheck) {
    // Declared outside the block: the kit and its series must be destroyed before the balance is
    // checked.
    CountingAllocator counting;
    {
        RoutineKit kit(4);
        ExprNode* series = kit.Series({1, 2, 3});
        ExprNode* longer = kit.Series({1, 2, 3, 4, 5});

        PairOutcome none = Start(kit, nullptr);
        EXPECT_FALSE(none.ready);
        EXPECT_EQ(kInvalidValue, none.early);
        EXPECT_EQ(0, none.status) << "a missing list fails the call";
        EXPECT_EQ(0, none.evaluations);

        FormulaArgs one;
        one.Append(series);
        PairOutcome tooShort = Start(kit, &one, 2);
        EXPECT_EQ(0, tooShort.status);
        EXPECT_EQ(0, tooShort.evaluations);
        // Same list, but the default minimum of 1 lets it through, so the missing second node is
        // what stops the start.
        PairOutcome missingNode = Start(kit, &one);
        EXPECT_FALSE(missingNode.ready);
        EXPECT_EQ(-1, missingNode.status) << "a missing node leaves the status alone";
        EXPECT_EQ(0, missingNode.evaluations);

        FormulaArgs constants;
        constants.Append(kit.Const(1));
        constants.Append(kit.Const(2));
        PairOutcome scalars = Start(kit, &constants);
        EXPECT_FALSE(scalars.ready);
        EXPECT_EQ(kInvalidValue, scalars.early);
        // Both scalars have to be evaluated before it is known that neither is a series.
        EXPECT_EQ(2, scalars.evaluations);
        EXPECT_EQ(0, scalars.resultCount) << "no series: the result is not sized";

        FormulaArgs mixed;
        mixed.Append(kit.Const(2));
        // The series comes second here: its length must count although the first argument is a
        // constant.
        mixed.Append(longer);
        PairOutcome sized = Start(kit, &mixed);
        EXPECT_TRUE(sized.ready);
        EXPECT_EQ(5, sized.resultCount) << "sized to the longer series";

        // The list that was just ready now stops before any evaluation, on the bar count alone.
        kit.source.m_barCount = 0;
        PairOutcome noBars = Start(kit, &mixed);
        EXPECT_FALSE(noBars.ready);
        EXPECT_EQ(0, noBars.evaluations);
    }
    counting.ExpectBalanced();
}

TEST(RoutineArgumentPair, AResultWithoutAnArrayAnswersTheSeriesMarker) {
    CountingAllocator counting;
    {
        RoutineKit kit;
        kit.SetBarSeries(kSeriesClose, {1, 2, 3});
        FormulaArgs args;
        args.Append(kit.Call(&CloseRoutine, {}));  // lent from the source: no allocation
        args.Append(kit.Const(2));
        // Switched on only after the arguments are built, so the allocation that fails is the one
        // sizing the result.
        counting.FailAllocations(true);
        PairOutcome failed = Start(kit, &args);
        counting.FailAllocations(false);
        EXPECT_FALSE(failed.ready);
        EXPECT_EQ(kSeriesMarker, failed.early);
        EXPECT_EQ(0, failed.resultCount);
    }
    counting.ExpectBalanced();
}

}  // namespace
