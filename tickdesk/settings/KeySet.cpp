#include "tickdesk/settings/KeySet.h"
#include "chartlib/settings/HotKeys.h"

CKeySet::CKeySet(CWnd* pOwner, const char* itemName, CHotKeyItem* item)
    : CVelBaseDialog(kTemplate, pOwner), m_name(itemName != nullptr ? itemName : ""), m_item(item)
{
}

BOOL CKeySet::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetDlgItemText(kLabel, m_name);
    if (m_item != nullptr) {
        SetDlgItemText(kKeyField, m_item->GetKeyText());
        SetDlgItemText(kCodeField, m_item->text);
    }
    return TRUE;
}

BOOL CKeySet::PreTranslateMessage(MSG* pMsg)
{
    const HWND keyField = ::GetDlgItem(m_hWnd, kKeyField);
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && keyField != NULL &&
        ::GetFocus() == keyField) {
        const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        const bool alt = ::GetKeyState(VK_MENU) < 0;
        CString prefix;
        if (ctrl)
            prefix += "Ctrl+";
        if (shift)
            prefix += "Shift+";
        if (alt)
            prefix += "Alt+";
        // Alt alone is the menus' key: a chord needs Ctrl or Shift.
        if (ctrl || shift) {
            const CString name = KeyCodeName(static_cast<int>(pMsg->wParam));
            if (!name.IsEmpty())
                ::SetWindowTextA(keyField, prefix + name);
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CKeySet::OnOK()
{
    if (m_item != nullptr) {
        CString keys, code;
        GetDlgItemText(kKeyField, keys);
        GetDlgItemText(kCodeField, code);
        m_item->chord = ParseKeyText(keys);
        m_item->text = code;
    }
    CVelBaseDialog::OnOK();
}

bool EditHotKeyItem(CWnd* pOwner, CHotKeyItem* item)
{
    if (item == nullptr)
        return false;
    CKeySet dialog(pOwner, item->name, item);
    return dialog.DoModal() == IDOK;
}
