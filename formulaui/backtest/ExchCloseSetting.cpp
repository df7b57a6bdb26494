/*
 * Moves the close rules between memory, an archive and another settings object. Storing and
 * loading share one fixed field order, while copying goes member by member and includes the part
 * kind, which the archive routine leaves out.
 */
#include "formulaui/backtest/ExchCloseSetting.h"
#include "platform/classlib/Archive.h"

ExchCloseSetting::ExchCloseSetting() : ExchSettingPart(kExchClosePart) {}

void ExchCloseSetting::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // No names or markers accompany the values, so order and type widths are the format: five
        // 4-byte switches, three 4-byte floats and four 2-byte integers, 40 bytes in all. Changing
        // either here means changing the load below too.
        ar << m_targetPeriodOn << m_takeProfitOn << m_stopLossOn << m_retreatOn << m_sidewaysOn << m_targetPeriods
           << m_takeProfitPercent << m_stopLossPercent << m_retreatPercent << m_sidewaysPercent << m_retreatPeriods
           << m_sidewaysPeriods;
        return;
    }
    ar >> m_targetPeriodOn >> m_takeProfitOn >> m_stopLossOn >> m_retreatOn >> m_sidewaysOn >> m_targetPeriods
       >> m_takeProfitPercent >> m_stopLossPercent >> m_retreatPercent >> m_sidewaysPercent >> m_retreatPeriods
       >> m_sidewaysPeriods;
}

void ExchCloseSetting::CopyFrom(const ExchCloseSetting& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_targetPeriodOn = other.m_targetPeriodOn;
    m_takeProfitOn = other.m_takeProfitOn;
    m_stopLossOn = other.m_stopLossOn;
    m_retreatOn = other.m_retreatOn;
    m_sidewaysOn = other.m_sidewaysOn;
    m_targetPeriods = other.m_targetPeriods;
    m_takeProfitPercent = other.m_takeProfitPercent;
    m_stopLossPercent = other.m_stopLossPercent;
    m_retreatPercent = other.m_retreatPercent;
    m_sidewaysPercent = other.m_sidewaysPercent;
    m_retreatPeriods = other.m_retreatPeriods;
    m_sidewaysPeriods = other.m_sidewaysPeriods;
}
