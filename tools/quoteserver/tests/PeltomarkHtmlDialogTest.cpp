// End to end: 添加账户 (command 30021, the strip's link, posted to Peltomark.exe's main window)
// opens the HTML command dialog with its add-account form; the form filled by typed keys and
// submitted reaches the loopback server as 0x0B30, which logs its fields but never the password.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr char kBrowserClass[] = "Internet Explorer_Server";
constexpr UINT kAddAccountCommand = 30021;
constexpr char kPassword[] = "Pw9secret";

// A visible top-level window of the process with that text, or null.
HWND FindTopLevel(DWORD process, const char* text)
{
    struct Search {
        DWORD process;
        const char* text;
        HWND found;
    } search{process, text, nullptr};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(hWnd, &owner);
            char title[256] = {};
            if (owner == s->process && IsWindowVisible(hWnd) && GetWindowTextA(hWnd, title, sizeof title) > 0 &&
                std::string(title) == s->text) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND parent, const char* windowClass)
{
    struct Search {
        const char* windowClass;
        HWND found;
    } search{windowClass, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == s->windowClass) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PostTab(HWND control)
{
    PostMessageA(control, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageA(control, WM_KEYUP, VK_TAB, 0xC00F0001);
}

void PostText(HWND control, const std::string& text)
{
    for (char c : text)
        PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

TEST(PeltomarkEndToEndHtmlDialog, AddAccountOpensTheFormAndItsSubmissionReachesTheServerWithoutThePassword)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" logged in") > 0; }, 30000)) << "no login";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kAddAccountCommand, 0));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindTopLevel(program.ProcessId(), "HTML")) != nullptr; }, 30000))
        << "no HTML window";
    HWND browser = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browser = FindDescendant(dialog, kBrowserClass)) != nullptr; }, 30000))
        << "the dialog shows no page";
    // The form's fields in order: department, user, password, password again, limit, time-out.
    PostTab(browser);  // the department keeps its first choice
    PostTab(browser);
    PostText(browser, "demo");
    PostTab(browser);
    PostText(browser, kPassword);
    PostTab(browser);
    PostText(browser, kPassword);
    PostText(browser, "\r");
    if (!WaitUntil([&] { return server.LogCount("add-account request") > 0; }, 30000)) {
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        ScreenPixels pixels;
        if (pixels.Capture(rect))
            pixels.SaveAsPpm("PeltomarkEndToEndHtmlDialog.ppm");
        FAIL() << "no add-account request reached the server (see PeltomarkEndToEndHtmlDialog.ppm)";
    }
    EXPECT_EQ(server.LogCount("add-account request: department 1, user demo, limit 1, overtime 5, comment  (sequence"),
              1u);
    // The line above is written only for a whole 0x0B30 packet; a session's list of request
    // types keeps only its first few thousand, which a loaded run's pushes and polls can fill.
    for (const std::string& line : server.Log())
        EXPECT_EQ(line.find(kPassword), std::string::npos) << "the password was logged: " << line;
    EXPECT_EQ(MarketTempFolder::ReadBytes(folder.Path() + "Setting\\runlog.dat").find(kPassword), std::string::npos)
        << "the program's run log holds the password";
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open after the submission";
}

}  // namespace
