#include "tickdesk/shell/DlgChangePassword.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PasswordText.h"
#include "shared/market/SavedPasswords.h"

IMPLEMENT_DYNAMIC(CDlgChangePassword, CVelBaseDialog)

namespace {

// At most the field's bytes of the text, zero-padded.
void PutField(char (&field)[64], const CString& text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.GetString(), std::min(static_cast<size_t>(text.GetLength()), sizeof field));
}

}  // namespace

CDlgChangePassword::CDlgChangePassword(CWnd* pParent) : CVelBaseDialog(kChangePasswordDialog, pParent)
{
    std::memset(&m_record, 0, sizeof m_record);
}

CDlgChangePassword::~CDlgChangePassword() { WipeRecord(); }

CString CDlgChangePassword::GetRecordUserName() const
{
    const void* end = std::memchr(m_record.userName, 0, sizeof m_record.userName);
    const int length = end != nullptr ? static_cast<int>(static_cast<const char*>(end) - m_record.userName)
                                      : static_cast<int>(sizeof m_record.userName);
    return CString(m_record.userName, length);
}

void CDlgChangePassword::WipeRecord() { SecureZeroMemory(&m_record, sizeof m_record); }

BOOL CDlgChangePassword::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, kPasswordUserEdit, GetRecordUserName());
    ::SetFocus(::GetDlgItem(m_hWnd, kPasswordOldEdit));
    return FALSE;
}

void CDlgChangePassword::ShowCheckMessage(LPCSTR lpszText)
{
    ::MessageBoxA(m_hWnd, lpszText, "提示", MB_OK | MB_ICONWARNING);
}

int CDlgChangePassword::Refuse(UINT nEdit, LPCSTR lpszText)
{
    ShowCheckMessage(lpszText);
    const HWND hEdit = ::GetDlgItem(m_hWnd, static_cast<int>(nEdit));
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageA(hEdit, EM_SCROLLCARET, 0, 0);
    ::SetFocus(hEdit);
    return 0;
}

CString CDlgChangePassword::ReadEdit(UINT nEdit) const
{
    CString text;
    const HWND hEdit = ::GetDlgItem(m_hWnd, static_cast<int>(nEdit));
    const int length = hEdit != NULL ? ::GetWindowTextLengthA(hEdit) : 0;
    if (length > 0) {
        ::GetWindowTextA(hEdit, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

int CDlgChangePassword::CheckAndFill()
{
    CString user = ReadEdit(kPasswordUserEdit);
    if (user.IsEmpty() || user.GetLength() > static_cast<int>(sizeof m_record.userName))
        return Refuse(kPasswordUserEdit, "用户名不能为空或者长度超过最大长度!");
    PutField(m_record.userName, user);

    CString newPassword = ReadEdit(kPasswordNewEdit);
    CString confirm = ReadEdit(kPasswordConfirmEdit);
    CString oldPassword = ReadEdit(kPasswordOldEdit);
    CString newEncoding;
    CString oldEncoding;
    int result = 1;
    // A new password whose encoding is cut to its field would set a password other than
    // the one typed: it is refused like an over-long one.
    if (newPassword.IsEmpty() ||
        EncodedPasswordLength(newPassword.GetLength()) > static_cast<int>(sizeof m_record.newPassword))
        result = Refuse(kPasswordNewEdit, "密码不能为空或者长度超过最大长度!");
    else if (std::strcmp(newPassword.GetString(), confirm.GetString()) != 0)
        result = Refuse(kPasswordNewEdit, "您输入的新密码不匹配,请重新输入!");
    else {
        newEncoding = EncodePasswordText(newPassword);
        oldEncoding = EncodePasswordText(oldPassword);
        PutField(m_record.newPassword, newEncoding);
        // The old password is the server's to judge: its length is not checked here.
        PutField(m_record.oldPassword, oldEncoding);
    }
    for (CString* secret : {&newPassword, &confirm, &oldPassword, &newEncoding, &oldEncoding})
        WipeText(*secret);
    return result;
}

void CDlgChangePassword::WipeEdits()
{
    for (UINT id : {kPasswordOldEdit, kPasswordNewEdit, kPasswordConfirmEdit}) {
        const HWND hEdit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        const int length = hEdit != NULL ? ::GetWindowTextLengthA(hEdit) : 0;
        if (length <= 0)
            continue;
        CString blank(' ', length);
        ::SetWindowTextA(hEdit, blank);
        ::SetWindowTextA(hEdit, "");
    }
}

void CDlgChangePassword::OnOK()
{
    if (CheckAndFill() == 0)
        return;
    WipeEdits();
    CVelBaseDialog::OnOK();
}
