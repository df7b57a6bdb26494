// A second process of this test program that runs one disabled test: the test acts only as
// a child (a publisher of the shared area, a filer stopped mid-write) and is skipped in an
// ordinary run.
#pragma once
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace child {

inline std::string Variable(const char* name)
{
    char text[1024] = {};
    const DWORD n = ::GetEnvironmentVariableA(name, text, sizeof text);
    return n > 0 && n < sizeof text ? std::string(text, n) : std::string();
}

// Starts this program on the test with the variables set; the process, or null.
inline HANDLE Start(const char* test, const std::vector<std::pair<std::string, std::string>>& variables)
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    for (const auto& [name, value] : variables)
        ::SetEnvironmentVariableA(name.c_str(), value.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL started =
        ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    for (const auto& variable : variables)
        ::SetEnvironmentVariableA(variable.first.c_str(), nullptr);
    if (!started) {
        std::printf("starting the child failed: error %lu\n", ::GetLastError());
        return nullptr;
    }
    ::CloseHandle(pi.hThread);
    return pi.hProcess;
}

// The exit code, or -1 when the process did not end in time (it is then ended).
inline int Finish(HANDLE process, DWORD timeoutMs = 30000)
{
    if (process == nullptr)
        return -1;
    int code = -1;
    if (::WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process, &exitCode);
        code = static_cast<int>(exitCode);
    } else {
        ::TerminateProcess(process, 99);
        ::WaitForSingleObject(process, 5000);
    }
    ::CloseHandle(process);
    return code;
}

}  // namespace child
