// The opening prompt: a notice window on a user-interface thread of its own that shows the
// progress texts of connecting and loading while the application thread is busy.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "platform/classlib/WinThread.h"

class CDlgPrompt;

class COpenPromptThread : public CWinThread {
    DECLARE_DYNCREATE(COpenPromptThread)
public:
    COpenPromptThread();
    ~COpenPromptThread() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    CDlgPrompt* m_pPrompt = nullptr;  // cleared by the window when it goes
};

// Shows the text in the opening prompt, starting its thread when none runs. Application
// thread; the text is handed to the prompt thread, which sets it on its own window.
void ShowOpeningPrompt(const CString& text);

// Tests: the prompt window (null while there is none), whether a prompt thread runs, and the
// pause before a new window shows (1000 ms).
HWND GetOpeningPromptWindow();
bool IsOpeningPromptRunning();
// Whether a text waits for the prompt thread to take it.
bool HasPendingOpeningPromptText();
void SetOpeningPromptDelay(DWORD ms);
