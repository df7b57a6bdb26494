// A line that is a recursive average of the line before it is computed in that line's pass and
// taken by its own calculation: every line must hold the bits of the lines calculated one by one,
// and a result computed ahead is never taken once what it was computed from has changed.
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/tests/BuiltinFormulaTest.h"
#include "formula/functions/tests/PoisonedPool.h"
#include "RandomDayBars.h"

namespace {

using Bits = std::vector<uint64_t>;

class FollowingLines : public BuiltinFormulaTest {
protected:
    // Random bars with every 23rd close invalid and the first four closes invalid.
    void Load(int bars, unsigned seed, int32_t scale = 1) {
        records_ = RandomDayBars(bars, seed, true);
        for (int i = 0; i < bars; ++i)
            if (records_[static_cast<size_t>(i) * 10 + 4] != 0x7FFFFFFF) records_[static_cast<size_t>(i) * 10 + 4] *= scale;
        source_.SetBars(records_.data(), bars, 1, 1, 0, 1000, 2, 0, false);
        CalcValue* close = source_.LookupSeries(kSeriesClose);
        for (int32_t i = 0; i < 4; ++i) close[i].value = kInvalidValue;
    }

    static Bits BitsOf(const IndicatorLine& line) {
        Bits bits{static_cast<uint64_t>(line.count)};
        for (int32_t i = 0; i < line.count; ++i) bits.push_back(::BitsOf(line.elements[i].value));
        return bits;
    }

    // The bits of every line but the one named skip, all calculated in order.
    static std::vector<Bits> AllLines(CExpression& formula, const char* skip = "") {
        Lines lines;
        CalculateLines(formula, LineCount(formula), lines);
        std::vector<Bits> all;
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; i < LineCount(formula); ++i)
            if (variables->GetKeyOf(variables->GetOrderAt(i)) != skip) all.push_back(BitsOf(*lines[i]));
        return all;
    }

    static int OrderOf(CExpression& formula, const char* name) {
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; i < LineCount(formula); ++i)
            if (variables->GetOrderAt(i) == formula.LookupVariable(name)) return i;
        return -1;
    }

    static CExpValue* Line(CExpression& formula, const char* name) {
        return static_cast<CExpValue*>(formula.LookupVariable(name));
    }

    // The formula's first lines calculated over 301 bars, which leaves a result kept for the named
    // line; then new prices with the same invalid bars, which an update of the first line writes
    // into the same elements.
    std::unique_ptr<CExpression> KeptThenLeaderUpdated(const char* text, int calculated, const char* kept,
                                                       Lines& lines) {
        Load(301, 8, 1);
        std::unique_ptr<CExpression> formula = Compile(text);
        CalculateLines(*formula, calculated, lines);
        EXPECT_NE(nullptr, Line(*formula, kept)->KeptElements()) << text;
        Load(301, 8, 2);
        static_cast<CValue*>(formula->GetVariableMap()->GetOrderAt(0))->Calculate(lines[0].get(), 0, 301, nullptr);
        return formula;
    }

    // The named line calculated into a fresh line gives the bits of an update of an existing line
    // of count bars, which always evaluates.
    static void ExpectFreshLikeEvaluated(CExpression& formula, const char* name, int32_t count) {
        IndicatorLine fresh;
        Line(formula, name)->Calculate(&fresh, 0, 0, nullptr);
        IndicatorLine evaluated;
        evaluated.SetElements(count, 0);
        Line(formula, name)->Calculate(&evaluated, 0, count, nullptr);
        EXPECT_EQ(BitsOf(evaluated), BitsOf(fresh)) << name;
    }

    // Compiled with the parameter N.
    static std::unique_ptr<CExpression> CompileWithN(const std::string& text, double n) {
        auto formula = std::make_unique<CExpression>();
        formula->SetName("P");
        auto* parameter = new CNumericValue();
        parameter->SetMinimum(1);
        parameter->SetMaximum(100);
        parameter->SetValue(n);
        formula->AddParameter("N", parameter);
        formula->SetSource(text.c_str());
        EXPECT_EQ(-1, formula->Compile()) << text;
        return formula;
    }
};

// Each formula with its follower right after its leader, and the same lines with a line X between
// the two, so that the follower is calculated on its own.
struct FollowCase {
    const char* leader;
    const char* follower;
    const char* third;   // the line after the follower computed with it, or null
    const char* before;  // lines up to the leader
    const char* after;   // the follower and the lines after it
};
const FollowCase kCases[] = {
    // Two averages and an operator, then an EMA of it (a leader's pass of operators).
    {"DIF", "DEA", "MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);", "DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;"},
    // An average alone, then an SMA of it (a leader's call), after a line of window extremes.
    {"K", "D", "J", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);", "D:SMA(K,3,1);J:3*K-2*D;"},
    {"A", "B", "E", "A:EMA(C,5);", "B:SMA(A,7,2);E:A/B-1;"},
    {"A", "B", "E", "A:EMA(C,5)-EMA(C,2);", "B:SMA(A,7,2),COLORRED;E:(A-B)/(A+B)*100;"},
    {"A", "B", nullptr, "A:SMA(C,1,1);", "B:EMA(A,1);"},
    // The leader's first valid bar comes late, after several of the follower's stretches.
    {"A", "B", "E", "A:EMA(REF(C,150),5)-EMA(C,3);", "B:SMA(A,5,1);E:B-A;"},
    {"A", "B", "E", "A:EMA(REF(C,90),5);", "B:EMA(A,4);E:A>B;"},
    {"A", "B", "E", "A:EMA(REF(C,700),5)-EMA(C,3);", "B:EMA(A,4);E:A-B;"},
    {"A", "B", nullptr, "A:EMA(C,5)/EMA(REF(C,3),9);", "B:SMA(A,3,1);"},
    // A sum of the two, whose inputs are invalid on different bars.
    {"A", "B", "E", "A:EMA(C,4)+EMA(REF(C,2),7);", "B:SMA(A,4,1);E:A-B;"},
    // The third line's number on the left of the product, the follower first in the sum.
    {"A", "B", "E", "A:EMA(C,6)-EMA(REF(C,1),3);", "B:EMA(A,5);E:2*(B+A);"},
    // Operators and a number over the two averages, which start on different bars (one odd).
    {"A", "B", "E", "A:(EMA(REF(C,4),5)+EMA(C,9))/2;", "B:EMA(A,3);E:A-B;"},
    // No valid bar at all.
    {"A", "B", "E", "A:EMA(REF(C,9000),5)-EMA(C,3);", "B:EMA(A,4);E:A+B;"},
};

TEST_F(FollowingLines, HoldTheBitsOfLinesCalculatedOneByOne) {
    // Short series run in short stretches, long ones in blocks.
    for (int bars : {301, 5000}) {
        Load(bars, 17 + bars, 1);
        for (const FollowCase& c : kCases) {
            const std::string followed = std::string(c.before) + c.after;
            const std::string apart = std::string(c.before) + "X:1;" + c.after;
            std::unique_ptr<CExpression> one = Compile(followed);
            std::unique_ptr<CExpression> two = Compile(apart);
            // Over reused arrays that hold a value no line gives: a bar left unwritten shows.
            ElementPoolScope pool;
            PoisonPool(bars);
            const std::vector<Bits> together = AllLines(*one);
            PoisonPool(bars);
            EXPECT_EQ(AllLines(*two, "X"), together) << followed << " over " << bars << " bars";

            // The follower (and the line after it) was computed ahead, in the leader's pass, and
            // its calculation took that result.
            Lines lines;
            std::unique_ptr<CExpression> three = Compile(followed);
            const int leader = OrderOf(*three, c.leader);
            CalculateLines(*three, leader + 1, lines);
            std::vector<const CalcValue*> kept;
            for (const char* name : {c.follower, c.third})
                if (name != nullptr) kept.push_back(Line(*three, name)->KeptElements());
            for (size_t k = 0; k < kept.size(); ++k) {
                IndicatorLine& line = *lines.emplace_back(std::make_unique<IndicatorLine>());
                static_cast<CValue*>(three->GetVariableMap()->GetOrderAt(leader + 1 + static_cast<int>(k)))
                    ->Calculate(&line, 0, 0, nullptr);
                EXPECT_NE(nullptr, kept[k]) << followed;
                EXPECT_EQ(kept[k], line.elements) << followed;
            }
        }
    }
}

TEST_F(FollowingLines, NoFollowerWhereTheNextLineReadsMoreThanTheLeader) {
    Load(301, 5, 1);
    for (const char* text : {"A:EMA(C,5);B:EMA(A+0,3);", "A:EMA(C,5);B:EMA(C,3);", "A:EMA(C,5);B:EMA(A,A);",
                             "A:EMA(C,5);B:MA(A,3);", "A:MA(C,5);B:EMA(A,3);"}) {
        std::unique_ptr<CExpression> formula = Compile(text);
        Lines lines;
        CalculateLines(*formula, 1, lines);
        EXPECT_FALSE(Line(*formula, "B")->KeptElements() != nullptr) << text;
    }
}

TEST_F(FollowingLines, NoThirdLineWhereItReadsMoreThanTheTwo) {
    Load(301, 6, 1);
    for (const char* third : {"E:(A-C)*2;", "E:A*2;", "E:B;", "E:(1+2)*(A-B);", "E:EMA(A-B,3);", "E:A+B+A+B+A+B+A+B+A;"}) {
        const std::string text = std::string("A:EMA(C,5);B:EMA(A,3);") + third;
        std::unique_ptr<CExpression> formula = Compile(text);
        Lines lines;
        CalculateLines(*formula, 1, lines);
        EXPECT_TRUE(Line(*formula, "B")->KeptElements() != nullptr) << text;
        EXPECT_FALSE(Line(*formula, "E")->KeptElements() != nullptr) << text;
    }
}

TEST_F(FollowingLines, AChangedParameterIsReadAfresh) {
    Load(301, 3, 1);
    const char* text = "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,N);";
    std::unique_ptr<CExpression> formula = CompileWithN(text, 9);
    Lines lines;
    CalculateLines(*formula, 1, lines);
    ASSERT_TRUE(Line(*formula, "DEA")->KeptElements() != nullptr);
    CObject* n = nullptr;
    ASSERT_TRUE(formula->GetParamMap()->Lookup("N", n));
    static_cast<CNumericValue*>(n)->SetValue(4);
    lines.push_back(std::make_unique<IndicatorLine>());
    Line(*formula, "DEA")->Calculate(lines.back().get(), 0, 0, nullptr);

    std::unique_ptr<CExpression> expected = CompileWithN("DIF:EMA(C,12)-EMA(C,26);X:1;DEA:EMA(DIF,N);", 4);
    EXPECT_EQ(AllLines(*expected, "X").back(), BitsOf(*lines.back()));
}

TEST_F(FollowingLines, AFollowerCalculatedAfreshIsReadAfreshByTheThirdLine) {
    Load(301, 3, 1);
    // Its own pool: the follower's dropped result is the array its new calculation gets back.
    ElementPoolScope pool;
    std::unique_ptr<CExpression> formula = CompileWithN("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,N);MACD:(DIF-DEA)*2;", 9);
    Lines lines;
    CalculateLines(*formula, 1, lines);
    ASSERT_NE(nullptr, Line(*formula, "MACD")->KeptElements());
    CObject* n = nullptr;
    ASSERT_TRUE(formula->GetParamMap()->Lookup("N", n));
    static_cast<CNumericValue*>(n)->SetValue(4);
    lines.push_back(std::make_unique<IndicatorLine>());
    Line(*formula, "DEA")->Calculate(lines.back().get(), 0, 0, nullptr);
    // DIF less the new DEA.
    ExpectFreshLikeEvaluated(*formula, "MACD", 301);
}

TEST_F(FollowingLines, ALeaderUpdatedInPlaceIsReadAfresh) {
    Lines lines;
    std::unique_ptr<CExpression> formula = KeptThenLeaderUpdated("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);", 1, "DEA", lines);
    lines.push_back(std::make_unique<IndicatorLine>());
    Line(*formula, "DEA")->Calculate(lines.back().get(), 0, 0, nullptr);

    std::unique_ptr<CExpression> expected = Compile("DIF:EMA(C,12)-EMA(C,26);X:1;DEA:EMA(DIF,9);");
    const std::vector<Bits> fresh = AllLines(*expected, "X");
    ASSERT_EQ(fresh.front(), BitsOf(*lines[0])) << "the update gives the full calculation's leader";
    EXPECT_EQ(fresh.back(), BitsOf(*lines.back()));
}

TEST_F(FollowingLines, ALeaderUpdatedBeforeTheThirdLineIsReadAfresh) {
    Lines lines;
    std::unique_ptr<CExpression> formula =
        KeptThenLeaderUpdated("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 2, "MACD", lines);
    // The new DIF less the old DEA.
    ExpectFreshLikeEvaluated(*formula, "MACD", 301);
}

TEST_F(FollowingLines, ARecompiledFormulaIsPlannedAfresh) {
    // What was found of the lines after the leader is kept from one calculation to the next; a new
    // source in the same formula (whose new lines may take the old ones' addresses) is looked at
    // anew: its own constants, its own operators, or no follower at all.
    Load(301, 12, 1);
    std::unique_ptr<CExpression> formula = Compile("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
    const std::vector<Bits> first = AllLines(*formula);
    for (const char* after : {"DEA:EMA(DIF,4);MACD:(DEA-DIF)*3;", "DEA:SMA(DIF,5,2);MACD:DIF+DEA;",
                              "DEA:EMA(DIF+0,9);MACD:(DIF-DEA)*2;", "DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;"}) {
        const std::string text = std::string("DIF:EMA(C,12)-EMA(C,26);") + after;
        formula->ClearCompiled();
        formula->SetSource(text.c_str());
        ASSERT_EQ(-1, formula->Compile()) << text;
        std::unique_ptr<CExpression> apart = Compile(std::string("DIF:EMA(C,12)-EMA(C,26);X:1;") + after);
        EXPECT_EQ(AllLines(*apart, "X"), AllLines(*formula)) << text;
    }
    EXPECT_EQ(first, AllLines(*formula));
}

TEST_F(FollowingLines, WhatIsKeptIsReleasedWithTheFormula) {
    Load(5000, 4, 1);
    CountingAllocator counting;
    {
        std::unique_ptr<CExpression> formula = Compile("DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
        Lines lines;
        CalculateLines(*formula, 1, lines);
        // Again: the first kept results give way to the second.
        lines.push_back(std::make_unique<IndicatorLine>());
        Line(*formula, "DIF")->Calculate(lines.back().get(), 0, 0, nullptr);
        EXPECT_TRUE(Line(*formula, "DEA")->KeptElements() != nullptr);
        EXPECT_TRUE(Line(*formula, "MACD")->KeptElements() != nullptr);
    }
    counting.ExpectBalanced();
}

}  // namespace
