// The four-bar (AVX2) kernels of the element-wise operators give, bit for bit, what the two-bar
// (SSE2) kernels give: seeded random blocks with invalid stretches, zeros of both signs, NaN,
// infinities, overflowing and subnormal values and equal operands, every operation and shape,
// blocks whose length is not a multiple of four.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FusedPlan.h"
#include "formula/engine/FusedWideKernels.h"

namespace {

using fused::BlockKernel;
using fused::NodeKind;

// Turns the wide kernels on or off for a scope.
class WideKernels {
public:
    explicit WideKernels(bool on) : was_(fused::UseWideKernels(on)) {}
    ~WideKernels() { fused::UseWideKernels(was_); }

private:
    bool was_;
};

BlockKernel KernelOf(bool wide, NodeKind kind, int code, bool ls, bool rs, double ln, double rn) {
    WideKernels scope(wide);
    return fused::OperatorKernel(kind, code, ls, rs, ln, rn);
}

// A value of a random series: mostly prices, with every kind of special double among them.
double RandomValue(std::mt19937_64& random, double previous) {
    const double specials[] = {0.0,
                               -0.0,
                               kInvalidValue,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1.0e308,
                               -1.0e308,
                               std::numeric_limits<double>::denorm_min(),
                               1.0,
                               -1.0,
                               2147483646.0};
    const unsigned pick = random() % 100;
    if (pick < 8) return specials[random() % (sizeof specials / sizeof specials[0])];
    if (pick < 18) return previous;  // an equal operand
    if (pick < 25) return std::ldexp(static_cast<double>(random() % 2000001) - 1000000.0, static_cast<int>(random() % 80) - 40);
    return std::round((static_cast<double>(random() % 2000000) / 100.0 - 5000.0) * 100.0) / 100.0;
}

// A block of m values with an invalid stretch somewhere in a third of the blocks.
std::vector<double> RandomBlock(std::mt19937_64& random, int m, const std::vector<double>& other) {
    std::vector<double> block(fused::kBlock, 0.0);
    double previous = 1.0;
    for (int j = 0; j < m; ++j) {
        block[j] = RandomValue(random, other.empty() ? previous : other[j]);
        previous = block[j];
    }
    if (random() % 3 == 0) {
        const int from = static_cast<int>(random() % m), length = static_cast<int>(random() % 20);
        for (int j = from; j < m && j < from + length; ++j) block[j] = kInvalidValue;
    }
    return block;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Operation {
    NodeKind kind;
    int code;
};

TEST(WideKernels, GiveTheBitsOfTheTwoBarKernelsOverRandomBlocks) {
    if (!KernelOf(true, NodeKind::kBinary, kOpAdd, true, true, kSeriesMarker, kSeriesMarker) ||
        KernelOf(true, NodeKind::kBinary, kOpAdd, true, true, kSeriesMarker, kSeriesMarker) ==
            KernelOf(false, NodeKind::kBinary, kOpAdd, true, true, kSeriesMarker, kSeriesMarker))
        GTEST_SKIP() << "the processor has no AVX2";
    const Operation operations[] = {
        {NodeKind::kBinary, kOpAdd},     {NodeKind::kBinary, kOpSubtract},     {NodeKind::kBinary, kOpMultiply},
        {NodeKind::kBinary, kOpLess},    {NodeKind::kBinary, kOpGreater},      {NodeKind::kBinary, kOpEqual},
        {NodeKind::kBinary, kOpGreaterEqual}, {NodeKind::kBinary, kOpLessEqual}, {NodeKind::kBinary, kOpNotEqual},
        {NodeKind::kBinary, kOpOr},      {NodeKind::kBinary, kOpAnd},          {NodeKind::kDivide, 0},
    };
    std::mt19937_64 random(154);
    int compared = 0;
    for (int series = 0; series < 10000; ++series) {
        const Operation& op = operations[series % (sizeof operations / sizeof operations[0])];
        // Both series, series and number, number and series.
        const int shape = (series / 12) % 3;
        const bool ls = shape != 2, rs = shape != 1;
        const int m = 2 * (1 + static_cast<int>(random() % (fused::kBlock / 2)));
        std::vector<double> l = RandomBlock(random, m, {});
        std::vector<double> r = RandomBlock(random, m, l);
        // A number operand: one of the block's own values (a special one now and then).
        double ln = ls ? kSeriesMarker : l[random() % m], rn = rs ? kSeriesMarker : r[random() % m];
        if (IsInvalidValue(ln)) ln = 3.0;
        if (IsInvalidValue(rn)) rn = 0.0;
        const BlockKernel pair = KernelOf(false, op.kind, op.code, ls, rs, ln, rn);
        const BlockKernel wide = KernelOf(true, op.kind, op.code, ls, rs, ln, rn);
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(wide, nullptr);
        std::vector<double> expected(fused::kBlock, -7.0), actual(fused::kBlock, -7.0);
        pair(ls ? l.data() : nullptr, rs ? r.data() : nullptr, ln, rn, op.code, expected.data(), m);
        wide(ls ? l.data() : nullptr, rs ? r.data() : nullptr, ln, rn, op.code, actual.data(), m);
        for (int j = 0; j < fused::kBlock; ++j)
            ASSERT_TRUE(SameBits(expected[j], actual[j]))
                << "series " << series << " code " << op.code << " shape " << shape << " bar " << j << " of " << m
                << ": " << l[j] << ", " << r[j] << " gave " << actual[j] << " for " << expected[j];
        ++compared;
    }
    EXPECT_EQ(compared, 10000);
}

// A step planned with the wide kernels still counts as the operation it is (the one-loop forms
// of a sum or difference line and of a scaled line look for them).
TEST(WideKernels, AreKnownAsTheOperationTheyCompute) {
    for (bool wide : {false, true}) {
        fused::KernelStep sum{KernelOf(wide, NodeKind::kBinary, kOpAdd, true, true, kSeriesMarker, kSeriesMarker)};
        fused::KernelStep difference{
            KernelOf(wide, NodeKind::kBinary, kOpSubtract, true, true, kSeriesMarker, kSeriesMarker)};
        fused::KernelStep scaled{KernelOf(wide, NodeKind::kBinary, kOpMultiply, true, false, kSeriesMarker, 2.0)};
        fused::KernelStep scaledRight{KernelOf(wide, NodeKind::kBinary, kOpMultiply, false, true, 2.0, kSeriesMarker)};
        EXPECT_TRUE(fused::CombinesBoth<element_rules::AddOp>(sum)) << wide;
        EXPECT_FALSE(fused::CombinesBoth<element_rules::SubtractOp>(sum)) << wide;
        EXPECT_TRUE(fused::CombinesBoth<element_rules::SubtractOp>(difference)) << wide;
        EXPECT_TRUE(fused::CombinesWithNumber<element_rules::MultiplyOp>(scaled)) << wide;
        EXPECT_TRUE(fused::CombinesWithNumber<element_rules::MultiplyOp>(scaledRight)) << wide;
        EXPECT_FALSE(fused::CombinesWithNumber<element_rules::MultiplyOp>(sum)) << wide;
    }
}

}  // namespace
