// The data management sheet in the running program: the page frame's command 30236 (系统 →
// 数据维护(&M)...) opens "数据管理" on its build page, whose list holds the market's
// categories; Enter keeps it and "退出" closes it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/tests/MarketTempFolder.h"

TEST(PeltomarkDataManage, TheMenuCommandOpensTheSheetOnItsBuildPage)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND client = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (client = program.FindChild("MDIClient")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return ActivePage(client) != nullptr; }, 60000));
    // The market tables come with the login: the build page lists their categories.
    ASSERT_TRUE(WaitUntil([&] {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                return true;
        return false;
    }, 60000)) << "the program never logged in";

    // The main menu's item: the main window hands it to the active page frame. The page lists
    // the market tables as they are when it opens: until the market initialisation is through
    // they may be empty, and the sheet is opened again.
    HWND sheet = nullptr, list = nullptr;
    const auto openSheet = [&] {
        if (!PostMessageA(program.MainWindow(), WM_COMMAND, 30236, 0) ||
            !WaitUntil([&] { return (sheet = VisibleWindowOf(program.ProcessId(), "数据管理")) != nullptr; }, 30000))
            return false;
        list = nullptr;
        EnumChildWindows(sheet, [](HWND child, LPARAM found) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (GetDlgCtrlID(child) != 1002 || lstrcmpiA(name, "SysListView32") != 0 || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&list));
        if (list != nullptr && RowCount(list) > 0)
            return true;
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        WaitUntil([&] { return !IsWindow(sheet); }, 10000);
        return false;
    };
    ASSERT_TRUE(WaitUntil(openSheet, 90000)) << "the sheet never showed the market's categories";
    bool aShares = false;
    for (int row = 0; row < RowCount(list) && !aShares; ++row)
        aShares = RemoteCell(list, program.ProcessId(), row, 0) == "A股";
    EXPECT_TRUE(aShares) << "the Shanghai A-share category is offered";

    // Enter does nothing; 退出 closes the sheet.
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    char exitText[16] = {};
    GetWindowTextA(GetDlgItem(sheet, IDCANCEL), exitText, sizeof exitText);
    EXPECT_STREQ(exitText, "退出");
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 30000)) << "退出 closes the sheet";
}
