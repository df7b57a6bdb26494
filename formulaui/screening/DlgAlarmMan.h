// CDlgAlarmMan: the formula alert manager ("选股"). It keeps the alert definitions, turns them
// into tasks that the main program's alert scan evaluates, files the hits the main program
// reports and answers with the alert's flags. One per process, modeless, hidden on closing.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "formula/engine/AlertHit.h"
#include "formulaui/manager/ListEx.h"
#include "formulaui/screening/AlarmCondition.h"
#include "formulaui/screening/AlarmFiles.h"
#include "formulaui/screening/AlarmManagerTargets.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/PtrArray.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;
class CDlgFormulaMan;

// The hit key: the stock and the first 20 bytes of the alert's name.
struct AlertHitKey {
    StockKey stock;
    char name[20];
};
static_assert(sizeof(AlertHitKey) == 28);
AlertHitKey MakeAlertHitKey(const StockKey& stock, const CString& name);
bool SameAlertHit(const AlertHitKey& a, const AlertHitKey& b);


inline constexpr UINT kAlarmManTemplate = 289;
inline constexpr UINT kAlarmMenu = 7093;
inline constexpr UINT kAlarmImages = 7107;

class CDlgAlarmMan : public CVelBaseDialog {
public:
    enum : UINT {
        kAlertList = 1349,
        kHitList = 1219,
        kNew = 1014,
        kEdit = 1073,
        kDelete = 1016,
        kHide = 1819,
        kAnalysis = 1747,
        kSettings = 1748,
        kRun = 1529,
        kDeleteHit = 1017,
        kClose = 2,
        // Menu 7093.
        kMenuStart = 7105,
        kMenuStop = 7104,
        kMenuEdit = 7099,
        kMenuNew = 7100,
        kMenuDelete = 7101,
        kMenuClose = 7098,
        kMenuDeleteHit = 7111,
        kMenuDeleteAll = 7112,
        kMenuCloseHits = 7113,
    };
    // Services of the main program.
    static constexpr WPARAM kServiceStockOfKey = 19;
    static constexpr WPARAM kServiceRun = 25;
    static constexpr WPARAM kServiceStop = 26;
    static constexpr WPARAM kServiceRegister = 28;
    static constexpr WPARAM kServiceStopSound = 29;
    static constexpr WPARAM kServiceLoadCodeList = 81;
    static constexpr WPARAM kServiceDailyBars = 100;
    static constexpr WPARAM kDragShowStock = 4116;
    // Requests the manager answers.
    static constexpr WPARAM kRequestHit = 0;
    static constexpr WPARAM kRequestProgress = 50;

    // slot: the creator's holder of a modeless manager (cleared when it goes), or null.
    CDlgAlarmMan(CWnd* owner, CDlgAlarmMan** slot, const char* settingFolder = nullptr);
    ~CDlgAlarmMan() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnCancel() override;

    // The requests of "Compile Data" (0-9, 50), as the window answers them.
    LRESULT HandleRequest(WPARAM request, LPARAM value);

    void StartOrStop();             // button 1529
    void StartFromMenu();           // 7105, request 6
    void Stop();
    void NewAlert(StockEntry* stock = nullptr);
    void EditAlert();
    void DeleteAlert();
    void DeleteHit(bool all);
    void OpenSettings();
    // 预警分析 over the hits, modal over the main window: every alert, or the one named.
    void OpenAnalysis(const char* alertName = nullptr);
    void CloseWindow();
    // One alert by index, all with -1; keepActive leaves the active bits.
    void Activate(int index, bool on, bool keepActive = false);

    bool IsRunning() const;
    void SetFormulaManager(CDlgFormulaMan* manager) { m_formulaManager = manager; }
    CDlgFormulaMan* GetFormulaManager() const { return m_formulaManager; }
    // What the add-stock dialog reaches of this manager.
    AlarmTargets* Targets() { return &m_targets; }
    int GetCurrentAlert() const { return m_current; }
    void SetCurrentAlert(int index) { m_current = index; }
    const std::vector<std::unique_ptr<AlarmCondition>>& Alerts() const { return m_alerts; }
    const std::vector<std::unique_ptr<AlertHit>>& Hits() const { return m_hits; }
    const CPtrArray& Tasks() const { return m_tasks; }
    const CPtrArray& RunningTasks() const { return m_runningTasks; }
    uint16_t GetOptions() const { return m_options; }
    CListEx& AlertList() { return m_alertList; }
    CListEx& HitList() { return m_hitList; }
    // Appends an alert as a new one made through the settings dialog would (tests, requests).
    void AddAlert(std::unique_ptr<AlarmCondition> alert);
    // Alarm1 of menu 7093: the start and the condition items greyed during a run, else 关闭预警.
    void EnableAlertMenu(HMENU popup) const;
    void ToggleConditionPane();
    // Writes AlarmCondition.dat now.
    bool SaveAlerts() const;

    // The settings dialog: a test puts its own in (answers IDOK or IDCANCEL, fills the alert).
    using AlertEditor = INT_PTR (*)(CDlgAlarmMan* manager, AlarmCondition* alert, StockEntry* stock, bool isNew,
                                    CString* dailyBars);
    static void SetAlertEditor(AlertEditor editor);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    LRESULT Service(WPARAM code, LPARAM value) const;
    LRESULT OnHit(AlertHit* hit);
    LRESULT AddStockToCurrent(StockEntry* stock);
    int FindAlertByName(const char* name) const;
    void UpdateProgressCaption();
    void LoadAlerts();
    void LoadHits();
    void BuildTasks();
    void FreeTasks();
    void FillAlertList();
    void FillHitList(int fromRow);
    void AddHitRow(int row);
    void TakeCheckedRows();
    void EnableAlertButtons(bool on);
    void SelectAlertRow(int row);
    void ShowAlertMenu(bool alerts);
    void OpenHitStock(int row);
    // Stops a running scan before the tasks change, then hands the rebuilt running tasks again.
    template <class Change>
    void ChangeTasks(Change change);
    void RebuildRunningTasks();
    CString AlarmPath(const char* name) const;

    CListEx m_alertList;
    CListEx m_hitList;
    CImageList m_images;
    CString m_settingFolder;
    std::vector<std::unique_ptr<AlarmCondition>> m_alerts;
    std::vector<AlarmCondition*> m_running;
    CPtrArray m_tasks;         // AlarmTask*, owned, one per alert
    CPtrArray m_runningTasks;  // of m_tasks
    std::vector<int> m_checkedRows;
    std::vector<std::unique_ptr<AlertHit>> m_hits;
    std::vector<AlertHitKey> m_hitKeys;
    int m_current = -1;
    int m_currentHit = -1;
    uint16_t m_options = kAlarmDefaultOptions;
    bool m_paneHidden = false;
    CDlgFormulaMan* m_formulaManager = nullptr;
    AlarmManagerTargets m_targets{this};
};

// The run flag of the library.
bool IsAlarmRunning();
void SetAlarmRunning(bool on);
