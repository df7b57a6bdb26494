// The core functions reached by name through compiled formulas over a data source's bars.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"

namespace {

// The invalid mark is an ordinary comparable value, not NaN, which is why the tests can match it
// with ==.
constexpr double INV = kInvalidValue;
using Values = std::vector<double>;

// Eight daily bars, Monday 2026-05-11 to Wednesday 2026-05-20.
const int32_t kDates[] = {20260511, 20260512, 20260513, 20260514, 20260515, 20260518, 20260519, 20260520};
// Whole numbers, so scaling by 1000 and casting to int32_t below loses nothing.
const double kOpen[] = {10, 11, 12, 11, 13, 12, 14, 15};
const double kClose[] = {11, 10, 12, 12, 14, 11, 15, 14};
// Not a realistic high: bar 2 has 7 against a low of 11. The repeated values test ties.
// HHVBARS(H,5) gives 4 at bar 4, where bars 0 and 1 both hold 12, so the earliest maximum counts.
const double kHigh[] = {12, 12, 7, 9, 4, 9, 2, 16};
const double kLow[] = {9, 9, 11, 10, 12, 10, 13, 13};

// Installs the function map and the data source as process-wide defaults, so a formula finds names
// and bars without being handed either. Both must be in place before Run compiles anything.
class CompiledFormulas : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
        // Zero-filled, so fields not set in the loop are 0. Prices go in as thousandths: a close
        // of 11 is stored as 11000 and read back by formulas as 11.
        int32_t records[8][10] = {};
        for (int i = 0; i < 8; ++i) {
            int32_t* r = records[i];
            r[0] = kDates[i];
            r[1] = static_cast<int32_t>(kOpen[i] * 1000);
            r[2] = static_cast<int32_t>(kHigh[i] * 1000);
            r[3] = static_cast<int32_t>(kLow[i] * 1000);
            r[4] = static_cast<int32_t>(kClose[i] * 1000);
            r[5] = 1000 * (i + 1);
            // Gives 100, 200, 300 and so on, in line with the 600 expected from SUM(V,3) at bar 2.
            r[6] = 100 * (i + 1);
        }
        source_.SetBars(records, 8, 1, 1, 0, 1000, 2, 0, false);
        SetDefaultDataSources(&source_, nullptr);
    }
    void TearDown() override {
        // The shared pointers are cleared before the map is destroyed, so they never refer to a
        // dead map or source.
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
        ClearCompileErrors();
    }

    // Compiles the source and calculates its lines in order, as the main program does; the
    // elements of the last line.
    Values Run(const std::string& text) {
        ClearCompileErrors();
        CExpression formula;
        formula.SetName("T");
        formula.SetSource(text.c_str());
        // Compile returns -1 on success. A failure is recorded without stopping the run.
        EXPECT_EQ(-1, formula.Compile()) << text;
        Values out;
        CExpressionMap* variables = formula.GetVariableMap();
        if (variables == nullptr) {
            ADD_FAILURE() << text << ": no lines";
            return out;
        }
        // Results of all lines stay alive until the last is copied, because a later line may read
        // an earlier one, as DEA reads DIF in the MACD formula.
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        for (int i = 0; i < variables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
            lines.push_back(std::make_unique<IndicatorLine>());
            if (entry != nullptr) entry->Calculate(lines.back().get(), 0, 0, nullptr);
        }
        if (!lines.empty())
            for (int32_t i = 0; i < lines.back()->count; ++i) out.push_back(lines.back()->elements[i].value);
        return out;
    }

    CExpressionMap functions_;
    CZqDataSource source_{nullptr, kSourceDailyDates};
};

TEST_F(CompiledFormulas, FunctionsByName) {
    struct Case { const char* source; Values expected; };
    // Some rows pin edge cases. CROSS(C,12) stays 0 at bar 4, where the close goes from exactly 12
    // to 14, and is 1 at bar 6, from 11 to 15. BARSLAST(C<O) gives 0 at bar 0 although the
    // condition has not yet held. BACKSET marks bar 5 and the two before it. COUNT with period 0
    // runs from the first bar, and MOD keeps the sign of its left operand.
    const Case cases[] = {
        {"MA(C,5);", {INV, INV, INV, INV, 11.8, 11.8, 12.8, 13.2}},
        {"MA(CLOSE,1);", {11, 10, 12, 12, 14, 11, 15, 14}},
        {"HHVBARS(H,5);", {INV, INV, INV, INV, 4, 4, 3, 0}},
        {"BACKSET(BARSCOUNT(C)=6,3);", {0, 0, 0, 1, 1, 1, 0, 0}},
        {"WEEKDAY;", {1, 2, 3, 4, 5, 1, 2, 3}},
        {"DAY;", {11, 12, 13, 14, 15, 18, 19, 20}},
        {"YEAR;", {2026, 2026, 2026, 2026, 2026, 2026, 2026, 2026}},
        {"MOD(C*0-7,3);", {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"MOD(C,0.5);", {INV, INV, INV, INV, INV, INV, INV, INV}},
        {"COUNT(C>O,0);", {1, 1, 1, 2, 3, 3, 4, 4}},
        {"IF(C>O,H,L);", {12, 9, 11, 9, 4, 10, 2, 13}},
        {"CROSS(C,12);", {INV, 0, 0, 0, 0, 0, 1, 0}},
        {"REF(C,1);", {INV, 11, 10, 12, 12, 14, 11, 15}},
        {"SUM(V,3);", {INV, INV, 600, 900, 1200, 1500, 1800, 2100}},
        {"MAX(C,12);", {12, 12, 12, 12, 14, 12, 15, 14}},
        {"BARSLAST(C<O);", {0, 0, 1, 2, 3, 0, 1, 0}},
        {"LLV(L,3);", {9, 9, 9, 9, 10, 10, 10, 10}},
        {"ISUP;", {1, 0, 0, 1, 1, 0, 1, 0}},
        {"NOT(C>O);", {0, 1, 1, 0, 0, 1, 0, 1}},
        {"SGN(C-12);", {-1, -1, 0, 0, 1, -1, 1, 1}},
    };
    for (const Case& c : cases) {
        Values actual = Run(c.source);
        // Stops on a length mismatch, since the loop indexes expected by the actual size.
        ASSERT_EQ(c.expected.size(), actual.size()) << c.source;
        for (size_t i = 0; i < actual.size(); ++i) {
            // Invalid marks must match exactly; numbers get a tolerance because 11.8 and its like
            // have no exact binary form.
            if (c.expected[i] == INV) EXPECT_EQ(INV, actual[i]) << c.source << " bar " << i;
            else EXPECT_NEAR(c.expected[i], actual[i], 1e-9) << c.source << " bar " << i;
        }
    }
}

TEST_F(CompiledFormulas, NamedChecks) {
    Values ema = Run("EMA(C,12);");
    ASSERT_EQ(8u, ema.size());
    EXPECT_EQ(INV, ema[0]);
    // The weight is 2 / (12 + 1), so bar 1 is (11 * 11 + 2 * 10) / 13. The first close seeds the
    // average although bar 0 itself is reported invalid.
    EXPECT_DOUBLE_EQ((11 * 11.0 + 2 * 10.0) / 13, ema[1]);
    // Series and period may be given in either order with the same result.
    EXPECT_EQ(Run("HHV(H,5);"), Run("HHV(5,H);"));
    EXPECT_EQ(Run("SUM(V,3);"), Run("SUM(3,V);"));
    Values ln = Run("LN(C);");
    ASSERT_EQ(8u, ln.size());
    EXPECT_DOUBLE_EQ(std::log(11.0), ln[0]) << "the natural logarithm";
    Values macd = Run("DIF:EMA(CLOSE,3)-EMA(CLOSE,5);DEA:EMA(DIF,2);MACD:(DIF-DEA)*2;");
    ASSERT_EQ(8u, macd.size());
    // Run returns only the last line, so this shows that MACD could read both earlier lines, not
    // that its number is right.
    EXPECT_NE(INV, macd[7]);
}

}  // namespace
