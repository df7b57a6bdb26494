// CTableParamSetting: the interval parameters of the strength report (dialog 10101, 参数设置):
// five interval day counts, each within its own range. The caller's array changes only when
// the dialog ends with OK and a value differs.
#pragma once
#include <vector>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kTableParamDialog = 10101;
constexpr int kIntervalCount = 5;

struct IntervalField {
    UINT edit;
    UINT spin;
    int upper;
    int fallback;
};
// In the order the values are read: 区间天数1 to 区间天数5.
extern const IntervalField kIntervalFields[kIntervalCount];

// The index of the first value outside its range (its warning in out), or -1.
int CheckIntervals(const std::vector<int>& values, CString* pWarning);
// The defaults 3, 5, 10, 20, 60.
std::vector<int> DefaultIntervals();
// The dialog's end for checked values: IDCANCEL when they equal the caller's (nothing
// stored), else IDOK with the values copied into the caller's array.
int StoreIntervals(const std::vector<int>& values, std::vector<int>& caller);

class CTableParamSetting : public CVelBaseDialog {
public:
    CTableParamSetting(CWnd* pParentGrid, std::vector<int>* pIntervals);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::vector<int>& GetEdited() const { return m_values; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillEdits();
    std::vector<int> m_values;
    std::vector<int>* m_pCaller;
};
