// CDialHangUpDlg: asks whether the library's own dial-up link is to be hung up; its modal
// run answers IDOK ("是") for yes.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_DIAL_HANG_UP = 129;

class CDialHangUpDlg : public CVelBaseDialog {
public:
    explicit CDialHangUpDlg(CWnd* pParent);
};
