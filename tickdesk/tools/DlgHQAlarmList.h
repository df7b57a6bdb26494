// CDlgHQAlarmList: the modeless quote alarm list "预警列表". It owns the alarm engine, hands it
// the real-time answers and pushes it receives while alarms run, lists the hits, keeps the
// process-wide alarm running state and answers the page frame's alarm services.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/HQAlarmManager.h"

constexpr UINT kAlarmListDialog = 10064;
constexpr UINT kAlarmListRows = 10158;
constexpr UINT kAlarmListHint = 10186;
constexpr UINT kAlarmListClear = 7;
constexpr UINT kAlarmListSettings = 10167;

// The running state: -1 at program start, 1 while alarms run.
int GetAlarmRunning();
// Writes the wanted state (the state is read by the answer road of the frame's thread only).
void SetAlarmRunning(int nState);

// A window the alarm windows ask for (null: none).
using AlarmFrameQuery = HWND (*)();

// The main window's status bar, which blinks its alarm mark on "Compile Data" (0, 0) and stops
// on (1, 1); set by the frame (null: none).
void SetAlarmStatusQuery(AlarmFrameQuery query);

// The alarm sound's player (PlaySound by default; tests put a recorder in). The previous one.
using AlarmSoundPlayer = BOOL (*)(LPCSTR lpszSound, DWORD dwFlags);
AlarmSoundPlayer SetAlarmSoundPlayer(AlarmSoundPlayer player);

// Told when a list's window is gone, before the object is deleted (set by the frame, which
// keeps the list for its watch requests).
class CDlgHQAlarmList;
using AlarmListGone = void (*)(CDlgHQAlarmList* list);
void SetAlarmListGoneHook(AlarmListGone hook);

class CDlgHQAlarmList : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgHQAlarmList)
public:
    // Creates the modeless window; ppOwnerRef is cleared when the window goes away.
    // The engine loads alarmFile (the program's HqAlarm.Dat when empty) and saves it when the
    // list object goes.
    CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef, const CString& alarmFile = CString());
    // Over an engine of the caller's (tests).
    CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef, std::unique_ptr<CHQAlarmManager> engine);
    ~CDlgHQAlarmList() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDestroyed() override;

    // Whether a new alarm shows this window (the alarm settings' pop-up option).
    bool IsPopUp() const { return GetAlarmPopupFlag() != 0; }
    CHQAlarmManager& Engine() { return *m_engine; }
    // Rows from the hits: a new-alarm refresh marks the hits after the rows shown before as
    // new and plays the alarm sound.
    void Refresh(bool bNewAlarm);

protected:
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void OnRowDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    void OnSettings();
    void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SwitchAlarms(int nState);
    LRESULT RunService(WPARAM wParam, LPARAM lParam);
    void AddHitRow(const HQAlarmHit& hit, bool bNew);
    void Layout();

    std::unique_ptr<CHQAlarmManager> m_engine;
    HIMAGELIST m_images = NULL;
};
