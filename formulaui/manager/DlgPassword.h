// CDlgPassword: asks for a formula's password, the confirmation of a new one, or a name.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CExpression;

inline constexpr UINT kPasswordTemplate = 143;

class CDlgPassword : public CVelBaseDialog {
public:
    // mode 1: a name in plain characters; 0: a password, checked against the formula or the
    // text to confirm set before the run.
    CDlgPassword(CWnd* parent, const CString& caption, const CString& prompt, BYTE mode);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Wrong formula passwords since the program started, from 1.
    static int WrongPasswordCounter();

    CString m_entry;
    CString m_caption;
    CString m_prompt;
    BYTE m_mode;
    CExpression* m_pFormula = nullptr;
    CString m_confirm;

private:
    void Refuse(const char* text);
};
