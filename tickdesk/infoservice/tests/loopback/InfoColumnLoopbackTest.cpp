// End to end: the information-column dialog of a page frame logged in over the real
// Linkwire.dll to quoteserver.exe. Its reservation list comes from the server's graded
// tables, a reservation goes out as 20100 and the server's answer shows as the success box,
// or as the error a control command made the server send; with the quotes channel down the
// dialog says so and sends nothing.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <winsock2.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/infoservice/DlgWQZiXunInfo.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr DWORD kLoginWait = 30000;
constexpr DWORD kAnswerWait = 20000;

// The message box replacement in SetUp captures nothing, so it reaches the recorded texts through
// this function-local static. The list outlives a single test, which is why SetUp empties it.
std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

// A null handle or a failed read leaves the zeroed buffer as it is, so a missing control reads as
// an empty text; texts are cut at 2047 characters.
std::string Text(HWND hWnd)
{
    char text[2048] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

class InfoColumnLoopback : public loopback::ServerProgramFixture {
protected:
    void SetUp() override
    {
        loopback::ServerProgramFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp has to
        // be noticed here before anything is built on it.
        if (HasFatalFailure())
            return;
        // Answering IDOK at once keeps a modal box from stopping the test, since nobody is there
        // to click it.
        previousBox = SetToolMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) {
            Boxes().push_back(text);
            return IDOK;
        });
        Boxes().clear();
        GetInfoGradeRights().SetUserName("演示用户");
        GetInfoGradeRights().SetDepartmentNumber(10000);
    }
    // The dialog goes first, while the server still runs and the recorder is still installed, so a
    // box raised during its destruction is recorded and not put on screen.
    void TearDown() override
    {
        if (dialog != nullptr) {
            dialog->DestroyWindow();
            delete dialog;
        }
        SetToolMessageBox(previousBox);
        GetInfoGradeRights().Clear();
        loopback::ServerProgramFixture::TearDown();
    }
    // The end of the server's log, for a failure's message.
    std::string LogTail() { return Output().size() > 2000 ? Output().substr(Output().size() - 2000) : Output(); }
    // The server's whole output so far.
    const std::string& Output() { return server->Output(); }
    // Counts plain substring matches, so a longer line counts too: "graded function 20098" also
    // matches "graded function 20098 (no answer)".
    size_t LogCount(const std::string& text)
    {
        const std::string& out = Output();
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++n;
        return n;
    }
    // Finding stock 600000 is the sign that the login went through and the market data came. The
    // assertion ends only this method, so callers must check HasFatalFailure afterwards.
    void LogIn()
    {
        World().main->MDIActivate(frame);
        frame->ShowWindow(SW_SHOWNA);
        frame->ConnectToServers();
        StockKey key{};
        key.type = 0x1101;
        key.SetCode("600000");
        ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, kLoginWait))
            << "the login never brought the market\n" << LogTail();
    }
    // The mode is set before Create so that it already holds while the window is being made.
    // TearDown deletes the one dialog held in the field, so call this once a test.
    void Open(int mode)
    {
        dialog = new CDlgWQZiXunInfo(frame);
        dialog->m_nMode = mode;
        ASSERT_TRUE(dialog->Create(IDD_WQ_ZIXUN_INFO, frame));
        dialog->ShowWindow(SW_SHOWNA);
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    // A line to the server's control port; its answer line.
    std::string Control(const std::string& line)
    {
        // The server prints its control port on a line of its own; the 9 skips the newline, the
        // seven letters and the blank, so a line "control 5012" gives atoi the 5012.
        const size_t at = Output().find("\ncontrol ");
        if (at == std::string::npos)
            return "no control port";
        const auto controlPort = static_cast<u_short>(std::atoi(Output().c_str() + at + 9));
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(controlPort);
        DWORD timeout = 10000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string answer;
        // A refused connection, a closed one or ten seconds of silence gives an empty or partial
        // answer, which then fails the caller's comparison with "ok".
        if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::string text = line + "\n";
            send(s, text.data(), static_cast<int>(text.size()), 0);
            char c;
            while (recv(s, &c, 1, 0) == 1 && c != '\n')
                answer += c;
        }
        closesocket(s);
        return answer;
    }
    // SendMessage returns when the dialog has handled the button; the server's answer comes later,
    // so callers pump messages until a box is recorded.
    void Submit(const char* phone, const char* email)
    {
        ::SetWindowTextA(Item(IDC_ZX_PHONE), phone);
        ::SetWindowTextA(Item(IDC_ZX_EMAIL), email);
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
    }

    CDlgWQZiXunInfo* dialog = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
};

TEST_F(InfoColumnLoopback, ReservationListAndAReservationOverTheQuotesChannel)
{
    LogIn();
    if (HasFatalFailure())
        return;
    Open(CDlgWQZiXunInfo::kReservation);
    ASSERT_TRUE(Pump([&] { return dialog->Tree().GetCount() == 3; }, kAnswerWait))
        << "no reservation list came\n" << LogTail();
    EXPECT_EQ(Text(dialog->GetSafeHwnd()), "预约功能申请");
    EXPECT_EQ(Text(Item(IDOK)), "我要预约");
    EXPECT_EQ(Text(Item(IDC_ZX_NAME)), "演示用户");
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_ZX_REFRESH))) << "刷新 goes once the answer came";
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "名称: 一对一投资咨询 \r\n说明: 投资顾问电话回访, 解答您的投资问题");
    EXPECT_EQ(LogCount("graded function 20105"), 1u);

    // A reservation: the e-mail's ";" and "," go as blanks, the server's answer shows.
    Submit("010-1234567", "ab;c@de.f,");
    ASSERT_TRUE(Pump([&] { return !Boxes().empty(); }, kAnswerWait)) << LogTail();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"预约成功,我们的工作人员将尽快与您联系"});
    EXPECT_EQ(LogCount("graded function 20100"), 1u);
    EXPECT_EQ(Output().find("ab c@de.f"), std::string::npos) << "the server never logs the contact fields";
    EXPECT_EQ(Output().find("010-1234567"), std::string::npos);

    // The server refuses the next one with its own text.
    Boxes().clear();
    // The command is acknowledged before the reservation is sent, so the error is already in place
    // when 20100 reaches the server.
    ASSERT_EQ(Control("graded 20100 5 已预约"), "ok");
    Submit("010-1234567", "ab@cd.e");
    ASSERT_TRUE(Pump([&] { return !Boxes().empty(); }, kAnswerWait)) << LogTail();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"已预约"});

    // A failed check sends nothing.
    Boxes().clear();
    Submit("16a", "ab@cd.e");
    ASSERT_TRUE(Pump([&] { return !Boxes().empty(); }, kAnswerWait));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"请填写必要的联系电话,以便我们的工作人员及时与你联系"});
    EXPECT_EQ(::GetFocus(), Item(IDC_ZX_PHONE));
    // The condition is never true, so Pump runs its full time and a wrongly sent request would get
    // into the log. The count stays at 2, from the two reservations above.
    Pump([] { return false; }, 300);
    EXPECT_EQ(LogCount("graded function 20100"), 2u);
}

TEST_F(InfoColumnLoopback, FeedbackColumnsTreeFromTheServer)
{
    LogIn();
    if (HasFatalFailure())
        return;
    Open(CDlgWQZiXunInfo::kFeedback);
    // Five items are the whole tree: two roots, two children of the first and one grandchild under
    // the second child.
    ASSERT_TRUE(Pump([&] { return dialog->Tree().GetCount() == 5; }, kAnswerWait)) << LogTail();
    CTreeCtrl& tree = dialog->Tree();
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tree.GetItemText(first), CString("晨会纪要"));
    HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tree.GetItemText(second), CString("个股点评"));
    EXPECT_EQ(tree.GetNextSiblingItem(second), nullptr) << "two roots, 1 and 2";
    HTREEITEM eleven = tree.GetChildItem(first);
    ASSERT_NE(eleven, nullptr);
    HTREEITEM twelve = tree.GetNextSiblingItem(eleven);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(tree.GetItemText(twelve), CString("行业研究"));
    ASSERT_NE(tree.GetChildItem(twelve), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(twelve)), CString("医药行业"));

    // Feedback with commas goes with blanks in their place.
    ::SetWindowTextA(Item(IDC_ZX_NAME), "010-1234567");
    ::SetWindowTextA(Item(IDC_ZX_PHONE), "13912345678");
    ::SetWindowTextA(Item(IDC_ZX_EMAIL), "ab@cd.e");
    ::SetWindowTextA(Item(IDC_ZX_DESCRIPTION), "好,很好,非常好");
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Pump([&] { return !Boxes().empty(); }, kAnswerWait)) << LogTail();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"谢谢您的宝贵意见和建议"});
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "");
    // The count below would also accept an unanswered request, as its text is the beginning of
    // that longer one; this check rules that out.
    EXPECT_EQ(LogCount("graded function 20098 (no answer)"), 0u);
    EXPECT_EQ(LogCount("graded function 20098"), 1u);
}

TEST_F(InfoColumnLoopback, ChannelDownShowsRedAndSendsNothingUntilRefresh)
{
    // Not logged in: channel 1 has no session.
    Open(CDlgWQZiXunInfo::kReservation);
    // No pumping is needed here: the text is already set when Create and ShowWindow return.
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "无法连接到服务器...");
    EXPECT_EQ(dialog->Description().GetCtrlColor(), RGB(255, 0, 0));
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_ZX_REFRESH)));
    LogIn();
    if (HasFatalFailure())
        return;
    // Logging in does not make the waiting dialog ask by itself; the list request goes out only on
    // the refresh command below.
    EXPECT_EQ(LogCount("graded function 20105"), 0u) << "nothing was sent while the channel was down";
    dialog->SendMessage(WM_COMMAND, IDC_ZX_REFRESH, 0);
    ASSERT_TRUE(Pump([&] { return dialog->Tree().GetCount() == 3; }, kAnswerWait)) << LogTail();
    EXPECT_EQ(LogCount("graded function 20105"), 1u);
}

}  // namespace
