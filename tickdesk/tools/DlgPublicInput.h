// CDlgPublicInput: "输入", the shared one-line input dialog. The caller gives the caption, the
// prompt, the default text, the names already taken and the edit's style word (0x2000: digits
// only); OK refuses a wrong entry with a message and keeps the dialog open.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CStringArray;

constexpr UINT kPublicInputDialog = 10096;
constexpr UINT kPublicInputPrompt = 10245;
constexpr UINT kPublicInputEdit = 10246;
constexpr DWORD kPublicInputDigitsOnly = 0x2000;  // ES_NUMBER

extern const char kInputDigitsRefusal[];    // "请输入数字"
extern const char kInputEmptyRefusal[];     // "不允许空字符串"
extern const char kInputExistingRefusal[];  // "该命名已经存在，请重新输入"

// Why the text is refused, in the dialog's order (digits, empty, taken), or null to take it.
// The digit test runs on signed bytes, so every double-byte character fails it; the taken
// names compare exactly, letter case included.
const char* CheckPublicInput(const CString& text, const CStringArray* takenNames, DWORD style);

class CDlgPublicInput : public CVelBaseDialog {
public:
    explicit CDlgPublicInput(CWnd* pParent = NULL);

    // Stores each text given (null keeps what is there), the names and the style; runs modally.
    INT_PTR ShowModal(const char* caption, const char* prompt, const char* defaultText, const CStringArray* takenNames,
                      DWORD style);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strCaption;  // empty keeps the template's
    CString m_strPrompt;   // empty keeps "请输入"
    DWORD m_dwEditStyle = 0;
    CString m_strText;     // the entry; on opening the default
    const CStringArray* m_pTakenNames = nullptr;  // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
