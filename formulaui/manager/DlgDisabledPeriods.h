// CDlgDisabledPeriods: the analysis periods a formula may not be used in, and its default period.
#pragma once
#include <cstdint>
#include "platform/classlib/ComboBox.h"
#include "shared/skin/VelBaseDialog.h"

inline constexpr UINT kDisabledPeriodsTemplate = 338;

class CDlgDisabledPeriods : public CVelBaseDialog {
public:
    enum : UINT { kFirstPeriodBox = 1452, kPeriodBoxCount = 10, kDefaultCombo = 1344 };
    struct Period {
        UINT box;
        const char* text;
        uint16_t bit;
    };
    static const Period kPeriods[kPeriodBoxCount];

    // view: the source view it belongs to.
    explicit CDlgDisabledPeriods(CWnd* view);

    // Every box unticked, 日线 the default.
    void Reset();
    // The OR of the ticked periods' bits (the boxes read first).
    uint16_t GetDisabledMask();
    // The bit of the period chosen in the combo box; 0 when none.
    uint16_t GetDefaultPeriod();
    CComboBox& GetCombo() { return m_combo; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadBoxes();
    // The periods whose boxes are not ticked; the selection kept, else 日线 when it is listed.
    void RebuildCombo();

    CComboBox m_combo;
    int32_t m_checks[kPeriodBoxCount] = {};
};
