// The close part of the back-test settings: the rules under which a position is closed whole at
// the close price.
#pragma once
#include <cstdint>
#include "formulaui/backtest/ExchSettingPart.h"

class ExchCloseSetting : public ExchSettingPart {
public:
    ExchCloseSetting();
    void Serialize(CArchive& ar) override;
    void CopyFrom(const ExchCloseSetting& other);

    int32_t m_targetPeriodOn = 1;
    int32_t m_takeProfitOn = 0;
    int32_t m_stopLossOn = 0;
    int32_t m_retreatOn = 0;
    int32_t m_sidewaysOn = 0;
    float m_targetPeriods = 20.0f;
    float m_takeProfitPercent = 10.0f;
    float m_stopLossPercent = 4.0f;
    int16_t m_retreatPercent = 4;
    int16_t m_sidewaysPercent = 4;
    int16_t m_retreatPeriods = 10;
    int16_t m_sidewaysPeriods = 20;
};
