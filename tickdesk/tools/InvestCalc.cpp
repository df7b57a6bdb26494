#include "tickdesk/tools/InvestCalc.h"
#include <cmath>
#include <cstdlib>

namespace {

// Truncated toward zero and held inside 64 bits (a huge or invalid value saturates).
int64_t Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.0e18)
        return INT64_MAX;
    if (value <= -9.0e18)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

CString Fixed3(float value)
{
    CString text;
    text.Format("%.3f", value);
    return text;
}

float BreakEven(const InvestCalcInputs& in, float r)
{
    const float n = static_cast<float>(in.shares);
    // A rate of 1000 per mille or more leaves nothing to sell at: no price breaks even.
    if (in.shares == 0 || Truncated(static_cast<double>(r) * 100000.0) >= 100000)
        return 0;
    const float B = in.buyPrice * (1.0f + r) / (1.0f - r);
    const float k = n * B * r;
    if (!IsBelowMinimumFee(k, in.minimumFee))
        return B;
    return (n * in.buyPrice + 2.0f * in.minimumFee) / n;
}

}  // namespace

bool IsBelowMinimumFee(float value, float minimum)
{
    return Truncated(static_cast<double>(value) * 100000.0) < Truncated(static_cast<double>(minimum) * 100000.0);
}

InvestCalcResults CalculateInvestment(const InvestCalcInputs& in)
{
    const float r = static_cast<float>(std::atof(in.rateText)) * 0.001f;
    const float n = static_cast<float>(in.shares);
    float buyFee = n * in.buyPrice * r;
    if (IsBelowMinimumFee(buyFee, in.minimumFee))
        buyFee = in.minimumFee;
    float sellFee = n * in.sellPrice * r;
    if (IsBelowMinimumFee(sellFee, in.minimumFee))
        sellFee = in.minimumFee;
    const float moneyIn = n * in.buyPrice + buyFee;
    const float moneyOut = n * in.sellPrice - sellFee;

    InvestCalcResults out;
    out.breakEven = Fixed3(BreakEven(in, r));
    out.moneyIn = Fixed3(moneyIn);
    out.moneyOut = Fixed3(moneyOut);
    out.totalFee = Fixed3(buyFee + sellFee);
    out.profit = Fixed3(moneyOut - moneyIn);
    if (Truncated(moneyIn) != 0)
        out.profitRate.Format("%.2f%%", (moneyOut - moneyIn) / moneyIn * 100.0f);
    else
        out.profitRate = "0.000";
    const float shares = 1.0f + in.bonusShares + in.rightsShares;
    const float exRights =
        shares != 0.0f ? (in.basePrice - in.dividend + in.rightsPrice * in.rightsShares) / shares : 0.0f;
    out.exRights = Truncated(static_cast<double>(exRights) * 1000.0) == 0 ? CString("0.000") : Fixed3(exRights);
    return out;
}
