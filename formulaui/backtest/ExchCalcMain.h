// The back-test engine: the settings of one test, its runs, and the worker thread that walks
// the test securities with the trading rules and tells its owner window how far it is.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <windows.h>
#include "formulaui/backtest/ExchRunLoops.h"
#include "formulaui/backtest/ExchSettings.h"
#include "formulaui/backtest/ExchTradeRules.h"
#include "platform/classlib/ImageList.h"

class CListCtrl;
class ExchRunResult;
class ExchStatisticsSet;
class ExchStockTradesList;
class ExchSettingPart;

// wParam of the owner's notification message.
enum ExchNotifyCode : WPARAM {
    kExchNotifyProgress = 7770,
    kExchNotifyStarted = 7771,
    kExchNotifyFailed = 7773,
    kExchNotifyFinished = 7774,
};

// Error codes of a test (lParam of kExchNotifyFailed).
enum ExchTestError : int {
    kExchErrorRefused = 1,
    kExchErrorNoFormula = 100,
    kExchErrorBadParameters = 101,
    kExchErrorNoRecord = 104,
    kExchErrorStatistics = 105,
    kExchErrorStopped = 106,
};

// More runs than this are refused (a sequence of optimisations would run for hours).
constexpr int32_t kExchMaxRunCount = 9999;

class CExchCalcMain : private ExchRunHost {
public:
    // Defaults, then exchsetting.cfg; the engine becomes the library's current one.
    CExchCalcMain();
    // Stops and waits for the worker, writes exchsetting.cfg, frees the runs.
    ~CExchCalcMain() override;
    CExchCalcMain(const CExchCalcMain&) = delete;
    CExchCalcMain& operator=(const CExchCalcMain&) = delete;

    // Settings.
    // 1 without copying for a null part or while not editable; 0 for an unknown kind.
    int ApplySetting(const ExchSettingPart* part);
    void SetSettingsEditable(int flag) { m_settingsEditable = flag != 0 ? 1 : 0; }
    int IsSettingsEditable() const { return m_settingsEditable; }
    int SetFormula(CExpression* formula);
    int ResetOptimizeSetting(CExpression* formula, bool selectAll);
    void SetTestStocks(const std::vector<StockEntry*>& stocks);
    void SaveParameters(CExpression* formula = nullptr);
    void RestoreParameters(CExpression* formula = nullptr);
    ExchSettings& Settings() { return m_settings; }
    const ExchSettings& Settings() const { return m_settings; }
    // The result lists' two images (bitmap 7121).
    CImageList* GetImageList() { return &m_images; }
    // Where the notifications go.
    void SetNotifyTarget(HWND window, UINT message, BOOL enabled = TRUE);
    // Reading and writing exchsetting.cfg.
    int ReadSetting();
    int WriteSetting();

    // Run control, on the application thread.
    // 0 once the worker started (it tells the rest through the notifications); 1 when no
    // thread could be made, the state then back at -1.
    int StartCalc();
    // Asks the worker to stop and waits for its end, answering sent messages meanwhile.
    int StopCalc();
    // True while a worker thread exists that has not ended.
    bool IsWorkerAlive() const;

    // Results.
    ExchRunResult* GetRunResult(int run = -1) const;
    ExchStatisticsSet* GetRunStatistics(int run = -1) const;
    ExchStockTradesList* GetRunStockTrades(int run = -1) const;
    int GetRunCount() const { return static_cast<int>(m_runs.size()); }
    ExchStockTrades* FindStockTrades(const StockKey* key) const;
    ExchStockTrades* GetFlowFormCode(const StockKey& key) { return m_rules.GetBook(key); }
    int GetHeldPeriods(const StockKey& key) const { return m_rules.GetHeldPeriods(key); }
    double GetLastTradePrice(const StockKey& key) const { return m_rules.GetLastTradePrice(key); }
    ExchRunResult* FindBestRun(int kind) const;
    int CompareRuns(int runA, int runB, int kind) const;
    int SetupRunList(CListCtrl* list, CImageList* images);
    int FillRunList(CListCtrl* list) const;
    CString GetParamText(bool markOptimised, int run) const;
    void ClearData();

    // Test hook: the next StartCalc makes no thread.
    static void FailNextThreadForTest() { s_failNextThread = true; }

private:
    static DWORD WINAPI CaclMain(LPVOID argument);
    int RunTest();
    int EndCalc(int code);
    ExchRunResult* CreateRunResult(int run, const ExchRunResult* previous);
    bool ApplyRunParameters(const ExchRunResult& run);
    void NotifyOwner(WPARAM code, LPARAM value);
    // The worker's last notice: nothing of the engine is read after it starts.
    void NotifyOwnerLast(WPARAM code, LPARAM value);
    void WaitForWorker();
    void CloseWorker();

    // ExchRunHost: the main program's services and the run state.
    int LoadStock(ExchCalcRequest& request) override;
    int32_t GetPriceUnit(const StockKey& key) override;
    bool IsStopRequested() override;
    void ReportProgress(double percent) override;

    ExchSettings m_settings;
    std::vector<std::unique_ptr<ExchRunResult>> m_runs;
    std::vector<double> m_savedValues;
    HWND m_notifyWindow = nullptr;
    UINT m_notifyMessage = 0;
    BOOL m_notifyEnabled = TRUE;
    int m_settingsEditable = 1;
    ExchTradeRules m_rules;
    CImageList m_images;
    HANDLE m_thread = nullptr;
    HANDLE m_started = nullptr;
    int m_lastPercent = -1;
    // The price units the main program gave in this test, by market.
    std::vector<std::pair<uint16_t, int32_t>> m_priceUnits;
    // Set by the worker just before its last notice: after it the worker touches nothing here.
    std::atomic<bool> m_workerDone{true};
    // True while the worker waits in a send to this process's windows.
    std::atomic<bool> m_workerSending{false};
    static inline bool s_failNextThread = false;
};

// The engine constructed last, null after its destruction.
CExchCalcMain* GetExchCurrentEngine();
// The name of a security for its book: the main program's entry name, else empty.
CString GetExchStockName(const StockKey& key);
