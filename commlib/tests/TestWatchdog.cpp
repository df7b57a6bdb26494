// A bound on every test of this program. Its tests run modal loops of the library's dialogs on
// a display shared with other programs; a loop that nothing ends (a dialog that never showed, a
// message box no step expected) must fail the run with the test's name, not wait for CTest's
// timeout, which names nothing. After the bound the thread's windows are listed and cancelled;
// when the test still does not end, the program ends with a failure.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The longest test takes well under a minute alone; a loaded machine may make it several times
// slower, never this slow.
// ZQ_TEST_BOUND_S sets another bound in seconds.
DWORD BoundMs()
{
    char text[16] = {};
    const int seconds = ::GetEnvironmentVariableA("ZQ_TEST_BOUND_S", text, sizeof text) ? std::atoi(text) : 0;
    return seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : 240000;
}
const DWORD kBoundMs = BoundMs();
constexpr DWORD kGraceMs = 30000;

std::atomic<DWORD> g_startTick{0};
std::atomic<bool> g_running{false};
std::atomic<bool> g_fired{false};
DWORD g_mainThread = 0;
char g_testName[256] = {};

BOOL CALLBACK ListAndCancel(HWND window, LPARAM)
{
    char name[64] = {}, text[128] = {};
    ::GetClassNameA(window, name, sizeof name);
    ::GetWindowTextA(window, text, sizeof text);
    const bool shown = ::IsWindowVisible(window) != FALSE;
    std::fprintf(stderr, "  %s '%s' %s\n", name, text, shown ? "shown" : "hidden");
    if (lstrcmpA(name, "#32770") == 0)
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

DWORD WINAPI Watch(void*)
{
    for (;;) {
        ::Sleep(1000);
        if (!g_running.load())
            continue;
        const DWORD start = g_startTick.load();
        if (::GetTickCount() - start < kBoundMs)
            continue;
        g_fired = true;
        std::fprintf(stderr, "\n[ WATCHDOG ] %s has run for %lu s; the windows of its thread:\n", g_testName,
                     static_cast<unsigned long>(kBoundMs / 1000));
        ::EnumThreadWindows(g_mainThread, ListAndCancel, 0);
        std::fflush(stderr);
        ::Sleep(kGraceMs);
        if (g_running.load() && g_startTick.load() == start) {
            std::fprintf(stderr, "[ WATCHDOG ] %s did not end after its dialogs were cancelled\n", g_testName);
            std::fflush(stderr);
            std::fflush(stdout);
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
    }
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        lstrcpynA(g_testName, name.c_str(), sizeof g_testName);
        g_startTick = ::GetTickCount();
        g_running = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_running = false; }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        if (!g_fired.load())
            return;
        std::fprintf(stderr, "[ WATCHDOG ] a test overran its bound: the run fails\n");
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(3);
    }
};

const bool g_installed = [] {
    g_mainThread = ::GetCurrentThreadId();
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    HANDLE thread = ::CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    if (thread)
        ::CloseHandle(thread);
    return true;
}();

}  // namespace
