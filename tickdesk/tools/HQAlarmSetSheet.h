// CHQAlarmSetSheet: the modal alarm set-up "预警设置" over the one alarm engine: the condition
// page and the watched-stock page.
#pragma once
#include "shared/skin/ZqPropertySheetBase.h"
#include "tickdesk/tools/HQAlarmSetPageCon.h"
#include "tickdesk/tools/HQAlarmSetPageStock.h"

class CHQAlarmSetSheet : public CZqPropertySheetBase {
public:
    CHQAlarmSetSheet(LPCSTR pszCaption, CWnd* pParent, UINT iSelectPage, CHQAlarmManager* pEngine);

    BOOL OnInitDialog() override;
    // The conditions first (a refusal keeps the sheet open), then the frame renews its quote
    // requests, then the pages' OK.
    void OnOK() override;

    CHQAlarmSetPageCon& ConditionPage() { return m_conditions; }
    CHQAlarmSetPageStock& StockPage() { return m_stocks; }

private:
    CHQAlarmManager* m_pEngine;
    CHQAlarmSetPageCon m_conditions;
    CHQAlarmSetPageStock m_stocks;
};
