/*
 * Fills a combo box with the section names of infopath.ini, preselects the current provider and
 * stores the chosen one on OK. The choice passes through the combo's text, so no list is kept
 * between OnInitDialog and OnOK.
 */
#include "tickdesk/info/InfoSettingsDialog.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

BOOL CZqDlgZiXunSetting::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CStringArray sections;
    // With a null section name the profile functions list the sections themselves.
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderSetting) + "infopath.ini");
    const HWND combo = ::GetDlgItem(m_hWnd, kInfoProviderCombo);
    const CString current = GetInfoProvider();
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sections[i].GetString()));
        // Selects by the index CB_ADDSTRING returned, because a sorted combo may place the string
        // elsewhere than at i.
        if (sections[i].CompareNoCase(current) == 0)
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    return TRUE;
}

void CZqDlgZiXunSetting::OnOK()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kInfoProviderCombo);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; the provider then stays as it was and the
    // dialog still closes.
    if (selected >= 0) {
        const int n = static_cast<int>(::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0));
        CString name;
        // The reported length leaves out the terminating zero, hence n + 1 below.
        if (n > 0) {
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name.GetBuffer(n + 1)));
            name.ReleaseBuffer();
        }
        if (!name.IsEmpty())
            SetInfoProvider(name, true);
    }
    CVelBaseDialog::OnOK();
}

int ShowInfoSettingsDialog(CWnd* pParent)
{
    CZqDlgZiXunSetting dialog(pParent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}
