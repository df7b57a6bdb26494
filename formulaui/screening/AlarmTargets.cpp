#include "formulaui/screening/AlarmTargets.h"

namespace {
AlarmTargetsSource g_source = nullptr;
}

void SetAlarmTargetsSource(AlarmTargetsSource source) { g_source = source; }

AlarmTargets* GetAlarmTargets(CDlgFormulaMan* formulaManager) {
    return g_source != nullptr ? g_source(formulaManager) : nullptr;
}
