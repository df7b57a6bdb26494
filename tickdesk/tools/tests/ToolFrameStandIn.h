// The tool windows' frame services for a test: a window of the test's as the active frame
// (none until set) and the error prompts recorded. Installed for its lifetime.
#pragma once
#include <string>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "tickdesk/tools/ToolFrameServices.h"

class ToolFrameStandIn : public ToolFrameServices {
public:
    ToolFrameStandIn() { SetToolFrameServices(this); }
    ~ToolFrameStandIn() override { SetToolFrameServices(nullptr); }
    ToolFrameStandIn(const ToolFrameStandIn&) = delete;
    ToolFrameStandIn& operator=(const ToolFrameStandIn&) = delete;

    CWnd* GetActiveFrame() override { return CWnd::FromHandle(frame); }
    int ShowErrorPrompt(LPCSTR lpszText) override
    {
        prompts.push_back(lpszText != nullptr ? lpszText : "");
        return 1;
    }

    HWND frame = NULL;
    std::vector<std::string> prompts;
};
