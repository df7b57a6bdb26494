// The alert manager as the add-stock dialog sees it: its window (which answers the requests),
// its alerts in its own order and whether the alerts run.
#pragma once
#include "formulaui/screening/AlarmTargets.h"

class CDlgAlarmMan;

class AlarmManagerTargets : public AlarmTargets {
public:
    explicit AlarmManagerTargets(CDlgAlarmMan* manager) : m_manager(manager) {}

    HWND ManagerWindow() override;
    std::vector<AlarmTargetView> Alerts() override;
    bool IsRunning() override;

private:
    CDlgAlarmMan* m_manager;
};
