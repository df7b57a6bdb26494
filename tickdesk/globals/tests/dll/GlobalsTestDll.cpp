// A module of its own, loaded by the tests of the program's globals: it registers names
// with its own copy of the class library and sends through the program's register.
#include <windows.h>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"

extern "C" __declspec(dllexport) UINT GlobalsDllRegister(const char* name) { return AfxRegisterWindowMessage(name); }

extern "C" __declspec(dllexport) LRESULT GlobalsDllSend(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxSendInProcess(hWnd, message, wParam, lParam);
}

extern "C" __declspec(dllexport) BOOL GlobalsDllPost(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxPostInProcess(hWnd, message, wParam, lParam);
}

extern "C" __declspec(dllexport) BOOL GlobalsDllCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam,
                                                                    LPARAM lParam)
{
    return AfxCameFromThisProcess(hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

// A stand-in for the formula library's close: what the exit road called, and whether the
// watched worker had ended by then.
namespace {
int g_closeCalls = 0;
int g_closeArgument = -1;
int g_workerEndedAtClose = -1;
HANDLE g_watched = nullptr;
}  // namespace

extern "C" __declspec(dllexport) void GlobalsDllWatchThread(HANDLE thread) { g_watched = thread; }

extern "C" __declspec(dllexport) int WINAPI VelCloseCompile(int argument)
{
    ++g_closeCalls;
    g_closeArgument = argument;
    if (g_watched != nullptr)
        g_workerEndedAtClose = ::WaitForSingleObject(g_watched, 0) == WAIT_OBJECT_0 ? 1 : 0;
    return 1;
}

extern "C" __declspec(dllexport) void GlobalsDllCloseRecord(int* calls, int* argument, int* workerEnded)
{
    *calls = g_closeCalls;
    *argument = g_closeArgument;
    *workerEnded = g_workerEndedAtClose;
}
