// CHQAlarmSetPageCon: "预警条件", the condition boxes and thresholds of the alarm engine.
#pragma once
#include "shared/skin/VelPropertyPage.h"
#include "tickdesk/tools/HQAlarmManager.h"

constexpr UINT kAlarmConditionPage = 10072;
constexpr UINT kAlarmDefaultsButton = 8;

class CHQAlarmSetPageCon : public CVelPropertyPage {
public:
    explicit CHQAlarmSetPageCon(CHQAlarmManager* pEngine);
    BOOL OnInitDialog() override;

    // The ticked boxes become the engine's flags, the ticked thresholds its values, and the
    // engine is saved; FALSE (after a message) for a text that is not a number or a failed save.
    BOOL ApplyToEngine();

protected:
    void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    void Fill(uint32_t flags, const double* thresholds);
    CHQAlarmManager* m_pEngine;
};
