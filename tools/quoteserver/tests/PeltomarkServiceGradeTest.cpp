// End to end: 资讯 → 连接到资讯... (command 30244) in Peltomark.exe opens the grade wizard
// "用户等级申请向导"; it downloads the user, grade and service tables of the loopback server,
// shows the grade-by-column matrix, and 下一步, 一年 and 申请 lead through the confirmation and
// the agreement to the server's acceptance of an application with the server's own fee.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr UINT kConnectInfoCommand = 30244;
constexpr char kWizardCaption[] = "用户等级申请向导";

std::string TextOf(HWND hWnd)
{
    // The zeroed buffer makes a failed or timed-out send read as an empty string. WM_GETTEXT is
    // sent because GetWindowText can't fetch the text of a control in another process. Text beyond
    // 4095 bytes is cut.
    char text[4096] = {};
    SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                        nullptr);
    return text;
}

// A message box of the process owned by the window: its text, pressing the button; empty
// while there is none.
std::string AnswerMessageBox(DWORD process, HWND owner, WPARAM button)
{
    // Carries the filters into the EnumWindows callback and the text back out; the text stays
    // empty when no box matches.
    struct Box {
        DWORD process;
        HWND owner;
        WPARAM button;
        std::string text;
    } box{process, owner, button, {}};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* b = reinterpret_cast<Box*>(lParam);
            DWORD p = 0;
            GetWindowThreadProcessId(hWnd, &p);
            // Three things single out the box: the process, the exact owner window and a control
            // 0xFFFF, from which the message is read. A window of the same owner without that
            // control is passed over.
            if (p != b->process || GetWindow(hWnd, GW_OWNER) != b->owner || GetDlgItem(hWnd, 0xFFFF) == nullptr ||
                !IsWindowVisible(hWnd))
                return TRUE;
            // The text is read before the button is pressed, since the press closes the box and
            // its controls with it.
            b->text = TextOf(GetDlgItem(hWnd, 0xFFFF));
            PostMessageA(hWnd, WM_COMMAND, b->button, 0);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    // A non-empty result means that the button press is already posted, so a caller that polls
    // must stop at the first text it gets.
    return box.text;
}

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    // The byte 0x01 ends a field rather than separating two, so whatever follows the last one is
    // dropped: a, 0x01, b, 0x01, c gives the two fields a and b. Two terminators in a row give an
    // empty field, which keeps the later indices in place.
    for (size_t start = 0, end; (end = text.find('\x01', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    return fields;
}

TEST(PeltomarkEndToEndServiceGrade, ConnectMenuRunsTheWizardToAnAcceptedApplication)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr) << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" logged in") > 0; }, 30000)) << "no login";
    // Commands wait until one visible top-level window is left, so that no start-up window is
    // still in the way.
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const DWORD process = program.ProcessId();

    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kConnectInfoCommand, 0));
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = VisibleWindowOf(process, kWizardCaption)) != nullptr; }, 30000))
        << "no " << kWizardCaption << " window";
    // The heading serves as the sign that the tables have arrived. The matrix and label checks
    // below read once without waiting, so they depend on it.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(wizard, 10404)) == "等级对应服务明细表"; }, 30000))
        << "the wizard stays on " << TextOf(GetDlgItem(wizard, 10404));
    // Exactly one request for each function: a missing download fails here, and so does a repeated
    // one.
    for (const char* function : {"20056", "20012", "20037", "20111"})
        EXPECT_EQ(server.LogCount(std::string("graded function ") + function), 1u) << function;
    const HWND matrix = GetDlgItem(wizard, 10401);
    ASSERT_EQ(RowCount(matrix), 3);
    EXPECT_EQ(RemoteCell(matrix, process, 0, 0), "普通");
    EXPECT_EQ(RemoteCell(matrix, process, 0, 1), "△");
    EXPECT_EQ(RemoteCell(matrix, process, 0, 2), "※");
    EXPECT_EQ(RemoteCell(matrix, process, 1, 1), "●");
    EXPECT_EQ(RemoteCell(matrix, process, 2, 2), "●");
    const std::string explanation = TextOf(GetDlgItem(wizard, 10414));
    EXPECT_NE(explanation.find("晨会纪要:\r\n\t每个交易日开盘前的晨会要点"), std::string::npos) << explanation;
    EXPECT_EQ(explanation.find("宏观策略"), std::string::npos) << "a two-character site";
    EXPECT_EQ(TextOf(GetDlgItem(wizard, 10408)), "您目前等级：普通") << "the user answer's rank";
    EXPECT_EQ(TextOf(GetDlgItem(wizard, 10409)), "您可申请最高等级：高级");

    // The button 10397 is pressed twice in this test, first for the next step and then to apply.
    // The wait for the fee heading keeps the presses apart, so that the second one meets the fee
    // page.
    PostMessageA(wizard, WM_COMMAND, 10397, 0);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(GetDlgItem(wizard, 10404)) == "等级对应费用明细表"; }, 30000))
        << "no fee table after 下一步: " << TextOf(GetDlgItem(wizard, 10404));
    EXPECT_EQ(RowCount(GetDlgItem(wizard, 10396)), 3);
    EXPECT_EQ(RemoteCell(GetDlgItem(wizard, 10396), process, 1, 3), "1200");
    // The index counts from 0, so 2 is the third entry. CB_SETCURSEL raises no selection-change
    // notification; that the choice was taken shows in the confirmation text, which names one
    // year. It is sent, not posted, so that the selection is in place before the press below.
    SendMessageTimeoutA(GetDlgItem(wizard, 10403), CB_SETCURSEL, 2, 0, SMTO_ABORTIFHUNG, 10000, nullptr);
    PostMessageA(wizard, WM_COMMAND, 10397, 0);  // 申请

    std::string question;
    // The call that returns the question has also answered it with Yes, which leads on to the
    // agreement window.
    ASSERT_TRUE(WaitUntil([&] { return !(question = AnswerMessageBox(process, wizard, IDYES)).empty(); }, 30000))
        << "no confirmation";
    EXPECT_EQ(question, "您选择的申请方式是：会员模式（元）\r\n您选择的申请等级是：高级，缴费时间是一年，缴费金额为：1200");
    HWND agreement = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (agreement = VisibleWindowOf(process, "资讯等级申请协议")) != nullptr; }, 30000))
        << "no agreement window";
    PostMessageA(agreement, WM_COMMAND, IDOK, 0);  // 同意
    std::string success;
    // The agreement must be accepted first; the result box is then looked for under the same
    // owner, the wizard.
    ASSERT_TRUE(WaitUntil([&] { return !(success = AnswerMessageBox(process, wizard, IDOK)).empty(); }, 30000))
        << "no answer to the application";
    EXPECT_EQ(success, "恭喜您已成功升级高级等级，下次登陆时自动生效。");
    // A wizard that stays open is reported without ending the test, so the application's fields
    // are still checked.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wizard); }, 30000)) << "the wizard did not close";

    // The loop runs through all sessions and keeps the last text that mentions c_fee_type. With
    // none, application stays empty and the field count below fails.
    std::string application;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        for (const std::string& text : s.gradedTexts)
            if (text.find("c_fee_type") != std::string::npos)
                application = text;
    const std::vector<std::string> fields = Fields(application);
    // Fatal on purpose: the checks below index up to fields[20], which would be out of range in a
    // shorter list.
    ASSERT_EQ(fields.size(), 22u) << application;
    EXPECT_EQ(fields[14], "4");
    // The same 1200 was read from the fee table and from the confirmation, so the amount is
    // followed from the display to the request.
    EXPECT_EQ(fields[15], "1200");
    EXPECT_EQ(fields[17], "2") << "the current rank of the user answer";
    EXPECT_EQ(fields[18], "3");
    EXPECT_EQ(fields[20], "2");
}

}  // namespace
