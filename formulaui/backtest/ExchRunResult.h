// The result of one run of a back-test: its number, the formula's parameter values of that run,
// the statistics and the trade books.
#pragma once
#include <cstdint>
#include <vector>
#include "formulaui/backtest/ExchStatisticsSet.h"
#include "formulaui/backtest/ExchStockTradesList.h"
#include "platform/classlib/String.h"

class CListCtrl;

class ExchRunResult {
public:
    ExchRunResult() = default;
    ExchRunResult(const ExchRunResult&) = delete;
    ExchRunResult& operator=(const ExchRunResult&) = delete;

    // Kind 0 the run number, any other the whole-market figure.
    double GetValue(int kind) const;
    // "(12,26.5,9)", or "无参数" without values.
    CString GetParameterText() const;
    // The run's row on the result page: its parameters, the whole-market figures, the run number
    // as item data.
    void FillRow(CListCtrl& list) const;
    void CopyFrom(const ExchRunResult& other);
    // Each book's statistics appended to the set, then the whole market aggregated.
    void ComputeStatistics(int singleStock);

    uint32_t m_runNumber = 0;
    int32_t m_parameterCount = 0;
    std::vector<double> m_parameterValues;
    ExchStatisticsSet m_statistics;
    ExchStockTradesList m_books;
};
