// The shell's answers to the main command handler: the main frame's bars, the password and
// multi-period dialogs as real windows, the table tabs dialog; and the start-up's seam report.
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include <cstring>
#include <string>
#include "chartlib/panes/KLineAnswerHooks.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/ViewNewSplit.h"
#include "tickdesk/settings/OrnTabManageSet.h"
#include "tickdesk/shell/DlgChangePassword.h"
#include "tickdesk/shell/ProgramComposition.h"
#include "tickdesk/shell/ShellMainCommands.h"
#include "tickdesk/shell/ToolBarEx.h"

namespace {

// Calls the shell's command services against a running application and its main frame, and checks
// the result on the real windows. The dialog calls block until the dialog ends, so each test first
// sets up a ModalCloser that fills in and ends the dialog from inside. The ex-rights tests read
// the mode back through the installed query; the mode is static and outlives a test, so they set
// it before they rely on it. The seam report tests need no application and stand outside the
// fixture.
class ShellMainCommandsTest : public PageTestApp {
protected:
    ShellMainCommands services;
};

TEST_F(ShellMainCommandsTest, TheBarCommandsToggleTheMainFramesBarsAndTheChecksFollow)
{
    CToolBarEx* toolBar = GetMainToolBar();
    ASSERT_NE(toolBar, nullptr);
    // The toggles below count from a visible bar; had it started hidden, each later expectation
    // would be reversed.
    ASSERT_TRUE(services.IsMainFrameBarVisible(30006));
    services.ToggleMainFrameBar(30006);
    // The style bit belongs to the bar itself, so the check does not depend on whether the parent
    // windows are showing.
    EXPECT_EQ(toolBar->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_FALSE(services.IsMainFrameBarVisible(30006));
    services.ToggleMainFrameBar(30006);
    EXPECT_NE(toolBar->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_TRUE(services.IsMainFrameBarVisible(30006));

    auto* frame = static_cast<CMainFrame*>(app->m_pMainWnd);
    EXPECT_FALSE(services.IsMainFrameBarVisible(30007)) << "no drawing bar before its first use";
    // The first toggle both makes the drawing bar and shows it, so the pointer is asked for only
    // afterwards. The second toggle hides it.
    services.ToggleMainFrameBar(30007);
    ASSERT_NE(frame->GetDrawingToolBar(), nullptr);
    EXPECT_TRUE(services.IsMainFrameBarVisible(30007));
    services.ToggleMainFrameBar(30007);
    EXPECT_FALSE(services.IsMainFrameBarVisible(30007));
    EXPECT_FALSE(services.IsMainFrameBarVisible(30094)) << "no favourites bar in this build";
}

TEST_F(ShellMainCommandsTest, ThePasswordDialogStartsWithTheUserAndFillsTheAccountOnlyOnOk)
{
    PasswordAccountRecord account{};
    // Copies the eight characters without a terminator; the zeroed record supplies the end of the
    // string.
    std::memcpy(account.user, "trader01", 8);
    std::string shownUser;
    {
        // Must exist before the dialog call, which does not return until the dialog is closed. The
        // lambda posts IDOK instead of sending it, so it can return before the dialog begins to
        // end.
        ModalCloser closer("修改密码", [&](HWND hwnd) {
            char text[80] = "";
            ::GetDlgItemTextA(hwnd, kPasswordUserEdit, text, sizeof text);
            shownUser = text;
            ::SetDlgItemTextA(hwnd, kPasswordOldEdit, "old#1");
            ::SetDlgItemTextA(hwnd, kPasswordNewEdit, "new#2345");
            ::SetDlgItemTextA(hwnd, kPasswordConfirmEdit, "new#2345");
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        });
        ASSERT_TRUE(services.RunChangePasswordDialog(app->m_pMainWnd, &account));
    }
    EXPECT_EQ(shownUser, "trader01");
    EXPECT_EQ(std::string(account.user), "trader01");
    // The stored form is left open here: the test asks only that both fields were filled and that
    // the new password cannot be read in its field.
    EXPECT_NE(account.oldPassword[0], 0);
    EXPECT_NE(account.newPassword[0], 0);
    EXPECT_EQ(std::string(account.newPassword).find("new#2345"), std::string::npos) << "never in the clear";

    PasswordAccountRecord cancelled{};
    std::memcpy(cancelled.user, "trader01", 8);
    {
        ModalCloser closer("修改密码", [](HWND hwnd) { ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_FALSE(services.RunChangePasswordDialog(app->m_pMainWnd, &cancelled));
    }
    const PasswordAccountRecord zero{};
    // Compares the whole field, not just its first byte, so anything written before the cancel
    // would show.
    EXPECT_EQ(std::memcmp(cancelled.oldPassword, zero.oldPassword, sizeof zero.oldPassword), 0);
    EXPECT_EQ(std::memcmp(cancelled.newPassword, zero.newPassword, sizeof zero.newPassword), 0);
}

TEST_F(ShellMainCommandsTest, TheMultiPeriodQuestionIsTheRealDialogAndOnlyOkGoesOn)
{
    {
        ModalCloser closer("请输入分析周期", [](HWND hwnd) {
            ::SetDlgItemTextA(hwnd, 10036, "7");
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(services.AskMultiPeriod(app->m_pMainWnd));
        // Shows that the answer came from a dialog that really opened, not from a default.
        EXPECT_TRUE(closer.Acted());
    }
    {
        ModalCloser closer("请输入分析周期", [](HWND hwnd) { ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_FALSE(services.AskMultiPeriod(app->m_pMainWnd));
        // Matters most on the cancel path, where a call that never opened a dialog would also
        // return false.
        EXPECT_TRUE(closer.Acted());
    }
}

TEST_F(ShellMainCommandsTest, TheTableTabsDialogEditsTheLinesOnlyOnOk)
{
    CStringArray lines;
    lines.Add("沪A=82;8100;1101;股票");
    lines.Add("主板=82;8100;2101;港股");
    {
        // The selection and the delete command are sent, so the row is gone before the posted OK
        // is handled. Row 0 is 沪A, which leaves 主板 as the one line.
        ModalCloser closer("定义常用TAB页", [](HWND hwnd) {
            // The first row goes; the other stays.
            ::SendDlgItemMessageA(hwnd, kTabManageList, LB_SETCURSEL, 0, 0);
            ::SendMessageA(hwnd, WM_COMMAND, kTabManageDelete, 0);
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        }, ModalCloser::Command(IDOK));  // one row only
        ASSERT_TRUE(EditTableTabs(app->m_pMainWnd, lines));
    }
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_STREQ(lines[0], "主板=82;8100;2101;港股");
    {
        // Starts from the single line left by the first part and deletes it in the dialog. The
        // line must still be there afterwards, so the dialog may not edit the caller's array
        // before OK.
        ModalCloser closer("定义常用TAB页", [](HWND hwnd) {
            ::SendDlgItemMessageA(hwnd, kTabManageList, LB_SETCURSEL, 0, 0);
            ::SendMessageA(hwnd, WM_COMMAND, kTabManageDelete, 0);
            ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
        }, ModalCloser::Command(IDCANCEL));
        EXPECT_FALSE(EditTableTabs(app->m_pMainWnd, lines));
    }
    ASSERT_EQ(lines.GetSize(), 1) << "a cancel leaves the lines";
}

// The report's lines: a seam is installed, neutral with its installer, or missing; a neutral
// entry no linked seam declares is unknown; two seams of one name are installed only together.
TEST(SeamReport, EachSeamIsInstalledNeutralOrMissing)
{
    const std::vector<SeamState> states = {{"Alpha", true}, {"Beta", false}, {"Gamma", false},
                                           {"Alpha", true}, {"Epsilon", true}, {"Epsilon", false}};
    const std::vector<NeutralSeam> neutral = {{"Gamma", "the trading issue"}, {"Delta", "the news issue"}};
    // One line for each name in order of first appearance, then the unknown names. The two
    // installed Alphas fold into one line; Epsilon is installed once and not the other time, so it
    // counts as missing. Gamma is not installed either, but its neutral entry turns "missing" into
    // "neutral" with the reason.
    const std::vector<std::string> expected = {"installed Alpha", "missing Beta", "neutral Gamma: the trading issue",
                                               "missing Epsilon", "unknown Delta"};
    EXPECT_EQ(DescribeSeams(states, neutral), expected);
}

TEST(SeamReport, ASetterRecordsWhetherItWasGivenARealForm)
{
    // Static, so the seam is declared once for the process even if the test is repeated in the
    // same run.
    static const int slot = DeclareSeam("ShellTestSeam");
    // Gives 1 for installed, 0 for declared but not installed and -1 for a name not in the list,
    // so a lost declaration is not mistaken for an empty seam.
    auto stateOf = [] {
        for (const SeamState& state : GetSeamStates())
            if (state.name == "ShellTestSeam")
                return state.installed ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(stateOf(), 0) << "declared, not installed";
    void (*hook)() = [] {};
    MarkSeamInstalled(slot, IsSeamArgument(hook));
    EXPECT_EQ(stateOf(), 1);
    void (*none)() = nullptr;
    MarkSeamInstalled(slot, IsSeamArgument(none));
    EXPECT_EQ(stateOf(), 0) << "a null hook is the neutral answer again";
    struct Plain {
        int value;
    };
    // The member is zero on purpose: a zero value must not be taken for a null hook.
    EXPECT_TRUE(IsSeamArgument(Plain{0})) << "a value without a null state is a real form";
}

}  // namespace

namespace {

// The frame's ex-rights mode is what the K-line overlays read.
TEST_F(ShellMainCommandsTest, TheChartsReadTheFramesExRightsMode)
{
    InstallExRightsQuery();
    // Fetched once and called after each mode change, so the query has to read the current mode at
    // every call and not one kept from the installation.
    ExRightsModeQuery query = GetExRightsModeQuery();
    ASSERT_NE(query, nullptr);
    // Mode 0 comes last, which also leaves the static mode at 0 when the test ends.
    const std::pair<int, int> cases[] = {{1, 0x20000}, {2, 0x40000}, {0, 0}};
    for (const auto& [mode, flags] : cases) {
        CZqChildFrame::SetExRightsMode(mode);
        EXPECT_EQ(query(), flags) << "mode " << mode;
    }
}

}  // namespace

namespace {

// The split stock pool's step: the page under the split frame hides and the frame keeps it.
TEST_F(ShellMainCommandsTest, HidingTheTopPageHidesTheSplitViewInItsFrame)
{
    CZqChildFrame* frame = FindPageFrame(28497, TRUE);
    ASSERT_NE(frame, nullptr);
    // The casts check that this page id really yields a split frame with a split view; the steps
    // below have no meaning on another kind.
    auto* split = dynamic_cast<CChildFrameSplit*>(frame);
    ASSERT_NE(split, nullptr);
    auto* view = dynamic_cast<CViewNewSplit*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The null call comes first, while the view is still visible; after the real call it could no
    // longer show that nothing was hidden.
    services.HideTopPage(nullptr);
    EXPECT_NE(view->GetStyle() & WS_VISIBLE, 0u) << "no page: nothing hides";
    services.HideTopPage(view);
    EXPECT_EQ(view->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(split->GetHiddenView(), view);
}

}  // namespace

namespace {

// A multi-chart page applies the ex-rights commands itself: forward switches, Alt+F10 steps.
TEST_F(ShellMainCommandsTest, AMultiChartPageAppliesTheExRightsModeItself)
{
    CZqChildFrame* frame = FindPageFrame(30066, TRUE);
    ASSERT_NE(frame, nullptr);
    auto* multi = dynamic_cast<CViewCutPage*>(frame->GetActiveView());
    ASSERT_NE(multi, nullptr);
    InstallExRightsQuery();
    ExRightsModeQuery mode = GetExRightsModeQuery();
    // The steps below build on each other, so they need a known start.
    CZqChildFrame::SetExRightsMode(0);
    // Each pair is a command and the flags after it, and the order matters. 30135 sets 0x20000
    // from 0 and, given again, clears it. 30136 sets 0x40000, from which 30139 steps to 0, 0x20000
    // and 0x40000 in turn. 30138 then goes from 0x40000 back to 0.
    const std::pair<UINT, int> steps[] = {{30135, 0x20000}, {30135, 0}, {30136, 0x40000}, {30139, 0},
                                          {30139, 0x20000}, {30139, 0x40000}, {30138, 0}};
    for (const auto& [command, flags] : steps) {
        services.ApplyExRightsMode(multi, command);
        EXPECT_EQ(mode(), flags) << command;
    }
    // The mode is 0 here and 30136 would set 0x40000 on a real page, so a 0 afterwards shows that
    // the command was dropped.
    services.ApplyExRightsMode(nullptr, 30136);
    EXPECT_EQ(mode(), 0) << "no multi-chart page: nothing changes";
}

}  // namespace
