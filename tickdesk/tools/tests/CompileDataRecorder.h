// A window standing in for the page frame or the status bar: it records every "Compile Data"
// it gets and answers 1.
#pragma once
#include <windows.h>
#include <utility>
#include <vector>
#include "platform/classlib/Wnd.h"

class CompileDataRecorder : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ::RegisterWindowMessageA("Compile Data")) {
            seen.emplace_back(wParam, lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> seen;
};
