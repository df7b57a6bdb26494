// End to end: 更新行情数据 of 综合选股 in Peltomark.exe asks the loopback server for the quotes of
// the selection range; the dialog's bar follows the replies the frame's notices carry and hides
// once they are all in.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/MarketTables.h"

namespace {

constexpr int kUpdateQuotes = 1813;
constexpr int kProgress = 1000;

// The default range (上证Ａ股 and 深证Ａ股) as the server's market lists it; the in-process
// server loaded that market into this process's tables.
int DefaultRangeCount()
{
    return GetCategoryStockCount(0x1101) + GetCategoryStockCount(0x1201);
}

TEST(PeltomarkEndToEndScreening, UpdatingTheQuotesAsksTheServerAndTheBarEndsWithTheReplies)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(program.Install(folder.Path(), server.Port(), error)) << error;
    const int expected = DefaultRangeCount();
    ASSERT_GT(expected, 0);
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);

    // 选股系统: the page frame opens 综合选股 through the formula library.
    PostMessageA(reportPage, WM_COMMAND, 30074, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(program.ProcessId(), "综合选股")) != nullptr; }, 30000))
        << "30074 opened no 综合选股";
    const HWND bar = GetDlgItem(dialog, kProgress);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(IsWindowVisible(bar)) << "no bar before an update";
    const std::string asked = " quote list: " + std::to_string(expected) + " stocks from " +
                              std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dialog)));
    ASSERT_EQ(server.LogCount(asked), 0u);
    // The page shows once its frame is made, the login comes after: a request before it has no
    // session to go to and no market to take the range from (the report's own quote list is
    // the sign of both).
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" quote list: ") > 0; }, 30000)) << "no login";

    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kUpdateQuotes, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kUpdateQuotes)));
    EXPECT_TRUE(WaitUntil([&] { return server.LogCount(asked) > 0; }, 30000))
        << "the server saw no quote list of the default range naming the dialog as requester";
    // The replies' notices take the bar to the whole (its standard position is the fraction's
    // integer part) and hide it.
    DWORD_PTR position = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SendToProgram(bar, PBM_GETPOS, 0, 0, &position) && position == 1 && !IsWindowVisible(bar);
        },
        30000))
        << "the bar stands at " << position << (IsWindowVisible(bar) ? ", shown" : ", hidden");
    EXPECT_TRUE(IsWindow(dialog)) << "the update keeps the dialog";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 30000));
}

}  // namespace
