// Arrays handed on between evaluations (lines that take a result's array, shared calls) must
// not change what a formula gives: over a shorter then a longer security, with results that carry
// attachments, and on two threads at once; and everything made is released in the end.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/SharedCalls.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/RoutinePatterns.h"
#include "RandomDayBars.h"

namespace {

using Bits = std::vector<uint64_t>;

// A test routine whose result carries attachments: every third bar gets one, valid or not.
CalcValue AttachingRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || !SizeResultSeries(series, source->m_barCount)) return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < series->count; ++i) {
        // Two patterns overlap on purpose: values on even bars, attachments on multiples of three.
        // Bar 6 has both, bar 3 an attachment on a bar that got no value, bar 2 a value alone. The
        // tests below rely on these combinations.
        if (i % 2 == 0) series->elements[i].value = i;
        if (i % 3 == 0) series->elements[i].SetAttachment(nullptr, true)->tag = 100.0 + i;
    }
    return CalcValue(kSeriesMarker);
}

// A pure test routine that counts its calls: X + 1 at every bar.
int g_countedCalls = 0;
CalcValue CountedRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    // Counted before the arguments are checked, so a call that fails counts too.
    ++g_countedCalls;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries() || !SizeResultSeries(series, x.Count())) return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < x.Count(); ++i) series->elements[i].value = x.At(i) + 1;
    return CalcValue(kSeriesMarker);
}

// The same over two arguments, X + N, so that its list is a comma tree.
CalcValue CountedPairRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ++g_countedCalls;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    RoutineArgument n(formula, entry.nodes[1], series);
    if (!x.HasSeries() || !SizeResultSeries(series, x.Count())) return CalcValue(kInvalidValue);
    // The first argument is read bar by bar, the second as one number for the whole series.
    for (int32_t i = 0; i < x.Count(); ++i) series->elements[i].value = x.At(i) + n.Value();
    return CalcValue(kSeriesMarker);
}

class EvaluationReuse : public ::testing::Test {
protected:
    void SetUp() override {
        // The map has to be filled before it is shared, and shared before a test compiles, since
        // the formulas use these names. The two counting routines are marked pure so that equal
        // calls may be merged; ATTACHED is not marked.
        RegisterBuiltinFunctions(&functions_);
        functions_.SetAt("ATTACHED", new CFunExpresion(65535, "ATTACHED", 0, &AttachingRoutine));
        functions_.SetAt("COUNTED", new CFunExpresion(65535, "COUNTED", 1, &CountedRoutine));
        functions_.SetAt("COUNTED2", new CFunExpresion(65535, "COUNTED2", 2, &CountedPairRoutine));
        MarkPureRoutine(&CountedRoutine);
        MarkPureRoutine(&CountedPairRoutine);
        SetSharedNameMaps(nullptr, &functions_);
    }
    void TearDown() override {
        // The global pointers are cleared first, so that nothing still refers to the map while it
        // is being destroyed.
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
        ClearCompileErrors();
    }

    static std::unique_ptr<CExpression> Compile(const char* text) {
        ClearCompileErrors();
        auto formula = std::make_unique<CExpression>();
        formula->SetName("R");
        formula->SetSource(text);
        // Compile answers -1 for success. A failure is reported together with the formula text,
        // but the formula is still returned.
        EXPECT_EQ(-1, formula->Compile()) << text;
        return formula;
    }

    // Every line of the formula over the default source: the bits of each element, and (with
    // tags) the tag of each element's attachment, -1 for none. The lines stay alive in lines.
    static Bits Run(CExpression& formula, std::vector<std::unique_ptr<IndicatorLine>>& lines, bool tags = false) {
        Bits out;
        CExpressionMap* variables = formula.GetVariableMap();
        for (int i = 0; variables != nullptr && i < variables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
            // The line goes into the caller's list before it is calculated, so its array lives as
            // long as that list. Tests use this to decide whether arrays are free for reuse in the
            // next run.
            lines.push_back(std::make_unique<IndicatorLine>());
            if (entry != nullptr) entry->Calculate(lines.back().get(), 0, 0, nullptr);
            const IndicatorLine& line = *lines.back();
            // Each line adds its count, then one word per element, or two with tags. With tags, a
            // line of 40 bars takes 1 + 40 * 2 = 81 words, and the tag of bar i is at 1 + 2 * i +
            // 1. The tests index the result by this layout, so a change here must be carried over
            // to them.
            out.push_back(static_cast<uint64_t>(line.count));
            for (int32_t e = 0; e < line.count; ++e) {
                uint64_t bits;
                std::memcpy(&bits, &line.elements[e].value, sizeof bits);
                out.push_back(bits);
                if (tags) {
                    const CalcAttachment* a = line.elements[e].attachment;
                    // All bits set can't be confused with a real tag here, since the tags of the
                    // test routine start at 100.
                    out.push_back(a == nullptr ? ~0ull : static_cast<uint64_t>(a->tag));
                }
            }
        }
        return out;
    }

    CExpressionMap functions_;
};

// Chosen to reach both ways of handing arrays on: lines read earlier lines (D reads A, E reads B,
// F reads A, D and E), and G repeats MA(C,5) and HHV(H,9) within one line.
const char kFormula[] =
    "A:=MA(C,5);B:HHV(H,9)-LLV(L,9);D:EMA(C,12)+A;E:SMA(B,3,1);F:IF(CROSS(A,D),REF(C,1),E);"
    "G:MA(C,5)-REF(MA(C,5),1)+HHV(H,9)/LLV(L,9)-HHV(H,9);";

TEST_F(EvaluationReuse, AShorterThenALongerSecurityGiveTheFreshResults) {
    // Declared before anything else in the test, so that it counts from the first allocation.
    CountingAllocator counting;
    const std::vector<int32_t> shortBars = RandomDayBars(60, 1, true), longBars = RandomDayBars(300, 2, true);
    CZqDataSource source(nullptr, kSourceDailyDates);
    SetDefaultDataSources(&source, nullptr);
    std::unique_ptr<CExpression> formula = Compile(kFormula);
    Bits freshLong, freshShort;
    {
        // Each reference run has a block of its own, so its lines are released before the next
        // security is set.
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        source.SetBars(longBars.data(), 300, 1, 1, 0, 1000, 2, 0, false);
        freshLong = Run(*formula, lines);
    }
    {
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        source.SetBars(shortBars.data(), 60, 1, 1, 0, 1000, 2, 0, false);
        freshShort = Run(*formula, lines);
    }
    for (int round = 0; round < 3; ++round) {
        // Both runs of a round share this list: the short security's lines are still alive while
        // the long one is calculated, and they are released before the next round starts over with
        // the short one. An array keeping its old size or old values would show up as a difference
        // from the fresh bits.
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        source.SetBars(shortBars.data(), 60, 1, 1, 0, 1000, 2, 0, false);
        EXPECT_EQ(freshShort, Run(*formula, lines)) << "round " << round;
        source.SetBars(longBars.data(), 300, 1, 1, 0, 1000, 2, 0, false);
        EXPECT_EQ(freshLong, Run(*formula, lines)) << "round " << round;
    }
    // The formula and the data series may still hold arrays, so they are let go before the balance
    // is checked.
    formula.reset();
    SetDefaultDataSources(nullptr, nullptr);
    source.RemoveAllSeries();
    counting.ExpectBalanced();
}

// Random bars in the default data source while it lives.
class DefaultBars {
public:
    // bars_ is declared before source_, so it is filled before SetBars takes a pointer into it and
    // is destroyed after the source.
    DefaultBars(int count, unsigned seed) : bars_(RandomDayBars(count, seed, true)), source_(nullptr, kSourceDailyDates) {
        source_.SetBars(bars_.data(), count, 1, 1, 0, 1000, 2, 0, false);
        SetDefaultDataSources(&source_, nullptr);
    }
    ~DefaultBars() {
        // The default pointer is withdrawn first, so that it does not outlast the source it names.
        SetDefaultDataSources(nullptr, nullptr);
        source_.RemoveAllSeries();
    }
    CZqDataSource& Source() { return source_; }

private:
    std::vector<int32_t> bars_;
    CZqDataSource source_;
};

TEST_F(EvaluationReuse, AttachmentsTravelWithTheLineAndLeaveNothingBehind) {
    CountingAllocator counting;
    {
        // The inner block ends the life of the data, the formulas and the lines before the balance
        // is checked.
        DefaultBars data(40, 3);
        std::unique_ptr<CExpression> attached = Compile("ATTACHED;");
        std::unique_ptr<CExpression> plus = Compile("X:ATTACHED+1;Y:MA(X,2);");
        Bits first;
        for (int round = 0; round < 3; ++round) {
            std::vector<std::unique_ptr<IndicatorLine>> lines;
            Bits got = Run(*attached, lines, true);
            ASSERT_EQ(1u + 40u * 2u, got.size());
            // Valid bars keep their attachment; invalid ones hold none, as in a fresh line.
            for (int32_t i = 0; i < 40; ++i) {
                const uint64_t tag = got[1 + 2 * i + 1];
                // An attachment survives where the bar is valid too, so on multiples of six: bar 6
                // shows tag 106 at index 14. Bar 3 was given one by the routine but has no valid
                // value, and its line shows none.
                if (i % 3 == 0 && i % 2 == 0) EXPECT_EQ(static_cast<uint64_t>(100 + i), tag) << i;
                else EXPECT_EQ(~0ull, tag) << i;
            }
            if (round == 0) first = got;
            EXPECT_EQ(first, got);
            // An operator's result carries no attachment, whatever its arrays held before.
            Bits derived = Run(*plus, lines, true);
            for (size_t k = 2; k < 1 + 40 * 2; k += 2) EXPECT_EQ(~0ull, derived[k]) << k;
        }
    }
    counting.ExpectBalanced();
}

TEST_F(EvaluationReuse, LinesThatLendAnArrayCopyItsBitsAndAttachments) {
    CountingAllocator counting;
    {
        DefaultBars data(41, 7);
        const CalcValue* close = data.Source().LookupSeries(kSeriesClose);
        // The braces make a vector with the single element 41, the count that Run puts in front of
        // a line. Parentheses would make 41 zeros instead, and the comparisons below would fail.
        Bits closeBits{41};
        for (int32_t i = 0; i < 41; ++i) {
            uint64_t bits;
            std::memcpy(&bits, &close[i].value, sizeof bits);
            closeBits.push_back(bits);
        }
        // Makes sure that the data really has an invalid close, so that copying invalid bars is
        // tested too. The search skips the leading count.
        ASSERT_NE(closeBits.end(), std::find(closeBits.begin() + 1, closeBits.end(), 0x41DFFFFFFFC00000ull))
            << "the bars have invalid closes";
        std::unique_ptr<CExpression> plain = Compile("Z:C;W:Z;");
        std::unique_ptr<CExpression> attached = Compile("X:ATTACHED;Y:X;");
        for (int round = 0; round < 2; ++round) {
            {
                // No attachment alive: the data series and the line are copied as they are.
                std::vector<std::unique_ptr<IndicatorLine>> lines;
                const Bits got = Run(*plain, lines);
                // Without tags a line of 41 bars takes 42 words, so the first 42 are line Z and
                // the rest line W. Both must equal the closes bit for bit.
                EXPECT_EQ(closeBits, Bits(got.begin(), got.begin() + 42));
                EXPECT_EQ(closeBits, Bits(got.begin() + 42, got.end()));
                // Equal contents must not come from one shared array, since each line releases its
                // own.
                EXPECT_NE(lines[0]->elements, lines[1]->elements);
            }
            // A line lent to the next: its valid bars' attachments are copied, one of its own each.
            std::vector<std::unique_ptr<IndicatorLine>> lines;
            const Bits got = Run(*attached, lines, true);
            ASSERT_EQ(2u * (1u + 41u * 2u), got.size());
            // With tags each line takes 1 + 41 * 2 = 83 words, so this compares X with Y, tags
            // included.
            EXPECT_EQ(Bits(got.begin(), got.begin() + 83), Bits(got.begin() + 83, got.end()));
            // Steps over the bars that are both even and multiples of three, where both lines have
            // an attachment. Equal tags with different addresses show that each line has its own
            // copy.
            for (int32_t i = 0; i < 41; i += 6)
                EXPECT_NE(lines[0]->elements[i].attachment, lines[1]->elements[i].attachment);
        }
    }
    counting.ExpectBalanced();
}

TEST_F(EvaluationReuse, IdenticalPureCallsOfALineRunOnce) {
    CountingAllocator counting;
    const std::vector<int32_t> bars = RandomDayBars(30, 5, true);
    CZqDataSource source(nullptr, kSourceDailyDates);
    source.SetBars(bars.data(), 30, 1, 1, 0, 1000, 2, 0, false);
    SetDefaultDataSources(&source, nullptr);
    struct Case {
        // calls is how often the routine body should run for the whole formula. COUNTED(C) and
        // COUNTED(C+0) count as 2 although their values agree: the arguments must be written
        // alike, not just give equal results.
        const char* text;
        int calls;
    };
    // Twins in one line share; across lines, with other arguments, or under another function
    // they do not.
    const Case cases[] = {{"COUNTED(C)+COUNTED(C);", 1}, {"COUNTED(C)*2-COUNTED(C)+MA(COUNTED(C),3);", 1},
                          {"COUNTED(C)+COUNTED(O);", 2}, {"A:COUNTED(C);B:COUNTED(C);", 2},
                          {"COUNTED(C)+COUNTED(C+0);", 2}, {"COUNTED2(C,3)-COUNTED2(C,3)*2;", 1},
                          {"COUNTED2(C,3)-COUNTED2(C,4);", 2}};
    for (const Case& c : cases) {
        std::unique_ptr<CExpression> formula = Compile(c.text);
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        // The counter is global, so it is set to zero for each case, right before the one run that
        // is measured.
        g_countedCalls = 0;
        Run(*formula, lines);
        EXPECT_EQ(c.calls, g_countedCalls) << c.text;
    }
    // The shared result is the one each call would give.
    std::unique_ptr<CExpression> twice = Compile("COUNTED(C)+COUNTED(C);");
    std::unique_ptr<CExpression> once = Compile("2*COUNTED(C);");
    std::vector<std::unique_ptr<IndicatorLine>> lines;
    // Doubling a number and adding it to itself give the same double without rounding differences,
    // so the bits can be compared directly.
    EXPECT_EQ(Run(*once, lines), Run(*twice, lines));
    // The lines own arrays, so they have to go before the balance is checked, like the formulas
    // and the series after them.
    lines.clear();
    twice.reset();
    once.reset();
    SetDefaultDataSources(nullptr, nullptr);
    source.RemoveAllSeries();
    counting.ExpectBalanced();
}

TEST_F(EvaluationReuse, TwoThreadsShareNoArray) {
    const std::vector<int32_t> bars = RandomDayBars(500, 4, true);
    CZqDataSource source(nullptr, kSourceDailyDates);
    source.SetBars(bars.data(), 500, 1, 1, 0, 1000, 2, 0, false);
    SetDefaultDataSources(&source, nullptr);
    // Each thread evaluates a formula object of its own; the data source and the function map are
    // shared by both.
    std::unique_ptr<CExpression> formulas[2] = {Compile(kFormula), Compile(kFormula)};
    Bits reference;
    {
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        reference = Run(*formulas[0], lines);
    }
    constexpr int kRounds = 200;
    std::vector<std::unique_ptr<IndicatorLine>> lines[2];
    // Each thread writes its own slot and its own list of lines, so neither needs a lock. The
    // results are read after both joins.
    int mismatches[2] = {};
    auto work = [&](int t) {
        for (int r = 0; r < kRounds; ++r) {
            // Lines of earlier rounds stay alive, so that every array handed out stays distinct.
            if (Run(*formulas[t], lines[t]) != reference) ++mismatches[t];
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(0, mismatches[0]);
    EXPECT_EQ(0, mismatches[1]);
    // Each array address is counted once per line and once per distinct value. If two lines held
    // the same array, the set would be smaller than the count. The comparison works because the
    // lines are all still alive: the address of a released array could rightly turn up again.
    std::set<const CalcValue*> seen;
    size_t arrays = 0;
    for (auto& set : lines)
        for (auto& line : set)
            if (line->elements != nullptr) {
                ++arrays;
                seen.insert(line->elements);
            }
    EXPECT_EQ(arrays, seen.size()) << "an array was handed to two lines";
}

// Within one pool scope (a window recalculating its lines, a screening) arrays go round between
// lines, securities and formulas: every result stays the fresh one, attachments included, each
// thread keeps its own arrays, and everything is released when the scope ends.
TEST_F(EvaluationReuse, OnePoolScopeOverSecuritiesFormulasAndThreadsGivesTheFreshResults) {
    CountingAllocator counting;
    const std::vector<int32_t> shortBars = RandomDayBars(60, 1, true), longBars = RandomDayBars(300, 2, true);
    CZqDataSource source(nullptr, kSourceDailyDates);
    SetDefaultDataSources(&source, nullptr);
    std::unique_ptr<CExpression> formula = Compile(kFormula);
    std::unique_ptr<CExpression> attached = Compile("X:ATTACHED;Y:X+1;");
    // The reference results are made before the scope below opens, so they don't depend on arrays
    // passed on by the pool.
    Bits fresh[2], freshTags[2];
    const std::vector<int32_t>* bars[2] = {&shortBars, &longBars};
    const int counts[2] = {60, 300};
    for (int k = 0; k < 2; ++k) {
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        source.SetBars(bars[k]->data(), counts[k], 1, 1, 0, 1000, 2, 0, false);
        fresh[k] = Run(*formula, lines);
        freshTags[k] = Run(*attached, lines, true);
    }
    {
        ElementPoolScope pool;
        for (int round = 0; round < 4; ++round) {
            // The securities alternate, 60 bars in even rounds and 300 in odd ones, so a pooled
            // array meets a result of another length as well as another formula.
            const int k = round % 2;
            source.SetBars(bars[k]->data(), counts[k], 1, 1, 0, 1000, 2, 0, false);
            // Destroyed at the end of each round, which hands the arrays back for the next one.
            std::vector<std::unique_ptr<IndicatorLine>> lines;
            EXPECT_EQ(fresh[k], Run(*formula, lines)) << "round " << round;
            EXPECT_EQ(freshTags[k], Run(*attached, lines, true)) << "round " << round;
        }
        // Shows that the pool was really in use; without arrays held here the comparisons above
        // would pass without testing any reuse.
        EXPECT_GT(ElementPoolScope::HeldArrays(), 0);
    }
    // Closing the scope must give up the held arrays even though the formulas and the source are
    // still alive.
    EXPECT_EQ(0, ElementPoolScope::HeldArrays());
    formula.reset();
    attached.reset();
    SetDefaultDataSources(nullptr, nullptr);
    source.RemoveAllSeries();
    counting.ExpectBalanced();
}

TEST_F(EvaluationReuse, ThreadsWithPoolScopesOfTheirOwnShareNoArray) {
    const std::vector<int32_t> bars = RandomDayBars(200, 6, true);
    CZqDataSource source(nullptr, kSourceDailyDates);
    source.SetBars(bars.data(), 200, 1, 1, 0, 1000, 2, 0, false);
    SetDefaultDataSources(&source, nullptr);
    std::unique_ptr<CExpression> formulas[2] = {Compile(kFormula), Compile(kFormula)};
    Bits reference;
    {
        std::vector<std::unique_ptr<IndicatorLine>> lines;
        reference = Run(*formulas[0], lines);
    }
    // Declared outside the threads, so the kept lines outlive the pool scopes their arrays were
    // handed out in and can be inspected after the joins.
    std::vector<std::unique_ptr<IndicatorLine>> kept[2];
    int mismatches[2] = {};
    auto work = [&](int t) {
        // The scope is a local of the thread's function: it opens and closes on the same thread,
        // and each thread has its own.
        ElementPoolScope pool;
        for (int r = 0; r < 100; ++r) {
            // Every other round's lines are released into the thread's pool, the rest kept.
            std::vector<std::unique_ptr<IndicatorLine>> lines;
            if (Run(*formulas[t], lines) != reference) ++mismatches[t];
            // Even rounds are moved to the kept list, 50 of the 100. Lines of odd rounds die with
            // the local list, so later rounds draw on their arrays while the kept ones must stay
            // untouched.
            if (r % 2 == 0)
                for (auto& line : lines) kept[t].push_back(std::move(line));
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(0, mismatches[0]);
    EXPECT_EQ(0, mismatches[1]);
    // Lines that were released are left out on purpose, because their arrays may properly serve
    // again. Among the kept ones an address that occurs twice means that the pool handed out an
    // array still in use, within a thread or across the two.
    std::set<const CalcValue*> seen;
    size_t arrays = 0;
    for (auto& set : kept)
        for (auto& line : set)
            if (line->elements != nullptr) {
                ++arrays;
                seen.insert(line->elements);
            }
    EXPECT_EQ(arrays, seen.size()) << "an array was handed to two lines";
}

}  // namespace
