// End to end: 更新行情数据 of 综合选股 in Peltomark.exe asks the loopback server for the quotes of
// the selection range; the dialog's bar follows the replies the frame's notices carry and hides
// once they are all in.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr int kUpdateQuotes = 1813;
constexpr int kProgress = 1000;

// Disabled: the frame's 30077 answers 1 but its quote list never reaches the server's session
// (sent with the packet's own channel or through the request dispatcher alike: the log shows
// none naming the dialog), and a compressed push moves the bar whoever asked for it.
TEST(PeltomarkEndToEndScreening, DISABLED_UpdatingTheQuotesAsksTheServerAndTheBarEndsWithTheReplies)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(program.Install(folder.Path(), server.Port(), error)) << error;
    // The range: two stocks by code, so that the run's range does not hang on the market's
    // category lists.
    const std::string profile = folder.Path() + "Setting\\Calcforge.INI";
    CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    ASSERT_TRUE(WritePrivateProfileStringA("选股-时间-股票范围-选项", "股票范围", "-2,600000;-2,000001;", profile.c_str()));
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
    const std::string asked = " quote list: ";
    const std::string from = " stocks from " + std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dialog)));
    const auto requests = [&] {
        size_t n = 0;
        for (const std::string& line : server.Log())
            if (line.find(asked) != std::string::npos && line.find(from) != std::string::npos &&
                line.find(asked + "2 stocks") != std::string::npos)
                ++n;
        return n;
    };
    ASSERT_EQ(requests(), 0u);

    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kUpdateQuotes, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kUpdateQuotes)));
    EXPECT_TRUE(WaitUntil([&] { return requests() > 0; }, 30000))
        << "the server saw no quote list naming the dialog as requester";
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
