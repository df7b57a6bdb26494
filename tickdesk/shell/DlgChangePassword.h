// The modal dialog in which the user changes the password of the quotes account. The caller
// puts the user name into the record, runs the dialog and, after IDOK, sends the record and
// wipes it (WipeRecord).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/shell/PasswordChangeRecord.h"

constexpr UINT kChangePasswordDialog = 10192;
constexpr UINT kPasswordUserEdit = 10345;
constexpr UINT kPasswordOldEdit = 10346;
constexpr UINT kPasswordNewEdit = 10347;
constexpr UINT kPasswordConfirmEdit = 10348;

class CDlgChangePassword : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgChangePassword)
public:
    explicit CDlgChangePassword(CWnd* pParent = nullptr);
    ~CDlgChangePassword() override;

    PasswordChangeRecord& GetRecord() { return m_record; }
    // The user name of the record (at most 64 bytes, never read past its field).
    CString GetRecordUserName() const;
    void WipeRecord();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The checks in order; each failure is told on its edit and leaves 0. 1: the record is
    // filled.
    int CheckAndFill();

protected:
    // A failed check's message box ("提示", warning icon).
    virtual void ShowCheckMessage(LPCSTR lpszText);

private:
    int Refuse(UINT nEdit, LPCSTR lpszText);
    CString ReadEdit(UINT nEdit) const;
    // The edits' texts overwritten before the window and its buffers go.
    void WipeEdits();

    PasswordChangeRecord m_record;
};
