/*
 * Runs the real engine against two message-only windows: one answers its data requests from
 * fixture records, the other writes down its notices. A test sets the engine up, starts it, pumps
 * messages until a closing notice arrives and then checks the notices and the kept results. Both
 * window procedures run on the test's thread and find the current test's data through g_fixture,
 * which therefore has to be set for as long as the windows take part.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"

namespace {

// The main window's services 19, 66 and 68 over fixture securities, and the owner's notices.
struct Fixture {
    // Looked up by KeyText; a security missing here has no data to load.
    std::map<std::string, std::unique_ptr<FixtureRecord>> records;
    int calls66 = 0;
    // In order of arrival, as notice code and value.
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    HWND main = nullptr;
    HWND owner = nullptr;
    CExchCalcMain* engineToStop = nullptr;  // stopped while the first security loads
};
Fixture* g_fixture = nullptr;
const UINT kOwnerMessage = RegisterWindowMessageA("Compile Data");

// The type in decimal followed by the code: type 0x1101 with 600000 gives "4353600000".
std::string KeyText(const StockKey& key) { return std::to_string(key.type) + key.GetCode().GetString(); }

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != g_msgCompileData || g_fixture == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (wParam == 68) return 1;
    if (wParam == 19) return 0;
    if (wParam != 66) return 0;
    ++g_fixture->calls66;
    // Stops the engine from inside a load request, so the stop surely falls into the loading
    // phase.
    if (g_fixture->engineToStop != nullptr) g_fixture->engineToStop->StopCalc();
    auto* request = reinterpret_cast<ExchCalcRequest*>(lParam);
    auto it = g_fixture->records.find(KeyText(*request->stock));
    // The answer for a security without data; the whole-market run without bars is expected to
    // fail with this same 100.
    if (it == g_fixture->records.end()) return 100;
    FixtureRecord& f = *it->second;
    // The bars are lent, not copied, so the record must stay in place while the run reads them.
    request->firstBar = f.bars.data();
    for (int k = 0; k < 3; ++k) {
        OutputLine& line = request->outputs->lines[k];
        const int32_t n = f.counts[k];
        // Refuses the request instead of writing past the line's capacity.
        if (n > line.capacity) return 1;
        for (int32_t i = 0; i < n; ++i) line.elements[i] = CalcValue(f.lines[k][i].value);
        *line.count = n;
    }
    return 0;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Notices are recorded only while a test is set up; otherwise they go to the default
    // procedure.
    if (msg == kOwnerMessage && g_fixture != nullptr) {
        g_fixture->notices.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* cls, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    // From the second test on this fails because the class is already registered, and
    // CreateWindowA uses the earlier registration.
    RegisterClassA(&wc);
    return CreateWindowA(cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

class CalcMainTest : public ::testing::Test {
protected:
    // The windows come before the engine, so that its requests and notices have somewhere to go
    // from the start. The formula is made but not given to the engine: each test that needs it
    // calls SetFormula.
    void SetUp() override {
        ResetRunWide();
        g_fixture = &fx;
        fx.main = MakeWindow("ExchTestMain", MainProc);
        fx.owner = MakeWindow("ExchTestOwner", OwnerProc);
        SetFormulaMainWindow(fx.main);
        engine = std::make_unique<CExchCalcMain>();
        engine->SetNotifyTarget(fx.owner, kOwnerMessage);
        ExchSettings& s = engine->Settings();
        // The defaults, whatever exchsetting.cfg held.
        ExchSettings defaults;
        s.formula.CopyFrom(defaults.formula);
        s.model.CopyFrom(defaults.model);
        // Emptied so that the run covers just the securities entered through AddStock.
        s.model.m_stocks.clear();
        s.buy.CopyFrom(defaults.buy);
        s.close.CopyFrom(defaults.close);
        // No parameter is optimised unless the test calls MarkOptimised.
        s.optimize.Free();
        // More than the 30 bars AddStock gives each security.
        s.buy.m_testDays = 40;
        s.buy.m_conditionOp = 8;
        s.model.m_capitalPerStock = 100000.0;
        GetExchRunWide().initialCapital = GetExchRunWide().poolCash = 100000.0;
        formula = formulas.Add("SYS", 2);
        formula->AddParameter("N", MakeParam(5, 1, 100, 1));
        for (const char* code : {"600000", "600001", "600002"}) AddStock(Key(0x1101, code));
    }
    void TearDown() override {
        // The engine goes first, since its destructor waits for a worker that may still need both
        // windows.
        engine.reset();
        SetFormulaMainWindow(nullptr);
        DestroyWindow(fx.main);
        DestroyWindow(fx.owner);
        g_fixture = nullptr;
    }
    // Gives the security 30 bars with closes rising from 100 to 129 and a signal of 1 on bars 0,
    // 7, 14, 21 and 28, then enters it in the engine's stock list.
    void AddStock(const StockKey& key) {
        std::vector<double> closes, signal;
        for (int i = 0; i < 30; ++i) {
            closes.push_back(100 + i);
            signal.push_back(i % 7 == 0 ? 1 : 0);
        }
        auto record = std::make_unique<FixtureRecord>(closes);
        record->SetLine(0, signal);
        fx.records[KeyText(key)] = std::move(record);
        engine->Settings().model.m_stocks.push_back(FixtureEntry(key));
    }
    // Pumps until the last notice (7773 or 7774) came.
    bool WaitForEnd() {
        // The unsigned difference stays right when the tick count wraps. After 20 seconds the wait
        // gives up, so a stuck run fails the test instead of hanging it.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 20000) {
            // Looks through all notices kept so far, so a test that starts a second run has to
            // clear them first.
            for (const auto& n : fx.notices)
                if (n.first == kExchNotifyFailed || n.first == kExchNotifyFinished) return true;
            // Wakes for a message or after 50 ms; the pump below lets the window procedures run.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        return false;
    }
    // Marks the one parameter N with step 1, both ends included: 3 to 6 makes four runs. A failed
    // ASSERT_TRUE here leaves only this helper, not the calling test.
    void MarkOptimised(double min, double max) {
        ExchOptimizeSetting& o = engine->Settings().optimize;
        ASSERT_TRUE(o.Allocate(1));
        o.m_pItems[0] = ExchOptimizeParam{};
        o.m_pItems[0].SetName("N", 1);
        o.m_pItems[0].min = min;
        o.m_pItems[0].max = max;
        o.m_pItems[0].step = 1;
        o.m_pMarks[0] = 'y';
        o.m_count = 1;
    }
    Fixture fx;
    FixtureFormulas formulas;
    CExpression* formula = nullptr;
    std::unique_ptr<CExchCalcMain> engine;
};

TEST_F(CalcMainTest, ARunStartsProgressesAndFinishes) {
    engine->SetFormula(formula);
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_GE(fx.notices.size(), 3u);
    EXPECT_EQ(fx.notices.front().first, kExchNotifyStarted);
    EXPECT_EQ(fx.notices.back().first, kExchNotifyFinished);
    // Starts below zero so that a first progress of 0 passes the rising check.
    LPARAM last = -1;
    // Goes over the notices between the first and the last, which have to be progress only.
    for (size_t i = 1; i + 1 < fx.notices.size(); ++i) {
        EXPECT_EQ(fx.notices[i].first, kExchNotifyProgress);
        EXPECT_GT(fx.notices[i].second, last) << "each per cent once, rising";
        last = fx.notices[i].second;
    }
    EXPECT_EQ(last, 100);
    ASSERT_EQ(engine->GetRunCount(), 1);
    EXPECT_EQ(engine->GetRunResult(-1)->m_runNumber, 0u);
    ExchStockTradesList* books = engine->GetRunStockTrades(0);
    ASSERT_EQ(books->GetCount(), 3);
    EXPECT_GT(books->GetAt(0)->GetTradeCount(), 0);
    // After the stop the worker must be gone and the shared run state idle, though the run had
    // already finished.
    engine->StopCalc();
    EXPECT_FALSE(engine->IsWorkerAlive());
    EXPECT_TRUE(GetExchRunState().Is(ExchRunState::kIdle));
}

// SetFormula is left out on purpose. The failure has to be the only notice, with no start before
// it and no security loaded.
TEST_F(CalcMainTest, NoFormulaEndsAtOnceWith100) {
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(fx.notices.size(), 1u);
    EXPECT_EQ(fx.notices[0], std::make_pair(WPARAM(kExchNotifyFailed), LPARAM(100)));
    EXPECT_EQ(fx.calls66, 0);
}

// The stop comes from MainProc at the first load. The run has to end with 106 and leave no result
// behind.
TEST_F(CalcMainTest, StopDuringLoadingEndsWith106) {
    engine->SetFormula(formula);
    fx.engineToStop = engine.get();
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back(), std::make_pair(WPARAM(kExchNotifyFailed), LPARAM(106)));
    EXPECT_EQ(engine->GetRunCount(), 0);
}

TEST_F(CalcMainTest, OptimisedValuesMakeOneRunEach) {
    engine->SetFormula(formula);
    MarkOptimised(3, 6);
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back().first, kExchNotifyFinished);
    ASSERT_EQ(engine->GetRunCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ExchRunResult* run = engine->GetRunResult(i);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->m_runNumber, static_cast<uint32_t>(i));
        // Run i uses 3 + i, so the runs keep the order of the values: 3, 4, 5, 6.
        EXPECT_DOUBLE_EQ(run->m_parameterValues[0], 3.0 + i);
    }
}

TEST_F(CalcMainTest, RefusedValuesEndWithCode1) {
    engine->SetFormula(formula);
    MarkOptimised(3, 6);
    // The marked set was made for one parameter and the formula now has two, so the values are
    // refused before a run is kept.
    formula->AddParameter("M", MakeParam(5, 1, 100, 1));  // the set no longer fits the formula

    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back(), std::make_pair(WPARAM(kExchNotifyFailed), LPARAM(1)));
    EXPECT_EQ(engine->GetRunCount(), 0);
}

TEST_F(CalcMainTest, TooManyRunsAreRefused) {
    engine->SetFormula(formula);
    // 0 to 20000 in steps of 1 asks for 20,001 runs. The test shows that this many is refused with
    // 101, not where the limit lies.
    MarkOptimised(0, 20000);
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back(), std::make_pair(WPARAM(kExchNotifyFailed), LPARAM(101)));
}

TEST_F(CalcMainTest, WholeMarketWithoutBarsFailsSingleStockEndsEmpty) {
    engine->SetFormula(formula);
    // Each load now answers 100. Stock by stock, that still finishes with three books without
    // trades; over the whole market it ends the run as failed.
    fx.records.clear();
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back().first, kExchNotifyFinished);
    ASSERT_EQ(engine->GetRunCount(), 1);
    EXPECT_EQ(engine->GetRunStockTrades(-1)->GetCount(), 3);
    EXPECT_EQ(engine->GetRunStockTrades(-1)->GetAt(0)->GetTradeCount(), 0);
    // Without this, WaitForEnd would find the first run's finish and return at once.
    fx.notices.clear();
    engine->Settings().model.m_singleStock = 0;
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fx.notices.back(), std::make_pair(WPARAM(kExchNotifyFailed), LPARAM(100)));
}

TEST_F(CalcMainTest, SettingsAreKeptWhileNotEditable) {
    ExchCloseSetting close;
    close.m_stopLossPercent = 42;
    engine->SetSettingsEditable(0);
    // The answer is 1 whether or not the setting was taken, so only the stored value tells the two
    // cases apart.
    EXPECT_EQ(engine->ApplySetting(&close), 1);
    EXPECT_NE(engine->Settings().close.m_stopLossPercent, 42.0f);
    engine->SetSettingsEditable(1);
    EXPECT_EQ(engine->ApplySetting(&close), 1);
    EXPECT_EQ(engine->Settings().close.m_stopLossPercent, 42.0f);
    ExchModelSetting model;
    model.m_capitalPerStock = 5000;
    engine->ApplySetting(&model);
    // Applying the model setting also carries its capital into the run-wide values, both the
    // initial capital and the pool.
    EXPECT_EQ(GetExchRunWide().initialCapital, 5000.0);
    EXPECT_EQ(GetExchRunWide().poolCash, 5000.0);
}

TEST_F(CalcMainTest, AThreadThatCannotBeMadeAnswers1) {
    engine->SetFormula(formula);
    // A failed start has to be reported by the return value alone: no notice is sent and the state
    // is idle again.
    CExchCalcMain::FailNextThreadForTest();
    EXPECT_EQ(engine->StartCalc(), 1);
    EXPECT_TRUE(GetExchRunState().Is(ExchRunState::kIdle));
    EXPECT_TRUE(fx.notices.empty());
}

TEST_F(CalcMainTest, NoBestRunBelowTheFloor) {
    EXPECT_EQ(engine->FindBestRun(1), nullptr);
    engine->SetFormula(formula);
    ASSERT_EQ(engine->StartCalc(), 0);
    ASSERT_TRUE(WaitForEnd());
    // The rate is overwritten by hand to try the floor: a run at -1000000 isn't chosen, while one
    // at -5 is, so a losing run can still be the best.
    engine->GetRunResult(0)->m_statistics.m_whole.netProfitRate = -1000000;
    EXPECT_EQ(engine->FindBestRun(kExchStatNetProfitRate), nullptr);
    engine->GetRunResult(0)->m_statistics.m_whole.netProfitRate = -5;
    EXPECT_EQ(engine->FindBestRun(kExchStatNetProfitRate), engine->GetRunResult(0));
}

TEST_F(CalcMainTest, AnOwnerGoneRightAfterStartWaitsForTheWorker) {
    engine->SetFormula(formula);
    // Brings the list to 203 securities, to make it likely that the worker is still busy when the
    // engine is freed.
    for (int i = 0; i < 200; ++i) AddStock(Key(0x1201, std::to_string(100000 + i).c_str()));
    engine->Settings().model.m_singleStock = 0;
    ASSERT_EQ(engine->StartCalc(), 0);
    // Load requests are answered by MainProc on this same thread, so a wait that let no sent
    // messages through could leave both threads waiting for each other.
    engine.reset();  // stops, waits for the worker, then frees
    EXPECT_TRUE(GetExchRunState().Is(ExchRunState::kIdle));
}

}  // namespace
