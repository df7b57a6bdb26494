// End to end: the select-stock dialog of Peltomark.exe's first tool button (30088) hands a
// typed key to the keyboard wizard, and the wizard's choice reaches the active page frame,
// which opens the security's page.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// A visible top-level window of the process by class (null: any) and title (null: any).
HWND FindTopLevel(DWORD process, const char* windowClass, const char* title)
{
    // EnumWindows passes its callback a single LPARAM, and a lambda that serves as a plain
    // function pointer can't capture, so filters and result travel together in this struct. found
    // stays null when no window matches, which lets callers poll until it isn't.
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
            // Both names are cut at 63 bytes, so a longer title or class given as a filter would
            // not match.
            char name[64] = {}, text[64] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, text, sizeof text);
            if (owner == s.process && IsWindowVisible(window) &&
                (s.windowClass == nullptr || lstrcmpA(name, s.windowClass) == 0) &&
                (s.title == nullptr || lstrcmpA(text, s.title) == 0)) {
                s.found = window;
                // Returning FALSE ends the enumeration at the first match, so that a later window
                // can't overwrite it.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(PeltomarkEndToEndSelectStock, TypingInTheDialogOpensTheWizardWhoseChoiceReachesTheFrame)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    // Remembered so that the last wait can tell a newly opened page from the one that was already
    // active.
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);

    // Posted, not sent: a send would return only once the command's handler does, and a handler
    // that runs its dialog modally would hold the test here.
    PostMessageA(reportPage, WM_COMMAND, 30088, 0);
    HWND dialog = nullptr;
    // The predicate assigns as it tests, so dialog holds the handle of the poll that succeeded.
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindTopLevel(program.ProcessId(), nullptr, "选择股票")) != nullptr; },
                          20000))
        << "30088 opened no select-stock dialog";
    const HWND stocks = GetDlgItem(dialog, 1037);
    ASSERT_NE(stocks, nullptr);
    // The dialog paints: the securities list's white shows on the screen.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The pixel is read from the screen, not from the window, so it proves what is really
            // displayed; another window covering that corner would fail the check. The point lies
            // 8 pixels inside the bottom right corner: a list ending at (500, 400) is probed at
            // (492, 392).
            RECT rect{};
            GetWindowRect(stocks, &rect);
            HDC screen = GetDC(nullptr);
            const COLORREF pixel = GetPixel(screen, rect.right - 8, rect.bottom - 8);
            ReleaseDC(nullptr, screen);
            return pixel == RGB(255, 255, 255);
        },
        20000))
        << "the dialog does not paint";
    PostMessageA(stocks, WM_KEYDOWN, '6', 1);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = FindTopLevel(program.ProcessId(), "CWndKeyboard", nullptr)) != nullptr; },
                          20000))
        << "the typed key opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, 102);
    ASSERT_NE(edit, nullptr);
    // WM_SETTEXT replaces the whole content, so the edit holds 600000 whatever the first key left
    // in it. The send returns after the text is set, or after 5 seconds at most; Return is posted
    // afterwards so that it finds the full code.
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("600000"), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);

    // A destroyed dialog and a merely hidden one both count as closed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000))
        << "the wizard's answer did not close the dialog";
    HWND page = nullptr;
    char title[128] = {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The title is read again at each poll, so the text printed below belongs to the page
            // that ended the wait. It is printed for information and not checked.
            page = ActivePage(client);
            GetWindowTextA(page, title, sizeof title);
            return page != nullptr && page != reportPage;
        },
        20000))
        << "the frame took no dropped stock";
    std::printf("the page: \"%s\"\n", title);
}

}  // namespace
