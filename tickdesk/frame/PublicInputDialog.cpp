#include "tickdesk/frame/PublicInputDialog.h"
#include <utility>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/DlgTemplateBuilder.h"

const char kInputEmptyRefusal[] = "不允许空字符串";
const char kInputExistingRefusal[] = "该命名已经存在，请重新输入";

namespace {

constexpr WORD kFieldId = 1001;

// The field in a small modal dialog made in memory.
class CPublicInputDlg : public CDialog {
public:
    explicit CPublicInputDlg(CString& text) : m_text(text) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(kFieldId, m_text);
        if (CWnd* field = GetDlgItem(kFieldId))
            field->SetFocus();
        return FALSE;
    }
    void OnOK() override
    {
        GetDlgItemText(kFieldId, m_text);
        EndDialog(IDOK);
    }

private:
    CString& m_text;
};

bool AskInDialog(CWnd* pParent, const char* title, const char* prompt, CString& text)
{
    CDlgTemplateBuilder builder(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 180, 62, title);
    builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT | WS_VISIBLE, 8, 8, 164, 10, 0xFFFF, prompt);
    builder.AddItem(CDlgTemplateBuilder::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 8, 20, 164, 13,
                    kFieldId, "");
    builder.AddItem(CDlgTemplateBuilder::kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 66, 42, 50, 14, IDOK,
                    "确定");
    builder.AddItem(CDlgTemplateBuilder::kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 122, 42, 50, 14, IDCANCEL,
                    "取消");
    CPublicInputDlg dialog(text);
    dialog.InitModalIndirect(builder.GetTemplate(), pParent);
    return dialog.DoModal() == IDOK;
}

void RefuseInBox(CWnd*, const char* message) { AfxMessageBox(message, MB_ICONEXCLAMATION); }

PublicInputHooks& Hooks()
{
    static PublicInputHooks hooks;
    return hooks;
}

}  // namespace

PublicInputHooks SetPublicInputHooks(PublicInputHooks hooks)
{
    return std::exchange(Hooks(), std::move(hooks));
}

CString ShowPublicInputDialog(CWnd* pParent, const char* title, const char* prompt, const char* defaultText,
                              const CStringArray* usedNames, int, const std::function<CString(const CString&)>& accept)
{
    const PublicInputHooks& hooks = Hooks();
    CString text = defaultText != nullptr ? defaultText : "";
    for (;;) {
        const bool ok = hooks.ask ? hooks.ask(pParent, title, prompt, text) : AskInDialog(pParent, title, prompt, text);
        if (!ok)
            return CString();
        CString refusal;
        if (text.IsEmpty()) {
            refusal = kInputEmptyRefusal;
        } else if (usedNames != nullptr) {
            for (INT_PTR i = 0; i < usedNames->GetSize(); ++i)
                if (usedNames->GetAt(i) == text) {
                    refusal = kInputExistingRefusal;
                    break;
                }
        }
        if (refusal.IsEmpty() && accept)
            refusal = accept(text);
        if (refusal.IsEmpty())
            return text;
        if (hooks.refuse)
            hooks.refuse(pParent, refusal);
        else
            RefuseInBox(pParent, refusal);
    }
}
