// The four programs start and end cleanly from the folder they are built into.
#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>
#include <limits>
#include <string>
#include "shared/skin/ModuleStamp.h"

namespace {

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

struct Started {
    PROCESS_INFORMATION pi = {};
    bool ok = false;
};

Started Start(const std::string& exe)
{
    Started s;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::string cmd = "\"" + BinFolder() + exe + "\"";
    // Under load Wine now and then fails a start outright; a program that cannot start at all
    // fails every attempt.
    for (int attempt = 0; attempt < 3 && !s.ok; ++attempt) {
        s.ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              BinFolder().c_str(), &si, &s.pi) != 0;
        if (!s.ok) {
            std::printf("starting %s failed: error %lu\n", exe.c_str(), GetLastError());
            Sleep(500);
        }
    }
    return s;
}

DWORD WaitExit(const Started& s, DWORD ms)
{
    if (WaitForSingleObject(s.pi.hProcess, ms) != WAIT_OBJECT_0) {
        TerminateProcess(s.pi.hProcess, 99);
        return 0xFFFFFFFF;
    }
    DWORD code = 0;
    GetExitCodeProcess(s.pi.hProcess, &code);
    CloseHandle(s.pi.hProcess);
    CloseHandle(s.pi.hThread);
    return code;
}

struct FindByPid {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM lp)
{
    auto* f = reinterpret_cast<FindByPid*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == f->pid && IsWindowVisible(hwnd)) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The close asks "是否退出系统？" (by default): answers Yes once the question shows.
bool ConfirmClose(const Started& s)
{
    for (int i = 0; i < 200; ++i, Sleep(50)) {
        // Other test programs on the desktop show boxes of that caption too: look past theirs.
        for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", "提示"); box != nullptr;
             box = FindWindowExA(nullptr, box, "#32770", "提示")) {
            DWORD pid = 0;
            GetWindowThreadProcessId(box, &pid);
            if (pid == s.pi.dwProcessId) {
                PostMessageA(box, WM_COMMAND, IDYES, 0);
                return true;
            }
        }
        if (WaitForSingleObject(s.pi.hProcess, 0) == WAIT_OBJECT_0)
            return false;
    }
    return false;
}

} // namespace

TEST(Deliverables, MainProgramOpensOneWindowAndEndsOnClose)
{
    Started s = Start("Peltomark.exe");
    ASSERT_TRUE(s.ok);
    FindByPid f{s.pi.dwProcessId, nullptr};
    for (int i = 0; i < 200 && !f.found; ++i) {
        Sleep(50);
        EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&f));
    }
    ASSERT_NE(f.found, nullptr) << "no top-level window appeared";
    char title[64] = {};
    GetWindowTextA(f.found, title, sizeof title);
    EXPECT_STREQ(title, "Peltomark");
    PostMessageA(f.found, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ConfirmClose(s)) << "the close asks first";
    EXPECT_EQ(WaitExit(s, 10000), 0u);
}

HWND WaitForMainWindow(const Started& s)
{
    FindByPid f{s.pi.dwProcessId, nullptr};
    for (int i = 0; i < 200 && !f.found; ++i) {
        Sleep(50);
        EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&f));
    }
    return f.found;
}

std::string ReadRunLog()
{
    std::string text;
    HANDLE h = CreateFileA((BinFolder() + "Setting\\runlog.dat").c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0)
        text.append(buffer, n);
    CloseHandle(h);
    return text;
}

TEST(Deliverables, SecondStartEndsTheFirstCopyAndLogsIt)
{
    Started first = Start("Peltomark.exe");
    ASSERT_TRUE(first.ok);
    ASSERT_NE(WaitForMainWindow(first), nullptr);
    Started second = Start("Peltomark.exe");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(WaitForSingleObject(first.pi.hProcess, 15000), WAIT_OBJECT_0) << "the first copy still runs";
    const std::string line = "成功关闭 nProcess:" + std::to_string(first.pi.dwProcessId) + "\r\n";
    bool logged = false;  // written after the pause that follows the end
    for (int i = 0; i < 100 && !logged; ++i, Sleep(50))
        logged = ReadRunLog().find(line) != std::string::npos;
    EXPECT_TRUE(logged) << line;
    HWND main = WaitForMainWindow(second);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ConfirmClose(second));
    EXPECT_EQ(WaitExit(second, 10000), 0u);
    WaitExit(first, 1000);
}

TEST(Deliverables, LibrariesLoadByFileName)
{
    for (const char* dll : {"Calcforge.dll", "Linkwire.dll"}) {
        HMODULE m = LoadLibraryA((BinFolder() + dll).c_str());
        EXPECT_NE(m, nullptr) << dll;
        if (m)
            FreeLibrary(m);
    }
}

// The ordinary close ends the program through its exit, so the display settings' release
// writes the font zoom back: a stored value that is no factor comes back as the factor used.
// Without the key nothing is created. The key is the prefix's, read by every program started
// beside this one: what it holds meanwhile reads as the default factor.
TEST(Deliverables, OrdinaryCloseWritesTheFontZoomOnlyWhereTheKeyExists)
{
    const char path[] = "Software\\Qorvel Corp\\Client Software\\kvt股票分析软件\\Font Settings";
    RegDeleteKeyA(HKEY_CURRENT_USER, path);
    {
        Started s = Start("Peltomark.exe");
        ASSERT_TRUE(s.ok);
        HWND main = WaitForMainWindow(s);
        ASSERT_NE(main, nullptr);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(ConfirmClose(s));
        EXPECT_EQ(WaitExit(s, 10000), 0u);
        HKEY key = nullptr;
        EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS) << "never created";
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const float noFactor = std::numeric_limits<float>::quiet_NaN();
    RegSetValueExA(key, "Font Zoom", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&noFactor), sizeof noFactor);
    Started s = Start("Peltomark.exe");
    ASSERT_TRUE(s.ok);
    HWND main = WaitForMainWindow(s);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ConfirmClose(s));
    EXPECT_EQ(WaitExit(s, 10000), 0u);
    float stored = 0;
    DWORD size = sizeof stored;
    EXPECT_EQ(RegQueryValueExA(key, "Font Zoom", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(stored, 1.0f) << "written back at the close";
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, path);
}

// Calcforge and Linkwire enter the program's register of messages in flight through these.
TEST(Deliverables, MainProgramExportsTheRegisterOfMessagesInFlight)
{
    HMODULE program = LoadLibraryExA((BinFolder() + "Peltomark.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(program, nullptr);
    for (const char* name : {"ZqSendInProcess", "ZqPostInProcess", "ZqNotifyInProcess", "ZqCameFromThisProcess"})
        EXPECT_NE(GetProcAddress(program, name), nullptr) << name;
    FreeLibrary(program);
}

TEST(Deliverables, EachCarriesAVersionResource)
{
    for (const char* f : {"Peltomark.exe", "Calcforge.dll", "Linkwire.dll", "Bootswap.exe"}) {
        DWORD handle = 0;
        EXPECT_GT(GetFileVersionInfoSizeA((BinFolder() + f).c_str(), &handle), 0u) << f;
    }
}

TEST(Deliverables, ModulesCarryTheirVersionStamps)
{
    struct Want { const char* file; const char* description; const char* version; };
    for (const Want& w : {Want{"Peltomark.exe", "客户端主程序", "E011.14.05.10"},
                          Want{"Calcforge.dll", "公式管理动态库", "D011.14.05.13"},
                          Want{"Linkwire.dll", "通讯管理动态库", "D011.14.05.10"}}) {
        ModuleStampRecord record;
        InitModuleStampRecord(&record);
        ASSERT_EQ(ReadModuleStamp((BinFolder() + w.file).c_str(), &record), 1) << w.file;
        EXPECT_STREQ(record.description, w.description) << w.file;
        EXPECT_STREQ(record.version, w.version) << w.file;
    }
    CStringArray entries;
    ASSERT_EQ(ListModuleStamps((BinFolder() + "Peltomark.exe").c_str(), entries, 1), 1);
    ASSERT_EQ(entries.GetSize(), 1);
    EXPECT_STREQ(entries[0], "客户端主程序(Peltomark.exe)\tE011.14.05.10");
}
