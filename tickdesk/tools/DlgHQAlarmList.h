// CDlgHQAlarmList: the modeless quote alarm list "预警列表". It keeps the process-wide alarm
// running state and answers the page frame's alarm services through "Compile Data"; the alarm
// engine that fills its rows and its watched stocks comes with the alarm set-up.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kAlarmListDialog = 10064;
constexpr UINT kAlarmListRows = 10158;
constexpr UINT kAlarmListHint = 10186;
constexpr UINT kAlarmListClear = 7;
constexpr UINT kAlarmListSettings = 10167;

// The running state: -1 at program start, 1 while alarms run.
int GetAlarmRunning();
// Writes the wanted state (the state is read by the answer road of the frame's thread only).
void SetAlarmRunning(int nState);

// The page frame the list notifies of a start or stop; set by the frame (null: none).
using AlarmFrameQuery = HWND (*)();
void SetAlarmFrameQuery(AlarmFrameQuery query);

// Told when a list's window is gone, before the object is deleted (set by the frame, which
// keeps the list for its watch requests).
class CDlgHQAlarmList;
using AlarmListGone = void (*)(CDlgHQAlarmList* list);
void SetAlarmListGoneHook(AlarmListGone hook);

class CDlgHQAlarmList : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgHQAlarmList)
public:
    // Creates the modeless window; ppOwnerRef is cleared when the window goes away.
    CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDestroyed() override;

    // Whether a new alarm shows this window (the alarm settings' pop-up option).
    bool IsPopUp() const { return m_bPopUp; }
    void SetPopUp(bool bPopUp) { m_bPopUp = bPopUp; }
    // The stocks the alarms watch.
    std::vector<StockKey>& WatchedStocks() { return m_watched; }

protected:
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnSettings();
    void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SwitchAlarms(int nState);

    bool m_bPopUp = false;
    std::vector<StockKey> m_watched;
};
