// CDlgConditionSelStock: "综合选股", one condition chosen in the formula tab (a formula with a
// comparison, a financial field or a saved combination) run by the main program over the stock
// range. The dialog counts what the run reports, shows the ratio and writes the result blocks;
// template 7126 runs every saved combination in turn on timers.
#pragma once
#include <climits>
#include <cstdint>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/FormulaTab.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelProgressCtrl.h"

class CDlgFormulaMan;
class CExpression;
struct CalcResult;
struct CommNotify;

inline constexpr UINT kConditionSelTemplate = 175;
inline constexpr UINT kConditionSelAutoTemplate = 7126;

class CDlgConditionSelStock : public CVelBaseDialog {
public:
    enum : UINT {
        kConditionFrame = 7029,
        kDescriptionFrame = 7028,
        kNewUnion = 1396,
        kModifyUnion = 1395,
        kNotes = 1393,
        kConditionLabel = 7016,
        kBetween = 7015,
        kPeriodLabel = 1590,
        kPeriod = 1194,
        kDescription = 1023,
        kSecondValue = 1278,
        kFirstValue = 1258,
        kLineLabel = 1812,
        kLine = 1351,
        kComparison = 1465,
        kAnd = 1805,
        kTab = 1080,
        kDescriptionEdit = 7030,
        kStatus = 7117,
        kProgress = 1000,
        kRun = 1,
        kExit = 2,
        kAutomatic = 3,
        kSettings = 1156,
        kToBlock = 1811,
        kUpdateQuotes = 1813,
        kFind = 7003,
        kModifyFormula = 7025,
        kModifyParams = 7024,
    };
    enum Mode { ModeSelect = 0, ModeIndicatorSort = 1 };
    static constexpr int kNothingChosen = INT_MIN;
    // "Compile Data" the run sends the dialog.
    static constexpr WPARAM kRunPicked = 2;     // the block chosen for 选股至板块: its name
    static constexpr WPARAM kRunRangeAsked = 3;
    static constexpr WPARAM kRunMatch = 4;
    static constexpr WPARAM kRunEnd = 5;
    static constexpr WPARAM kRunNoMatch = 99;
    // Services of the main program.
    static constexpr WPARAM kServicePickBlock = 1;
    static constexpr WPARAM kServiceStop = 9;
    static constexpr WPARAM kServiceGone = 20;
    static constexpr WPARAM kServiceSelect = 30074;
    static constexpr WPARAM kServiceUpdateQuotes = 30077;
    static constexpr WPARAM kDragShowBlock = 4101;
    // The two timers of the automatic runs: small fixed ids.
    static constexpr UINT_PTR kStepTimer = 0x1451;
    static constexpr UINT_PTR kCycleTimer = 0x1452;

    // The timers go through a clock that tests may replace.
    struct Clock {
        void (*arm)(HWND window, UINT_PTR id, UINT milliseconds);
        void (*kill)(HWND window, UINT_PTR id);
    };
    static void SetClock(const Clock* clock);
    // The library's first press of 执行选股 shows the settings dialog first.
    static void ResetFirstRun();

    CDlgConditionSelStock(CWnd* parent, CDlgFormulaMan* manager, const CString* initialName, int mode,
                          UINT templateId = kConditionSelTemplate);
    ~CDlgConditionSelStock() override;

    // The window answering "Compile Data" (the library's main window unless set).
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    HWND GetMainWindow() const;
    // Where the running dialog's window handle is kept while it lives (the request's slot).
    void SetWindowSlot(void** slot) { m_windowSlot = slot; }

    CalcRequest& GetRequest() { return m_request; }
    CPtrArray& GetRange() { return m_range; }
    UnionItem& GetItem() { return m_item; }
    UnionCondition& GetCombination() { return m_combination; }
    CFormulaTab& GetTab() { return m_tab; }
    CVelProgressCtrl& GetProgress() { return m_progress; }
    int GetSelectedCount() const { return m_selectedCount; }
    const std::vector<StockKey>& GetSelectedKeys() const { return m_selected; }
    const CString& GetCurrentName() const { return m_currentName; }
    void SetCurrentName(const CString& name) { m_currentName = name; }
    const CString& GetResultPath() const { return m_resultPath; }
    int GetStepInterval() const { return m_stepInterval; }
    int GetCycleInterval() const { return m_cycleInterval; }
    int GetAutomaticIndex() const { return m_autoIndex; }
    bool IsRunning() const { return m_running; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnBeforeCancel() override;
    void OnDestroyed() override;

    // The tree's choice: a combination (0x8000000), a root record (7), a formula (0x800000) or
    // a formula to edit (2).
    void ConditionChosen(WPARAM what, LPARAM data);
    void ComparisonChanged();
    // The description of a combination: its groups and their items, numbered.
    CString Describe(UnionCondition* condition) const;
    // 执行选股 (or 中止选股): 1 when a run was started.
    int RunSelection();
    void EnableControls(bool on);
    // "Compile Data" 4 and 99 (the record read by CalcResult's fields), 5.
    void OnRunProgress(const CalcResult* result, bool matched);
    void OnRunEnd();
    // The result blocks: 条件选股.blk and, for a plain current name, <name>.blk. The number of
    // stocks written, 0 when none was selected, -1 when 条件选股.blk could not be written.
    int WriteResultBlocks();
    void UpdateQuoteData();
    void OnCommNotify(const CommNotify* notice);
    // Automatic execution (template 7126).
    void SetAutomatic(bool on);
    void OnTimerFired(UINT_PTR id);
    void RunAutomaticStep();
    // The combinations under "组合条件", in tree order.
    std::vector<UnionCondition*> SavedConditions();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadSettings();
    void SetUpTree();
    void SelectFirstLeaf();
    void SelectInitialFormula();
    void ChooseFormula(CExpression* formula);
    void ChooseRoot(const void* record);
    void ChooseCombination(UnionCondition* condition);
    void ShowControl(UINT id, bool show);
    void ShowConditionControls(bool show);
    void ShowPeriod(bool show);
    void EnableFormulaButtons(bool on);
    bool TakeSingleCondition();
    void PrepareRequest();
    void ShowProgress(float fraction, bool shown);
    void ShowStatus(const CString& text);
    CString RatioText() const;
    void ShowRatio();
    void RefreshProgress();
    void NewCombination();
    void ModifyCombination();
    void FreeConditions();
    void KillTimers();
    LRESULT SendService(WPARAM code, LPARAM value);
    void Say(const char* text, const char* caption, UINT flags = MB_OK);
    CString ControlText(UINT id) const;

    CFormulaTab m_tab;
    CVelProgressCtrl m_progress;
    CPtrArray m_range;  // RangeItem*, owned
    CString m_currentName;
    UnionItem m_item;
    UnionCondition m_combination;
    CalcRequest m_request;
    std::vector<StockKey> m_selected;  // the matches' keys in report order
    int m_selectedCount = 0;
    int m_total = 0;  // the run's stocks, from its records
    int m_done = 0;
    ULONGLONG m_lastRefresh = 0;
    int m_mode = ModeSelect;
    UINT m_templateId;
    HWND m_mainWindow = NULL;
    CString m_initialName;
    CDlgFormulaMan* m_manager;
    void** m_windowSlot = nullptr;
    int m_autoIndex = -1;
    bool m_autoOn = false;
    int m_stepInterval = 60000;
    int m_cycleInterval = 300000;
    CString m_resultPath;
    CString m_lastStatus;
    bool m_running = false;
    bool m_stopAsked = false;
    bool m_updating = false;
    bool m_conditionsFreed = false;
    bool m_closing = false;
};
