// A second process of this test program, started with a test filter: its tests act only when
// the environment names a target window, so that the suite run on its own skips them.
#pragma once
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace foreign {

constexpr char kTargetVariable[] = "ZQ_FOREIGN_TARGET";
constexpr char kSeedVariable[] = "ZQ_FOREIGN_SEED";

// The target window that the parent named, or null in an ordinary run.
inline HWND Target()
{
    char text[32] = {};
    if (::GetEnvironmentVariableA(kTargetVariable, text, sizeof text) == 0)
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
}

inline unsigned Seed()
{
    char text[32] = {};
    if (::GetEnvironmentVariableA(kSeedVariable, text, sizeof text) == 0)
        return 1;
    return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
}

// Handles the messages queued for this thread until the handle is signalled.
inline bool WaitPumping(HANDLE handle, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        const DWORD result = ::MsgWaitForMultipleObjects(1, &handle, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0)
            return true;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
}

// Runs this program again with the filter, the target and the seed; pumps this thread's
// messages meanwhile. The child's exit code, or -1 when it did not start or end in time.
inline int Run(const char* filter, HWND target, unsigned seed)
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" --gtest_filter=" + filter;
    char value[32];
    std::snprintf(value, sizeof value, "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(target)));
    ::SetEnvironmentVariableA(kTargetVariable, value);
    std::snprintf(value, sizeof value, "%u", seed);
    ::SetEnvironmentVariableA(kSeedVariable, value);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL started =
        ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(kTargetVariable, nullptr);
    ::SetEnvironmentVariableA(kSeedVariable, nullptr);
    if (!started)
        return -1;
    int code = -1;
    if (WaitPumping(pi.hProcess, 30000)) {
        DWORD exitCode = 0;
        ::GetExitCodeProcess(pi.hProcess, &exitCode);
        code = static_cast<int>(exitCode);
    } else {
        ::TerminateProcess(pi.hProcess, 99);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

}  // namespace foreign
