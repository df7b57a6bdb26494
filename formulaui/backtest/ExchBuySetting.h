// The buy part of the back-test settings: the test period, the buy condition and the money of
// each buy.
#pragma once
#include <cstdint>
#include "formulaui/backtest/ExchSettingPart.h"
#include "platform/classlib/String.h"

class CExpression;

class ExchBuySetting : public ExchSettingPart {
public:
    ExchBuySetting();
    // The fields, with the shared test dates after testDays; the dates change only when the
    // whole part was read.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const ExchBuySetting& other);
    // For a newly chosen formula: the comparison back to its first form, and the condition line
    // the last output line the compiled formula lists (defaultLineName for an unnamed one or
    // none). Nothing changes without a formula.
    void ResetBuyCondition(CExpression* formula, LPCSTR defaultLineName);

    int32_t m_testDays = 0;
    int32_t m_excludeForcedClose = 0;
    CString m_conditionLine;
    uint8_t m_conditionOp = 0;
    CString m_conditionValue1 = "5";
    CString m_conditionValue2 = "5";
    int16_t m_capitalMode = 0;
    float m_capitalAmount = 30.0f;
    int16_t m_repeatMode = 0;
    float m_repeatPercent = 50.0f;
    int32_t m_ignoreRepeats = 0;
    int16_t m_ignorePeriods = 10;
};
