// End to end: Enter on a row of Peltomark.exe's quote report opens that stock's chart page, a
// page frame of its own beside the report's, which becomes the active page.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// Starts the program against an in-process quote server, waits until its report is ready, and
// posts a click and Enter to the grid's first row. The active page and the number of pages are
// recorded before the key, and the state afterwards is compared with both. This tells a newly
// opened page apart from a report page that merely changed its content.
constexpr char kGridWindowClass[] = "VELGridCtrl";

// Whether the program has asked the server for a report's quotes: its rows are filled then.
bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

// Walks the direct children of the client window in sibling order, hidden ones included; windows
// nested inside a page are not counted. A client without children gives 0.
int PageCount(HWND client)
{
    int count = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        ++count;
    return count;
}

TEST(PeltomarkEndToEndChartPage, EnterOnAReportRowOpensTheStocksChartPage)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr) << "the report is not on a page frame";
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);
    ASSERT_TRUE(IsChild(reportPage, report)) << "the report's page is not the active one";
    // Must be taken before Enter is posted: with one page open now, the check at the end expects
    // exactly 2.
    const int pagesBefore = PageCount(client);

    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);

    HWND chart = nullptr;
    // The null test comes first because a moment without an active page would otherwise differ
    // from reportPage and end the wait too early.
    ASSERT_TRUE(WaitUntil([&] { return (chart = ActivePage(client)) != nullptr && chart != reportPage; }, 20000))
        << "Enter made no other page active";
    // IsChild looks at descendants of any depth, so this also catches a grid moved into some pane
    // of the new page.
    EXPECT_FALSE(IsChild(chart, report)) << "the chart page holds the report";
    EXPECT_EQ(PageCount(client), pagesBefore + 1) << "Enter did not open a page of its own";
    EXPECT_TRUE(IsWindowVisible(chart));
    char title[128] = {};
    GetWindowTextA(chart, title, sizeof title);
    std::printf("the chart page: \"%s\"\n", title);
}

}  // namespace
