// The values of a back-test that every engine of the library shares: the last settings part
// applied or loaded sets them, and the statistics of every security read them.
#pragma once
#include <cstdint>

struct ExchRunWide {
    double feeRate = 0.0035;        // charged on each buy and each close
    int32_t testStartDate = 0;      // yyyymmdd
    int32_t testEndDate = 0;
    int32_t countForcedClose = 0;   // closes at the end of the test count in the statistics
    double initialCapital = 0.0;    // a book's starting cash
    double poolCash = 0.0;          // the shared cash of the whole-market model
    int32_t lastClosedTradeCount = 0;
};

ExchRunWide& GetExchRunWide();
