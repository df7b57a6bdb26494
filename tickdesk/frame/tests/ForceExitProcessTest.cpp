/*
 * Runs one test program as both parent and child to check that ForceExitProcess(0) ends another
 * running copy of the same file. An environment variable carrying two event names tells the child
 * which role it has. The parent first checks that nothing is ended while it is alone, then starts
 * the child, waits for its ready event and calls the function again. The quit event and a final
 * TerminateProcess keep a surviving child from outliving the test.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tickdesk/frame/ForceExitProcess.h"

namespace {

constexpr char kChildVariable[] = "ZQ_FORCE_EXIT_CHILD";

std::string OwnPath()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

// The start-up's ForceExitProcess(0) ends an older copy of the same program file: this test
// program starts itself again as that copy, which waits until it is ended.
TEST(ForceExitProcess, EndsAnOlderCopyOfTheSameProgram)
{
    // This branch has to come before everything else: a child that went on would call
    // ForceExitProcess itself and start a further copy.
    char events[160] = {};
    if (::GetEnvironmentVariableA(kChildVariable, events, sizeof events) > 0) {
        // The older copy: tell the parent it runs, then wait (bounded) to be ended.
        const std::string text(events);
        // The variable holds the ready name, one space and the quit name, so neither name may
        // contain a space.
        const size_t space = text.find(' ');
        ASSERT_NE(space, std::string::npos);
        HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, text.substr(0, space).c_str());
        HANDLE quit = ::OpenEventA(SYNCHRONIZE, FALSE, text.substr(space + 1).c_str());
        ASSERT_NE(ready, HANDLE(NULL));
        ASSERT_NE(quit, HANDLE(NULL));
        ::SetEvent(ready);
        ::WaitForSingleObject(quit, 60000);
        ::CloseHandle(ready);
        ::CloseHandle(quit);
        return;
    }
    EXPECT_FALSE(ForceExitProcess(0)) << "no other copy: nothing ended";
    // The parent's process id keeps the event names apart when several runs overlap.
    const std::string tag = std::to_string(::GetCurrentProcessId());
    const std::string readyName = "zq-exit-ready-" + tag, quitName = "zq-exit-quit-" + tag;
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    HANDLE quit = ::CreateEventA(nullptr, TRUE, FALSE, quitName.c_str());
    const std::string own = OwnPath();
    std::string command = "\"" + own + "\" --gtest_filter=ForceExitProcess.EndsAnOlderCopyOfTheSameProgram";
    // CreateProcessA takes a writable, null-terminated command line, which a std::string's c_str()
    // does not offer.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    ::SetEnvironmentVariableA(kChildVariable, (readyName + " " + quitName).c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL made = ::CreateProcessA(own.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    ::SetEnvironmentVariableA(kChildVariable, nullptr);
    ASSERT_TRUE(made);
    ::CloseHandle(child.hThread);
    const bool running = ::WaitForSingleObject(ready, 60000) == WAIT_OBJECT_0;
    EXPECT_TRUE(running) << "the older copy started";
    if (running) {
        EXPECT_TRUE(ForceExitProcess(0));
        // A zero timeout asks whether the child is already gone when ForceExitProcess returns, not
        // whether it ends some time later.
        EXPECT_EQ(::WaitForSingleObject(child.hProcess, 0), WAIT_OBJECT_0) << "the older copy was ended";
    }
    ::SetEvent(quit);
    if (::WaitForSingleObject(child.hProcess, 20000) != WAIT_OBJECT_0)
        ::TerminateProcess(child.hProcess, 1);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(ready);
    ::CloseHandle(quit);
}
