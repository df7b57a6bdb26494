// The real program, started with "/seamreport", reports every seam its files declare: each is
// installed by the start-up or listed as neutral with what will install it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// Reads lines of the form "state name: details" into name -> state. False means only that the file
// can't be opened yet, which keeps the caller polling. The map isn't cleared, so a name that comes
// again takes the later state.
bool ReadReport(const std::string& path, std::map<std::string, std::string>& seams, std::string& whole)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    whole = text.str();
    std::istringstream lines(whole);
    for (std::string line; std::getline(lines, line);) {
        // The binary stream keeps the carriage return of each line end, which would otherwise stay
        // on a name that has no colon after it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        // "neutral Foo: later" gives the name "Foo" and the state "neutral". Without a colon, find
        // returns npos and the rest of the line is the name.
        std::string name = line.substr(space + 1);
        name = name.substr(0, name.find(':'));
        seams[name] = line.substr(0, space);
    }
    return true;
}

TEST(PeltomarkEndToEndSeams, TheStartUpInstallsEverySeamWhoseRealFormExists)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port(), "/seamreport"));
    // The report is looked for in the folder the program was installed to, under a fixed name.
    const std::string report = folder.Path() + "seamreport.txt";
    std::map<std::string, std::string> seams;
    std::string whole;
    // Tries every 200 ms for up to 90 seconds, and stops at the first read that succeeds.
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < 90000 && !ReadReport(report, seams, whole);)
        Sleep(200);
    ASSERT_FALSE(whole.empty()) << "the program wrote no seam report";

    // Seams from every layer are declared, and the start-up's own installs are seen.
    for (const char* name : {"MainCommandServices", "GridStockKeyHandler", "TechAnalysisOpener", "DataRequestSender",
                             "PageFrameOfTypeFinder", "StockListRequestMaker", "DetailPageOpener",
                             "SettingsDialogServices", "HotKeyItemEditor", "ReportTabManagerDialog", "StyleTemplateLoader"})
        EXPECT_EQ(seams[name], "installed") << name << " in\n" << whole;
    // The list above names only some seams; this pass holds every reported one to the same two
    // rules, so a new seam is covered without being added here.
    for (const auto& [name, state] : seams) {
        EXPECT_NE(state, "missing") << name << ": its real form exists but the start-up does not install it";
        EXPECT_NE(state, "unknown") << name << ": listed as neutral, but no seam of that name is linked";
    }
    if (HasFailure())
        std::printf("the program's seam report:\n%s", whole.c_str());
}

// Totals the requests over all sessions the server lists. The count covers the whole run, so
// callers note it before an action and wait for it to grow.
size_t RequestsOfType(InProcessServer& server, uint16_t type)
{
    size_t count = 0;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        for (uint16_t t : s.requestTypes)
            count += t == type;
    return count;
}

// GetFocus sees only the calling thread's windows; the program's focus has to be read through the
// thread that owns the window. The call fails unless cbSize is set.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Forward ex-rights on the K-line page: the frame sets the mode and the page asks for its
// bars again, through the shell's reload.
TEST(PeltomarkEndToEndSeams, ForwardExRightsMakesTheKLinePageAskAgain)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    // Either request type shows that the login is through and the report has asked for its quotes.
    ASSERT_TRUE(WaitUntil([&] { return RequestsOfType(server, 0x0201) + RequestsOfType(server, 0x0203) > 0; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    HWND client = report;
    // Climbs from the grid through its parents to the MDI client, ending at null if there is none.
    while (client != nullptr) {
        char name[32] = {};
        GetClassNameA(client, name, sizeof name);
        if (lstrcmpiA(name, "MDIClient") == 0)
            break;
        client = GetParent(client);
    }
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    // The point is x 40, y 37 in the grid's own coordinates, x in the low word.
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    // Posted messages to one window are taken in order, so the click is handled before Return.
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    HWND chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (chart = ActivePage(client)) != nullptr && chart != reportPage; }, 20000));
    // Counted before F5, so bars requested earlier can't pass for its answer.
    size_t kline = RequestsOfType(server, 0x0402);
    HWND focus = nullptr;
    // A posted key goes straight to the window named, not to the focus, so the test must find the
    // chart's focused child itself.
    ASSERT_TRUE(WaitUntil([&] { return (focus = FocusOf(chart)) != nullptr && IsChild(chart, focus); }, 10000))
        << "the chart page has no focus";
    PostMessageA(focus, WM_KEYDOWN, VK_F5, 1);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOfType(server, 0x0402) > kline; }, 20000)) << "F5 asked for no bars";
    // The condition is never true, which makes this a plain pause of 1.5 seconds.
    WaitUntil([] { return false; }, 1500);  // the K-line page's first requests settle
    // Counted again after the pause: if the page has asked 3 times by now, only a fourth request
    // proves the reload.
    kline = RequestsOfType(server, 0x0402);
    // The active page is looked up afresh, so the command reaches whichever page is in front after
    // F5.
    PostMessageA(ActivePage(client), WM_COMMAND, 30135, 0);
    EXPECT_TRUE(WaitUntil([&] { return RequestsOfType(server, 0x0402) > kline; }, 20000))
        << "forward ex-rights did not reload the page's bars";
}

}  // namespace
