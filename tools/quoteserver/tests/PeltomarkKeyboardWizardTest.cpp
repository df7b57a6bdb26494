// End to end: keys typed on Peltomark.exe's quote report open the formula library's keyboard
// wizard; its command rows reach the page frame: "10" and Enter bring the information page
// (CViewInfo, with its text control 256) forward.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr int kWizardList = 101;
constexpr int kWizardEdit = 102;
constexpr int kInfoTextControl = 256;

HWND ShownWizard(DWORD process)
{
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == s.process && IsWindowVisible(window) && lstrcmpA(name, "CWndKeyboard") == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int ListCount(HWND list)
{
    DWORD_PTR count = 0;
    return SendToProgram(list, LB_GETCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

// A row's text length (its text stays in the program's process).
int ListRowLength(HWND list, int row)
{
    DWORD_PTR length = 0;
    if (!SendToProgram(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0, &length) || static_cast<LRESULT>(length) == LB_ERR)
        return -1;
    return static_cast<int>(length);
}

// A page's title and its windows, for a failure's message.
std::string Describe(HWND page)
{
    char title[128] = {};
    GetWindowTextA(page, title, sizeof title);
    std::string out = std::string("\"") + title + "\":";
    EnumChildWindows(
        page,
        [](HWND child, LPARAM data) -> BOOL {
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            *reinterpret_cast<std::string*>(data) += " " + std::string(name) + "#" + std::to_string(GetDlgCtrlID(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

}  // namespace

TEST(PeltomarkEndToEndKeyboardWizard, TenAndEnterOnTheReportOpenTheInformationPage)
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
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);
    ASSERT_EQ(FindWindowExA(reportPage, nullptr, nullptr, nullptr) != nullptr, true);

    // The first figure typed on the report's grid opens the wizard with it (the program takes
    // the key-down: no character follows it).
    PostMessageA(report, WM_KEYDOWN, '1', 1);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = ShownWizard(program.ProcessId())) != nullptr; }, 20000))
        << "the typed figure opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, kWizardEdit);
    const HWND list = GetDlgItem(wizard, kWizardList);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    PostMessageA(edit, WM_CHAR, '0', 1);
    char typed[16] = {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            SendMessageTimeoutA(edit, WM_GETTEXT, sizeof typed, reinterpret_cast<LPARAM>(typed), SMTO_ABORTIFHUNG,
                                5000, nullptr);
            return std::string(typed) == "10";
        },
        20000))
        << "the field holds \"" << typed << "\"";
    // The command row 10 (热键F10 个股资讯) comes first; the rows are listed.
    const int commandRow = static_cast<int>(std::strlen("    10 热键F10 个股资讯"));  // GBK bytes
    ASSERT_TRUE(WaitUntil([&] { return ListCount(list) > 0 && ListRowLength(list, 0) == commandRow; }, 20000))
        << ListCount(list) << " rows, the first of " << ListRowLength(list, 0) << " bytes";
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);

    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            page = ActivePage(client);
            return page != nullptr && page != reportPage && FindWindowExA(page, nullptr, nullptr, nullptr) != nullptr &&
                   [&] {
                       for (HWND child = FindWindowExA(page, nullptr, nullptr, nullptr); child != nullptr;
                            child = FindWindowExA(page, child, nullptr, nullptr))
                           if (GetDlgItem(child, kInfoTextControl) != nullptr)
                               return true;
                       return false;
                   }();
        },
        30000))
        << "10 and Enter brought no information page forward: " << Describe(ActivePage(client)) << " (report page "
        << Describe(reportPage) << ")";
    char title[128] = {};
    GetWindowTextA(page, title, sizeof title);
    std::printf("the page: \"%s\"\n", title);
    EXPECT_FALSE(IsWindowVisible(wizard)) << "the wizard went with the choice";
}
