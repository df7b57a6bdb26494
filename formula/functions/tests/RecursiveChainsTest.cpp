// Recursive averages (EMA, SMA) under one element-wise subtree run together, bar by bar: every
// result must hold the bits of one call per line, whatever the chains' start bars, invalid bars
// and twins, over reused arrays holding older values, in single-bar mode and over the last bars.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/tests/BuiltinFormulaTest.h"
#include "formula/functions/tests/PoisonedPool.h"
#include "RandomDayBars.h"

namespace {

using Bits = std::vector<uint64_t>;

// Odd, and longer than the chains' joint runs need.
constexpr int kBars = 301;

class RecursiveChains : public BuiltinFormulaTest {
protected:
    void SetUp() override {
        BuiltinFormulaTest::SetUp();
        // Every 23rd close invalid, and an invalid run at the start of the close.
        records_ = RandomDayBars(kBars, 29, true);
        source_.SetBars(records_.data(), kBars, 1, 1, 0, 1000, 2, 0, false);
        CalcValue* close = source_.LookupSeries(kSeriesClose);
        for (int32_t i = 0; i < 4; ++i) close[i].value = kInvalidValue;
    }

    // Every line before the last one calculated in full, as the main program does.
    static void EarlierLines(CExpression& formula, Lines& lines) {
        CalculateLines(formula, LineCount(formula) - 1, lines);
    }

    // The element count and bits of the last line.
    static Bits LastLine(const std::string& text) {
        std::unique_ptr<CExpression> formula = Compile(text, "R");
        Lines lines;
        EarlierLines(*formula, lines);
        IndicatorLine line;
        CExpValue* last = LastEntry(*formula);
        if (last == nullptr) return {};
        last->Calculate(&line, 0, 0, nullptr);
        Bits bits{static_cast<uint64_t>(line.count)};
        for (int32_t i = 0; i < line.count; ++i) bits.push_back(BitsOf(line.elements[i].value));
        return bits;
    }

    // The count and the bits of the last line's last bars, over its last bars only.
    static Bits LastBarsOf(const std::string& text, int32_t bars) {
        std::unique_ptr<CExpression> formula = Compile(text, "R");
        Lines lines;
        EarlierLines(*formula, lines);
        std::vector<double> values(static_cast<size_t>(bars), -1.0);
        int32_t count = -1;
        CExpValue* last = LastEntry(*formula);
        if (last == nullptr) return {};
        EXPECT_EQ(1, last->CalculateLastBars(bars, values.data(), &count));
        Bits bits{static_cast<uint64_t>(count)};
        for (int32_t j = 0; j < std::min(bars, count); ++j) bits.push_back(BitsOf(values[static_cast<size_t>(j)]));
        return bits;
    }

};

struct Case {
    const char* together;
    const char* oneCallPerLine;
};

const Case kCases[] = {
    {"EMA(C,12)-EMA(C,26);", "A:=EMA(C,12);B:=EMA(C,26);A-B;"},
    // Chains starting on different bars, one far behind the other.
    {"EMA(C,5)-EMA(REF(C,9),3);", "A:=EMA(C,5);B:=EMA(REF(C,9),3);A-B;"},
    {"SMA(REF(C,200),9,1)*EMA(C,4);", "A:=SMA(REF(C,200),9,1);B:=EMA(C,4);A*B;"},
    // A chain that never starts (its data has no valid bar), and one that is a number.
    {"EMA(C/(C-C),3)-SMA(C,4,1);", "A:=EMA(C/(C-C),3);B:=SMA(C,4,1);A-B;"},
    {"EMA(C,0)-EMA(C,5);", "A:=EMA(C,0);B:=EMA(C,5);A-B;"},
    {"SMA(C,3,5)+EMA(C,3);", "A:=SMA(C,3,5);B:=EMA(C,3);A+B;"},
    // The same call twice (twins share one result), and inside another chain's argument.
    {"EMA(C,12)/EMA(C,12);", "A:=EMA(C,12);A/A;"},
    {"EMA(EMA(C,5),3)-EMA(C,5);", "A:=EMA(C,5);B:=EMA(A,3);B-A;"},
    // More chains than run together, an odd one left alone, weights that drop the running value.
    {"EMA(C,3)+EMA(C,5)+SMA(C,9,1)+SMA(C,6,2)+EMA(C,7)-SMA(C,3,3)*EMA(C,1);",
     "A:=EMA(C,3);B:=EMA(C,5);D:=SMA(C,9,1);E:=SMA(C,6,2);F:=EMA(C,7);G:=SMA(C,3,3);K:=EMA(C,1);A+B+D+E+F-G*K;"},
    {"(EMA(C,4)-SMA(C,7,2))*100/SMA(C,5,1);", "A:=EMA(C,4);B:=SMA(C,7,2);D:=SMA(C,5,1);(A-B)*100/D;"},
    // Chains within a chain's argument, a per-bar period (no chain), an overflowing argument.
    {"EMA(EMA(C,3)-EMA(C,5),4)/SMA(C,9,1);", "A:=EMA(C,3);B:=EMA(C,5);D:=A-B;E:=EMA(D,4);F:=SMA(C,9,1);E/F;"},
    {"EMA(C,V)-EMA(C,5);", "A:=EMA(C,V);B:=EMA(C,5);A-B;"},
    {"EMA(C^235,3)-SMA(C^235,4,1);", "A:=EMA(C^235,3);B:=SMA(C^235,4,1);A-B;"},
};

TEST_F(RecursiveChains, ChainsRunTogetherGiveTheBitsOfOneCallPerLine) {
    for (const Case& c : kCases) {
        const Bits want = LastLine(c.oneCallPerLine);
        ASSERT_FALSE(want.empty()) << c.oneCallPerLine;
        ASSERT_EQ(static_cast<uint64_t>(kBars), want[0]) << c.oneCallPerLine;
        EXPECT_EQ(want, LastLine(c.together)) << c.together;
    }
}

// Arrays reused within a pool scope hold older values: every bar of every chain is written.
TEST_F(RecursiveChains, ReusedArraysWithOldValuesGiveTheSameBits) {
    std::vector<Bits> want;
    for (const Case& c : kCases) want.push_back(LastLine(c.oneCallPerLine));
    ElementPoolScope pool;
    for (size_t k = 0; k < std::size(kCases); ++k) {
        PoisonPool(kBars);
        EXPECT_EQ(want[k], LastLine(kCases[k].together)) << kCases[k].together;
    }
}

// A result asked for one bar: the operands are whole series all the same, so is the result, as
// one call per line gives it.
TEST_F(RecursiveChains, SingleBarModeGivesTheFullSeries) {
    for (const Case& c : kCases) {
        const Bits want = LastLine(c.oneCallPerLine);
        std::unique_ptr<CExpression> formula = Compile(c.together);
        ASSERT_NE(nullptr, LastEntry(*formula)) << c.together;
        CExpression* line = LastEntry(*formula)->GetFormula();
        ASSERT_NE(nullptr, line);
        for (int32_t bar : {0, 150, kBars - 1}) {
            FormulaSeries single(kSeriesSingleBar);
            single.barIndex = bar;
            const double number = line->Evaluate(line->GetTree(), &single);
            Bits got{static_cast<uint64_t>(single.count)};
            for (int32_t i = 0; i < single.count; ++i) got.push_back(BitsOf(single.elements[i].value));
            if (single.elements == nullptr) {
                EXPECT_EQ(BitsOf(kInvalidValue), BitsOf(number)) << c.together;
                continue;
            }
            EXPECT_EQ(BitsOf(kSeriesMarker), BitsOf(number)) << c.together;
            EXPECT_EQ(want, got) << c.together << " / bar " << bar;
        }
    }
}

// A screening reads the last bars: the chains run over every bar, the subtree over the tail.
TEST_F(RecursiveChains, TheLastBarsHoldTheBitsOfAFullEvaluation) {
    const char* const texts[] = {
        "EMA(C,12)-EMA(C,26)>0;",
        "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);(DIF-DEA)*2;",
        "(SMA(C,9,1)-EMA(REF(C,3),5))*(EMA(C,4)-EMA(C,8))>MA(C,5);",
        "EMA(C,3)-EMA(C,3)+SMA(REF(C,290),4,1);",
    };
    for (const char* text : texts) {
        const Bits full = LastLine(text);
        ASSERT_EQ(static_cast<size_t>(kBars) + 1, full.size()) << text;
        for (int32_t bars : {1, 3}) {
            Bits want{full[0]};
            want.insert(want.end(), full.end() - bars, full.end());
            EXPECT_EQ(want, LastBarsOf(text, bars)) << text << " / " << bars;
            ElementPoolScope pool;
            PoisonPool(kBars);
            EXPECT_EQ(want, LastBarsOf(text, bars)) << text << " / " << bars << " / reused arrays";
        }
    }
}

}  // namespace
