// End to end: the news ticker of a page frame logged in over the real Linkwire.dll to
// quoteserver.exe, made by the frame's ticker hook in a stand-in status bar. The server's
// dynnews.ini items come with the login's file answers, `announce 3` brings three
// announcement items (filed in the announcement file), and the frame's 30008 hides and shows
// the ticker and writes "滚动条是否显示".
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <winsock2.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/TickerHooks.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

namespace {

constexpr DWORD kLoginWait = 30000;
constexpr DWORD kAnswerWait = 20000;

HWND g_statusBar = NULL;
HWND g_owner = NULL;

// The shell's answer: the frame's ticker is the one the hook made.
class TickerCommands : public MainCommandServices {
public:
    CWnd* GetTickerWindow() override { return ::GetTickerWindow(); }
};

class DynNewsLoopback : public loopback::ServerProgramFixture {
protected:
    void SetUp() override
    {
        loopback::ServerProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        DynNewsShared& shared = GetDynNewsShared();
        shared.settings = MakeDefaultDynNewsSettings();
        status = std::make_unique<CWnd>();
        ASSERT_TRUE(status->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 26, World().main->m_hWnd,
                                     reinterpret_cast<HMENU>(4099)));
        g_statusBar = status->GetSafeHwnd();
        g_owner = frame->GetSafeHwnd();
        SetTickerHooks([]() -> CWnd* { return CreateDynNewsWnd(g_statusBar, g_owner, nullptr); },
                       []() { DestroyDynNewsWnds(nullptr); });
        previousCommands = ReplaceMainCommandServices(std::make_unique<TickerCommands>());
    }
    void TearDown() override
    {
        DestroyProgramTickers();
        SetTickerHooks(nullptr, nullptr);
        if (previousCommands)
            ReplaceMainCommandServices(std::move(previousCommands));
        if (status)
            status->DestroyWindow();
        GetDynNewsShared().owner = GetDynNewsShared().host = NULL;
        loopback::ServerProgramFixture::TearDown();
    }
    std::string LogTail() { return Output().size() > 2000 ? Output().substr(Output().size() - 2000) : Output(); }
    const std::string& Output() { return server->Output(); }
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
    std::string ControlLine(const std::string& line)
    {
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
    static int CountKind(CDynNewsWnd* wnd, int32_t kind)
    {
        int n = 0;
        for (size_t i = 0; i < wnd->GetItemCount(); ++i)
            n += wnd->GetItem(static_cast<int>(i))->kind == kind ? 1 : 0;
        return n;
    }
    static bool HasText(CDynNewsWnd* wnd, const char* text)
    {
        for (size_t i = 0; i < wnd->GetItemCount(); ++i)
            if (wnd->GetItem(static_cast<int>(i))->text == text)
                return true;
        return false;
    }

    std::unique_ptr<CWnd> status;
    std::unique_ptr<MainCommandServices> previousCommands;
};

TEST_F(DynNewsLoopback, ServerNewsAnnouncementsAndTheSwitch)
{
    CreateProgramTicker();
    auto* ticker = dynamic_cast<CDynNewsWnd*>(::GetTickerWindow());
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(::GetParent(ticker->GetSafeHwnd()), g_statusBar);
    LogIn();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Pump([&] { return HasText(ticker, "演示市场动态 指数震荡走高"); }, kAnswerWait))
        << "the server's dynnews.ini never reached the ticker\n" << LogTail();
    EXPECT_TRUE(HasText(ticker, "演示收盘点评 成交温和放大"));
    EXPECT_EQ(ControlLine("announce 3"), "ok 1");
    ASSERT_TRUE(Pump([&] { return CountKind(ticker, kDynNewsAnnounceKind) == 3; }, kAnswerWait))
        << "no announcements came\n" << LogTail();
    EXPECT_TRUE(HasText(ticker, "演示公告 3"));
    int count = 0;
    LoadFavoriteFile(&count, CDynNewsWnd::GetAnnouncementFile());
    EXPECT_EQ(count, 3);
    EXPECT_GT(ticker->GetTotal(), 0);

    CWinApp* app = AfxGetApp();
    frame->SendMessage(WM_COMMAND, 30008, 0);
    EXPECT_FALSE(ticker->IsWindowVisible());
    EXPECT_EQ(app->GetProfileInt("system", "滚动条是否显示", -1), 0);
    frame->SendMessage(WM_COMMAND, 30008, 0);
    EXPECT_TRUE((ticker->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_EQ(app->GetProfileInt("system", "滚动条是否显示", -1), 5);
}

}  // namespace
