#include "commlib/DialHangUpDlg.h"

CDialHangUpDlg::CDialHangUpDlg(CWnd* pParent) : CVelBaseDialog(IDD_DIAL_HANG_UP, pParent) {}
