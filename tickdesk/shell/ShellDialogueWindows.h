// The shell's program-wide windows for the server dialogue (the account reminder).
#pragma once

// Puts the shell's windows in place for the page frames (false: takes them away).
void ConnectDialogueWindows(bool bConnect);
// The one account reminder window while it exists (tests).
class CDlgPrompt* GetAccountReminderWindow();
