/*
 * Shows the input dialog, or a replacement hook, again and again until a text is accepted or the
 * user cancels. Ask applies the field's own checks and ShowPublicInputDialog then applies the
 * caller's accept. Both report a refusal through Refuse.
 */
#include "tickdesk/tools/PublicInputDialog.h"
#include <utility>
#include "platform/classlib/StringArray.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

PublicInputHooks& Hooks()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static PublicInputHooks hooks;
    return hooks;
}

void Refuse(CWnd* pParent, const char* message)
{
    if (Hooks().refuse)
        Hooks().refuse(pParent, message);
    else
        ToolMessageBox(pParent != nullptr ? pParent->GetSafeHwnd() : NULL, message, "错误", MB_OK | MB_ICONINFORMATION);
}

// One showing: false on Cancel. The dialog refuses its own wrong entries; a stand-in's
// answer goes through the same checks here.
bool Ask(CWnd* pParent, const char* title, const char* prompt, const CStringArray* usedNames, DWORD style,
         CString& text)
{
    const PublicInputHooks& hooks = Hooks();
    if (!hooks.ask) {
        CDlgPublicInput dialog(pParent);
        if (dialog.ShowModal(title, prompt, text, usedNames, style) != IDOK)
            return false;
        // text is written on OK alone, so a Cancel leaves the caller's value as it was.
        text = dialog.m_strText;
        return true;
    }
    for (;;) {
        if (!hooks.ask(pParent, title, prompt, text))
            return false;
        const char* refusal = CheckPublicInput(text, usedNames, style);
        if (refusal == nullptr)
            return true;
        Refuse(pParent, refusal);
    }
}

}  // namespace

// The previous hooks come back so that a caller can put them back afterwards.
PublicInputHooks SetPublicInputHooks(PublicInputHooks hooks) { return std::exchange(Hooks(), std::move(hooks)); }

CString ShowPublicInputDialog(CWnd* pParent, const char* title, const char* prompt, const char* defaultText,
                              const CStringArray* usedNames, DWORD style,
                              const std::function<CString(const CString&)>& accept)
{
    CString text = defaultText != nullptr ? defaultText : "";
    for (;;) {
        // text lives outside the loop: after a refusal by accept, the field opens with the refused
        // entry instead of defaultText.
        if (!Ask(pParent, title, prompt, usedNames, style, text))
            return CString();
        const CString refusal = accept ? accept(text) : CString();
        if (refusal.IsEmpty())
            return text;
        Refuse(pParent, refusal);
    }
}
