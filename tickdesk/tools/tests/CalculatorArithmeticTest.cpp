// The calculators' arithmetic against hand-worked values: the futures calculation in single
// precision for both directions and both fee kinds, and the stock calculator's fees with their
// minimum, break-even, profit rate and ex-rights price.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/tools/FuturesCalc.h"
#include "tickdesk/tools/InvestCalc.h"

namespace {

// Margin is in percent of the contract value. The fee is an amount for each hand when perHand is
// set, and otherwise per mille of the value.
FuturesContract Contract(float margin, float fee, bool perHand, float tonnes)
{
    FuturesContract c;
    c.name = "铜";
    c.marginRatio = margin;
    c.fee = fee;
    c.feePerHand = perHand ? 1 : 0;
    c.tonnesPerHand = tonnes;
    return c;
}

}  // namespace

// Recomputes each result in float and compares exactly. That works only while both sides round
// alike, so regrouping a formula here or in the calculation can fail the test by a last bit.
TEST(FuturesCalculation, LongAndShortWithBothFeeKindsMatchTheSinglePrecisionReference)
{
    const struct {
        const char* name;
        FuturesContract contract;
        int direction;
        float open, close, quantity;
    } cases[] = {
        {"long, per mille", Contract(10, 2, false, 10), 0, 3000, 3100, 2},
        {"short, per mille", Contract(10, 2, false, 10), 1, 3000, 2900, 2},
        {"long, per hand", Contract(8, 6, true, 10), 0, 4150.5f, 4120, 3},
        {"short, per hand", Contract(8, 6, true, 10), 1, 4150.5f, 4120, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesCalcValues v;
        v.openPrice = c.open;
        v.closePrice = c.close;
        v.quantity = c.quantity;
        // 5 and 3 are the wanted profit and the bearable loss, both in percent of the opening
        // price: 150 and 90 at a price of 3000.
        CalculateFutures(c.contract, c.direction, 5, 3, v);
        // The reference, step by step in float.
        const float u = c.contract.tonnesPerHand, m = c.contract.marginRatio, f = c.contract.fee;
        const float ov = c.open * c.quantity * u, cv = c.close * c.quantity * u;
        // Opening and closing are both charged. Per hand that is 6 x 3 x 2 = 36; per mille it is 2
        // x (60000 + 58000) / 1000 = 236 for the short case.
        const float fee = c.contract.feePerHand ? f * c.quantity * 2.0f : (cv + ov) * f * 0.001f;
        // A short position gains when the price falls: 60000 - 58000 - 236 = 1764.
        const float profit = c.direction == 0 ? cv - ov - fee : ov - cv - fee;
        const float om = m * ov * 0.01f, cm = cv * m * 0.01f;
        EXPECT_EQ(v.openValue, ov);
        EXPECT_EQ(v.closeValue, cv);
        EXPECT_EQ(v.openMargin, om);
        EXPECT_EQ(v.closeMargin, cm);
        EXPECT_EQ(v.fee, fee);
        EXPECT_EQ(v.netProfit, profit);
        EXPECT_EQ(v.netProfitRate, profit / (fee + om + cm) * 100.0f);
        // Break-even per tonne: the fee spread over every tonne traded.
        const float be = c.direction == 0 ? c.open + fee / (c.quantity * u) : c.open - fee / (c.quantity * u);
        EXPECT_EQ(v.breakEven, be);
        // The target lies on the gaining side of break-even and the loss limit on the other. For
        // that short case they are 2988.2 - 150 = 2838.2 and 2988.2 + 90 = 3078.2.
        EXPECT_EQ(v.minimumProfitPrice, c.direction == 0 ? 5 * c.open * 0.01f + be : be - 5 * c.open * 0.01f);
        EXPECT_EQ(v.maximumLossPrice, c.direction == 0 ? be - 3 * c.open * 0.01f : 3 * c.open * 0.01f + be);
    }
}

// Written-out numbers catch a mistake that the formulas and their float reference might share.
TEST(FuturesCalculation, HandWorkedLongPerMilleAndNoQuantity)
{
    // 3000 -> 3100, 2 hands of 10 t, 10 % margin, 2 per mille: values 60000 and 62000, fee
    // 244, profit 1756, break-even 3000 + 244 / 20 = 3012.2.
    FuturesCalcValues v;
    v.openPrice = 3000;
    v.closePrice = 3100;
    v.quantity = 2;
    CalculateFutures(Contract(10, 2, false, 10), 0, 5, 3, v);
    EXPECT_FLOAT_EQ(v.openValue, 60000);
    EXPECT_FLOAT_EQ(v.closeValue, 62000);
    EXPECT_FLOAT_EQ(v.openMargin, 6000);
    EXPECT_FLOAT_EQ(v.closeMargin, 6200);
    EXPECT_FLOAT_EQ(v.fee, 244);
    EXPECT_FLOAT_EQ(v.netProfit, 1756);
    EXPECT_FLOAT_EQ(v.breakEven, 3012.2f);
    EXPECT_FLOAT_EQ(v.minimumProfitPrice, 3162.2f);
    EXPECT_FLOAT_EQ(v.maximumLossPrice, 2922.2f);
    // Net profit over everything tied up: the fee of 244 and the margins of 6000 and 6200, about
    // 14.11 %.
    EXPECT_NEAR(v.netProfitRate, 1756.0f / 12444.0f * 100.0f, 1e-4);

    // Without a quantity, break-even would divide by 0 tonnes and the rate would be 0 / 0. All of
    // these results have to come out as 0, not as NaN or infinity.
    v = FuturesCalcValues{};
    v.openPrice = 3000;
    v.closePrice = 3100;
    v.quantity = 0;
    CalculateFutures(Contract(10, 6, true, 10), 0, 5, 3, v);
    EXPECT_EQ(v.breakEven, 0);
    EXPECT_EQ(v.minimumProfitPrice, 0);
    EXPECT_EQ(v.maximumLossPrice, 0);
    EXPECT_EQ(v.netProfitRate, 0);
    EXPECT_EQ(v.fee, 0);
}

// Zeros are trimmed only behind the decimal point, so 10 and 100 keep theirs, and a point left
// with nothing after it goes too. The second argument sets the decimals before trimming: "2.50"
// becomes "2.5".
TEST(FuturesCalculation, TrimmedNumbersLoseTrailingZerosAndPoint)
{
    EXPECT_EQ(std::string(TrimmedNumber(12.5)), "12.5");
    EXPECT_EQ(std::string(TrimmedNumber(10.0)), "10");
    EXPECT_EQ(std::string(TrimmedNumber(0.0)), "0");
    EXPECT_EQ(std::string(TrimmedNumber(0.125)), "0.125");
    EXPECT_EQ(std::string(TrimmedNumber(100.0, "%.2f")), "100");
    EXPECT_EQ(std::string(TrimmedNumber(2.50, "%.2f")), "2.5");
}

// Compares the finished texts, so rounding, the number of decimals and the percent sign are
// checked along with the sums.
TEST(InvestCalculation, TableOfHandWorkedCases)
{
    struct Case {
        const char* name;
        int shares;
        const char* rate;
        float minimum, buy, sell;
        const char *breakEven, *in, *out, *fee, *profit, *ratio;
    };
    // Break-even is the price at which the sale just returns the money paid in: (1010 + 10) / 100
    // = 10.2 in the first case. Without shares the minimum fee is still charged both ways, giving
    // -20 on 10 paid, or -200 %. With nothing paid in at all, the rate is a bare "0.000". At 1000
    // per mille the selling fee takes all proceeds, no price breaks even, and 0 is shown. At 10
    // per mille it is 10 x 1.01 / 0.99 = 10.202.
    const Case cases[] = {
        // 1000 x 5.5 per mille = 5.5, below the minimum 10: 10 each way.
        {"minimum charged", 100, "5.5", 10, 10, 11, "10.200", "1010.000", "1090.000", "20.000", "80.000", "7.92%"},
        // 10000 shares: fees 550 and 605 above the minimum; B = 10 x 1.0055 / 0.9945.
        {"rate charged", 1000, "5.5", 10, 10, 11, "10.111", "10055.000", "10939.500", "115.500", "884.500", "8.80%"},
        {"no shares", 0, "5.5", 10, 10, 11, "0.000", "10.000", "-10.000", "20.000", "-20.000", "-200.00%"},
        {"no shares, no minimum", 0, "5.5", 0, 10, 11, "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"},
        {"1000 per mille", 100, "1000", 0, 10, 11, "0.000", "2000.000", "0.000", "2100.000", "-2000.000", "-100.00%"},
        {"10 per mille computes", 100, "10", 0, 10, 10, "10.202", "1010.000", "990.000", "20.000", "-20.000", "-1.98%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvestCalcInputs in;
        in.shares = c.shares;
        in.rateText = c.rate;
        in.minimumFee = c.minimum;
        in.buyPrice = c.buy;
        in.sellPrice = c.sell;
        const InvestCalcResults r = CalculateInvestment(in);
        EXPECT_EQ(std::string(r.breakEven), c.breakEven);
        EXPECT_EQ(std::string(r.moneyIn), c.in);
        EXPECT_EQ(std::string(r.moneyOut), c.out);
        EXPECT_EQ(std::string(r.totalFee), c.fee);
        EXPECT_EQ(std::string(r.profit), c.profit);
        // The rate is profit over the money paid in: 80 / 1010 = 7.92 %.
        EXPECT_EQ(std::string(r.profitRate), c.ratio);
    }
}

TEST(InvestCalculation, ExRightsPriceAndTheMinimumComparison)
{
    InvestCalcInputs in;
    in.basePrice = 10;
    in.dividend = 0.5f;
    in.bonusShares = 0.5f;
    // With no rights issue yet: (10 - 0.5) / (1 + 0.5) = 6.333.
    EXPECT_EQ(std::string(CalculateInvestment(in).exRights), "6.333");
    in.rightsShares = 0.3f;
    in.rightsPrice = 5;
    // (10 - 0.5 + 5 x 0.3) / (1 + 0.5 + 0.3) = 11 / 1.8
    EXPECT_EQ(std::string(CalculateInvestment(in).exRights), "6.111");
    in = InvestCalcInputs{};
    in.basePrice = 0.0004f;  // a thousandth that truncates to 0
    EXPECT_EQ(std::string(CalculateInvestment(in).exRights), "0.000");

    // The comparison is strict: a fee just under the minimum is below it, one equal to it is not.
    EXPECT_TRUE(IsBelowMinimumFee(9.99999f, 10));
    EXPECT_FALSE(IsBelowMinimumFee(10, 10));
    EXPECT_FALSE(IsBelowMinimumFee(1.0e30f, 10)) << "a huge fee saturates, never wraps below";
}
