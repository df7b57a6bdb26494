// Subtrees of element-wise operators evaluated in one pass give the bits that one operator per
// line gives (each line a single operator over evaluated series or numbers): invalid runs,
// division by zero, domain errors, invalid numbers within the subtree and subtrees too large for
// one pass included, over reused arrays holding older values.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/tests/BuiltinFormulaTest.h"
#include "formula/functions/tests/PoisonedPool.h"

namespace {

// More than two blocks of the one-pass evaluation, and odd: the last block has a lane of its own.
constexpr int kBars = 301;
constexpr int32_t kInvalidRaw = 0x7FFFFFFF;

// A random walk; bars 40-44 missing, the close alone invalid on 130-131, high equal to low (a
// zero range) on every 11th bar, close equal to open on every 7th, no volume on 200-209.
std::vector<int32_t> Bars() {
    std::mt19937 random(4711);
    std::vector<int32_t> records(static_cast<size_t>(kBars) * 10, 0);
    int32_t close = 20000;
    for (int i = 0; i < kBars; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        const int32_t open = close + static_cast<int32_t>(random() % 200) - 100;
        close = i % 7 == 3 ? open : std::max(100, close + static_cast<int32_t>(random() % 601) - 300);
        r[0] = 20260105 + (i / 28) * 100 + i % 28;
        r[1] = open;
        r[2] = std::max(open, close) + static_cast<int32_t>(random() % 150);
        r[3] = i % 11 == 0 ? r[2] : std::min(open, close) - static_cast<int32_t>(random() % 150);
        r[4] = close;
        r[5] = static_cast<int32_t>(random() % 10000000);
        r[6] = i >= 200 && i < 210 ? 0 : static_cast<int32_t>(random() % 100000);
        if (i >= 40 && i <= 44)
            for (int f = 0; f < 7; ++f) r[f] = kInvalidRaw;
        if (i == 130 || i == 131) r[4] = kInvalidRaw;
    }
    return records;
}

class FusedOperators : public BuiltinFormulaTest {
protected:
    void SetUp() override {
        BuiltinFormulaTest::SetUp();
        records_ = Bars();
        source_.SetBars(records_.data(), kBars, 1, 1000, 0, 1000, 2, 0, false);
    }

    // The bits of the last line of the formula, every line calculated in order.
    std::vector<uint64_t> LastLine(const std::string& text) {
        std::unique_ptr<CExpression> formula = Compile(text);
        std::vector<uint64_t> bits;
        Lines lines;
        CalculateLines(*formula, LineCount(*formula), lines);
        if (lines.empty()) return bits;
        const IndicatorLine& last = *lines.back();
        for (int32_t i = 0; i < last.count; ++i) {
            uint64_t b;
            std::memcpy(&b, &last.elements[i].value, sizeof b);
            bits.push_back(b);
        }
        return bits;
    }

};

struct Case {
    const char* fused;
    const char* oneOperatorPerLine;
};

const Case kCases[] = {
    {"(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100;", "A:=LLV(L,9);B:=C-A;D:=HHV(H,9);E:=D-A;F:=B/E;F*100;"},
    {"3*SMA(C,3,1)-2*EMA(C,5);", "A:=SMA(C,3,1);B:=3*A;D:=EMA(C,5);E:=2*D;B-E;"},
    {"(C-O)/(H-L);", "A:=C-O;B:=H-L;A/B;"},
    {"1/(C-O)+(H-L)/2-100/(V*1);", "A:=C-O;B:=1/A;D:=H-L;E:=D/2;F:=B+E;G:=V*1;K:=100/G;F-K;"},
    {"(C-O)*(1/0);", "A:=C-O;B:=1/0;A*B;"},
    {"(C-O)/(2-2);", "A:=C-O;A/0;"},
    {"(5>3)+(C-O)^2;", "B:=C-O;D:=B^2;1+D;"},
    {"(C>O AND V>0) OR NOT(C=O);", "A:=C>O;B:=V>0;D:=A AND B;E:=C=O;F:=NOT(E);D OR F;"},
    {"SQRT(C-O)+LN(H-L)*ABS(C-O);", "A:=C-O;B:=SQRT(A);D:=H-L;E:=LN(D);F:=ABS(A);G:=E*F;B+G;"},
    {"SIN(C/1000)-COS(O/1000)*TAN(C-O);", "A:=C/1000;B:=SIN(A);D:=O/1000;E:=COS(D);F:=C-O;G:=TAN(F);K:=E*G;B-K;"},
    {"(C-O)*(H-L)+C*V;", "A:=C-O;B:=H-L;D:=A*B;E:=C*V;D+E;"},
    {"C>=REF(C,1)*1.01;", "A:=REF(C,1);B:=A*1.01;C>=B;"},
    // Operands reading one array (a call and its twin, a name twice) are copied into one block.
    {"C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);",
     "A:=MA(C,5);B:=MA(C,10);D:=MA(V,5);E:=CROSS(A,B);F:=REF(C,1);G:=C>A;K:=A>B;M:=V>D;N:=G AND K;P:=N AND M;"
     "Q:=P AND E;R:=C>F;Q AND R;"},
};

// C+H/L+V+O+H/L+V+... with terms operands.
std::string ChainOfSums(int terms) {
    std::string text = "C";
    for (int i = 1; i < terms; ++i) text += i % 3 == 0 ? "+O" : i % 3 == 1 ? "+H/L" : "+V";
    return text + ";";
}

std::string SumsOneOperatorPerLine(int terms) {
    std::string text;
    for (int i = 1; i < terms; ++i) {
        const std::string before = i == 1 ? "C" : "S" + std::to_string(i - 1);
        if (i % 3 == 1) {
            text += "Q" + std::to_string(i) + ":=H/L;";
            text += "S" + std::to_string(i) + ":=" + before + "+Q" + std::to_string(i) + ";";
        } else {
            text += "S" + std::to_string(i) + ":=" + before + "+" + (i % 3 == 0 ? "O" : "V") + ";";
        }
    }
    return text + "S" + std::to_string(terms - 1) + ";";
}

TEST_F(FusedOperators, OnePassGivesTheBitsOfOneOperatorPerLine) {
    for (const Case& c : kCases) {
        const std::vector<uint64_t> want = LastLine(c.oneOperatorPerLine);
        ASSERT_EQ(static_cast<size_t>(kBars), want.size()) << c.oneOperatorPerLine;
        EXPECT_EQ(want, LastLine(c.fused)) << c.fused;
    }
}

// Forty operators and their operands do not fit one pass: the subtree is cut into passes.
TEST_F(FusedOperators, ASubtreeLargerThanOnePassGivesTheSameBits) {
    const std::vector<uint64_t> want = LastLine(SumsOneOperatorPerLine(40));
    ASSERT_EQ(static_cast<size_t>(kBars), want.size());
    EXPECT_EQ(want, LastLine(ChainOfSums(40)));
}

// Arrays reused within a pool scope hold older values: every bar of a one-pass result is written.
TEST_F(FusedOperators, ReusedArraysWithOldValuesGiveTheSameBits) {
    std::vector<std::vector<uint64_t>> want;
    for (const Case& c : kCases) want.push_back(LastLine(c.oneOperatorPerLine));
    ElementPoolScope pool;
    for (size_t k = 0; k < std::size(kCases); ++k) {
        PoisonPool(kBars);
        EXPECT_EQ(want[k], LastLine(kCases[k].fused)) << kCases[k].fused;
    }
}

}  // namespace
