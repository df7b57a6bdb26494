// What the tool windows ask of the page frame, which sits above them: the frame installs its
// services at start; tests put stand-ins in. Without them there is no frame and a prompt goes
// to the run log.
#pragma once
#include <windows.h>

class ToolFrameServices {
public:
    virtual ~ToolFrameServices() = default;
    // The active page frame's window; NULL when there is none.
    virtual HWND ActiveFrame() = 0;
    // The frame's error prompt for a failure the user should see.
    virtual int ShowErrorPrompt(LPCSTR lpszText) = 0;
};

// Null puts the defaults back.
void SetToolFrameServices(ToolFrameServices* services);
ToolFrameServices& GetToolFrameServices();

// The active page frame, when it is a live window.
HWND GetToolActiveFrame();
int ShowToolErrorPrompt(LPCSTR lpszText);
