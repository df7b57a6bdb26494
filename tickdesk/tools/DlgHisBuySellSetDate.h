// CDlgHisBuySellSetDate: the modal "选择日期" of the history window and the buy and sell
// history report: one date, 1978-01-01 to 2038-01-01, shown with its weekday.
#pragma once
#include <ctime>
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kHisSetDateDialog = 10109;
constexpr int kHisSetDatePicker = 10268;

class CDlgHisBuySellSetDate : public CVelBaseDialog {
public:
    explicit CDlgHisBuySellSetDate(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Local time of the picked day (its midnight); 0 leaves the picker on today.
    time_t m_date = 0;
};

// The history window's picker: true with the chosen day after OK.
bool PickHistoryDate(CWnd* pParent, time_t& date);
