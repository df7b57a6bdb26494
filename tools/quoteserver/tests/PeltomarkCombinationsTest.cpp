// End to end: 定义画面... (30093) sent to Peltomark.exe's main window, as its 工具 menu does,
// opens the sheet "系统设置" on its 指标组合设置 page, which writes the default combination
// into the program's settings file and lists its indicators.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// Sends the settings command to the running program and inspects the sheet it opens from outside,
// through window messages and the settings file. A Search carries the wanted process and title
// into the shared FindTitled callback and the match back out; TopLevelTitled uses it for the sheet
// and ChildTitled for the page inside it. RemoteText and RemoteLine then read the controls, with
// timeouts so that a hung program fails the test instead of blocking it.
struct Search {
    DWORD process;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data)
{
    auto& s = *reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    // A window counts as visible only if its parents are too, so a page of the sheet is found only
    // while it is showing. The title must match in full.
    if (owner == s.process && IsWindowVisible(window) && lstrcmpA(text, s.title) == 0) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND TopLevelTitled(DWORD process, const char* title)
{
    Search search{process, title, nullptr};
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The parent must not be null: EnumChildWindows would then go through the top-level windows
// instead.
HWND ChildTitled(HWND parent, DWORD process, const char* title)
{
    Search search{process, title, nullptr};
    EnumChildWindows(parent, FindTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A list box line of another process: the system carries the text across for LB_GETTEXT, in
// the list's own character set (Wine hands a Unicode list's line over as UTF-16).
std::string RemoteLine(HWND list, int line)
{
    DWORD_PTR length = 0;
    char buffer[512] = {};
    // For a line that does not exist the list answers LB_ERR, -1, which as an unsigned length is
    // huge and so ends here too. The length leaves out the terminator, hence >= and not >.
    if (!SendMessageTimeoutA(list, LB_GETTEXTLEN, line, 0, SMTO_ABORTIFHUNG, 10000, &length) || length >= sizeof buffer)
        return "(no line)";
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 10000, &result))
        return "(no answer)";
    // "VOL" in UTF-16 is the bytes 56 00 4F 00 4C 00, so a zero second byte in a text longer than
    // one character gives it away. A one-character ANSI line also has a zero there, its
    // terminator, which is why length 1 is left out.
    if (length > 1 && buffer[0] != '\0' && buffer[1] == '\0') {
        char narrow[256] = {};
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(buffer), -1, narrow, sizeof narrow, nullptr, nullptr);
        return narrow;
    }
    return buffer;
}

// Asks with WM_GETTEXT because GetWindowText does not fetch the text of a control in another
// process.
std::string RemoteText(HWND window)
{
    char buffer[256] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 10000,
                             &result))
        return "(no answer)";
    return buffer;
}

}  // namespace

TEST(PeltomarkEndToEndCombinations, TheToolsCommandOpensTheCombinationsPageWithTheDefaultCombination)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    ASSERT_NE(ActivePage(MdiClientOf(report)), nullptr);

    // Posted, not sent: a send would hold the test here for as long as the command's handler runs.
    ASSERT_TRUE(PostMessageA(program.MainWindow(), WM_COMMAND, 30093, 0));
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = TopLevelTitled(program.ProcessId(), "系统设置")) != nullptr; }, 20000))
        << "30093 opened no settings sheet";
    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (page = ChildTitled(sheet, program.ProcessId(), "指标组合设置")) != nullptr; }, 10000))
        << "the sheet does not show the combinations page";
    EXPECT_EQ(RemoteText(GetDlgItem(page, 10219)), "缺省");
    const HWND list = GetDlgItem(page, 10211);
    DWORD_PTR lines = 0;
    ASSERT_TRUE(SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 10000, &lines));
    ASSERT_EQ(lines, 2u) << "VOL and MACD of the default formulas";
    // rfind with position 0 can match only at the start, so 0 means the line begins with the name,
    // whatever follows it.
    EXPECT_EQ(RemoteLine(list, 0).rfind("VOL", 0), 0u) << RemoteLine(list, 0);
    EXPECT_EQ(RemoteLine(list, 1).rfind("MACD", 0), 0u) << RemoteLine(list, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 10057))) << "缺省 cannot be deleted";

    char stored[64] = {};
    // Read while the sheet is still open, so the entry cannot come from closing it.
    GetPrivateProfileStringA("我的收藏夹", "缺省", "", stored, sizeof stored, (folder.Path() + "Setting\\Peltomark.ini").c_str());
    EXPECT_STREQ(stored, "VOL;MACD");
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 20000)) << "the sheet did not close";
}
