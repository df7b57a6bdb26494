// The demo market's back-test as the benchmark and the result window's demo host run it: the
// two-average trading system over the demo market (about 350 securities and ten years of day
// bars). A message-only window answers the main window's services 19, 66 and 68 as the page
// frame does (66 with the main program's exchange calculation over the local store).
#pragma once
#include <windows.h>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/ExpressionMap.h"
#include "formulaui/backtest/ExchCalcMain.h"

class CExpression;
struct StockEntry;

namespace bench {

constexpr int32_t kEndDate = 20261216;
constexpr int32_t kStartDate = 20161216;
constexpr int32_t kTestDays = 3653;  // the calendar days from the start to the end date

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start);

// The main window's part: the services and the time they took; and the engine's notices.
struct Services {
    std::map<std::string, StockEntry*> stocks;
    double serviceMs = 0;
    bool finished = false;
    LPARAM failure = 0;
    int loads = 0;
    int sends = 0;  // services and notices, each a send from the worker's thread
};
extern Services g_services;

struct Measured {
    double totalMs = -1;
    double serviceMs = 0;
    int sends = 0;
    int runs = 0;
    int trades = 0;
};

// One test from StartCalc to its finished notice, pumping as the program's thread does.
Measured RunOnce(CExchCalcMain& engine);

// The demo market written (once) into the program's folder "benchdemo\", its securities
// registered, the trading system compiled and the engine set to test it over all of them
// from kStartDate to kEndDate; the windows made. Prints what failed and answers false.
class DemoTest {
public:
    DemoTest() = default;
    ~DemoTest();
    DemoTest(const DemoTest&) = delete;
    DemoTest& operator=(const DemoTest&) = delete;

    bool Prepare();
    CExchCalcMain& Engine() { return m_engine; }
    const std::vector<StockEntry*>& Stocks() const { return m_stocks; }
    HWND MainWindow() const { return m_main; }
    std::string Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::vector<StockEntry*> m_stocks;
    CExpressionMap m_functions, m_formulas;
    HWND m_main = nullptr;
    HWND m_owner = nullptr;
    CExchCalcMain m_engine;
};

// The folder of the running program, with its "\\".
std::string ProgramFolder();

}  // namespace bench
