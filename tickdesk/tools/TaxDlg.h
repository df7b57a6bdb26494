// CTaxDlg: the modal "税率(买入卖出税率和)修改": the sum of the buy and sell tax rates in per
// mille. The caller sets the rate before DoModal and reads it after OK.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kTaxDialog = 129;
constexpr int kTaxRateEdit = 1008;

class CTaxDlg : public CVelBaseDialog {
public:
    explicit CTaxDlg(CWnd* pParent = NULL) : CVelBaseDialog(kTaxDialog, pParent) {}

    float m_rate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
