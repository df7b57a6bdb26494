// ③ 平仓设置: the rules under which a position is closed at the close price.
#pragma once
#include "formulaui/backtest/ExchCloseSetting.h"
#include "formulaui/backtest/PageExchBase.h"

class CPageExchClose : public CPageExchBase {
public:
    enum : UINT {
        kTargetOn = 1194,
        kTargetPeriods = 1195,
        kProfitOn = 1185,
        kProfitPercent = 1189,
        kLossOn = 1184,
        kLossPercent = 1188,
        kRetreatOn = 1186,
        kRetreatPeriods = 1190,
        kRetreatPercent = 1191,
        kSidewaysOn = 1187,
        kSidewaysPeriods = 1192,
        kSidewaysPercent = 1193,
    };

    explicit CPageExchClose(CSheetExchMain* sheet);

    int LoadFromEngine(const ExchSettingPart* part) override;
    int ValidateAndStore() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;
    const ExchCloseSetting& Copy() const { return m_copyPart; }

private:
    void Fill();
    // The failed check's text, or null.
    const char* Check() const;

    ExchCloseSetting m_copyPart;
};
