/*
 * Edits either one alert or a whole list of them, and the constructor decides which by the index.
 * OnInitDialog loads the controls, the spin and browse buttons change m_period and m_soundFile
 * while the dialog is open, and OnOK reads the controls back and writes to the alerts. The period
 * belongs to no single alert: it goes through GetAlarmPeriod and SetAlarmPeriod.
 */
#include "formulaui/screening/DlgAlarmParamSet.h"
#include <cstdlib>
#include "formulaui/screening/AlarmCondition.h"
#include "platform/classlib/FileDialog.h"

namespace {

constexpr int32_t kMaxPeriod = 86400;

// Cancelling gives an empty string, which OnCommand takes as "keep the present file".
CString ChooseWithDialog(CWnd* parent) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "声音文件(*.wav)|*.wav|所有文件|*.*||", parent);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}
// One chooser serves every instance of the dialog. SetSoundChooser turns null into the default, so
// OnCommand can call it without a test.
CDlgAlarmParamSet::SoundChooser g_chooser = &ChooseWithDialog;

// The name without its folder: the sound file is kept as a plain name.
CString PlainName(const CString& path) {
    // The later of the two separators counts, and -1 means none was found: "C:\wav\a.wav" has its
    // last one at 6, so Mid(7) gives "a.wav".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

void CDlgAlarmParamSet::SetSoundChooser(SoundChooser chooser) { g_chooser = chooser != nullptr ? chooser : &ChooseWithDialog; }

// Exactly one of m_alerts and m_single is kept and the other is set to null, so later code tells
// the modes apart by testing m_alerts. In options, bit 1 is keep results and bit 2 is shared
// sound: 3 sets both.
CDlgAlarmParamSet::CDlgAlarmParamSet(std::vector<AlarmCondition*>* alerts, AlarmCondition* single, int index,
                                     uint16_t options, CWnd* parent)
    : CVelBaseDialog(kAlarmParamSetTemplate, parent),
      m_alerts(index >= 0 ? alerts : nullptr),
      m_single(index >= 0 ? nullptr : single),
      m_index(index),
      m_sharedSound((options & 2) != 0 ? 1 : 0),
      m_keepResults((options & 1) != 0 ? 1 : 0) {}

AlarmCondition* CDlgAlarmParamSet::CurrentAlert() const {
    if (m_alerts == nullptr) return m_single;
    // An index past the end of the list gives null, so callers must test the result.
    return m_index >= 0 && static_cast<size_t>(m_index) < m_alerts->size() ? (*m_alerts)[static_cast<size_t>(m_index)] : nullptr;
}

int32_t CDlgAlarmParamSet::StepPeriod(int32_t period, int delta) {
    // Computed in 64 bits so that a large delta cannot overflow. From 60, a delta of 1 gives 59
    // and -1 gives 61; from 86400, -1 gives 86401 and wraps to 1; from 1, a delta of 1 gives 0 and
    // wraps to 86400.
    const int64_t next = static_cast<int64_t>(period) - delta;
    if (next > kMaxPeriod) return 1;
    if (next <= 0) return kMaxPeriod;
    return static_cast<int32_t>(next);
}

BOOL CDlgAlarmParamSet::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    const AlarmCondition* alert = CurrentAlert();
    const bool list = m_alerts != nullptr;
    ::EnableWindow(::GetDlgItem(m_hWnd, kSharedSound), list ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kKeepResults), list ? TRUE : FALSE);
    if (alert != nullptr) {
        m_period = GetAlarmPeriod();
        m_soundFile = alert->soundFile;
        CString text;
        text.Format("%d", m_period);
        SetDlgItemText(kPeriod, text);
        SetDlgItemText(kSoundFile, m_soundFile);
        if (list) {
            ::CheckDlgButton(m_hWnd, kSharedSound, m_sharedSound ? BST_CHECKED : BST_UNCHECKED);
            ::CheckDlgButton(m_hWnd, kKeepResults, m_keepResults ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    ::SendDlgItemMessageA(m_hWnd, kPeriodSpin, UDM_SETRANGE32, static_cast<WPARAM>(-0x7FFFFFFF), 0x7FFFFFFF);
    return TRUE;
}

BOOL CDlgAlarmParamSet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // UDN_DELTAPOS comes before the control moves, and the nonzero result below cancels that move,
    // so m_period alone holds the value.
    if (header != nullptr && header->idFrom == kPeriodSpin && header->code == UDN_DELTAPOS) {
        m_period = StepPeriod(m_period, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        CString text;
        text.Format("%d", m_period);
        SetDlgItemText(kPeriod, text);
        *pResult = 1;  // the control keeps no value of its own
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgAlarmParamSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kBrowse) {
        const CString chosen = g_chooser(this);
        if (!chosen.IsEmpty()) {
            m_soundFile = PlainName(chosen);
            SetDlgItemText(kSoundFile, m_soundFile);
        }
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgAlarmParamSet::OnOK() {
    char text[MAX_PATH] = {};
    ::GetDlgItemTextA(m_hWnd, kSoundFile, text, sizeof text);
    m_soundFile = text;
    ::GetDlgItemTextA(m_hWnd, kPeriod, text, sizeof text);
    // A text that is no number would start the passes back to back: the least period.
    m_period = ClampAlarmPeriod(std::atoll(text));
    m_sharedSound = ::IsDlgButtonChecked(m_hWnd, kSharedSound) == BST_CHECKED ? 1 : 0;
    m_keepResults = ::IsDlgButtonChecked(m_hWnd, kKeepResults) == BST_CHECKED ? 1 : 0;
    bool stored = false;
    // OnInitDialog enables this check box in list mode only. With a shared sound every alert in
    // the list gets the file, otherwise just the current one.
    if (m_alerts != nullptr && ::IsWindowEnabled(::GetDlgItem(m_hWnd, kKeepResults))) {
        if (m_sharedSound != 0) {
            for (AlarmCondition* alert : *m_alerts)
                if (alert != nullptr) alert->soundFile = m_soundFile, stored = true;
        } else if (AlarmCondition* alert = CurrentAlert()) {
            alert->soundFile = m_soundFile;
            stored = true;
        }
    } else if (m_single != nullptr) {
        m_single->soundFile = m_soundFile;
        stored = true;
    }
    // The period is stored only if some alert took the sound file; with no alert to edit, OK
    // changes nothing outside the dialog.
    if (stored) SetAlarmPeriod(m_period);
    CVelBaseDialog::OnOK();
}
