// End to end: 资讯 → 预约功能申请 (command 30277) in Peltomark.exe opens the information-column
// dialog in reservation mode; its list comes from the loopback server's graded tables, and a
// reservation with a telephone and an e-mail goes to the server as 20100 and shows the
// server's success.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kReservationCommand = 30277;

// In and out data for one EnumWindows run, passed through its single LPARAM. found stays null
// unless the callback meets a match.
struct Search {
    DWORD process;
    const char* text;
    HWND found;
};

// The whole caption must equal the text, not just its start. Hidden windows and windows without a
// caption are passed over.
BOOL CALLBACK FindByText(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hWnd, &process);
    char text[256] = {};
    if (process == search->process && IsWindowVisible(hWnd) && GetWindowTextA(hWnd, text, sizeof text) > 0 &&
        std::string(text) == search->text) {
        search->found = hWnd;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the process with that text, or null.
HWND FindTopLevel(DWORD process, const char* text)
{
    Search search{process, text, nullptr};
    EnumWindows(FindByText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string TextOf(HWND hWnd)
{
    // WM_GETTEXT is sent because GetWindowText does not read a control's text in another process.
    // At most 511 bytes come back, and a null window or a program hanging past the timeout leaves
    // the buffer empty, so the result is "".
    char text[512] = {};
    SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                        nullptr);
    return text;
}

// A message box of the process owned by the window: its text, or empty.
std::string MessageBoxText(DWORD process, HWND owner)
{
    struct Box {
        DWORD process;
        HWND owner;
        std::string text;
    } box{process, owner, {}};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* b = reinterpret_cast<Box*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            // 0xFFFF is the control id a system message box gives its text. Together with the
            // owner it tells the box from the process's other windows.
            if (p != b->process || GetWindow(hWnd, GW_OWNER) != b->owner || GetDlgItem(hWnd, 0xFFFF) == nullptr)
                return TRUE;
            b->text = TextOf(GetDlgItem(hWnd, 0xFFFF));
            // Reading the box also presses its OK button, so a later call may find nothing: the
            // caller has to keep the text of the first successful call.
            PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box.text;
}

TEST(PeltomarkEndToEndInfoColumn, ReservationMenuOpensTheDialogAndAReservationReachesTheServer)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    // Declared before the program, so the folder is destroyed after it.
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" logged in") > 0; }, 30000)) << "no login";
    // One visible top-level window means the start-up windows are gone, so the command below is
    // not posted while they are still open.
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    // Posted, not sent: a send would return only after the command's handler, which for a modal
    // dialog means after it closes.
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kReservationCommand, 0));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindTopLevel(program.ProcessId(), "预约功能申请")) != nullptr; }, 30000))
        << "no 预约功能申请 window";
    const HWND tree = GetDlgItem(dialog, 10305);
    ASSERT_NE(tree, nullptr);
    // The list arrives from the server after the dialog appears, so the checks on the controls
    // wait for its three items. TVM_GETCOUNT carries no pointer and so works across processes.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(tree, TVM_GETCOUNT, 0, 0) == 3; }, 30000))
        << "the reservation list did not come";
    EXPECT_EQ(server.LogCount("graded function 20105"), 1u);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDOK)), "我要预约");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 10439)), "演示用户") << "the demo user of the login settings";
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 10437)).rfind("名称: 一对一投资咨询", 0), 0u);

    SendMessageA(GetDlgItem(dialog, 10438), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("010-1234567"));
    SendMessageA(GetDlgItem(dialog, 10440), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a;b@cd.e,"));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    std::string shown;
    // The assignment inside the condition saves the text in the same poll that dismisses the box.
    ASSERT_TRUE(WaitUntil([&] { return !(shown = MessageBoxText(program.ProcessId(), dialog)).empty(); }, 30000))
        << "no message box after the reservation";
    EXPECT_EQ(shown, "预约成功,我们的工作人员将尽快与您联系");
    EXPECT_EQ(server.LogCount("graded function 20100"), 1u);
    // What reached the server: department, login name, the first item's number, the
    // telephone and the e-mail with its ";" and "," as blanks, in a table of the right count.
    std::string reservation;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Every session's texts are searched for a seven-column table naming l_reservation_no;
            // if several match, the last one wins.
            for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
                for (const std::string& text : s.gradedTexts)
                    if (text.rfind("7\x01", 0) == 0 && text.find("l_reservation_no") != std::string::npos)
                        reservation = text;
            return !reservation.empty();
        },
        30000));
    std::vector<std::string> fields;
    // Each separator closes one field, so "7\x01x\x01" gives "7" and "x"; text after the last
    // separator would be dropped.
    for (size_t start = 0, end; (end = reservation.find('\x01', start)) != std::string::npos; start = end + 1)
        fields.push_back(reservation.substr(start, end - start));
    // Two leading fields, seven column names and seven values make 16, so the values start at
    // index 2 + 7 = 9 and end at 15.
    ASSERT_EQ(fields.size(), 7u * 2 + 2) << "every field ended by the separator";
    EXPECT_EQ(fields[9], "12") << "the demo user's department";
    EXPECT_FALSE(fields[10].empty()) << "the login name";
    EXPECT_EQ(fields[11], "1");
    EXPECT_EQ(fields[12], "010-1234567");
    EXPECT_EQ(fields[13], "a b@cd.e ");
    EXPECT_EQ(fields[14], "");
    EXPECT_EQ(fields[15], "1");
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 30000)) << "the dialog did not close";
}

}  // namespace
