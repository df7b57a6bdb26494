// End to end: keys typed on Peltomark.exe's quote report open the formula library's keyboard
// wizard; its command rows reach the page frame: "10" and Enter bring the information page
// (CViewInfo, with its text control 256) forward on the report's stock with its F10 text, and
// F5 on that text goes on to the stock's chart page.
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
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The client's information settings, as the demo market writes them beside the program.
    for (const std::string file : {"InfoTree.ini", "infopath.ini"})
        ASSERT_TRUE(CopyFileA((DemoFolder() + "Setting\\" + file).c_str(), folder.File("Setting\\" + file).c_str(), FALSE))
            << file;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);
    ASSERT_EQ(FindWindowExA(reportPage, nullptr, nullptr, nullptr) != nullptr, true);

    // The first row, once the report is filled and the start-up windows are gone, is the
    // report's stock.
    const auto askedForQuotes = [&] {
        for (const QuoteServer::SessionInfo& session : server.Server().Sessions())
            if (session.loggedIn)
                for (uint16_t type : session.requestTypes)
                    if (type == 0x0201 || type == 0x0203)
                        return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(askedForQuotes, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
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

    // The page opened as an information page on the report's stock: its F10 items come from
    // the loopback server and the first one's text shows in the text view.
    HWND text = nullptr;
    for (HWND child = FindWindowExA(page, nullptr, nullptr, nullptr); child != nullptr && text == nullptr;
         child = FindWindowExA(page, child, nullptr, nullptr))
        text = GetDlgItem(child, kInfoTextControl);
    ASSERT_NE(text, nullptr);
    const std::string first = "公司概况";  // GBK bytes: the first item's title in its text
    std::string shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            char buffer[256] = {};
            SendMessageTimeoutA(text, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                                5000, nullptr);
            shown = buffer;
            return shown.find(first) != std::string::npos;
        },
        30000))
        << "the text view shows \"" << shown << "\"";

    // F5 on the text leaves the information page for the stock's trend or quote page.
    PostMessageA(text, WM_KEYDOWN, VK_F5, 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const HWND now = ActivePage(client);
            return now != nullptr && now != page;
        },
        30000))
        << "F5 on the information text left the page in front: " << Describe(ActivePage(client));
}
