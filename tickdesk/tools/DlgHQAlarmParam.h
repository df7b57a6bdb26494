// CDlgHQAlarmParam: "修改绝对预警条件", the upper and lower break price of one watched stock.
#pragma once
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/HQAlarmStock.h"

constexpr UINT kAlarmParamDialog = 10066;
constexpr UINT kAlarmParamStock = 10168;
constexpr UINT kAlarmParamUpper = 10169;
constexpr UINT kAlarmParamLower = 10170;

class CDlgHQAlarmParam : public CVelBaseDialog {
public:
    CDlgHQAlarmParam(CWnd* pParent, HQAlarmStock* pStock);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    HQAlarmStock* m_pStock;
    double m_upper = 0.0;
    double m_lower = 0.0;
};

// The stock's name as the alarm windows show it: 16 characters of the tables, or "___".
CString AlarmStockName(const StockKey& key);
