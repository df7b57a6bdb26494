// End to end: 添加账户 (command 30021) in Peltomark.exe opens the HTML command dialog with its
// form; the form filled by typed keys and sent reaches the loopback server as 0x0B30, whose log
// names the department and the user and never the password.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

struct ChildSearch {
    const char* windowClass;
    HWND found = nullptr;
};

BOOL CALLBACK FindClass(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<ChildSearch*>(data);
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == search.windowClass) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

void Type(HWND control, const std::string& text)
{
    for (char c : text)
        ::PostMessageA(control, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

TEST(PeltomarkEndToEnd, TheAddAccountFormReachesTheServer)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    // The strip's 添加账户 link sends the main window this command.
    ::PostMessageA(main, WM_COMMAND, 30021, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(program.ProcessId(), "HTML")) != nullptr; }, 20000))
        << "no HTML command dialog";
    ChildSearch page{"Internet Explorer_Server"};
    ASSERT_TRUE(WaitUntil(
        [&] {
            ::EnumChildWindows(dialog, FindClass, reinterpret_cast<LPARAM>(&page));
            return page.found != nullptr;
        },
        10000));
    // The department (first field) stays 营业一部; then user, password twice; the limits keep
    // the form's values; Enter sends the form.
    auto tab = [&] { ::PostMessageA(page.found, WM_KEYDOWN, VK_TAB, 1); };
    tab();
    tab();
    Type(page.found, "demo");
    tab();
    Type(page.found, "s3cret");
    tab();
    Type(page.found, "s3cret");
    ::PostMessageA(page.found, WM_CHAR, VK_RETURN, 1);
    auto logHas = [&](const std::string& text) {
        for (const std::string& line : server.Log())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return logHas("add-account request: department 1, user demo"); }, 20000))
        << MarketTempFolder::ReadBytes(folder.Path() + "Setting\\runlog.dat");
    EXPECT_FALSE(logHas("s3cret")) << "the password is never logged";
}

}  // namespace
