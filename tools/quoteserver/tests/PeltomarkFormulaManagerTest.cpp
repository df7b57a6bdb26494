// End to end: the tool bar's 公式管理 (command 30216 to the active page frame, posted from
// outside as the screenshot tool does) shows the formula manager of the real Calcforge.dll above
// the main window it belongs to, and the main window keeps the focus.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"

namespace {

bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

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

TEST(PeltomarkEndToEndFormulaManager, TheToolBarCommandShowsTheManagerAboveTheMainWindow)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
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
    EXPECT_TRUE(WaitUntil([&] { return Above(manager, main); }, 10000)) << "the manager lies below the main window";
    HWND tab = GetDlgItem(manager, 1080);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 4);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info));
    EXPECT_EQ(info.hwndActive, main) << "the main window takes the focus after the command";
}

}  // namespace
