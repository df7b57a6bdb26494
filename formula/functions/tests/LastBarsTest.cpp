// Last-bars evaluation (a screening reads only the last bars of a condition): the last bars must
// hold the very bits a full evaluation gives, whatever the data's invalid bars, and the plan must
// ask each call for exactly the bars its consumers read.
#include <gtest/gtest.h>
#include <functional>
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/SharedCalls.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/tests/BuiltinFormulaTest.h"
#include "formula/functions/tests/PoisonedPool.h"
#include "RandomDayBars.h"

namespace {

using Bits = std::vector<uint64_t>;

// Bars [from, to) of a source series made invalid.
struct InvalidRun {
    WORD key;
    int32_t from, to;  // from the end when negative; to 0 is the end
};

struct Security {
    const char* title;
    int32_t bars;
    std::vector<InvalidRun> runs;
};

const Security kSecurities[] = {
    {"clean 250 bars", 250, {}},
    {"invalid start and runs inside", 250,
     {{kSeriesClose, 0, 7}, {kSeriesClose, 120, 126}, {kSeriesClose, -9, -6}, {kSeriesVolume, -4, -3},
      {kSeriesHigh, -12, -11}, {kSeriesLow, 0, 30}}},
    {"close valid from inside the last windows", 40, {{kSeriesClose, 0, -3}, {kSeriesVolume, 0, -6}}},
    {"invalid last bar", 60, {{kSeriesClose, -1, 0}, {kSeriesClose, 0, 2}}},
    {"shorter than the windows", 6, {}},
    {"short with an invalid start", 8, {{kSeriesClose, 0, 2}}},
};

const char* const kFormulas[] = {
    "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);",
    "REF(C,1);",
    "REF(C,3)>C;",
    "REF(C,0.5)+REF(C,-2);",
    "REF(C>O,2)+REF(MA(C,2),3);",
    "CROSS(MA(C,5),MA(C,10));",
    "CROSS(C,MA(C,3));",
    "CROSS(C,20)+CROSS(20,C);",
    "MA(C,5);",
    "MA(MA(C,3),4);",
    "MA(C,2.5)-MA(C,1);",
    "HHV(H,9)-LLV(L,9);",
    "HHV(MA(C,3),5)+LLV(REF(C,2),4);",
    "HHV(5,C);",
    "HHVBARS(C,6)+LLVBARS(MA(C,2),6);",
    "COUNT(C>REF(C,1),5);",
    "COUNT(C>O,0);",
    "SUM(V,10);",
    "SUM(C,2.5);",
    "SUM(MA(C,3)>REF(C,2),4)+COUNT(CROSS(C,MA(C,4)),3);",
    "MA(C,V);",
    "HHV(C,BARSCOUNT(C));",
    "NOT(C>O) AND ABS(C-REF(C,1))>0.01;",
    "C/REF(C,1)>1 OR 20>C;",
    // Operator subtrees evaluated in one pass: under the line, below routines that widen their
    // need (the subtree's planned bars are more than the line's), around a square root (planned
    // for every bar) and within a screening condition.
    "(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100>50;",
    "REF((C-O)/(H-L+1),2)+MA((H+L)/2-C,3)>0;",
    "SQRT(ABS(C-O))*2+C/O>1;",
    "C>MA(C,5) AND (C-REF(C,1))/REF(C,1)*100>2 AND V>MA(V,5)*1.5;",
    "100/C+MA(C,3)/0+C/MA(V,4);",
    "A:=MA(C,5);B:=REF(A,1);A>B AND CROSS(A,B);",
    // Recursive routines need every bar: the plan asks their arguments for all of them.
    "EMA(C,5)>MA(C,5);",
    "SMA(REF(C,1),9,1)-MA(C,3);",
    "CROSS(EMA(C,3),MA(C,10));",
};

// Formulas of several lines: the last one reads earlier ones by name, and each earlier line is
// computed only for the bars its readers read.
const char* const kLineFormulas[] = {
    // Read without and with lookback.
    "A:=MA(C,5);C>A;",
    "A:=C-O;MA(A,5)>REF(A,2);",
    "A:=MA(C,5);B:=MA(C,10);C>A AND A>B AND V>MA(V,5) AND CROSS(A,B) AND C>REF(C,1);",
    "A:=H-L;HHVBARS(A,6)+LLVBARS(A,4)+SUM(A,3)+COUNT(A>1,5);",
    // One variable read by two lines with different needs, and a chain of three lines.
    "A:=MA(C,3);B:=A>REF(A,4);C>A AND COUNT(B,3)>=1;",
    "A:=MA(C,3);B:=HHV(A,4);D:=REF(B,2)-LLV(A,3);D>0 AND CROSS(D,REF(D,1));",
    // Operator subtrees over names, evaluated in one pass.
    "A:=C-O;B:=H-L;(A+B)/(B+1)>0.5 AND MA(A*B,3)>0;",
    // Routines that take every bar of a variable: recursive, a period given as a line, a period
    // of 0; and a variable computed by a recursive routine, read with lookback.
    "A:=MA(C,5);B:=SMA(A,3,1);B>A;",
    "A:=BARSCOUNT(C)/10+1;MA(C,A)>REF(C,1);",
    "A:=C>O;SUM(A,0)>3 AND REF(A,1);",
    "A:=EMA(C,5);B:=MA(A,3);C>B AND REF(A,2)<A;",
    // Output lines before the condition, a number line, a line no one reads.
    "X:MA(C,5);Y:REF(X,1);C>X AND X>Y;",
    "N:=3;A:=C>N;A;",
    "U:=EMA(C,3);A:=MA(C,5);C>A;",
    // The data's first valid bar before a variable's planned bars: every line over every bar.
    "A:=MA(C,3);B:=MA(A,4);B;",
};

class LastBars : public BuiltinFormulaTest {
protected:
    static std::unique_ptr<CExpression> Compile(const char* text) { return BuiltinFormulaTest::Compile(text, "L"); }

    void Load(const Security& security, unsigned seed) {
        records_ = RandomDayBars(security.bars, seed, false);
        source_.SetBars(records_.data(), security.bars, 1, 1, 0, 1000, 2, 0, false);
        for (const InvalidRun& run : security.runs) {
            CalcValue* series = source_.LookupSeries(run.key);
            const int32_t n = source_.GetSeriesCount(run.key);
            const int32_t from = run.from < 0 ? n + run.from : run.from;
            const int32_t to = run.to <= 0 ? n + run.to : run.to;
            for (int32_t i = std::max(0, from); i < std::min(n, to); ++i) series[i].value = kInvalidValue;
        }
    }

    // Every line but the last calculated in full, as the main program does; the last one in full
    // (its element count and the bits of its last bars) or over its last bars only.
    static Bits Run(CExpression& formula, int32_t bars, bool lastBarsOnly) {
        CExpValue* entry = LastEntry(formula);
        EXPECT_NE(nullptr, entry);
        if (entry == nullptr) return {};
        Lines lines;
        CalculateLines(formula, LineCount(formula) - 1, lines);
        Bits out;
        if (lastBarsOnly) {
            std::vector<double> values(static_cast<size_t>(bars), -1.0);
            int32_t count = -1;
            EXPECT_EQ(1, entry->CalculateLastBars(bars, values.data(), &count));
            out.push_back(static_cast<uint64_t>(count));
            for (int32_t j = 0; j < std::min(bars, count); ++j) out.push_back(BitsOf(values[static_cast<size_t>(j)]));
            // A line calculated so lends nothing to later lines.
            EXPECT_FALSE(entry->GetLastCalculation()->HasElements());
            return out;
        }
        IndicatorLine line;
        entry->Calculate(&line, 0, 0, nullptr);
        out.push_back(static_cast<uint64_t>(line.count));
        for (int32_t j = std::max(0, line.count - bars); j < line.count; ++j) out.push_back(BitsOf(line.elements[j].value));
        return out;
    }

    // Each text over every security at 1 and 3 bars, planned: twice (the second run takes what
    // the thread kept) and over reused arrays holding other values, so that a bar the plan needs
    // but no node computed shows instead of an older array's matching bits; each against a full
    // evaluation.
    void ExpectFullEvaluationBits(const std::vector<const char*>& texts, unsigned seed,
                                  const std::function<Bits(CExpression&, int32_t)>& planned) {
        for (const char* text : texts) {
            std::unique_ptr<CExpression> formula = Compile(text);
            unsigned next = seed;
            for (const Security& security : kSecurities) {
                Load(security, next++);
                for (int32_t bars : {1, 3}) {
                    const Bits full = Run(*formula, bars, false);
                    EXPECT_EQ(full, planned(*formula, bars)) << text << " / " << security.title << " / " << bars;
                    EXPECT_EQ(full, planned(*formula, bars)) << text << " / " << security.title << " / " << bars;
                    ElementPoolScope pool;
                    PoisonPool(security.bars);
                    EXPECT_EQ(full, planned(*formula, bars))
                        << text << " / " << security.title << " / " << bars << " / reused arrays";
                }
            }
        }
    }

    // A screening's run of the whole formula (CExpression::CalculateLastBars): the last line's
    // element count and the bits of its last bars.
    static Bits RunLines(CExpression& formula, int32_t bars, Lines* shown = nullptr) {
        std::vector<double> values(static_cast<size_t>(bars), -1.0);
        int32_t count = -1;
        EXPECT_EQ(1, formula.CalculateLastBars(bars, values.data(), &count, shown));
        Bits out{static_cast<uint64_t>(count)};
        for (int32_t j = 0; j < std::min(bars, count); ++j) out.push_back(BitsOf(values[static_cast<size_t>(j)]));
        // No line lends its elements once the run is over.
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; variables != nullptr && i < variables->GetOrderCount(); ++i)
            EXPECT_FALSE(static_cast<CExpValue*>(variables->GetOrderAt(i))->GetLastCalculation()->HasElements());
        return out;
    }

};

TEST_F(LastBars, TheLastBarsHoldTheBitsOfAFullEvaluation) {
    ExpectFullEvaluationBits(std::vector<const char*>(std::begin(kFormulas), std::end(kFormulas)), 1,
                             [](CExpression& formula, int32_t bars) { return Run(formula, bars, true); });
}

// The whole formula planned across its lines gives the last bars of a full evaluation of every
// line, one-line formulas included, however the data's invalid bars lie and whatever the reused
// arrays hold.
TEST_F(LastBars, AFormulaPlannedAcrossItsLinesHoldsTheBitsOfAFullEvaluation) {
    std::vector<const char*> texts(std::begin(kLineFormulas), std::end(kLineFormulas));
    texts.insert(texts.end(), std::begin(kFormulas), std::end(kFormulas));
    ExpectFullEvaluationBits(texts, 21, [](CExpression& formula, int32_t bars) { return RunLines(formula, bars); });
}

// A screening run right after a load converts only the bars the plan reads of each data series:
// over arrays reused from a load whose every bar was converted and then overwritten, every
// formula's last bars are those of a fresh load's full evaluation, and a full evaluation after it
// (which converts the rest) is too.
TEST_F(LastBars, AScreeningRightAfterALoadReadsOnlyConvertedBars) {
    std::vector<const char*> texts(std::begin(kLineFormulas), std::end(kLineFormulas));
    texts.insert(texts.end(), std::begin(kFormulas), std::end(kFormulas));
    for (const char* text : texts) {
        std::unique_ptr<CExpression> formula = Compile(text);
        unsigned seed = 41;
        for (const Security& security : kSecurities) {
            Load(security, seed);
            const Bits full = Run(*formula, 3, false);
            for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
                CalcValue* series = source_.LookupSeries(key);
                for (int32_t i = 0; i < source_.GetSeriesCount(key); ++i) series[i].value = 777.25 + i;
            }
            Load(security, seed++);
            EXPECT_EQ(full, RunLines(*formula, 3)) << text << " / " << security.title;
            EXPECT_EQ(full, Run(*formula, 3, false)) << text << " / " << security.title << " / after";
        }
    }
}

// A variable valid only from inside the bars its reader's window reaches back to, found out by the
// variable's own line or by its reader: the plan gives way and every line is calculated over every
// bar (the outer average then has no value).
TEST_F(LastBars, AnUndecidableFirstValidBarOfAVariableFallsBackToEveryLine) {
    Load({"valid only at the end", 30, {{kSeriesClose, 0, -3}}}, 3);
    for (const char* text : {"A:=MA(C,3);B:=MA(A,4);B;", "A:=C+0;MA(A,4);", "A:=C*2;B:=A-1;CROSS(B,100)+MA(B,2);"}) {
        std::unique_ptr<CExpression> formula = Compile(text);
        const Bits full = Run(*formula, 1, false);
        ASSERT_EQ(2u, full.size()) << text;
        ElementPoolScope pool;
        PoisonPool(30);
        EXPECT_EQ(full, RunLines(*formula, 1)) << text;
    }
}

// Output lines the caller shows are computed over every bar, each holding the bits of a full
// calculation; the condition still gives its last bars.
TEST_F(LastBars, OutputLinesTheCallerShowsHoldEveryBar) {
    Load(kSecurities[1], 5);
    std::unique_ptr<CExpression> formula = Compile("A:=MA(C,3);X:MA(A,5);Y:REF(X,1);C>X AND X>Y;");
    CExpressionMap* variables = formula->GetVariableMap();
    ASSERT_EQ(4, variables->GetOrderCount());
    std::vector<Bits> fullLines;
    {
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        for (int i = 0; i < 3; ++i) {
            lines.push_back(std::make_unique<IndicatorLine>());
            static_cast<CValue*>(variables->GetOrderAt(i))->Calculate(lines.back().get(), 0, 0, nullptr);
            Bits bits;
            for (int32_t j = 0; j < lines.back()->count; ++j) bits.push_back(BitsOf(lines.back()->elements[j].value));
            fullLines.push_back(bits);
        }
    }
    const Bits full = Run(*formula, 2, false);
    ElementPoolScope pool;
    PoisonPool(kSecurities[1].bars);
    Lines shown;
    EXPECT_EQ(full, RunLines(*formula, 2, &shown));
    ASSERT_EQ(3u, shown.size());
    for (int i : {1, 2}) {
        ASSERT_NE(nullptr, shown[static_cast<size_t>(i)]) << i;
        const IndicatorLine& line = *shown[static_cast<size_t>(i)];
        Bits bits;
        for (int32_t j = 0; j < line.count; ++j) bits.push_back(BitsOf(line.elements[j].value));
        EXPECT_EQ(fullLines[static_cast<size_t>(i)], bits) << i;
    }
}

// Under the plan an operator computes only its planned bars and leaves the ones before them as
// they were, in one pass over an operator subtree as well as node by node (a single operator).
TEST_F(LastBars, OperatorsComputeOnlyThePlannedBars) {
    constexpr double kUntouched = -777.25;
    constexpr int32_t kTail = 3;
    Load(kSecurities[0], 11);
    for (const char* text : {"(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100>50;", "SQRT(ABS(C-O))*2+C/O>1;",
                             "NOT(C>O) AND ABS(C-REF(C,1))>0.01;", "C-REF(C,1);", "C/REF(C,1);"}) {
        std::unique_ptr<CExpression> formula = Compile(text);
        const Bits full = Run(*formula, kTail, false);
        ASSERT_EQ(static_cast<size_t>(kTail) + 1, full.size()) << text;
        const int32_t count = static_cast<int32_t>(full[0]);
        CExpression* line = static_cast<CExpValue*>(formula->GetVariableMap()->GetOrderAt(0))->GetFormula();
        ASSERT_NE(nullptr, line);
        ExprNode* tree = line->GetTree();
        ElementPoolScope pool;
        SharedCallScope shared(tree);
        LastBarsPlan plan(tree, kTail, &shared);
        ASSERT_TRUE(plan.IsUsable()) << text;
        // An owned array of the result's count is written in place.
        FormulaSeries result(0u);
        result.SetSize(count, CalcValue(kUntouched));
        line->Evaluate(tree, &result);
        ASSERT_FALSE(plan.Abandoned()) << text;
        ASSERT_EQ(count, result.count) << text;
        Bits got{static_cast<uint64_t>(result.count)};
        for (int32_t j = count - kTail; j < count; ++j) got.push_back(BitsOf(result.elements[j].value));
        EXPECT_EQ(full, got) << text;
        int32_t written = 0;
        for (int32_t j = 0; j < count - kTail; ++j) written += BitsOf(result.elements[j].value) != BitsOf(kUntouched);
        EXPECT_EQ(0, written) << text;
    }
}

// A pure routine that passes its argument through and records the bars the plan asked of it.
std::vector<int32_t> g_asked;
CalcValue ProbeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    g_asked.push_back(LastBarsPlan::ConsumeCallTail());
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries() || !SizeResultSeries(series, x.Count())) return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < x.Count(); ++i) series->elements[i].value = x.At(i);
    return CalcValue(kSeriesMarker);
}
bool ProbeTails(const FormulaArgs*, int32_t tail, int32_t* tails, int capacity) {
    if (capacity < 1) return false;
    tails[0] = tail;
    return true;
}
// PROBE(X) in the function table, pure and planned as an element-wise routine.
void AddProbe(CExpressionMap& functions) {
    functions.SetAt("PROBE", new CFunExpresion(65535, "PROBE", 1, &ProbeRoutine));
    MarkPureRoutine(&ProbeRoutine);
    MarkRangeRoutine(&ProbeRoutine, &ProbeTails);
}

TEST_F(LastBars, ThePlanAsksEachCallForTheBarsItsConsumersRead) {
    AddProbe(functions_);
    struct Case {
        const char* text;
        int32_t bars;
        std::vector<int32_t> asked;
    };
    const Case cases[] = {
        {"PROBE(C);", 1, {1}},
        {"PROBE(C)>1;", 3, {3}},
        {"MA(PROBE(C),5);", 1, {5}},
        {"MA(PROBE(C),5);", 3, {7}},
        {"CROSS(PROBE(C),1);", 1, {2}},
        {"REF(PROBE(C),3);", 1, {4}},
        {"REF(PROBE(C),0.5);", 1, {1}},
        {"HHV(PROBE(C),2.5);", 1, {3}},
        {"LLV(9,PROBE(C));", 2, {10}},
        {"SUM(PROBE(C),4)+COUNT(PROBE(C)>1,2);", 1, {4}},
        // Twins share one result: it holds the widest need of them.
        {"PROBE(C)>REF(PROBE(C),2);", 1, {3}},
        {"PROBE(C)/REF(C,1)>1.05;", 1, {1}},
        {"CROSS(MA(PROBE(C),3),REF(MA(PROBE(C),3),4));", 1, {8}},
        // Every bar: a recursive routine, a period given as a series, a routine not marked, a
        // period of 0, and a square root (not planned).
        {"EMA(PROBE(C),5);", 1, {kEveryBar}},
        {"MA(PROBE(C),V);", 1, {kEveryBar}},
        {"BARSCOUNT(PROBE(C));", 1, {kEveryBar}},
        {"SUM(PROBE(C),0);", 1, {kEveryBar}},
        {"SQRT(PROBE(C));", 1, {kEveryBar}},
    };
    Load(kSecurities[0], 7);
    for (const Case& c : cases) {
        std::unique_ptr<CExpression> formula = Compile(c.text);
        const Bits full = Run(*formula, c.bars, false);
        g_asked.clear();
        EXPECT_EQ(full, Run(*formula, c.bars, true)) << c.text;
        EXPECT_EQ(c.asked, g_asked) << c.text;
    }
    // Outside a last-bars evaluation every call is asked for every bar.
    std::unique_ptr<CExpression> formula = Compile("MA(PROBE(C),5);");
    g_asked.clear();
    Run(*formula, 1, false);
    EXPECT_EQ(std::vector<int32_t>{kEveryBar}, g_asked);
}

// Each earlier line is asked for the widest need of the names that read it, every lookback on the
// way included; a line no one reads is not computed.
TEST_F(LastBars, EachLineIsAskedForTheWidestNeedOfItsReaders) {
    AddProbe(functions_);
    struct Case {
        const char* text;
        int32_t bars;
        bool showOutputs;
        std::vector<int32_t> asked;
    };
    const Case cases[] = {
        {"A:=PROBE(C);C>A;", 1, false, {1}},
        {"A:=PROBE(C);MA(A,5);", 1, false, {5}},
        {"A:=PROBE(C);MA(A,5);", 3, false, {7}},
        {"A:=PROBE(C);B:=REF(A,3);B>A;", 1, false, {4}},
        {"A:=PROBE(C);B:=MA(A,3);REF(A,5)>B;", 1, false, {6}},
        {"A:=PROBE(C);B:=REF(A,5);A>B;", 1, false, {6}},
        {"A:=PROBE(C);B:=MA(A,3);D:=REF(B,2);D>1;", 1, false, {5}},
        {"A:=PROBE(C);B:=CROSS(A,REF(A,1));COUNT(B,4);", 2, false, {7}},
        {"A:=PROBE(C);C>1;", 1, false, {}},
        {"A:=PROBE(C);B:=EMA(A,3);B>1;", 1, false, {kEveryBar}},
        {"A:=PROBE(C);B:=SQRT(A);REF(B,2);", 1, false, {kEveryBar}},
        {"A:=PROBE(C);MA(C,A);", 1, false, {kEveryBar}},
        {"X:PROBE(C);C>X;", 1, false, {1}},
        {"X:PROBE(C);C>X;", 1, true, {kEveryBar}},
        {"X:PROBE(C);A:=PROBE(O);C>A;", 1, true, {kEveryBar, 1}},
    };
    Load(kSecurities[0], 9);
    for (const Case& c : cases) {
        std::unique_ptr<CExpression> formula = Compile(c.text);
        const Bits full = Run(*formula, c.bars, false);
        // Twice: the second run takes the needs the thread kept.
        for (int run = 0; run < 2; ++run) {
            g_asked.clear();
            Lines shown;
            EXPECT_EQ(full, RunLines(*formula, c.bars, c.showOutputs ? &shown : nullptr)) << c.text;
            EXPECT_EQ(c.asked, g_asked) << c.text << " / run " << run;
        }
    }
    // The kept needs are those of the bars asked for and of whether the outputs are shown.
    std::unique_ptr<CExpression> formula = Compile("X:PROBE(C);B:=REF(X,2);C>B;");
    const struct {
        int32_t bars;
        bool showOutputs;
        int32_t asked;
    } runs[] = {{1, false, 3}, {1, true, kEveryBar}, {1, false, 3}, {4, false, 6}};
    for (const auto& r : runs) {
        const Bits full = Run(*formula, r.bars, false);
        g_asked.clear();
        Lines shown;
        EXPECT_EQ(full, RunLines(*formula, r.bars, r.showOutputs ? &shown : nullptr));
        EXPECT_EQ(std::vector<int32_t>{r.asked}, g_asked) << r.bars << " / " << r.showOutputs;
    }
}

// The data's first valid bar lies before the bars a window reaches back to: the plan gives way
// and the line is evaluated over every bar, so the result is that of the full evaluation (an
// inner average valid only at the last bar leaves the outer one without a value).
TEST_F(LastBars, AnUndecidableFirstValidBarFallsBackToEveryBar) {
    Load({"valid only at the end", 30, {{kSeriesClose, 0, -3}}}, 3);
    std::unique_ptr<CExpression> formula = Compile("MA(MA(C,3),4);");
    const Bits full = Run(*formula, 1, false);
    ASSERT_EQ(2u, full.size());
    EXPECT_EQ(BitsOf(kInvalidValue), full[1]);
    EXPECT_EQ(full, Run(*formula, 1, true));
}

}  // namespace
