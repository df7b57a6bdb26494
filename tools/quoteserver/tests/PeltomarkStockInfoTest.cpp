// End to end: on the quote report, the keyboard wizard's 10 opens the 资料浏览 page of the
// chosen share in Peltomark.exe; its F10 items come from the loopback server, the first item's
// text shows in the text view, and the item menu of the "^" tab shows the second item's.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// A visible top-level window of the process by class (null: any) and title (null: any).
HWND FindTopLevel(DWORD process, const char* windowClass, const char* title)
{
    // The callback can't capture, so the filters go in and the handle comes out through this one
    // struct.
    struct Search {
        DWORD process;
        const char* windowClass;
        const char* title;
        HWND found;
    } search{process, windowClass, title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {}, text[64] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, text, sizeof text);
            // A null filter is skipped by the short circuit before lstrcmpA sees it. Hidden
            // windows don't match, so a window created in advance is not reported until it shows.
            if (owner == s.process && IsWindowVisible(window) &&
                (s.windowClass == nullptr || lstrcmpA(name, s.windowClass) == 0) &&
                (s.title == nullptr || lstrcmpA(text, s.title) == 0)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Looks through all sessions of the server, logged in or not, because the program may hold more
// than one connection.
bool Asked(InProcessServer& server, uint16_t type)
{
    for (const QuoteServer::SessionInfo& session : server.Server().Sessions())
        for (uint16_t asked : session.requestTypes)
            if (asked == type)
                return true;
    return false;
}

// Adds up the requests of this type over all sessions. The test compares two counts to show that a
// later action caused a new request.
int CountAsked(InProcessServer& server, uint16_t type)
{
    int n = 0;
    for (const QuoteServer::SessionInfo& session : server.Server().Sessions())
        for (uint16_t asked : session.requestTypes)
            n += asked == type ? 1 : 0;
    return n;
}

std::string WindowText(HWND window)
{
    // Starts empty, so a view that doesn't answer within 5 seconds reads as no text and the
    // caller's poll tries again. At most 4095 bytes are returned.
    char text[4096] = "";
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                          &ignored);
    return text;
}

struct ClassSearch {
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK FindClass(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<ClassSearch*>(data);
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    // The class name must match exactly, including case, and a hidden window of the class is
    // passed over in favour of a visible one.
    if (std::string(name) == search.windowClass && ::IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows also descends into children of children, so the window may sit at any depth
// below parent. The result is null when none is visible.
HWND ChildOfClass(HWND parent, const char* windowClass)
{
    ClassSearch search{windowClass, nullptr};
    ::EnumChildWindows(parent, FindClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(PeltomarkEndToEndStockInfo, WizardTenShowsTheF10ItemsOfTheChosenShare)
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
    // Either request type proves that the report is live; the click on a row below needs a grid
    // that is already working with the server.
    ASSERT_TRUE(WaitUntil([&] { return Asked(server, 0x0201) || Asked(server, 0x0203); }, 30000))
        << "the report asked for no quotes";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);

    // Client coordinates of the grid: x is 40 and y is 27 + 10 = 37. The click comes before the
    // typed key so that a share is chosen when the wizard opens; messages posted to one window
    // keep their order.
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_CHAR, '1', 1);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = FindTopLevel(program.ProcessId(), "CWndKeyboard", nullptr)) != nullptr; },
                          20000))
        << "the typed key opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, 102);
    ASSERT_NE(edit, nullptr);
    // Replaces the content instead of adding to it: with the typed 1 already in the edit, the
    // result is 10 and not 110.
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("10"), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);

    HWND page = nullptr;
    // The active page can be null for a moment during the switch, so both null and the old report
    // page keep the wait going.
    ASSERT_TRUE(WaitUntil([&] { return (page = ActivePage(client)) != nullptr && page != reportPage; }, 20000))
        << "10 opened no page";
    ASSERT_TRUE(WaitUntil([&] { return Asked(server, 0x0502); }, 20000)) << "the page asked for no item list";
    HWND text = nullptr;
    std::string shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The view is looked up again at each poll because the page can be active before its
            // text view exists. rfind with position 0 tests for a prefix, so the item's title must
            // open the text.
            text = ChildOfClass(page, "RichEdit20A");
            shown = text != nullptr ? WindowText(text) : "";
            return shown.rfind("公司概况", 0) == 0;
        },
        30000))
        << "the first item's text is not shown: " << shown;
    EXPECT_NE(shown.find("演示证券"), std::string::npos) << shown;
    EXPECT_GE(CountAsked(server, 0x0503), 1);

    // The "^" tab, the strip's first, just above the text: its menu lists the three items,
    // and its second one shows 股本结构.
    RECT textRect{};
    GetWindowRect(text, &textRect);
    // Screen coordinates just above the view's left corner: a view at (200, 150) gives the point
    // (204, 144).
    POINT stripPoint{textRect.left + 4, textRect.top - 6};
    HWND under = nullptr;
    // WindowFromPoint returns whatever is topmost there, so the program must not be covered at
    // this spot. Getting the text view itself would mean that the strip isn't in place yet.
    ASSERT_TRUE(WaitUntil([&] { return (under = WindowFromPoint(stripPoint)) != nullptr && under != text; }, 10000));
    // Mouse messages carry coordinates relative to the window that receives them, so the point is
    // converted in place before the click is posted.
    ScreenToClient(under, &stripPoint);
    PostMessageA(under, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(stripPoint.x, stripPoint.y));
    PostMessageA(under, WM_LBUTTONUP, 0, MAKELPARAM(stripPoint.x, stripPoint.y));
    HWND menu = nullptr;
    // #32768 is the system's window class for popup menus; the title filter is null because the
    // class is enough.
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindTopLevel(program.ProcessId(), "#32768", nullptr)) != nullptr; }, 20000))
        << "the ^ tab opened no item menu";
    // Counted before the choice, so that the first item's request can't satisfy the final
    // comparison.
    const int before = CountAsked(server, 0x0503);
    // In a menu opened with nothing highlighted, the first Down marks the first item and the
    // second Down the second; Return then chooses it.
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Reads through the handle found earlier, so the text view must survive the change of
            // item.
            shown = WindowText(text);
            return shown.rfind("股本结构", 0) == 0;
        },
        30000))
        << "the second item's text is not shown: " << shown;
    // The text alone could have come from elsewhere; a higher count shows that a further 0x0503
    // request reached the server after the menu opened.
    EXPECT_GT(CountAsked(server, 0x0503), before);
}

}  // namespace
