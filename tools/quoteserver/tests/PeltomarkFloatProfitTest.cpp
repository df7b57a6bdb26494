// End to end: the tools command 浮动盈亏计算器 (30269) on Peltomark.exe opens the calculator;
// 选择>> opens the keyboard wizard, whose 600000 becomes the chosen security; a buy of 100 at
// 10.00 takes its floating profit from the server's latest price, and after the server's price
// moves 计算>> shows the new one. 股市计算器 (30025) opens the stock calculator beside it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr ULONGLONG kWait = 30000;

HWND FindTopLevel(DWORD process, const char* windowClass, const char* titleStart)
{
    struct Search {
        DWORD process;
        const char* windowClass;
        const char* title;
        HWND found;
    } search{process, windowClass, titleStart, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {}, text[128] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, text, sizeof text);
            if (owner == s.process && IsWindowVisible(window) &&
                (s.windowClass == nullptr || lstrcmpA(name, s.windowClass) == 0) &&
                (s.title == nullptr || std::string(text).rfind(s.title, 0) == 0)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Title(HWND window)
{
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void SetText(HWND window, int id, const char* text)
{
    SendMessageTimeoutA(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                        nullptr);
}

void Click(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

}  // namespace

TEST(PeltomarkEndToEndFloatProfit, AChosenBuyTakesTheServersPriceAndCalculateAsksAgain)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, kWait));
    ASSERT_EQ(server.Control("price 1101 600000 11000"), "ok");
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    PostMessageA(main, WM_COMMAND, 30269, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindTopLevel(program.ProcessId(), nullptr, "浮动盈亏计算器")) != nullptr; }, kWait))
        << "30269 opened no calculator";
    Click(dialog, 10003);  // 选择>>
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = FindTopLevel(program.ProcessId(), "CWndKeyboard", nullptr)) != nullptr; }, kWait))
        << "选择>> opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, 102);
    ASSERT_NE(edit, nullptr);
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("600000"), SMTO_ABORTIFHUNG, 5000, nullptr);
    // Enter once the wizard lists its match.
    const HWND matches = FindWindowExA(wizard, nullptr, "ListBox", nullptr);
    ASSERT_NE(matches, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
            DWORD_PTR count = 0;
            return SendMessageTimeoutA(matches, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) && count > 0;
        },
        kWait));
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil([&] { return Title(dialog).find("[ 600000") != std::string::npos; }, kWait))
        << "the wizard's choice did not reach the calculator: " << Title(dialog);

    SetText(dialog, 1027, "10");
    SetText(dialog, 1034, "100");
    Click(dialog, 10009);  // 加入
    const HWND rows = GetDlgItem(dialog, 10158);
    ASSERT_TRUE(WaitUntil([&] { return RemoteCell(rows, program.ProcessId(), 0, 8) == "100.00"; }, kWait))
        << "(11.00 - 10.00) x 100: " << RemoteCell(rows, program.ProcessId(), 0, 8);
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 0), "600000");
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 2), "10.00");
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 3), "100");

    ASSERT_EQ(server.Control("price 1101 600000 12000"), "ok");
    Click(dialog, 1012);  // 计算>>
    ASSERT_TRUE(WaitUntil([&] { return RemoteCell(rows, program.ProcessId(), 0, 8) == "200.00"; }, kWait))
        << "(12.00 - 10.00) x 100 after 计算>>: " << RemoteCell(rows, program.ProcessId(), 0, 8);
    char result[64] = {};
    SendMessageTimeoutA(GetDlgItem(dialog, 1036), WM_GETTEXT, sizeof result, reinterpret_cast<LPARAM>(result),
                        SMTO_ABORTIFHUNG, 10000, nullptr);
    EXPECT_STREQ(result, "0.00/200.00");
    PostMessageA(dialog, WM_COMMAND, 10081, 0);  // 退出
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait));

    PostMessageA(main, WM_COMMAND, 30025, 0);
    HWND stock = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (stock = FindTopLevel(program.ProcessId(), nullptr, "股市计算器")) != nullptr; }, kWait))
        << "30025 opened no stock calculator";
    SetText(stock, 10231, "100");
    SetText(stock, 10233, "10");
    PostMessageA(stock, WM_COMMAND, IDOK, 0);
    char moneyIn[64] = {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            SendMessageTimeoutA(GetDlgItem(stock, 10236), WM_GETTEXT, sizeof moneyIn, reinterpret_cast<LPARAM>(moneyIn),
                                SMTO_ABORTIFHUNG, 10000, nullptr);
            return std::string(moneyIn) == "1010.000";
        },
        kWait))
        << moneyIn;
}
