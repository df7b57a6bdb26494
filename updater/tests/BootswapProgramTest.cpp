// The real Bootswap.exe in a temporary installation folder, with a stand-in main program
// that records how it was started.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "UpdateFixture.h"

namespace {

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

void Install(const UpdateFixture& f)
{
    ASSERT_TRUE(CopyFileA((BinFolder() + "Bootswap.exe").c_str(), (f.Folder() + "Bootswap.exe").c_str(), FALSE));
    for (const char* name : {"Peltomark.exe", "Other.exe"})
        ASSERT_TRUE(CopyFileA((BinFolder() + "bootswap_standin.exe").c_str(), (f.Folder() + name).c_str(), FALSE));
}

PROCESS_INFORMATION Start(const std::string& exe, const std::string& args, const std::string& folder)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + exe + "\" " + args;
    EXPECT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
    return pi;
}

bool WaitEnd(PROCESS_INFORMATION& pi, DWORD ms)
{
    bool ended = WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return ended;
}

// The last line the stand-in wrote, once it appears.
std::string WaitStarted(const UpdateFixture& f, size_t lines = 1)
{
    for (int i = 0; i < 200; ++i) {
        std::string text = f.Read("started.txt");
        if (text != "<missing>" && std::count(text.begin(), text.end(), '\n') >= static_cast<long>(lines)) {
            text.pop_back();
            return text.substr(text.find_last_of('\n') + 1);
        }
        Sleep(50);
    }
    return "<not started>";
}

struct FindBox {
    DWORD pid;
    HWND box;
};

BOOL CALLBACK FindBoxWindow(HWND hwnd, LPARAM lp)
{
    auto* f = reinterpret_cast<FindBox*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (pid == f->pid && IsWindowVisible(hwnd) && std::string(title) == "Bootswap") {
        f->box = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::string BoxText(HWND box)
{
    std::string text;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {}, t[512] = {};
        GetClassNameA(c, cls, sizeof cls);
        GetWindowTextA(c, t, sizeof t);
        if (lstrcmpiA(cls, "Static") == 0 && t[0])
            text = t;
    }
    return text;
}

} // namespace

TEST(BootswapProgram, StartsTheNamedOrDefaultProgramByItsFullPath)
{
    UpdateFixture f;
    Install(f);
    const struct { const char* args; const char* started; } cases[] = {
        {"", "Peltomark.exe"},
        {"-", "Peltomark.exe"},
        {"/", "Peltomark.exe"},
        {"x /Other.exe", "Peltomark.exe"},
        {"/Other.exe", "Other.exe"},
        {"/..\\evil.exe", "Peltomark.exe"},
    };
    size_t lines = 0;
    for (const auto& c : cases) {
        PROCESS_INFORMATION pi = Start(f.Folder() + "Bootswap.exe", c.args, f.Folder());
        ASSERT_TRUE(WaitEnd(pi, 40000)) << c.args;
        std::string line = WaitStarted(f, ++lines);
        EXPECT_EQ(line.substr(0, line.find('|')), f.Folder() + c.started) << c.args;
    }
}

TEST(BootswapProgram, WorksFromALongFolder)
{
    UpdateFixture probe;
    std::string leaf(230 - probe.Folder().size(), 'L');
    UpdateFixture f(leaf);
    ASSERT_GE(f.Folder().size(), 230u);
    Install(f);
    f.Write("A.DLL", "old A");
    f.Stage("A.DLL", "new A");
    f.WritePublicKey();
    f.WriteManifest({{"A.DLL", "A.DLL"}});
    PROCESS_INFORMATION pi = Start(f.Folder() + "Bootswap.exe", "/Peltomark.exe", f.Folder());
    ASSERT_TRUE(WaitEnd(pi, 40000));
    std::string line = WaitStarted(f);
    EXPECT_EQ(line.substr(0, line.find('|')), f.Folder() + "Peltomark.exe");
    EXPECT_EQ(f.Read("A.DLL"), "new A");
}

TEST(BootswapProgram, AFailedCheckIsShownOnceAndTheProgramStillStarts)
{
    UpdateFixture f;
    Install(f);
    f.Write("A.DLL", "old A");
    f.Stage("A.DLL", "new A");
    f.WritePublicKey();
    f.WriteManifest({{"A.DLL", "A.DLL"}});
    f.Stage("A.DLL", "new B");  // no longer the listed bytes
    PROCESS_INFORMATION pi = Start(f.Folder() + "Bootswap.exe", "", f.Folder());
    FindBox find{pi.dwProcessId, nullptr};
    for (int i = 0; i < 300 && !find.box; ++i) {
        Sleep(50);
        EnumWindows(FindBoxWindow, reinterpret_cast<LPARAM>(&find));
    }
    ASSERT_NE(find.box, nullptr) << "no message box";
    EXPECT_EQ(BoxText(find.box).find("更新文件校验失败"), 0u) << BoxText(find.box);
    EXPECT_EQ(f.Read("started.txt"), "<missing>");  // not before the box is closed
    PostMessageA(find.box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitEnd(pi, 20000));
    EXPECT_NE(WaitStarted(f), "<not started>");
    EXPECT_EQ(f.Read("A.DLL"), "old A");
    EXPECT_TRUE(f.Exists("SelfTemp\\A.DLL"));
}

TEST(BootswapProgram, WaitsForTheRunningMainProgramToEnd)
{
    UpdateFixture f;
    Install(f);
    f.Write("A.DLL", "old A");
    f.Stage("A.DLL", "new A");
    f.WritePublicKey();
    f.WriteManifest({{"A.DLL", "A.DLL"}});
    PROCESS_INFORMATION main = Start(f.Folder() + "Peltomark.exe", "hold 2000", f.Folder());
    WaitStarted(f);
    PROCESS_INFORMATION pi = Start(f.Folder() + "Bootswap.exe", "/Peltomark.exe", f.Folder());
    ASSERT_TRUE(WaitEnd(pi, 40000));
    ASSERT_TRUE(WaitEnd(main, 10000));
    EXPECT_EQ(f.Read("held.txt"), "old A|\n");  // nothing replaced while it ran
    EXPECT_EQ(f.Read("A.DLL"), "new A");
}
