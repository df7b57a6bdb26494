// CMoveCostDlg: the modal dialog "成本分布设置". It edits the program's moving cost-distribution
// block: the day counts of the 火焰山 and 活跃度 displays (up to ten each, ascending, -1 behind)
// and the day's own spread. Every change is applied to the active chart at once; additions
// and deletions are saved.
#pragma once
#include <cstdint>
#include "chartlib/indicators/MoveCostSettings.h"
#include "platform/classlib/Button.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelTabCtrl.h"
#include "tickdesk/pages/SettingListBox.h"

constexpr UINT kMoveCostDialog = 425;
constexpr int kMoveCostList = 1005;
constexpr int kMoveCostTab = 1100;
constexpr int kMoveCostAdd = 1306;
constexpr int kMoveCostDelete = 1016;
constexpr int kMoveCostAverage = 1166;
constexpr int kMoveCostTriangle = 1167;

// What adding a day count did to a list of ten slots.
enum class DayCountAdd { kAdded, kIgnored, kFull };
// Adds n (> 0, not yet there) to the slots, which stay ascending with -1 behind.
DayCountAdd AddDayCount(int32_t (&days)[kMoveCostDayCount], int32_t& count, int n);
// Frees slot i (0-9) and compacts the rest.
void RemoveDayCount(int32_t (&days)[kMoveCostDayCount], int32_t& count, int i);

class CMoveCostDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CMoveCostDlg)
public:
    explicit CMoveCostDlg(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnAdd();
    void OnDelete();
    void SetSpread(int mode);
    void ListSelectedTab();
    void FillList(COLORREF base, const int32_t* days, int count, const char* label);
    // The slots of the selected tab and their label; false for another tab.
    bool SelectedSlots(int32_t*& days, int32_t*& count, const char*& label);

    MoveCostSettings* m_pSettings;
    CSettingListBox m_list;
    CVelTabCtrl m_tab;
    CButton m_fine;
};

// The frame's runMoveCostDialog hook: the dialog over the main window.
void InstallMoveCostDialog();
