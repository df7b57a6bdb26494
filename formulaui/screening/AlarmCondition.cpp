#include "formulaui/screening/AlarmCondition.h"
#include <algorithm>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/ProgramFolders.h"

namespace {
int32_t g_period = 5;
}

AlarmCondition::AlarmCondition() : soundFile(GetFolderPath(kFolderSetting) + "AlarmSound.wav") {}

AlarmCondition::~AlarmCondition() {
    delete combination;
    delete single;
}

void AlarmCondition::SetCombination(UnionCondition* condition) {
    if (condition == combination) return;
    delete combination;
    combination = condition;
}

void AlarmCondition::SetSingle(UnionItem* item) {
    if (item == single) return;
    delete single;
    single = item;
}

bool AlarmCondition::HasCondition() const { return kind != kAlarmCombination ? single != nullptr : combination != nullptr; }

int32_t ClampAlarmPeriod(int64_t seconds) { return static_cast<int32_t>(std::clamp<int64_t>(seconds, 1, 86400)); }
int32_t GetAlarmPeriod() { return g_period; }
void SetAlarmPeriod(int32_t seconds) { g_period = ClampAlarmPeriod(seconds); }

CString AlarmTypeText(const AlarmCondition& alert) {
    if (alert.kind == kAlarmSingle && alert.single != nullptr) return alert.single->m_formulaName;
    if (alert.combination != nullptr) return "组合条件";
    return "不可知的类型";
}
