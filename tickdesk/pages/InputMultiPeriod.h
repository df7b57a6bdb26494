// CInputMultiPeriod: asks for the length of the "multi" analysis period, a number of days or,
// with "多分钟线" ticked, of minutes, and stores it in the program's profile, where the
// period table reads it whenever a chart builds the multi period.
#pragma once
#include "shared/skin/VelBaseDialog.h"

class CInputMultiPeriod : public CVelBaseDialog {
    DECLARE_DYNAMIC(CInputMultiPeriod)
public:
    enum { IDD = 7109 };
    static constexpr int kCountEdit = 10036;
    static constexpr int kMultiMinuteCheck = 10353;
    static constexpr int kUnitLabel = 10354;

    explicit CInputMultiPeriod(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The saved count of a mode (1 minutes, else days), with the unit label to match.
    void LoadCount(int nMultiMinute);

    int m_nCount = 0;
    int m_nMultiMinute = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnMultiMinuteClicked();

    DECLARE_MESSAGE_MAP()
};
