// Runs tickdesk_shell_sender.exe (beside the test program) against a window and serves its
// sends with the given message pump; its exit code (how many sends failed), 1000 when it
// could not be started.
#pragma once
#include <windows.h>
#include <string>

inline DWORD RunOutsideSender(HWND hTarget, const std::string& names, void (*pump)())
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string sender = self;
    sender = sender.substr(0, sender.find_last_of('\\') + 1) + "tickdesk_shell_sender.exe";
    std::string command = "\"" + sender + "\" " + std::to_string(reinterpret_cast<INT_PTR>(hTarget)) + names;
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 1000;
    // Its sends are served by this thread's message loop.
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 15000) {
        if (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        pump();
    }
    pump();
    DWORD exitCode = 1000;
    ::GetExitCodeProcess(pi.hProcess, &exitCode);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return exitCode;
}
