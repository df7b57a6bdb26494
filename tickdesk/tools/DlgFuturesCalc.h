// CDlgFuturesCalc: the modal futures calculator "期货计算器". It owns the contract settings
// (FuturesCalc.ini), read when it is built and written when it goes, and works out the
// margins, the fee, the profit and the three prices of one open and close.
#pragma once
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/FuturesCalc.h"

constexpr UINT kFuturesCalcDialog = 10186;
constexpr int kFuturesOpenPrice = 10342;
constexpr int kFuturesClosePrice = 10343;
constexpr int kFuturesQuantity = 10344;
constexpr int kFuturesFirstResult = 10325;  // 10325-10334, then the hidden 10335-10339
constexpr int kFuturesContracts = 10340;
constexpr int kFuturesClear = 5;
constexpr int kFuturesLong = 10307;
constexpr int kFuturesShort = 10324;
constexpr int kFuturesModify = 10323;
constexpr int kFuturesSameDay = 10341;

class CDlgFuturesCalc : public CVelBaseDialog {
public:
    // An empty path takes the Setting folder's FuturesCalc.ini.
    explicit CDlgFuturesCalc(CWnd* pParent = NULL, const CString& settingsPath = CString());
    ~CDlgFuturesCalc() override;

    BOOL OnInitDialog() override;
    void OnOK() override;  // 计算(&S)
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    FuturesCalcSettings& Settings() { return m_settings; }
    const FuturesCalcValues& Values() const { return m_values; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillContracts(int select);
    // With the values read: the results shown, or "计算失败" without a contract.
    void Calculate();
    void OnClear();
    void OnModify();

    FuturesCalcSettings m_settings;
    FuturesCalcValues m_values;
};
