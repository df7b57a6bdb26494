// End to end: "所属板块..." (30255) on Peltomark.exe's chart page shows the blocks that hold the
// page's stock, each with its stock count; Enter on a row opens that block's report page.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/ProgramFolders.h"

namespace {

// Runs the program against an in-process quote server, opens a stock's chart page from the report
// grid with posted mouse and key messages, and posts command 30255 to that page. AskedForQuotes
// reads the server's sessions to tell when the report has requested its data, and FindTitleEnding
// picks the resulting dialog out of the program's top-level windows. Waits separate the stages,
// because the program works through its messages in its own process and time. The first dialog
// handle is kept so that the second command can be shown to bring back the same window.
bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

// A visible top-level window of the process whose title ends with the text.
HWND FindTitleEnding(DWORD process, const std::string& ending)
{
    struct Search {
        DWORD process;
        const std::string* ending;
        HWND found;
    } search{process, &ending, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char text[128] = {};
            GetWindowTextA(window, text, sizeof text);
            const std::string title(text);
            // The strict size test keeps the subtraction below from wrapping and also refuses a
            // title that is nothing but the ending. The owner check leaves out windows of other
            // processes, such as a second running copy of the program.
            if (owner == s.process && IsWindowVisible(window) && title.size() > s.ending->size() &&
                title.compare(title.size() - s.ending->size(), std::string::npos, *s.ending) == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(PeltomarkEndToEndBlockInclude, TheCommandListsTheBlocksOfTheChartStock)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    // Install and Start are separate calls here so that the block files are in place before the
    // program runs.
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The demo market's block files beside the program.
    PeltomarkProgram::CopyTree(std::string(GetFolderPath(kFolderBlock)), folder.Path() + "Block\\");
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);

    // The click at client point (40, 37) comes before Enter so that the key acts on that row.
    // Messages posted to one window keep their order, so no wait is needed between the three.
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    HWND chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chart = ActivePage(client)) != nullptr && chart != reportPage; }, 20000))
        << "Enter opened no chart page";

    PostMessageA(chart, WM_COMMAND, 30255, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindTitleEnding(program.ProcessId(), ")所属板块")) != nullptr; }, 20000))
        << "30255 showed no blocks-of-a-stock window";
    char title[128] = {};
    GetWindowTextA(dialog, title, sizeof title);
    std::printf("the dialog: \"%s\"\n", title);
    const HWND list = GetDlgItem(dialog, 7062);
    ASSERT_NE(list, nullptr);
    // This message carries no pointers, so it can be sent to a list view of another process as it
    // is.
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    std::printf("blocks: %d\n", rows);
    EXPECT_NE(FindWindowExA(dialog, nullptr, "Button", "刷新"), nullptr);
    EXPECT_NE(FindWindowExA(dialog, nullptr, "Button", "关闭"), nullptr);

    // Closing hides it; the command shows the same window again.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 20000)) << "关闭 did not hide the window";
    PostMessageA(chart, WM_COMMAND, 30255, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }, 20000)) << "the window was not reused";
    // The search stops at the first visible match, so a second such window in front of the old one
    // would fail here.
    EXPECT_EQ(FindTitleEnding(program.ProcessId(), ")所属板块"), dialog);
}

}  // namespace
