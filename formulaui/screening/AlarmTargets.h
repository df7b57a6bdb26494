// What adding stocks to alerts needs of the formula alert manager: its window, which answers the
// requests 1 (add a stock to the current alert), 2 (a new alert with a stock), 3 (the current
// alert) and 6 (activate the current alert and start), and a view of its alerts. The alert
// manager's side installs the source; without one no alert can take stocks.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/String.h"

class CDlgFormulaMan;

struct AlarmTargetView {
    CString name;
    CString typeText;
    int stockCount = 0;
    bool blockAlert = false;  // a block alert takes no single stocks
    bool active = false;      // flag 0x4000
    bool running = false;     // its running bit, with the run on
};

class AlarmTargets {
public:
    virtual ~AlarmTargets() = default;
    virtual HWND ManagerWindow() = 0;
    virtual std::vector<AlarmTargetView> Alerts() = 0;
    virtual bool IsRunning() = 0;
};

// Requests of the manager's window ("Compile Data").
inline constexpr WPARAM kAlarmRequestAddStock = 1;
inline constexpr WPARAM kAlarmRequestNewWithStock = 2;
inline constexpr WPARAM kAlarmRequestSetCurrent = 3;
inline constexpr WPARAM kAlarmRequestActivateAndStart = 6;

// The manager's targets, the manager made (hidden) when missing; null when no manager exists.
using AlarmTargetsSource = AlarmTargets* (*)(CDlgFormulaMan* formulaManager);
void SetAlarmTargetsSource(AlarmTargetsSource source);
AlarmTargets* GetAlarmTargets(CDlgFormulaMan* formulaManager);
