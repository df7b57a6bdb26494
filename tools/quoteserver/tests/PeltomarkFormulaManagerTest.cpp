// End to end: the tool bar's 公式管理 (command 30216 to the active page frame, posted from
// outside as the screenshot tool does) shows the formula manager of the real Calcforge.dll above
// the main window it belongs to, and the main window keeps the focus.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <functional>
#include <string>
#include <thread>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

HWND ActivePageFrame(HWND main)
{
    HWND client = FindWindowExA(main, nullptr, "MDIClient", nullptr);
    DWORD_PTR active = 0;
    if (client == nullptr || !SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
        return nullptr;
    return reinterpret_cast<HWND>(active);
}

struct ManagerSearch {
    DWORD process;
    HWND found;
};

// The process's dialog captioned 公式管理, shown or not.
HWND FindManager(DWORD process)
{
    ManagerSearch search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<ManagerSearch*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[16] = {}, caption[32] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, caption, sizeof caption);
            if (owner == s->process && std::string(name) == "#32770" && std::string(caption) == "公式管理") {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the window lies above the other in the z-order of the top-level windows.
bool Above(HWND window, HWND other)
{
    for (HWND w = GetWindow(window, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (w == other)
            return true;
    return false;
}

// Returns once the frame's thread has finished the command it is handling: a sent message is
// taken only when the thread asks for messages again.
void AfterTheCommand(HWND frame)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
}

TEST(PeltomarkEndToEndFormulaManager, TheToolBarCommandShowsTheManagerAboveTheMainWindow)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild("VELGridCtrl") != nullptr; }, 60000)) << "no report";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND manager = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (manager = FindManager(program.ProcessId())) != nullptr; }, 30000))
        << "the start-up made no formula manager";
    EXPECT_FALSE(IsWindowVisible(manager)) << "made hidden at the start-up";
    const HWND frame = ActivePageFrame(main);
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(PostMessageA(frame, WM_COMMAND, 30216, 0));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(manager) != FALSE; }, 30000)) << "30216 showed no manager";
    EXPECT_EQ(GetWindow(manager, GW_OWNER), main) << "the main window owns it";
    // Shown above its owner: the owner's activation (it takes the focus) does not bury it.
    AfterTheCommand(frame);
    EXPECT_TRUE(Above(manager, main)) << "the manager lies below the main window";
    HWND tab = GetDlgItem(manager, 1080);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 4);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info));
    EXPECT_EQ(info.hwndActive, main) << "the main window takes the focus after the command";
}

// In Wine's desktop window, where a person runs the program (run.sh does), the main window's
// activation after 30216 must not bury the manager: the program runs inside a desktop of its own
// and this test looks at it from a thread on that desktop.
TEST(PeltomarkEndToEndFormulaManager, InWinesDesktopWindowTheManagerStaysAboveTheMainWindow)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    const std::string desktop = "ZqManager" + std::to_string(GetCurrentProcessId());
    std::string command = "explorer.exe /desktop=" + desktop + ",1024x768 \"" + folder.Path() + "Peltomark.exe\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION explorer = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.Path().c_str(), &si, &explorer));

    DWORD program = 0;
    bool shown = false, above = false, owned = false;
    std::string failure;
    std::thread look([&] {
        HDESK desk = nullptr;
        WaitUntil([&] { return (desk = OpenDesktopA(desktop.c_str(), 0, FALSE, GENERIC_ALL)) != nullptr; }, 60000);
        if (desk == nullptr || !SetThreadDesktop(desk)) {
            failure = "no desktop " + desktop;
            return;
        }
        HWND main = nullptr;
        if (!WaitUntil([&] { return (main = FindWindowA("CZqMainFrame", nullptr)) != nullptr && IsWindowVisible(main); }, 90000)) {
            failure = "no main window in the desktop";
            return;
        }
        GetWindowThreadProcessId(main, &program);
        HWND frame = nullptr;
        HWND manager = nullptr;
        if (!WaitUntil([&] { return (frame = ActivePageFrame(main)) != nullptr && (manager = FindManager(program)) != nullptr; }, 60000)) {
            failure = "no page frame or no manager";
            return;
        }
        PostMessageA(frame, WM_COMMAND, 30216, 0);
        shown = WaitUntil([&] { return IsWindowVisible(manager) != FALSE; }, 30000);
        owned = GetWindow(manager, GW_OWNER) == main;
        AfterTheCommand(frame);
        // A late activation of the main window (the desktop's own events, under load) is handled
        // by the main window keeping the windows it owns above it; the end state is what counts.
        above = WaitUntil([&] { return Above(manager, main); }, 10000);
        CloseDesktop(desk);
    });
    look.join();
    if (program != 0) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, program)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
    TerminateProcess(explorer.hProcess, 0);
    WaitForSingleObject(explorer.hProcess, 10000);
    CloseHandle(explorer.hThread);
    CloseHandle(explorer.hProcess);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(shown) << "30216 showed no manager";
    EXPECT_TRUE(owned) << "the main window owns the manager";
    EXPECT_TRUE(above) << "the manager lies below the main window";
}

}  // namespace
