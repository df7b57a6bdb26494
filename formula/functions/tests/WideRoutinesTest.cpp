// The routines and operators that take four bars at a time where the processor has AVX2 (the
// element-wise operators, MA's means, the short windows of HHV and LLV) give,
// bar for bar and bit for bit, what their two-bar forms give: 10,000 seeded random series of
// random lengths with invalid stretches, each formula calculated with the wide kernels off and on.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/Expression.h"
#include "formula/engine/FusedWideKernels.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/functions/tests/BuiltinFormulaTest.h"

namespace {

constexpr int32_t kInvalidRaw = 0x7FFFFFFF;

// A random walk of count bars; a few stretches of invalid bars (a whole bar, or the close or the
// volume alone), zero ranges and flat bars, prices near zero now and then.
std::vector<int32_t> RandomSeries(std::mt19937& random, int count) {
    std::vector<int32_t> records(static_cast<size_t>(count) * 10, 0);
    int32_t close = static_cast<int32_t>(random() % 5 == 0 ? 5 + random() % 50 : 1000 + random() % 40000);
    const int stretches = static_cast<int>(random() % 4);
    int stretchFrom[3] = {-1, -1, -1}, stretchLength[3] = {0, 0, 0}, stretchField[3] = {0, 0, 0};
    for (int k = 0; k < stretches && k < 3; ++k) {
        stretchFrom[k] = static_cast<int>(random() % count);
        stretchLength[k] = 1 + static_cast<int>(random() % 30);
        stretchField[k] = static_cast<int>(random() % 3);  // 0: the whole bar, 1: the close, 2: the volume
    }
    for (int i = 0; i < count; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        const int32_t open = close;
        close = std::max<int32_t>(1, close + static_cast<int32_t>(random() % 301) - 150);
        r[0] = 20260105 + (i / 28) * 100 + i % 28;
        r[1] = open;
        r[2] = std::max(open, close) + (random() % 9 == 0 ? 0 : static_cast<int32_t>(random() % 80));
        r[3] = random() % 11 == 0 ? r[2] : std::min(open, close) - static_cast<int32_t>(random() % 80);
        r[4] = random() % 13 == 0 ? open : close;
        r[5] = static_cast<int32_t>(random() % 10000000);
        r[6] = random() % 17 == 0 ? 0 : static_cast<int32_t>(random() % 100000);
        for (int k = 0; k < 3; ++k) {
            if (i < stretchFrom[k] || i >= stretchFrom[k] + stretchLength[k]) continue;
            if (stretchField[k] == 0)
                for (int f = 0; f < 7; ++f) r[f] = kInvalidRaw;
            else
                r[stretchField[k] == 1 ? 4 : 6] = kInvalidRaw;
        }
    }
    return records;
}

class WideRoutines : public BuiltinFormulaTest {
protected:
    // The bits of every line of the formula, in order.
    std::vector<uint64_t> AllLines(CExpression& formula) {
        Lines lines;
        CalculateLines(formula, LineCount(formula), lines);
        std::vector<uint64_t> bits;
        for (const auto& line : lines) {
            bits.push_back(static_cast<uint64_t>(line->count));
            for (int32_t i = 0; i < line->count; ++i) {
                uint64_t b;
                std::memcpy(&b, &line->elements[i].value, sizeof b);
                bits.push_back(b);
            }
        }
        return bits;
    }
};

TEST_F(WideRoutines, GiveTheBitsOfTheTwoBarFormsOverRandomSeries) {
    const bool had = fused::UseWideKernels(true);
    if (!fused::WideKernelsInUse()) GTEST_SKIP() << "the processor has no AVX2";
    const char* const texts[] = {
        "MA(C,2);",  "MA(C,3);", "MA(C,5);", "MA(V,5);", "MA(C,8);", "MA(C,9);", "MA(C,10);",
        "MA(C,20);", "MA(C,60);", "MA(C,256);", "HHV(H,20);", "LLV(L,9);", "HHV(C,2);", "LLV(C,64);",
        "HHV(C-O,37);",
        "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;",
        "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);",
        "(C-O)/(H-L)+1/(C-O)-(V*2>=V+1)+(C<>O OR H=L)*(C<=O)-(C<O);",
        "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;",
    };
    constexpr int kTexts = sizeof texts / sizeof texts[0];
    std::mt19937 random(154);
    records_ = RandomSeries(random, 250);
    source_.SetBars(records_.data(), 250, 1, 1000, 0, 1000, 2, 0, false);
    std::vector<std::unique_ptr<CExpression>> formulas;
    for (const char* text : texts) formulas.push_back(Compile(text));
    int compared = 0;
    for (int series = 0; series < 10000; ++series) {
        const int count = 1 + static_cast<int>(random() % (series % 10 == 0 ? 1200 : 300));
        records_ = RandomSeries(random, count);
        source_.SetBars(records_.data(), count, 1, 1000, 0, 1000, 2, 0, false);
        CExpression& formula = *formulas[series % kTexts];
        fused::UseWideKernels(false);
        const std::vector<uint64_t> pair = AllLines(formula);
        fused::UseWideKernels(true);
        const std::vector<uint64_t> wide = AllLines(formula);
        ASSERT_FALSE(pair.empty());
        ASSERT_EQ(pair, wide) << "series " << series << " of " << count << " bars: " << texts[series % kTexts];
        ++compared;
    }
    fused::UseWideKernels(had);
    EXPECT_EQ(compared, 10000);
}

}  // namespace
