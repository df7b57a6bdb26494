/*
 * Runs the closing step of the wizard, where five rules can be switched on, each with its own
 * numbers. Fill puts the copy into the controls whenever the page is about to be shown. On
 * leaving, Check reads the controls first, and ValidateAndStore then writes them to the copy and
 * hands it to the engine.
 */
#include "formulaui/backtest/PageExchClose.h"
#include <cmath>
#include <cstdlib>
#include "formulaui/backtest/DlgExchParamSet.h"
#include "formulaui/backtest/PageExchBuy.h"
#include "formulaui/backtest/SheetExchMain.h"

namespace {
CString Whole(long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}
}  // namespace

CPageExchClose::CPageExchClose(CSheetExchMain* sheet)
    : CPageExchBase(CSheetExchMain::kClosePage, sheet, &m_copyPart, "平仓设置") {}

int CPageExchClose::LoadFromEngine(const ExchSettingPart* part) {
    // The cast below relies on this test of the kind.
    if (part == nullptr || part->m_kind != kExchClosePart) return 0;
    m_copyPart.CopyFrom(*static_cast<const ExchCloseSetting*>(part));
    return 1;
}

void CPageExchClose::OnBeforeShow() {
    SetWizardCaption();
    Fill();
}

void CPageExchClose::Fill() {
    const ExchCloseSetting& c = m_copyPart;
    SetChecked(kTargetOn, c.m_targetPeriodOn != 0);
    SetChecked(kProfitOn, c.m_takeProfitOn != 0);
    SetChecked(kLossOn, c.m_stopLossOn != 0);
    SetChecked(kRetreatOn, c.m_retreatOn != 0);
    SetChecked(kSidewaysOn, c.m_sidewaysOn != 0);
    CString periods;
    // Held as a float but shown without decimals: 10.0 gives "10".
    periods.Format("%.f", static_cast<double>(c.m_targetPeriods));
    SetItemText(kTargetPeriods, periods);
    // The limits keep their fraction: 0.5 % is not 0.
    SetItemText(kProfitPercent, CDlgExchParamSet::NumberText(c.m_takeProfitPercent));
    SetItemText(kLossPercent, CDlgExchParamSet::NumberText(c.m_stopLossPercent));
    SetItemText(kRetreatPeriods, Whole(c.m_retreatPeriods));
    SetItemText(kRetreatPercent, Whole(c.m_retreatPercent));
    SetItemText(kSidewaysPeriods, Whole(c.m_sidewaysPeriods));
    SetItemText(kSidewaysPercent, Whole(c.m_sidewaysPercent));
}

// Reads the controls and leaves the copy alone. The first failure found is returned, and the
// numbers of a rule that isn't ticked are not looked at.
const char* CPageExchClose::Check() const {
    if (IsChecked(kTargetOn)) {
        const CString text = ItemText(kTargetPeriods);
        if (text.IsEmpty()) return "平仓周期不能为空";
        // Whole periods count, so "0.5" reads as 0 and is refused, while "2.5" passes and is
        // stored as 2.
        if (std::strtol(text, nullptr, 10) <= 0) return "平仓周期必须大于0";
    }
    if (IsChecked(kProfitOn)) {
        const CString text = ItemText(kProfitPercent);
        if (text.IsEmpty()) return "目标利润止赢不能为空";
        // Written as a negation so that NaN, which fails every ordered comparison, is refused too;
        // 0.5 passes.
        if (!(std::atof(text) > 0)) return "目标利润止赢必须大于0";
    }
    if (IsChecked(kLossOn)) {
        const CString text = ItemText(kLossPercent);
        if (text.IsEmpty()) return "损失止损不能为空";
        if (!(std::atof(text) > 0)) return "最大损失止损必须大于0";
    }
    bool any = false;
    // At least one of the five rules must be on.
    for (UINT id : {kTargetOn, kProfitOn, kLossOn, kRetreatOn, kSidewaysOn}) any = any || IsChecked(id);
    return any ? nullptr : "平仓条件不能为空";
}

BOOL CPageExchClose::OnKillActive(int direction) {
    if (direction == -1) return TRUE;
    // Checked before anything is stored, so a refusal leaves the copy and the engine as they were.
    if (const char* failure = Check()) {
        Say(failure);
        return FALSE;
    }
    const int stored = ValidateAndStore();
    ApplyToEngine(nullptr);
    return stored;
}

// Makes no checks of its own and stores whatever the controls hold; OnKillActive runs Check
// beforehand.
int CPageExchClose::ValidateAndStore() {
    if (m_hWnd == NULL) return 0;
    ExchCloseSetting& c = m_copyPart;
    c.m_targetPeriodOn = IsChecked(kTargetOn) ? 1 : 0;
    c.m_takeProfitOn = IsChecked(kProfitOn) ? 1 : 0;
    c.m_stopLossOn = IsChecked(kLossOn) ? 1 : 0;
    c.m_retreatOn = IsChecked(kRetreatOn) ? 1 : 0;
    c.m_sidewaysOn = IsChecked(kSidewaysOn) ? 1 : 0;
    c.m_targetPeriods = static_cast<float>(std::strtol(ItemText(kTargetPeriods), nullptr, 10));
    c.m_takeProfitPercent = static_cast<float>(std::atof(ItemText(kProfitPercent)));
    c.m_stopLossPercent = static_cast<float>(std::atof(ItemText(kLossPercent)));
    c.m_retreatPeriods = CPageExchBuy::ClampShort(std::strtol(ItemText(kRetreatPeriods), nullptr, 10));
    c.m_sidewaysPeriods = CPageExchBuy::ClampShort(std::strtol(ItemText(kSidewaysPeriods), nullptr, 10));
    // Drops the fraction and bounds the value while it is still a double, because converting one
    // outside the range of long is undefined. 12.7 becomes 12, 1e12 becomes 32767, and NaN also
    // ends as 32767, since fmin returns its other argument.
    const auto cut = [](double v) { return CPageExchBuy::ClampShort(static_cast<long>(std::fmax(-32768.0, std::fmin(32767.0, std::trunc(v))))); };
    c.m_retreatPercent = cut(std::atof(ItemText(kRetreatPercent)));
    c.m_sidewaysPercent = cut(std::atof(ItemText(kSidewaysPercent)));
    return ApplyToEngine(nullptr);
}
