// The stock calculator's arithmetic: a buy and a sell with a per-mille fee that has a minimum
// charge, and the ex-rights reference price. Single precision, as the dialog keeps its values.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

struct InvestCalcInputs {
    int32_t shares = 0;
    CString rateText = "5.5";  // per mille
    float minimumFee = 0;
    float buyPrice = 0, sellPrice = 0;
    float bonusShares = 0, dividend = 0, basePrice = 0, rightsShares = 0, rightsPrice = 0;
};

// The result texts of the read-only edits.
struct InvestCalcResults {
    CString breakEven, moneyIn, moneyOut, totalFee, profit, profitRate, exRights;
};

// x is below the minimum when x x 100000, truncated toward zero, is below the minimum's.
bool IsBelowMinimumFee(float value, float minimum);
InvestCalcResults CalculateInvestment(const InvestCalcInputs& inputs);
