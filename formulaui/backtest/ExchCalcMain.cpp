/*
 * Runs a back-test on a worker thread and keeps one result record per run. StartCalc ends an
 * earlier worker and starts CaclMain, which goes through RunTest: a single run, or one run for
 * each parameter combination of the optimise part. The worker tells the owner window of start,
 * progress and end by sent messages, so a thread waiting for the worker must keep answering them.
 * The shared run state carries the stop request one way and permission to read results the other:
 * results are for reading once it is idle.
 */
#include "formulaui/backtest/ExchCalcMain.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/backtest/ExchListViews.h"
#include "formulaui/backtest/ExchLog.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchTestTexts.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr WPARAM kServiceStock = 19;
constexpr WPARAM kServiceExchCalc = 66;
constexpr WPARAM kServicePriceUnitOfMarket = 68;
constexpr DWORD kStartWait = 5000;
constexpr DWORD kEndWait = 30000;

// The engine constructed last or whose test began last. It is not owned, and an engine clears it
// on destruction only if it still points to itself.
CExchCalcMain* g_currentEngine = nullptr;

// Runs fn for every numeric parameter of the formula with its position.
template <typename Fn>
void ForEachParameter(CExpression* formula, Fn fn) {
    CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
    if (params == nullptr) return;
    for (int i = 0; i < params->GetOrderCount(); ++i) {
        auto* value = static_cast<CValue*>(params->GetOrderAt(i));
        // Parameters that are not numeric are passed as null instead of being left out, so
        // positions keep matching the saved values, the run's values and the optimise marks.
        fn(i, value != nullptr && value->TestFlags(kValueNumeric) ? static_cast<CNumericValue*>(value) : nullptr);
    }
}

// Run 0 of an optimisation tries each marked parameter at the bottom of its range: the range
// the optimise part holds, the one every later run steps through.
double MarkedMinimum(const ExchOptimizeSetting& optimize, int position, double current) {
    if (!optimize.IsSelected(position)) return current;
    const ExchOptimizeParam* item = optimize.GetItem(position);
    return item != nullptr ? item->min : current;
}

int ParameterCount(CExpression* formula) {
    CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
    return params != nullptr ? params->GetOrderCount() : 0;
}

// Waits for the handle, answering messages other threads send to this one meanwhile.
bool WaitPumpingSent(HANDLE handle, DWORD timeout) {
    // The unsigned difference of tick counts stays right when the counter wraps, so the timeout
    // covers the whole wait and does not start again with each message.
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeout) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        // A plain wait would deadlock with a worker that is itself blocked in a send to this
        // thread.
        const DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, timeout - elapsed, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        MSG msg;
        // The peek lets waiting sent messages be delivered. It removes nothing, and posted
        // messages stay in the queue for the normal loop.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

CExchCalcMain* GetExchCurrentEngine() { return g_currentEngine; }

// Gives an empty name when there is no formula main window to ask or when it knows no entry for
// the key.
CString GetExchStockName(const StockKey& key) {
    if (!HasFormulaMainWindow()) return CString();
    const auto* entry = reinterpret_cast<const StockEntry*>(SendCompileData(kServiceStock, reinterpret_cast<LPARAM>(&key)));
    return entry != nullptr ? GetExchEntryName(*entry) : CString();
}

CExchCalcMain::CExchCalcMain() : m_rules(m_settings, GetExchStockName) {
    CreateExchResultImages(m_images);
    g_currentEngine = this;
    ReadSetting();
}

CExchCalcMain::~CExchCalcMain() {
    // The worker uses the settings and the runs, so it is stopped before the settings are written
    // and the runs freed.
    StopCalc();
    CloseWorker();
    if (g_currentEngine == this) g_currentEngine = nullptr;
    WriteSetting();
    ClearData();
}

int CExchCalcMain::ReadSetting() { return ReadExchSetting(m_settings); }
int CExchCalcMain::WriteSetting() { return WriteExchSetting(m_settings); }

int CExchCalcMain::ApplySetting(const ExchSettingPart* part) {
    // Null parts and locked settings are passed over and still answered with 1; only an unknown
    // kind gives 0.
    if (part == nullptr || m_settingsEditable != 1) return 1;
    ExchRunWide& wide = GetExchRunWide();
    switch (part->m_kind) {
        case kExchFormulaPart:
            m_settings.formula.CopyFrom(*static_cast<const ExchFormulaSetting*>(part));
            return 1;
        case kExchModelPart:
            m_settings.model.CopyFrom(*static_cast<const ExchModelSetting*>(part));
            // The run loops take their money from the run-wide state, so the capital is mirrored
            // there; RunTest refills the pool from it before each whole-market run.
            wide.initialCapital = wide.poolCash = m_settings.model.m_capitalPerStock;
            return 1;
        case kExchBuyPart:
            m_settings.buy.CopyFrom(*static_cast<const ExchBuySetting*>(part));
            // The setting says exclude and the run-wide flag says count, hence the inversion.
            wide.countForcedClose = m_settings.buy.m_excludeForcedClose == 0 ? 1 : 0;
            return 1;
        case kExchClosePart:
            m_settings.close.CopyFrom(*static_cast<const ExchCloseSetting*>(part));
            return 1;
        case kExchOptimizePart:
            m_settings.optimize.CopyFrom(*static_cast<const ExchOptimizeSetting*>(part));
            return 1;
        default:
            return 0;
    }
}

int CExchCalcMain::SetFormula(CExpression* formula) {
    m_settings.formula.m_pFormula = formula;
    return formula != nullptr ? 1 : 0;
}

int CExchCalcMain::ResetOptimizeSetting(CExpression* formula, bool selectAll) {
    return m_settings.optimize.InitFromFormula(formula, selectAll);
}

// Copies the pointers, not the entries, so the entries have to stay alive as long as a test or a
// result view uses this list.
void CExchCalcMain::SetTestStocks(const std::vector<StockEntry*>& stocks) { m_settings.model.m_stocks = stocks; }

// An optimisation writes its trial values into the formula itself and RunTest does not put the old
// ones back. Whoever starts one saves here first and calls RestoreParameters afterwards.
void CExchCalcMain::SaveParameters(CExpression* formula) {
    if (formula == nullptr) formula = m_settings.formula.m_pFormula;
    m_savedValues.assign(static_cast<size_t>(ParameterCount(formula)), 0.0);
    ForEachParameter(formula, [&](int i, CNumericValue* p) {
        if (p != nullptr) m_savedValues[static_cast<size_t>(i)] = p->GetNumber(nullptr);
    });
}

void CExchCalcMain::RestoreParameters(CExpression* formula) {
    if (formula == nullptr) formula = m_settings.formula.m_pFormula;
    // A different parameter count means another formula or a changed one, and the saved positions
    // would not fit it.
    if (static_cast<size_t>(ParameterCount(formula)) != m_savedValues.size()) return;
    ForEachParameter(formula, [&](int i, CNumericValue* p) {
        if (p != nullptr) p->SetValue(m_savedValues[static_cast<size_t>(i)]);
    });
}

void CExchCalcMain::SetNotifyTarget(HWND window, UINT message, BOOL enabled) {
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notifyEnabled = enabled;
}

void CExchCalcMain::NotifyOwner(WPARAM code, LPARAM value) {
    const HWND window = m_notifyWindow;
    if (!m_notifyEnabled || window == nullptr || !IsWindow(window)) return;
    // Marks the time in which the owner's thread may be running a handler for this worker;
    // WaitForWorker reads it to avoid waiting for a thread that is waiting for the caller.
    m_workerSending = true;
    AfxSendInProcess(window, m_notifyMessage, code, value);
    m_workerSending = false;
}

// The target is copied to locals before m_workerDone is set, because the members may not be
// touched after that. It must be the worker's last use of the engine.
void CExchCalcMain::NotifyOwnerLast(WPARAM code, LPARAM value) {
    const HWND window = m_notifyWindow;
    const UINT message = m_notifyMessage;
    const BOOL enabled = m_notifyEnabled;
    m_workerDone = true;
    // From here on the owner may free the engine.
    if (!enabled || window == nullptr || !IsWindow(window)) return;
    AfxSendInProcess(window, message, code, value);
}

// Run control ---------------------------------------------------------------------------------

int CExchCalcMain::StartCalc() {
    // The old worker has to be gone and its handles closed before the members are used again. A
    // return of 1 means that no thread was started, 0 that one was.
    StopCalc();
    CloseWorker();
    ExchRunState& state = GetExchRunState();
    // Set before the thread exists, so the state is already busy when StartCalc returns; CaclMain
    // turns it into running.
    state.Set(ExchRunState::kPending);
    // Manual reset: the event stays signalled once the worker has set it, however late this thread
    // begins to wait.
    m_started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_workerDone = false;
    if (!s_failNextThread && m_started != nullptr)
        m_thread = CreateThread(nullptr, 0, CaclMain, this, 0, nullptr);
    // The flag holds for one start only: that start takes the failure path below, and the next one
    // creates its thread normally.
    s_failNextThread = false;
    if (m_thread == nullptr) {
        m_workerDone = true;
        if (m_started != nullptr) CloseHandle(m_started);
        m_started = nullptr;
        state.Set(ExchRunState::kIdle);
        return 1;
    }
    // The worker may tell this thread at once (a test without a formula): answer while waiting.
    HANDLE both[2] = {m_started, m_thread};
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kStartWait) break;
        const DWORD r = MsgWaitForMultipleObjects(2, both, FALSE, kStartWait - elapsed, QS_SENDMESSAGE);
        // The thread handle is waited on as well, so a worker that ends very early also ends the
        // wait. After five seconds the wait is given up and the start still counts as done.
        if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1) break;
        if (r != WAIT_OBJECT_0 + 2) break;
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return 0;
}

int CExchCalcMain::StopCalc() {
    ExchRunState& state = GetExchRunState();
    // Only a running test is moved to pending; an idle state must stay idle, or results could no
    // longer be read.
    if (state.Is(ExchRunState::kRunning)) state.Set(ExchRunState::kPending);
    WaitForWorker();
    return 0;
}

bool CExchCalcMain::IsWorkerAlive() const {
    return m_thread != nullptr && WaitForSingleObject(m_thread, 0) != WAIT_OBJECT_0;
}

void CExchCalcMain::WaitForWorker() {
    if (m_thread == nullptr) return;
    // Asked from a handler of the worker's own send (its last notice, or a service while it
    // runs), the worker cannot end before the handler returns: past its last notice it touches
    // nothing of the engine, and a running one sees the stop once the handler returned.
    if ((m_workerDone || m_workerSending) && InSendMessage()) return;
    if (!WaitPumpingSent(m_thread, kEndWait)) LogExchError("%s", "测试线程未能按时结束");
}

// Closes the handles only and does not end the thread, so it comes after StopCalc.
void CExchCalcMain::CloseWorker() {
    if (m_thread != nullptr) CloseHandle(m_thread);
    if (m_started != nullptr) CloseHandle(m_started);
    m_thread = m_started = nullptr;
}

DWORD WINAPI CExchCalcMain::CaclMain(LPVOID argument) {
    GetExchRunState().Set(ExchRunState::kRunning);
    auto* engine = static_cast<CExchCalcMain*>(argument);
    if (engine == nullptr) return kExchErrorNoFormula;
    // Releases StartCalc, and comes after the state was set to running so that a StopCalc made
    // next finds something to stop.
    SetEvent(engine->m_started);
    try {
        return static_cast<DWORD>(engine->RunTest());
    } catch (CException* e) {
        LogExchException("CaclMain() other Exception: %s", e);
        e->Delete();
    } catch (...) {
        LogExchError("CaclMain() other Exception: %s", "");
    }
    // Exceptions may not leave a thread function. One that reaches this point is logged and ends
    // the test like any refused run, so the owner still gets its final notice.
    return static_cast<DWORD>(engine->EndCalc(kExchErrorRefused));
}

int CExchCalcMain::RunTest() {
    g_currentEngine = this;
    // Results of the previous test go first. From here to the end the run state is not idle, which
    // keeps readers away from the list while it changes.
    ClearData();
    m_lastPercent = -1;
    m_priceUnits.clear();
    m_rules.ClearHeld();
    // Comes before the start notice, so an owner without a formula hears only the failure.
    if (m_settings.formula.m_pFormula == nullptr) return EndCalc(kExchErrorNoFormula);
    NotifyOwner(kExchNotifyStarted, 0);
    const int32_t n = m_settings.optimize.GetRunCount();
    if (n > kExchMaxRunCount) return EndCalc(kExchErrorBadParameters);
    const bool single = m_settings.model.m_singleStock == 1;
    ExchRunLoops loops(m_settings, m_rules, *this);
    // The same loop serves both models: one security with its own capital, or the whole market
    // drawing on one shared pool.
    auto model = [&](int run, int count) {
        return single ? loops.RunSingleStock(run, count) : loops.RunWholeMarket(run, count);
    };
    ExchRunWide& wide = GetExchRunWide();
    int r = 0;
    // No parameter combination to try means a plain test: one record made with -1, stored as run
    // 0, using the formula's present values.
    if (n < 1) {
        if (!single) wide.poolCash = wide.initialCapital;
        if (CreateRunResult(-1, nullptr) == nullptr) return EndCalc(kExchErrorNoRecord);
        r = model(0, 1);
    } else {
        for (int i = 0; i < n && r == 0; ++i) {
            // A stop is not an error. The loop ends with r still 0, so the runs made so far are
            // kept and the owner is told the test finished.
            if (GetExchRunState().Is(ExchRunState::kPending)) break;
            if (!single) wide.poolCash = wide.initialCapital;
            // In the single-stock model a run begins from the values of the run before it; in the
            // whole-market model it begins from the bottom of the marked ranges. ApplyRun then
            // sets the values for run i.
            const ExchRunResult* previous = single && !m_runs.empty() ? m_runs.back().get() : nullptr;
            ExchRunResult* result = CreateRunResult(i, previous);
            if (result == nullptr) return EndCalc(kExchErrorNoRecord);
            // The values have to be in the formula before the model runs, since the formula is
            // calculated with whatever its parameters hold.
            if (!m_settings.optimize.ApplyRun(i, *result) || !ApplyRunParameters(*result)) {
                LogExchError("%s", "参数优化错误");
                return EndCalc(kExchErrorRefused);
            }
            r = model(i, n);
        }
    }
    if (r != 0) {
        CString text;
        text.Format("单股票计算错误-%d ", r);
        LogExchError("%s", text);
        return EndCalc(r);
    }
    // Idle must come before the notice, because a handler that opens the results at once would be
    // refused while the state is busy.
    GetExchRunState().Set(ExchRunState::kIdle);
    NotifyOwnerLast(kExchNotifyFinished, 0);
    return 0;
}

int CExchCalcMain::EndCalc(int code) {
    ExchRunState& state = GetExchRunState();
    // Repeats until the state reads idle, with 200 ms between tries, so this takes about 20
    // seconds at the very most.
    for (int i = 0; i < 100 && !state.Is(ExchRunState::kIdle); ++i) {
        state.Set(ExchRunState::kIdle);
        if (!state.Is(ExchRunState::kIdle)) Sleep(200);
    }
    // A failed test keeps no partial results, unlike one that was stopped.
    ClearData();
    NotifyOwnerLast(kExchNotifyFailed, code);
    return code;
}

void CExchCalcMain::ClearData() {
    // The rules point to the current run, so that pointer is dropped before the runs are freed.
    m_rules.SetRun(nullptr);
    m_runs.clear();
}

ExchRunResult* CExchCalcMain::CreateRunResult(int run, const ExchRunResult* previous) {
    CExpression* formula = m_settings.formula.m_pFormula;
    // Run -1 is the plain test and needs no optimise part; a numbered run does.
    if (formula == nullptr || (run != -1 && !m_settings.optimize.IsValid())) return nullptr;
    auto result = std::make_unique<ExchRunResult>();
    if (previous != nullptr) {
        result->m_parameterCount = previous->m_parameterCount;
        result->m_parameterValues = previous->m_parameterValues;
        result->m_runNumber = static_cast<uint32_t>(run);
    } else {
        result->m_runNumber = static_cast<uint32_t>(run == -1 ? 0 : run);
        const int count = ParameterCount(formula);
        result->m_parameterValues.assign(static_cast<size_t>(count), 0.0);
        result->m_parameterCount = count;
        ForEachParameter(formula, [&](int i, CNumericValue* p) {
            if (p == nullptr) return;
            // Marked parameters start at their range's minimum and the others at their present
            // value: with 5 and 10 in the formula and the second marked from 20 up, the record
            // holds 5 and 20.
            result->m_parameterValues[static_cast<size_t>(i)] =
                MarkedMinimum(m_settings.optimize, i, p->GetNumber(nullptr));
        });
    }
    // The vector holds owning pointers, so the addresses handed to the rules and to callers stay
    // good while more runs are added. They end with ClearData.
    m_runs.push_back(std::move(result));
    m_rules.SetRun(m_runs.back().get());
    return m_runs.back().get();
}

bool CExchCalcMain::ApplyRunParameters(const ExchRunResult& run) {
    CExpression* formula = m_settings.formula.m_pFormula;
    const int count = ParameterCount(formula);
    // An optimise part made for another form of the formula marks positions that mean nothing.
    if (static_cast<size_t>(count) != run.m_parameterValues.size() || m_settings.optimize.m_count != count)
        return false;
    ForEachParameter(formula, [&](int i, CNumericValue* p) {
        if (p != nullptr) p->SetValue(run.m_parameterValues[static_cast<size_t>(i)]);
    });
    return true;
}

// Services --------------------------------------------------------------------------------------

int CExchCalcMain::LoadStock(ExchCalcRequest& request) {
    if (!HasFormulaMainWindow()) return 1;
    // The send blocks the worker until the main window has answered, so it is flagged like a
    // notice to the owner.
    m_workerSending = true;
    const int answer = static_cast<int>(SendCompileData(kServiceExchCalc, reinterpret_cast<LPARAM>(&request)));
    m_workerSending = false;
    return answer;
}

int32_t CExchCalcMain::GetPriceUnit(const StockKey& key) {
    if (!HasFormulaMainWindow()) return 1;
    // A market's unit holds for the test: asked once per market, not once per security.
    for (const auto& known : m_priceUnits)
        if (known.first == key.type) return known.second;
    m_workerSending = true;
    const auto unit = static_cast<int32_t>(SendCompileData(kServicePriceUnitOfMarket, static_cast<LPARAM>(key.type)));
    m_workerSending = false;
    // Zero or negative answers become 1, and that result is remembered too, so such a market is
    // not asked again.
    const int32_t answer = unit > 0 ? unit : 1;
    m_priceUnits.emplace_back(key.type, answer);
    return answer;
}

bool CExchCalcMain::IsStopRequested() { return GetExchRunState().Peek(ExchRunState::kPending); }

void CExchCalcMain::ReportProgress(double percent) {
    // Fractions are cut off, so 41.2 and 41.9 are both 41 and send one notice. This keeps the
    // blocking sends to one for each change of whole percent.
    const int value = std::clamp(static_cast<int>(percent), 0, 100);
    if (value == m_lastPercent) return;
    m_lastPercent = value;
    NotifyOwner(kExchNotifyProgress, value);
}

// Results ---------------------------------------------------------------------------------------

ExchRunResult* CExchCalcMain::GetRunResult(int run) const {
    if (m_runs.empty()) return nullptr;
    // Asking for -1 gives the newest run, and any other number is looked up by run number. After a
    // plain test 0 and -1 find the same record.
    if (run == -1) return m_runs.back().get();
    for (const auto& r : m_runs)
        if (r->m_runNumber == static_cast<uint32_t>(run)) return r.get();
    return nullptr;
}

// The returned set lives inside the run record and is gone when the next test clears the runs; the
// same holds for the books below.
ExchStatisticsSet* CExchCalcMain::GetRunStatistics(int run) const {
    ExchRunResult* r = GetRunResult(run);
    return r != nullptr ? &r->m_statistics : nullptr;
}

ExchStockTradesList* CExchCalcMain::GetRunStockTrades(int run) const {
    ExchRunResult* r = GetRunResult(run);
    return r != nullptr ? &r->m_books : nullptr;
}

ExchStockTrades* CExchCalcMain::FindStockTrades(const StockKey* key) const {
    ExchRunResult* r = GetRunResult(-1);
    if (r == nullptr) return nullptr;
    // Without a key the newest run's last book is returned, which during a test is the one added
    // most recently.
    return key == nullptr ? r->m_books.GetLast() : r->m_books.FindByCode(key);
}

ExchRunResult* CExchCalcMain::FindBestRun(int kind) const {
    ExchRunResult* best = nullptr;
    // The starting figure lies below normal results, so losing runs can win too. The strict
    // comparison keeps the earliest of equal runs: 3, 8, 8 gives the second run. Without runs the
    // answer is null.
    double figure = -1000000.0;
    for (const auto& r : m_runs) {
        const double v = r->GetValue(kind);
        if (v > figure) {
            figure = v;
            best = r.get();
        }
    }
    return best;
}

int CExchCalcMain::CompareRuns(int runA, int runB, int kind) const {
    const ExchRunResult* a = GetRunResult(runA);
    const ExchRunResult* b = GetRunResult(runB);
    // A missing first run answers 1 whatever the second is, and a missing second run -1. Otherwise
    // the sign follows the figures: 12 against 10 gives 1.
    if (a == nullptr) return 1;
    if (b == nullptr) return -1;
    const double va = a->GetValue(kind);
    const double vb = b->GetValue(kind);
    return va > vb ? 1 : (vb > va ? -1 : 0);
}

int CExchCalcMain::SetupRunList(CListCtrl* list, CImageList* images) {
    if (list == nullptr) return 0;
    list->DeleteAllItems();
    // Columns are removed from the front until the control refuses, so a list that was set up
    // before does not end up with two sets.
    for (int i = 0; i < 300 && list->DeleteColumn(0); ++i) {
    }
    list->SetImageList(images != nullptr ? images : &m_images, LVSIL_SMALL);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    list->InsertColumn(0, "参数", LVCFMT_CENTER, 100);
    const char* names[] = {"利润率", "年回报", "胜率", "交易数", "成功率"};
    // The parameter text holds column 0, so figure i goes into column i + 1.
    for (int i = 0; i < 5; ++i) list->InsertColumn(i + 1, names[i], LVCFMT_RIGHT, 60);
    return 1;
}

int CExchCalcMain::FillRunList(CListCtrl* list) const {
    // Adds rows without clearing the list, so SetupRunList or another emptying comes first. While
    // a test is on it does nothing and answers 0.
    if (list == nullptr || !GetExchRunState().Is(ExchRunState::kIdle)) return 0;
    for (const auto& r : m_runs) r->FillRow(*list);
    return 1;
}

CString CExchCalcMain::GetParamText(bool markOptimised, int run) const {
    const ExchOptimizeSetting& optimize = m_settings.optimize;
    const CString text = GetFormulaParamText(m_settings.formula);
    // With no marked parameter all runs share the formula's own text.
    if (!optimize.IsValid() || optimize.CountSelected() < 1) return text;
    if (!markOptimised) {
        const ExchRunResult* r = GetRunResult(run);
        return r != nullptr ? r->GetParameterText() : text;
    }
    // Splitting at commas makes part i the text of parameter i, with the opening bracket in the
    // first part and the closing one in the last.
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int comma = text.Find(',', start);
        if (comma < 0) {
            parts.push_back(text.Mid(start));
            break;
        }
        parts.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
    // The marks must carry the brackets they replace: (5,10,20) with the second marked becomes
    // (5,-,20), and with the first and last marked (-,10,-).
    const int last = static_cast<int>(parts.size()) - 1;
    for (int i = 0; i <= last; ++i)
        if (optimize.IsSelected(i)) parts[static_cast<size_t>(i)] = i == 0 ? "(-" : (i == last ? "-)" : "-");
    CString joined;
    for (int i = 0; i <= last; ++i) {
        if (i > 0) joined += ",";
        joined += parts[static_cast<size_t>(i)];
    }
    joined.TrimRight(',');
    return joined;
}
