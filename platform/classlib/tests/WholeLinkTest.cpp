// A class that lives only in a static library and is created only by name survives the link
// when the library is linked whole, and is dropped by a plain link.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

// The exit code of a program beside this test executable; -1 when it could not be run.
int RunBesideTests(const char* pszExe)
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return -1;
    std::string exe(path);
    exe = exe.substr(0, exe.find_last_of("\\/") + 1) + pszExe;
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(exe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    DWORD code = (DWORD)-1;
    if (::WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &code);
    else
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return (int)code;
}

TEST(WholeLink, ClassKnownOnlyByNameIsKeptByAWholeLinkAndDroppedByAPlainOne)
{
    EXPECT_EQ(0, RunBesideTests("classlib_wholelink.exe"));
    // The pitfall itself: were this ever 0, the plain link would keep such classes and the
    // probe would no longer show anything.
    EXPECT_EQ(3, RunBesideTests("classlib_plainlink.exe"));
}

}  // namespace
