// CDlgAlarmParamSet: "预警设置", what all alerts share: the calculation period in seconds, the
// sound file and the manager's two options. OK writes into the alerts and the period at once.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class AlarmCondition;

inline constexpr UINT kAlarmParamSetTemplate = 7092;

class CDlgAlarmParamSet : public CVelBaseDialog {
public:
    enum : UINT {
        kPeriod = 7077,
        kPeriodSpin = 7081,
        kSoundFile = 7076,
        kBrowse = 7055,
        kSharedSound = 7082,
        kKeepResults = 7083,
    };
    // With an alert list, index names the current alert; without one (index -1) single is the
    // alert edited alone.
    CDlgAlarmParamSet(std::vector<AlarmCondition*>* alerts, AlarmCondition* single, int index, uint16_t options,
                      CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;

    // The up-down's step: the period less the reported change, wrapping 86400 ↔ 1.
    static int32_t StepPeriod(int32_t period, int delta);
    int32_t GetPeriod() const { return m_period; }
    bool IsSoundShared() const { return m_sharedSound != 0; }
    bool KeepsResults() const { return m_keepResults != 0; }
    // The file dialog's choice; tests put their own in (the chosen path, empty for none).
    using SoundChooser = CString (*)(CWnd* parent);
    static void SetSoundChooser(SoundChooser chooser);

private:
    AlarmCondition* CurrentAlert() const;

    std::vector<AlarmCondition*>* m_alerts;
    AlarmCondition* m_single;
    int m_index;
    int32_t m_period = 0;
    CString m_soundFile;
    int m_sharedSound;
    int m_keepResults;
};
