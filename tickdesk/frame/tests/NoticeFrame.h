// A page frame that records what the download notices and the version check tell the user
// and the commands they send, and answers the stop question as the test says.
#pragma once
#include <string>
#include <vector>
#include "FrameFixture.h"

class NoticeFrame : public TestPageFrame {
public:
    void ShowOpenPrompt(const CString& text) override { prompts.emplace_back(text.GetString()); }
    bool AskStopRunningJob() override
    {
        ++questions;
        return stopAnswer;
    }
    void ShowVersionMessage(LPCSTR text, LPCSTR title) override
    {
        messages.push_back(std::string(text) + "|" + title);
    }
    void ShowFrameMessage(LPCSTR text) override { messages.emplace_back(text); }
    // The exit command and the version check's command are recorded, never run.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && (LOWORD(wParam) == kProgramExitCommand || LOWORD(wParam) == kAutoVersionCheckCommand)) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return TestPageFrame::WindowProc(message, wParam, lParam);
    }

    static NoticeFrame* Make()
    {
        auto* frame = new NoticeFrame;
        if (!frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 480, 320),
                           World().main))
            return nullptr;
        return frame;
    }

    std::vector<std::string> prompts;
    std::vector<std::string> messages;
    std::vector<UINT> commands;
    int questions = 0;
    bool stopAnswer = false;
};

// Pumps this thread's messages for a while (posted commands arrive).
inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
