#include "tickdesk/info/ZqIERelationStrSetDlg.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/WriteReadStandardConfig.h"

const char kRelationSection[] = "浏览器关联打开";

CZqIERelationStrSetDlg::CZqIERelationStrSetDlg(CWnd* pParent, CString* pName, CString* pString)
    : CVelBaseDialog(kRelationDialogTemplate, pParent), m_pName(pName), m_pString(pString)
{
}

CString CZqIERelationStrSetDlg::ItemText(UINT nId) const
{
    char text[1024] = "";
    ::GetDlgItemTextA(m_hWnd, static_cast<int>(nId), text, sizeof(text));
    return text;
}

void CZqIERelationStrSetDlg::WritePair(const CString& name, const CString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kRelationSection, name, value);
}

void CZqIERelationStrSetDlg::Say(LPCSTR lpszText) { ::MessageBoxA(m_hWnd, lpszText, "设置", MB_OK | MB_ICONINFORMATION); }

BOOL CZqIERelationStrSetDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (m_pName != nullptr && m_pString != nullptr) {
        ::SetDlgItemTextA(m_hWnd, kRelationNameCombo, *m_pName);
        ::SetDlgItemTextA(m_hWnd, kRelationStringEdit, *m_pString);
        if (!m_pName->IsEmpty() && !m_pString->IsEmpty())
            WritePair(*m_pName, *m_pString);
    }
    CStringArray names;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszProfileName != nullptr)
        ReadProfileKeys(kRelationSection, names, app->m_pszProfileName);
    const HWND combo = ::GetDlgItem(m_hWnd, kRelationNameCombo);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
    return FALSE;
}

void CZqIERelationStrSetDlg::OnOK()
{
    if (m_pName != nullptr && m_pString != nullptr) {
        *m_pName = ItemText(kRelationNameCombo);
        *m_pString = ItemText(kRelationStringEdit);
        if (!m_pName->IsEmpty() && !m_pString->IsEmpty())
            WritePair(*m_pName, *m_pString);
    }
    CVelBaseDialog::OnOK();
}

void CZqIERelationStrSetDlg::OnAdd()
{
    const CString name = ItemText(kRelationNameCombo);
    const CString value = ItemText(kRelationStringEdit);
    if (name.IsEmpty()) {
        Say("\"关联名称\"不能为空!");
        ::SetFocus(::GetDlgItem(m_hWnd, kRelationNameCombo));
        return;
    }
    if (value.IsEmpty()) {
        Say("\"关联字串\"不能为空!");
        ::SetFocus(::GetDlgItem(m_hWnd, kRelationStringEdit));
        return;
    }
    WritePair(name, value);
    const HWND combo = ::GetDlgItem(m_hWnd, kRelationNameCombo);
    if (::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.GetString())) ==
        CB_ERR)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    Say("加入成功!");
}

void CZqIERelationStrSetDlg::OnDelete()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kRelationNameCombo);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) {
        char name[1024] = "";
        if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof(name))) {
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
            if (CWinApp* app = AfxGetApp())
                app->WriteProfileString(kRelationSection, name, nullptr);
        }
        ::SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    }
    ::SetDlgItemTextA(m_hWnd, kRelationNameCombo, "");
    ::SetDlgItemTextA(m_hWnd, kRelationStringEdit, "");
}

void CZqIERelationStrSetDlg::OnNameSelected()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kRelationNameCombo);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    CString value;
    char name[1024] = "";
    if (selected != CB_ERR &&
        ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof(name))) {
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
        if (CWinApp* app = AfxGetApp())
            value = app->GetProfileString(kRelationSection, name, "");
    }
    ::SetDlgItemTextA(m_hWnd, kRelationStringEdit, value);
}

BOOL CZqIERelationStrSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kRelationAddButton && code == BN_CLICKED) {
        OnAdd();
        return TRUE;
    }
    if (id == kRelationDeleteButton && code == BN_CLICKED) {
        OnDelete();
        return TRUE;
    }
    if (id == kRelationNameCombo && code == CBN_SELCHANGE) {
        OnNameSelected();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}
