/*
 * Asks for a group name and hands it back in m_strName only if it has no bracket or control
 * character.
 */
#include "tickdesk/settings/NewTabDlg.h"

IMPLEMENT_DYNAMIC(CNewTabDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CNewTabDlg, CVelBaseDialog)
END_MESSAGE_MAP()

CNewTabDlg::CNewTabDlg(CWnd* pParent) : CVelBaseDialog(kNewTabDialog, pParent) {}

BOOL CNewTabDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    HWND edit = ::GetDlgItem(m_hWnd, kNewTabName);
    m_edit.SubclassWindow(edit);
    // The text goes in before EM_SETSEL, so a preset name is wholly selected and typing replaces
    // it.
    SetDlgItemText(kNewTabName, m_strName);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    return FALSE;  // the focus is set
}

bool CNewTabDlg::IsSectionName(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The bytes 0x90 0x5B pass as one character, while 0x5B alone is '[' and is refused.
        if (c >= 0x81 && i + 1 < name.GetLength()) {
            ++i;  // a double-byte character whole: its trail byte may look like '[' or ']'
            continue;
        }
        if (c < 0x20 || c == '[' || c == ']')
            return false;
    }
    return true;
}

void CNewTabDlg::OnOK()
{
    CString name;
    GetDlgItemText(kNewTabName, name);
    if (!IsSectionName(name)) {
        ::MessageBoxA(m_hWnd, "分组名称不能含有 [ ] 或换行", "", MB_OK | MB_ICONINFORMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, kNewTabName));
        // The dialog stays open and m_strName keeps its former value.
        return;
    }
    m_strName = name;
    CVelBaseDialog::OnOK();
}
