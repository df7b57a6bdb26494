#include "formulaui/screening/AlarmManagerTargets.h"
#include "formulaui/screening/DlgAlarmMan.h"

HWND AlarmManagerTargets::ManagerWindow() { return m_manager->GetSafeHwnd(); }

std::vector<AlarmTargetView> AlarmManagerTargets::Alerts() {
    std::vector<AlarmTargetView> views;
    for (const auto& alert : m_manager->Alerts()) {
        AlarmTargetView view;
        view.name = alert->name;
        view.typeText = AlarmTypeText(*alert);
        view.stockCount = static_cast<int>(alert->stocks.GetSize());
        view.blockAlert = !alert->blockName.IsEmpty();
        view.active = (alert->flags & kAlarmActive) != 0;
        view.running = (alert->flags & kAlarmRunning) != 0 && m_manager->IsRunning();
        views.push_back(view);
    }
    return views;
}

bool AlarmManagerTargets::IsRunning() { return m_manager->IsRunning(); }
