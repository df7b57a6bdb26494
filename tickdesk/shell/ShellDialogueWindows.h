// The shell's program-wide windows for the server dialogue (the account reminder).
#pragma once

// Puts the shell's windows in place for the page frames (false: takes them away).
void ConnectDialogueWindows(bool bConnect);
// The one account reminder window while it exists (tests).
class CDlgPrompt* GetAccountReminderWindow();
// The notice window of a server notice to a download or forwarding window, owned and centred
// by it (the settings' notice window maker).
void MakeDownloadNoticeWindow(class CWnd* pOwner, const class CString& text);
