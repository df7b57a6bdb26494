#include "tickdesk/tools/DlgPublicInput.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/tools/ToolMessageBox.h"

const char kInputDigitsRefusal[] = "请输入数字";
const char kInputEmptyRefusal[] = "不允许空字符串";
const char kInputExistingRefusal[] = "该命名已经存在，请重新输入";

const char* CheckPublicInput(const CString& text, const CStringArray* takenNames, DWORD style)
{
    if ((style & kPublicInputDigitsOnly) != 0) {
        for (int i = 0; i < text.GetLength(); ++i) {
            const auto ch = static_cast<signed char>(text[i]);
            if (ch < '0' || ch > '9')
                return kInputDigitsRefusal;
        }
    }
    if (text.IsEmpty())
        return kInputEmptyRefusal;
    if (takenNames != nullptr)
        for (INT_PTR i = 0; i < takenNames->GetSize(); ++i)
            if (takenNames->GetAt(i) == text)
                return kInputExistingRefusal;
    return nullptr;
}

CDlgPublicInput::CDlgPublicInput(CWnd* pParent) : CVelBaseDialog(kPublicInputDialog, pParent) {}

INT_PTR CDlgPublicInput::ShowModal(const char* caption, const char* prompt, const char* defaultText,
                                   const CStringArray* takenNames, DWORD style)
{
    if (caption != nullptr)
        m_strCaption = caption;
    if (prompt != nullptr)
        m_strPrompt = prompt;
    if (defaultText != nullptr)
        m_strText = defaultText;
    m_pTakenNames = takenNames;
    m_dwEditStyle = style;
    return DoModal();
}

void CDlgPublicInput::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kPublicInputEdit, m_strText);
}

BOOL CDlgPublicInput::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    if (!m_strPrompt.IsEmpty())
        SetDlgItemText(kPublicInputPrompt, m_strPrompt);
    if (CWnd* edit = GetDlgItem(kPublicInputEdit)) {
        edit->ModifyStyle(0, m_dwEditStyle);
        // An edit takes its mask only by message once made.
        if ((m_dwEditStyle & ES_PASSWORD) != 0) edit->SendMessage(EM_SETPASSWORDCHAR, '*', 0);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    return TRUE;
}

void CDlgPublicInput::OnOK()
{
    GetDlgItemText(kPublicInputEdit, m_strText);
    if (const char* refusal = CheckPublicInput(m_strText, m_pTakenNames, m_dwEditStyle)) {
        ToolMessageBox(m_hWnd, refusal, "错误", MB_OK | MB_ICONINFORMATION);
        if (CWnd* edit = GetDlgItem(kPublicInputEdit)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    EndDialog(IDOK);
}
