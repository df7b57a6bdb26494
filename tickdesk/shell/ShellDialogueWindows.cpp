#include "tickdesk/shell/ShellDialogueWindows.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/shell/DlgPrompt.h"

namespace {

CDlgPrompt* g_reminder = nullptr;  // cleared by the window when it goes

class ShellDialogueWindows : public DialogueWindows {
public:
    // The window made first keeps its text: one reminder a day says the same thing.
    void ShowAccountReminder(const CString& text) override
    {
        if (g_reminder == nullptr) {
            g_reminder = new CDlgPrompt(AfxGetMainWnd(), text, &g_reminder);
            if (!g_reminder->IsWindow()) {  // never made: no window will free it
                delete g_reminder;
                g_reminder = nullptr;
                return;
            }
        }
        g_reminder->CenterWindow();
        g_reminder->ShowPrompt(SW_SHOW);
    }
};

ShellDialogueWindows g_windows;

}  // namespace

void ConnectDialogueWindows(bool bConnect)
{
    if (bConnect)
        SetDialogueWindows(&g_windows);
    else if (&GetDialogueWindows() == &g_windows)
        SetDialogueWindows(nullptr);
}

CDlgPrompt* GetAccountReminderWindow()
{
    return g_reminder;
}
