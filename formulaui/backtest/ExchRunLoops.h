// The two run loops of a back-test: every security with its own cash (single-stock model), or
// every security bar by bar against one shared pool (whole-market model).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "formula/engine/ExchCalcRequest.h"
#include "formulaui/backtest/ExchRecordBuffer.h"
#include "shared/market/StockKey.h"

struct ExchSettings;
class ExchTradeRules;

// What a run needs of the main program and of its owner.
class ExchRunHost {
public:
    virtual ~ExchRunHost() = default;
    // Fills the record's bars and lines for its security; an ExchCalcResult code.
    virtual int LoadStock(ExchCalcRequest& request) = 0;
    // The price unit of the security's market (1 when none).
    virtual int32_t GetPriceUnit(const StockKey& key) = 0;
    // True once the owner asked the test to stop.
    virtual bool IsStopRequested() = 0;
    // Progress of the whole test in per cent.
    virtual void ReportProgress(double percent) = 0;
};

class ExchRunLoops {
public:
    ExchRunLoops(ExchSettings& settings, ExchTradeRules& rules, ExchRunHost& host);

    // Run i of n over the rules' current run: 0, or the test's error code (100, 104, 105, 106).
    int RunSingleStock(int run, int runCount);
    int RunWholeMarket(int run, int runCount);
    // Statistics of every book and of the whole market; 1 on success.
    int CalcStatistics();

private:
    bool HasSettings() const;

    ExchSettings& m_settings;
    ExchTradeRules& m_rules;
    ExchRunHost& m_host;
    // The record the securities are loaded into and the whole-market model's copies: made by
    // the first run and kept for the later runs of the test, whose memory is then touched
    // already. They go with the loops, at the end of the test.
    ExchRecordBuffer m_record;
    std::vector<std::unique_ptr<ExchRecordBuffer>> m_copies;
};
