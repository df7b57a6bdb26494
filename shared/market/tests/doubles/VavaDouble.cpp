// A stand-in for the trading-window library vava.dll: CreateJyWindow makes a message-only
// window titled with its two texts.
#include <windows.h>
#include <string>
#include "LibraryDoubleLog.h"

namespace {
LibraryDoubleLog g_log;
}

extern "C" {

LibraryDoubleLog* DoubleLog()
{
    return &g_log;
}

HWND WINAPI CreateJyWindow(const char* first, const char* second)
{
    const std::string title = std::string(first ? first : "") + "|" + (second ? second : "");
    AppendCall(g_log, "CreateJyWindow(" + title + ")");
    return CreateWindowExA(0, "STATIC", title.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

} // extern "C"
