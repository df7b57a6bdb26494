// The update prompt's own user-interface thread: its main window is the prompt.
#pragma once
#include "platform/classlib/WinThread.h"

class CUpdateProgramThread : public CWinThread {
    DECLARE_DYNCREATE(CUpdateProgramThread)
public:
    CUpdateProgramThread() = default;
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// Stores the main window and the instance once, then starts a prompt thread at the highest
// priority (each call a new one).
CWinThread* StartUpdateProgramThread();
// Whether a prompt thread runs: its lists must not be replaced meanwhile.
bool IsUpdatePromptRunning();
