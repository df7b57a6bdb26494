/*
 * Checks ProcessModuleApi against the live process list and against replaced enumerators. The
 * lookup test starts a second program, which RunningStandIn controls through two named events: the
 * child signals the first once it runs, and the destructor sets the second to end it. The event
 * names carry this process's id, so two test runs at once do not meet on the same events. Each
 * test loads an api object of its own before it asks for anything, and takes its expected paths
 * from OwnPath or BinFolder.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tickdesk/globals/ProcessModuleApi.h"

namespace {

std::string OwnPath()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string BinFolder()
{
    // "C:\bin\t.exe" has its last backslash at index 6, so 7 characters remain: "C:\bin\". Without
    // a backslash npos + 1 wraps to 0 and the result is empty.
    const std::string own = OwnPath();
    return own.substr(0, own.find_last_of('\\') + 1);
}

// The stand-in, started and known to be running; ended by the destructor.
class RunningStandIn {
public:
    // Failures are not reported here: started stays false, and the test has to assert it before it
    // uses the process id.
    RunningStandIn()
    {
        const std::string tag = std::to_string(::GetCurrentProcessId());
        const std::string readyName = "zq-lookup-ready-" + tag, quitName = "zq-lookup-quit-" + tag;
        // Both events must exist before the child starts, because it opens them by name and exits
        // with code 3 if either is absent. Manual reset keeps a signal set, whichever side comes
        // first.
        ready = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
        quit = ::CreateEventA(nullptr, TRUE, FALSE, quitName.c_str());
        path = BinFolder() + "globals_process_standin.exe";
        // The quotes keep a folder name with blanks in one piece. The child splits its arguments
        // at the first blank, so the event names must hold none.
        const std::string command = "\"" + path + "\" " + readyName + " " + quitName;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // CreateProcessA takes a non-const command line, so the text is copied to a writable
        // buffer and ended by hand.
        std::vector<char> text(command.begin(), command.end());
        text.push_back('\0');
        if (!::CreateProcessA(path.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return;
        ::CloseHandle(info.hThread);
        started = ::WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0;
    }
    ~RunningStandIn()
    {
        ::SetEvent(quit);
        // info starts zeroed, so a process that was not created leaves a null handle here and
        // there is nothing to wait for.
        if (info.hProcess != NULL) {
            if (::WaitForSingleObject(info.hProcess, 20000) != WAIT_OBJECT_0)
                ::TerminateProcess(info.hProcess, 1);
            ::CloseHandle(info.hProcess);
        }
        ::CloseHandle(ready);
        ::CloseHandle(quit);
    }
    std::string path;
    PROCESS_INFORMATION info{};
    HANDLE ready = NULL, quit = NULL;
    bool started = false;
};

// Claims that the whole buffer was used, which a caller cannot tell from a list that was cut off.
// A caller that retries with a larger buffer gets the same answer at every size.
BOOL WINAPI AlwaysFull(DWORD*, DWORD size, DWORD* bytes)
{
    *bytes = size;
    return TRUE;
}

BOOL WINAPI Refused(DWORD*, DWORD, DWORD*)
{
    return FALSE;
}

}  // namespace

// The list names this process by its path and file name; ids 0 and 8 get their fixed names.
TEST(ProcessModuleApi, ListsThisProcessWithItsPathAndName)
{
    ProcessModuleApi api;
    ASSERT_TRUE(api.Load());
    int total = 0;
    ASSERT_TRUE(api.EnumerateProcesses(nullptr, 0, &total));
    ASSERT_GT(total, 0);
    // Processes can start between the counting call and the filling call; 16 spare entries leave
    // room for them.
    std::vector<ProcessModuleApi::ProcessEntry> entries(static_cast<size_t>(total) + 16);
    int filled = 0;
    ASSERT_TRUE(api.EnumerateProcesses(entries.data(), static_cast<int>(entries.size()), &filled));
    const std::string own = OwnPath();
    const std::string name = own.substr(own.find_last_of('\\') + 1);
    bool found = false;
    for (int i = 0; i < filled; ++i) {
        const auto& entry = entries[static_cast<size_t>(i)];
        if (entry.id == 0)
            EXPECT_STREQ(entry.name, "System Idle Process");
        if (entry.id == 8)
            EXPECT_STREQ(entry.name, "System");
        if (entry.id != ::GetCurrentProcessId())
            continue;
        found = true;
        EXPECT_EQ(lstrcmpiA(entry.path, own.c_str()), 0) << entry.path;
        EXPECT_EQ(lstrcmpiA(entry.name, name.c_str()), 0) << entry.name;
    }
    EXPECT_TRUE(found) << "this process is listed";

    int one = 0;
    ASSERT_TRUE(api.EnumerateProcesses(entries.data(), 1, &one));
    EXPECT_EQ(one, 1) << "at most the capacity";
    EXPECT_NE(api.Unload(), 0);
    EXPECT_EQ(api.m_hLib, HMODULE(NULL));
    EXPECT_EQ(api.Unload(), 0) << "nothing loaded any more";
    EXPECT_FALSE(api.EnumerateProcesses(nullptr, 0, &total));
}

// Another running copy of a program file is found by its path in any case; this process
// never matches itself, and a path of no running program gives 0.
TEST(ProcessModuleApi, FindsAnotherCopyByPathInAnyCase)
{
    ProcessModuleApi api;
    ASSERT_TRUE(api.Load());
    const std::string own = OwnPath();
    EXPECT_EQ(api.FindOtherProcess(own.c_str()), 0u) << "not this process";
    EXPECT_EQ(api.FindProcess(own.c_str()), ::GetCurrentProcessId()) << "unless it is asked for";

    RunningStandIn standIn;
    ASSERT_TRUE(standIn.started) << standIn.path;
    EXPECT_EQ(api.FindOtherProcess(standIn.path.c_str()), standIn.info.dwProcessId);
    std::string upper = standIn.path;
    ::CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    // Proves that the path has lower-case letters; otherwise the next lookup would pass without
    // testing case at all.
    ASSERT_NE(upper, standIn.path);
    EXPECT_EQ(api.FindOtherProcess(upper.c_str()), standIn.info.dwProcessId) << "case ignored";
    EXPECT_EQ(api.FindOtherProcess((BinFolder() + "no_such_program.exe").c_str()), 0u);
    EXPECT_EQ(api.FindOtherProcess(""), 0u);
    EXPECT_EQ(api.FindOtherProcess(nullptr), 0u);
}

// A list call that fails, or that fills every buffer it is given, ends with false rather than
// looping or growing without bound.
TEST(ProcessModuleApi, AFailingOrEndlessListAnswersFalse)
{
    ProcessModuleApi api;
    ASSERT_TRUE(api.Load());
    for (ProcessModuleApi::EnumProcessesFn list : {&AlwaysFull, &Refused}) {
        api.enumProcesses = list;
        // Starting at -1 shows that a failed call still writes 0 to the count.
        int count = -1;
        EXPECT_FALSE(api.EnumerateProcesses(nullptr, 0, &count));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(api.FindOtherProcess(OwnPath().c_str()), 0u);
    }
}
