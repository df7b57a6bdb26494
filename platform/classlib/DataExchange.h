// CDataExchange and the DDX_ routines: a dialog's DoDataExchange moves values between its
// members and its controls, into the controls (m_bSaveAndValidate FALSE) or out of them
// (TRUE, checking what the user typed). A value that does not parse is reported in a message
// box, its control gets the focus, and the exchange ends with a CUserException.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_idLastControl;      // the control of the last exchange, for Fail
    BOOL m_bEditLastControl;   // it is an edit control (its text is selected on failure)

    // The dialog's item; a missing item throws CNotSupportedException.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Gives the last control the focus and throws CUserException.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Single precision, shown with its six significant digits.
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// Check box state: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button in the group that starts at nIDC; -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Selection of a combo box or list box; -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Binds the item to the control object (subclassed) the first time; later calls do nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Limits the text a member may hold when saving.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
