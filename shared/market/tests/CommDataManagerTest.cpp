// The communication data manager and its library binder against a stand-in Linkwire.dll of
// the test's own, with the channel timers' ticks driven by the test.
#include <gtest/gtest.h>
#include "CommTestSupport.h"
#include "OwnRunLog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include "shared/market/Channels.h"
#include "shared/market/RunLog.h"

namespace {

const char kSiteA[] = "行情-甲站";
const char kSiteB[] = "行情-乙站";
const char kSiteFutures[] = "期货-丙站";

class CommManagerTest : public ::testing::Test
{
protected:
    explicit CommManagerTest(const char* library = "StubLinkwire.dll") : folder_(library) {}

    // Two quote sites and one futures site; the quotes' current site is A.
    void WriteSites(bool autoLogin = true)
    {
        folder_.WriteSite(MakeSite(kSiteA, "127.0.0.1", 7001, "alice"));
        folder_.WriteSite(MakeSite(kSiteB, "127.0.0.1", 7002, "bob"));
        folder_.WriteSite(MakeSite(kSiteFutures, "127.0.0.1", 7101));
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSiteA);
        lstrcpyA(common.currentSite[1], kSiteFutures);
        common.autoLogin = autoLogin ? 1 : 0;
        folder_.WriteCommon(common);
    }

    // A private manager whose channels run no window timer: the test ticks them.
    std::unique_ptr<CommDataManager> MakeManager(int quotes, int futures)
    {
        auto m = std::make_unique<CommDataManager>();
        m->SetTimersEnabled(false);
        m->CreateMarketChannels(window_.Handle(), window_.Message(), quotes, 0, futures, 0, 0, 0, 0, nullptr);
        window_.manager = m.get();
        window_.sink = &sink_;
        return m;
    }

    // Ticks the channel n times; returns the ticks (1-based) on which a connect was made.
    std::vector<int> Tick(CommThreadData* data, int n)
    {
        std::vector<int> at;
        for (int i = 1; i <= n; ++i) {
            int before = Stub()->connects;
            data->OnTimerTick();
            if (Stub()->connects != before)
                at.push_back(i);
        }
        return at;
    }

    StubState* Stub() { return CommTestFolder::Stub(); }

    CommTestFolder folder_;
    ChannelWindow window_;
    RecordingSink sink_;
};

// A heap block handed to the manager as a posted closed notice.
LPARAM PostedClosed(uint32_t session, int subKind)
{
    auto* n = static_cast<CommNotify*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(CommNotify)));
    n->size = kCommNotifyClosedSize;
    n->session = session;
    n->event = kCommClosed;
    n->subKind = subKind;
    return reinterpret_cast<LPARAM>(n);
}

bool IsHeapBlockInUse(LPARAM block)
{
    HANDLE heap = GetProcessHeap();
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry = {};
    bool busy = false;
    while (HeapWalk(heap, &entry)) {
        if (entry.lpData == reinterpret_cast<void*>(block) && (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) {
            busy = true;
            break;
        }
    }
    HeapUnlock(heap);
    return busy;
}

} // namespace

TEST_F(CommManagerTest, ChannelsLoadTheirCurrentSiteAndInitTheLibraryWithTheSettingsFile)
{
    WriteSites();
    auto m = MakeManager(1, 1);
    ASSERT_NE(Stub(), nullptr) << "the stub was loaded from the test's program folder";
    EXPECT_EQ(Stub()->commInits, 2);
    EXPECT_EQ(std::string(Stub()->commInitText), folder_.CommIni());
    CommConnection* quotes = m->GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    EXPECT_STREQ(quotes->Info().siteName, kSiteA);
    EXPECT_EQ(quotes->Info().port, 7001);
    int32_t kind = quotes->Info().serverKind;  // a packed field: copied, not bound
    EXPECT_EQ(kind, kServerQuotes);
    EXPECT_EQ(quotes->Info().flags, 8);
    EXPECT_EQ(m->GetCommConnection(kChannelFutures)->Info().port, 7101);
    EXPECT_EQ(Stub()->connects, 0) << "nothing connects before the first tick";
}

TEST_F(CommManagerTest, FirstConnectAtTheFirstLoginChoiceRetryThreeTicksLaterThenTheSiteWalkEveryTenTicks)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    m->GetCommConnection(kChannelQuotes, &data);
    Stub()->newSessionStatus = 0;  // every attempt fails at once

    std::vector<int> at = Tick(data, 30);
    EXPECT_EQ(data->Connection()->SessionHandle(), Stub()->connectLog[3].handle) << "the library wrote the handle";
    // The countdown skips 3 ticks after the first-login choice and 10 after each site walk.
    EXPECT_EQ(at, (std::vector<int>{1, 5, 16, 27}));
    ASSERT_EQ(Stub()->connects, 4);
    const uint16_t ports[] = {7001, 7002, 7001, 7002};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Stub()->connectLog[i].port, ports[i]) << "attempt " << i;
    EXPECT_STREQ(Stub()->connectLog[1].userId, "bob") << "the walk applies the next site's login";
    EXPECT_FALSE(data->FirstAttempt());
    EXPECT_STREQ(folder_.ReadCommon().currentSite[0], kSiteB) << "the walked-to site becomes the current one";
    // Each retry let the library release the failed session first.
    EXPECT_EQ(Stub()->disconnects, 3);
}

TEST_F(CommManagerTest, WithoutAutoLoginTheFirstTickAlreadyWalksToTheNextSite)
{
    WriteSites(false);
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    m->GetCommConnection(kChannelQuotes, &data);
    Stub()->newSessionStatus = 0;
    EXPECT_EQ(Tick(data, 12), (std::vector<int>{1, 12}));
    EXPECT_EQ(Stub()->connectLog[0].port, 7002);
    EXPECT_FALSE(data->SiteListStarted());
}

TEST_F(CommManagerTest, ASingleSiteKindWalksBackToTheSameSite)
{
    WriteSites();
    auto m = MakeManager(0, 1);
    CommThreadData* data = nullptr;
    m->GetCommConnection(kChannelFutures, &data);
    Stub()->newSessionStatus = 0;
    EXPECT_EQ(Tick(data, 16), (std::vector<int>{1, 5, 16}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stub()->connectLog[i].port, 7101);
}

TEST_F(CommManagerTest, ConnectingSessionsAreWaitedForAndLiveLinksProbedEveryTenTicks)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    CommConnection* c = m->GetCommConnection(kChannelQuotes, &data);
    Stub()->newSessionStatus = 2;  // connecting
    EXPECT_EQ(Tick(data, 10), (std::vector<int>{1}));
    EXPECT_EQ(Stub()->sends, 0);

    FindStubSession(Stub(), c->SessionHandle())->status = 3;  // logged in
    Tick(data, 1);
    EXPECT_EQ(Stub()->sends, 1);
    EXPECT_EQ(Stub()->lastSendLength, -1) << "the keep-alive probe";
    EXPECT_EQ(Stub()->lastSendData, nullptr);
    EXPECT_EQ(data->Countdown(), 10);
    Tick(data, 10);
    EXPECT_EQ(Stub()->sends, 1);
    Tick(data, 1);
    EXPECT_EQ(Stub()->sends, 2);

    // A refused probe drops the link; the next tick connects to the next site.
    Stub()->sendResult = 0;
    Tick(data, 10);
    uint32_t old = c->SessionHandle();
    std::vector<int> at = Tick(data, 2);
    EXPECT_EQ(at, (std::vector<int>{2}));
    EXPECT_EQ(Stub()->lastDisconnected, old);
    EXPECT_EQ(Stub()->disconnects, 1) << "nothing was left to release before the reconnect";
    EXPECT_EQ(Stub()->connectLog[Stub()->connects - 1].port, 7002);
}

TEST_F(CommManagerTest, ReconnectAllDropsEveryLinkAndTheTimersBringThemBack)
{
    WriteSites();
    auto m = std::make_unique<CommDataManager>();
    m->CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 1, 0, 0, 0, 0, nullptr);
    std::vector<CommThreadData*> channels = m->Channels();
    ASSERT_EQ(channels.size(), 2u);
    for (CommThreadData* data : channels) {
        EXPECT_NE(data->TimerId(), 0u) << "timers start with the channels";
        Tick(data, 1);
        ASSERT_TRUE(data->Connection()->HasSession());
    }
    ASSERT_EQ(Stub()->connects, 2);

    EXPECT_EQ(m->Reconnect(kAllChannels), 1);
    EXPECT_EQ(Stub()->disconnects, 2);
    for (CommThreadData* data : channels) {
        EXPECT_FALSE(data->Connection()->HasSession());
        EXPECT_FALSE(data->SiteListStarted());
        EXPECT_NE(data->TimerId(), 0u) << "the timers keep running";
    }
    // The countdown of the last attempt runs out, then each channel makes its first-login
    // choice again.
    for (CommThreadData* data : channels)
        EXPECT_EQ(Tick(data, 4), (std::vector<int>{4}));
    EXPECT_EQ(Stub()->connects, 4);
    std::vector<int> ports = {Stub()->connectLog[2].port, Stub()->connectLog[3].port};
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<int>{7001, 7101})) << "each channel back on its current site";
    for (CommThreadData* data : channels)
        EXPECT_TRUE(data->Connection()->IsConnected());
}

TEST_F(CommManagerTest, ReconnectOfOneChannelTogglesItAndSwitchesToANamedSite)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    CommConnection* c = m->GetCommConnection(kChannelQuotes, &data);
    EXPECT_EQ(m->Reconnect(kChannelQuotes), 1);
    EXPECT_EQ(Stub()->connects, 1);
    EXPECT_EQ(data->Countdown(), 3);
    EXPECT_EQ(m->Reconnect(kChannelQuotes), 1);
    EXPECT_FALSE(c->HasSession()) << "a connected channel is taken down";
    EXPECT_EQ(Stub()->connects, 1);

    // The item of another site reads its name: the channel switches and connects to it.
    EXPECT_EQ(m->Reconnect(kMenuSiteBase | 0x10 | kChannelQuotes, kSiteB), 1);
    EXPECT_EQ(Stub()->connects, 2);
    EXPECT_EQ(Stub()->connectLog[1].port, 7002);
    EXPECT_STREQ(data->CurrentSiteName(), kSiteB);
    EXPECT_STREQ(folder_.ReadCommon().currentSite[0], kSiteB);
    EXPECT_EQ(m->Reconnect(kChannelQuotes, (std::string("断开") + kSiteB).c_str()), 1);
    EXPECT_FALSE(c->HasSession()) << "the checked site's item takes the channel down";
    EXPECT_EQ(Stub()->connects, 2);
    EXPECT_EQ(m->Reconnect(9), 0) << "no such channel";
}

TEST_F(CommManagerTest, NoticesGoToTheSinkByChannelAndPostedOnesAreReleased)
{
    WriteSites();
    auto m = std::make_unique<CommDataManager>();
    m->SetTimersEnabled(false);
    m->AddChannel(kChannelQuotes, window_.Handle(), kServerQuotes, nullptr);
    m->AddChannel(kChannelInfo, window_.Handle(), kServerInfo, nullptr);
    CommConnection* quotes = m->GetCommConnection(kChannelQuotes);
    CommConnection* info = m->GetCommConnection(kChannelInfo);
    quotes->SetSessionHandle(501);
    info->SetSessionHandle(502);

    CommNotify n = {kCommNotifyBasicSize, 501, kCommConnecting, kServerQuotes};
    EXPECT_EQ(m->OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n)), 7);
    n.session = 502;
    EXPECT_EQ(m->OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n)), 9);
    n.session = 999;
    EXPECT_EQ(m->OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n)), 0);
    ASSERT_EQ(sink_.seen.size(), 4u);
    EXPECT_EQ(sink_.seen[0].handler, 'q');
    EXPECT_EQ(sink_.seen[1].handler, 'i');
    EXPECT_EQ(sink_.seen[2].handler, 'q') << "a session no channel has reaches both handlers";
    EXPECT_EQ(sink_.seen[3].handler, 'i');
    EXPECT_EQ(m->OnCommNotify(&sink_, 0, 0), 0);

    // Closed by the server: the channel's session is released; the record is freed.
    LPARAM closed = PostedClosed(501, 1);
    ASSERT_TRUE(IsHeapBlockInUse(closed));
    EXPECT_EQ(m->OnCommNotify(&sink_, 0, closed), 7);
    EXPECT_FALSE(IsHeapBlockInUse(closed));
    EXPECT_FALSE(quotes->HasSession());
    EXPECT_EQ(Stub()->releases, 1);
    EXPECT_EQ(Stub()->lastReleased, 501u);

    // Closed locally: the session stays; freed all the same, as are the records of a
    // session that is gone and of a manager without a sink.
    struct Case
    {
        uint32_t session;
        int subKind;
        CommDataSink* sink;
    } cases[] = {{502, 0, &sink_}, {777, 1, &sink_}, {502, 1, nullptr}};
    for (const Case& c : cases) {
        LPARAM record = PostedClosed(c.session, c.subKind);
        m->OnCommNotify(c.sink, 0, record);
        EXPECT_FALSE(IsHeapBlockInUse(record)) << c.session << "/" << c.subKind;
    }
    EXPECT_TRUE(info->HasSession());
    EXPECT_EQ(Stub()->releases, 1);
}

TEST_F(CommManagerTest, ConnectionRequestsActOnlyOnTheManagersOwnConnections)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommConnection* c = m->GetCommConnection(kChannelQuotes);
    CommConnection stranger;
    EXPECT_EQ(m->OnCommNotify(&sink_, kCommConnectRequest, reinterpret_cast<LPARAM>(&stranger)), 0);
    EXPECT_EQ(Stub()->connects, 0);
    EXPECT_EQ(m->OnCommNotify(nullptr, kCommConnectRequest, reinterpret_cast<LPARAM>(c)), 1);
    EXPECT_EQ(Stub()->connects, 1);
    EXPECT_EQ(m->OnCommNotify(nullptr, kCommIsConnectedRequest, reinterpret_cast<LPARAM>(c)), 1);
    EXPECT_EQ(m->OnCommNotify(nullptr, kCommDisconnectRequest, reinterpret_cast<LPARAM>(c)), 0);
    EXPECT_FALSE(c->HasSession());
    EXPECT_EQ(m->OnCommNotify(nullptr, kCommIsConnectedRequest, reinterpret_cast<LPARAM>(c)), 0);
    EXPECT_TRUE(sink_.seen.empty());
}

TEST_F(CommManagerTest, NoticesSentFromAnotherThreadAreNotRead)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommNotify n = {kCommNotifyBasicSize, 1, kCommConnecting, kServerQuotes};
    LRESULT fromHere = SendMessageA(window_.Handle(), window_.Message(), 0, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(fromHere, 0);
    ASSERT_EQ(sink_.seen.size(), 2u) << "no channel has session 1: both handlers";
    LRESULT fromThere = -1;
    std::pair<ChannelWindow*, CommNotify*> args(&window_, &n);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* a = static_cast<std::pair<ChannelWindow*, CommNotify*>*>(p);
            return static_cast<DWORD>(
                SendMessageA(a->first->Handle(), a->first->Message(), 0, reinterpret_cast<LPARAM>(a->second)));
        },
        &args, 0, nullptr);
    PumpWhile([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 5000);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    fromThere = code;
    EXPECT_EQ(fromThere, 0);
    EXPECT_EQ(sink_.seen.size(), 2u) << "the record sent from another thread reached no handler";
}

TEST_F(CommManagerTest, ATypedInSiteIsWrittenOnceItHasAnswered)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommConnection* c = m->GetCommConnection(kChannelQuotes);
    LoginRecord login = {};
    lstrcpyA(login.userId, "carol");
    lstrcpyA(login.password, "pw");
    lstrcpyA(login.host, "127.0.0.2");
    login.port = 7777;
    lstrcpyA(c->Info().siteName, "行情-手工");
    EXPECT_EQ(ConnectConnectionWithLogin(m.get(), c, &login), 1);
    EXPECT_EQ(c->Info().saveSiteMarker, kSaveSiteMarker);
    EXPECT_EQ(Stub()->connectLog[0].port, 7777);
    EXPECT_STREQ(Stub()->connectLog[0].userId, "carol");

    CommSiteSettings settings;
    ConnectInfo stored = {};
    EXPECT_EQ(settings.ReadSiteRecord("行情-手工", &stored, 1, folder_.CommIni().c_str()), 0);
    CommNotify n = {kCommNotifyBasicSize, c->SessionHandle(), kCommLoggedIn, kServerQuotes};
    m->OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n));
    ASSERT_EQ(settings.ReadSiteRecord("行情-手工", &stored, 1, folder_.CommIni().c_str()), 1);
    EXPECT_EQ(stored.port, 7777);
    EXPECT_EQ(c->Info().saveSiteMarker, 0);

    WritePrivateProfileStringA("行情-手工", nullptr, nullptr, folder_.CommIni().c_str());
    m->OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(settings.ReadSiteRecord("行情-手工", &stored, 1, folder_.CommIni().c_str()), 0) << "once only";
}

TEST_F(CommManagerTest, ConnectWithLoginMarksTheParametersAndConnects)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    CommConnection* c = m->GetCommConnection(kChannelQuotes, &data);
    EXPECT_EQ(CommDataManager::ConnectWithLogin(m.get(), kChannelQuotes, 0, 0, nullptr, 0x1000), 1);
    EXPECT_EQ(Stub()->connectLog[0].flags, 0x1008);
    EXPECT_EQ(Stub()->connectLog[0].loginMarkA, kLoginMarkA);
    EXPECT_EQ(Stub()->connectLog[0].loginMarkB, kLoginMarkB);
    EXPECT_EQ(data->Countdown(), 3);
    uint32_t first = c->SessionHandle();
    EXPECT_EQ(CommDataManager::ConnectWithLogin(m.get(), kChannelQuotes, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(Stub()->lastDisconnected, first) << "a live session is dropped first";
    EXPECT_EQ(CommDataManager::ConnectWithLogin(m.get(), kChannelFutures, 0, 0, nullptr, 0), 0);
}

TEST_F(CommManagerTest, ChannelSwitchesOfTheProgramIniLeaveChannelsOut)
{
    WriteSites();
    struct Case
    {
        const char* key;
        std::vector<uint16_t> channels;  // sorted
    } cases[] = {
        {nullptr, {1, 2, 3, 4, 5, 6}},
        {"期货", {1, 3, 4, 5, 6}},
        {"资讯", {1, 2, 4, 5, 6}},
        {"外盘", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        DeleteFileA(folder_.ProgramIni().c_str());
        if (c.key)
            WritePrivateProfileStringA("通讯设置-市场分类开关", c.key, "0", folder_.ProgramIni().c_str());
        CommDataManager m;
        m.SetTimersEnabled(false);
        EXPECT_EQ(m.CreateMarketChannels(window_.Handle(), 0, 1, 1, 1, 1, 1, 1, 0, nullptr),
                  static_cast<int>(c.channels.size()));
        std::vector<uint16_t> got;
        for (CommThreadData* d : m.Channels())
            got.push_back(d->Channel());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.channels) << (c.key ? c.key : "no section");
    }
    CommDataManager none;
    EXPECT_EQ(none.CreateMarketChannels(nullptr, 0, 1, 1, 1, 1, 1, 1, 0, nullptr), 0) << "no window, no channel";
}

TEST_F(CommManagerTest, StatusTextAndConnectionMenu)
{
    WriteSites();
    auto m = MakeManager(1, 1);
    CommThreadData* quotes = nullptr;
    CommConnection* q = m->GetCommConnection(kChannelQuotes, &quotes);
    Tick(quotes, 1);
    q->Info().answerValue = 7;
    // The map walks the channels newest first.
    std::vector<CommThreadData*> order = m->Channels();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->Channel(), kChannelFutures);
    EXPECT_EQ(std::string(m->GetStatusText()), std::string(kSiteFutures) + "：断开\r\n" + kSiteA + "：连接 7");
    order[0]->SetFailureText("连接站点失败");
    EXPECT_EQ(std::string(m->GetStatusText()), std::string(kSiteFutures) + "：连接站点失败\r\n" + kSiteA + "：连接 7");

    HMENU menu = nullptr;
    EXPECT_EQ(m->BuildConnectionMenu(&menu, 1), 1);
    ASSERT_NE(menu, nullptr);
    auto text = [](HMENU h, int i) {
        char buffer[256] = {};
        GetMenuStringA(h, i, buffer, sizeof buffer, MF_BYPOSITION);
        return std::string(buffer);
    };
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(text(menu, 0), std::string("连接") + kSiteFutures);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(kChannelFutures));
    EXPECT_EQ(text(menu, 1), std::string(kSiteA) + " 已连接");
    HMENU sites = GetSubMenu(menu, 1);
    ASSERT_NE(sites, nullptr);
    ASSERT_EQ(GetMenuItemCount(sites), 2);
    // Sites in the file's order; the current one is checked and reads the item text first.
    int a = text(sites, 0) == std::string("断开") + kSiteA ? 0 : 1;
    EXPECT_EQ(text(sites, a), std::string("断开") + kSiteA);
    EXPECT_EQ(text(sites, 1 - a), kSiteB);
    EXPECT_TRUE(GetMenuState(sites, a, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(sites, 1 - a, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(GetMenuItemID(sites, a), static_cast<UINT>((0x1000 + 16 * a) | kChannelQuotes));
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, 3), kMenuCommSettings) << "one connected channel: no disconnect-all";
    EXPECT_EQ(GetMenuItemID(menu, 4), kMenuReconnectAll);
    DestroyMenu(menu);
}

TEST_F(CommManagerTest, LiveConnectionOfAnotherChannelThatServesTheKind)
{
    WriteSites();
    auto m = MakeManager(1, 1);
    CommThreadData* quotes = nullptr;
    m->GetCommConnection(kChannelQuotes, &quotes);
    Tick(quotes, 1);
    EXPECT_EQ(m->GetLiveConnection(kChannelFutures), nullptr);
    quotes->SetServedKinds(0x08);  // the futures bit
    EXPECT_EQ(m->GetLiveConnection(kChannelFutures), quotes->Connection());
    EXPECT_EQ(m->GetLiveConnection(kChannelQuotes), quotes->Connection());
    EXPECT_EQ(m->TakeUnstartedChannel(), kChannelFutures);
    EXPECT_EQ(m->TakeUnstartedChannel(), kAllChannels);
}

TEST_F(CommManagerTest, AChannelWithoutASiteWaitsForNoFirstConnection)
{
    // One quotes site and no current futures site: only the quotes channel can connect.
    folder_.WriteSite(MakeSite(kSiteA, "127.0.0.1", 7001, "alice"));
    SiteCommonInfo common = {};
    lstrcpyA(common.currentSite[0], kSiteA);
    folder_.WriteCommon(common);
    auto m = MakeManager(1, 1);
    m->EnableReconnectTimer(0, -1, 0);  // marks every channel as waiting for its first connection
    EXPECT_EQ(m->TakeUnstartedChannel(), kChannelQuotes);
    EXPECT_EQ(m->TakeUnstartedChannel(), kAllChannels) << "the futures channel has nothing to wait for";
    m->EnableReconnectTimer(0, -1, 0);
    CommThreadData* quotes = nullptr;
    m->GetCommConnection(kChannelQuotes, &quotes);
    quotes->Connection()->SetSessionHandle(0x77);  // connected: it waits no more either
    EXPECT_EQ(m->TakeUnstartedChannel(), kAllChannels);
    quotes->Connection()->SetSessionHandle(0);
}

TEST_F(CommManagerTest, CloseAllChannelsLogsARefusedDisconnect)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    m->GetCommConnection(kChannelQuotes, &data);
    Tick(data, 1);
    Stub()->disconnectResult = 1;
    OwnRunLog log;
    m->CloseAllChannels();
    EXPECT_TRUE(m->Channels().empty());
    const std::string line = log.Text();
    EXPECT_NE(line.find("1260"), std::string::npos);
    EXPECT_NE(line.find(kSiteA), std::string::npos);
}

TEST_F(CommManagerTest, TheProcessWideManagerKeepsTheLinkIndicators)
{
    WriteSites();
    CommDataManager& m = GetCommDataManager();
    EXPECT_EQ(&m, &GetCommDataManager());
    m.SetTimersEnabled(false);
    SetLinkIndicator(-1, 0);
    ASSERT_EQ(m.CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 1, 0, 0, 0, 0, nullptr), 2);
    CommThreadData* quotes = nullptr;
    CommConnection* c = m.GetCommConnection(kChannelQuotes, &quotes);
    Tick(quotes, 1);
    uint16_t pending = 0;
    EXPECT_EQ(m.GetActiveChannels(&pending), 0);
    EXPECT_EQ(pending, 2) << "both have a port and a site name";
    CommNotify n = {kCommNotifyBasicSize, c->SessionHandle(), kCommLoggedIn, kServerQuotes};
    EXPECT_EQ(m.OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n)), 7);
    EXPECT_EQ(GetLinkIndicator(kChannelQuotes), 1);
    EXPECT_EQ(m.GetActiveChannels(&pending), 1);
    EXPECT_EQ(pending, 1);

    // Switching all timers on and off marks every channel awaiting its start.
    m.EnableReconnectTimer(1, -1, 1);
    EXPECT_NE(quotes->TimerId(), 0u);
    EXPECT_EQ(GetLinkIndicator(kChannelQuotes), 1) << "the timer switch shows the live link";
    m.EnableReconnectTimer(0, kServerFutures, 1);
    CommThreadData* futures = nullptr;
    m.GetCommConnection(kChannelFutures, &futures);
    EXPECT_EQ(futures->TimerId(), 0u) << "found by server kind";
    EXPECT_NE(quotes->TimerId(), 0u);
    m.EnableReconnectTimer(0, -1, 0);
    EXPECT_EQ(quotes->TimerId(), 0u);
    EXPECT_TRUE(quotes->AwaitingStart());

    m.Reconnect(kAllChannels);
    EXPECT_EQ(GetLinkIndicator(kChannelQuotes), 0);
    m.CloseAllChannels();
    EXPECT_TRUE(m.Channels().empty());
    EXPECT_EQ(CommLibrary::Module(), nullptr) << "the closed channels released the library";
    m.SetTimersEnabled(true);
}

TEST_F(CommManagerTest, ConnectChannelThroughTheSinkConnectsOnTheProcessWideManager)
{
    WriteSites();
    CommDataManager& m = GetCommDataManager();
    m.SetTimersEnabled(false);
    ASSERT_EQ(m.CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 1, 0, 0, 0, 0, nullptr), 2);
    CommThreadData* quotes = nullptr;
    CommThreadData* futures = nullptr;
    CommConnection* q = m.GetCommConnection(kChannelQuotes, &quotes);
    CommConnection* f = m.GetCommConnection(kChannelFutures, &futures);
    Tick(futures, 1);
    ASSERT_TRUE(f->HasSession());

    CommDataSink& sink = sink_;
    EXPECT_EQ(sink.ConnectChannel(kChannelQuotes, 0, 1), 1);
    EXPECT_FALSE(f->HasSession()) << "every channel was disconnected first";
    EXPECT_TRUE(q->HasSession());
    const StubConnect& made = Stub()->connectLog[Stub()->connects - 1];
    EXPECT_EQ(made.port, 7001);
    EXPECT_EQ(made.loginMarkA, kLoginMarkA);
    EXPECT_EQ(made.loginMarkB, kLoginMarkB);
    EXPECT_EQ(quotes->Countdown(), 3);
    EXPECT_TRUE(futures->SiteListStarted()) << "a plain disconnect, not a reconnect of all";
    EXPECT_EQ(ConnectChannel(kChannelInfo, 0, 0), 0) << "no such channel";
    m.CloseAllChannels();
    m.SetTimersEnabled(true);
    SetLinkIndicator(-1, 0);
}

TEST_F(CommManagerTest, AnAnyThreadManagerNeitherInitsNorLoadsNorTimes)
{
    WriteSites();
    CommDataManager m;
    ASSERT_EQ(m.CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 1, 0, 0, 0, 1, nullptr), 2);
    EXPECT_TRUE(m.AnyThread());
    EXPECT_EQ(Stub()->commInits, 0);
    CommThreadData* quotes = nullptr;
    CommConnection* c = m.GetCommConnection(kChannelQuotes, &quotes);
    EXPECT_EQ(c->Info().port, 0) << "no site loaded";
    EXPECT_EQ(quotes->TimerId(), 0u);

    // Its owner connects; the login answer names the channel in its server-kind field.
    lstrcpyA(c->Info().host, "127.0.0.1");
    c->Info().port = 7001;
    ASSERT_EQ(m.OnCommNotify(nullptr, kCommConnectRequest, reinterpret_cast<LPARAM>(c)), 1);
    CommNotify n = {kCommNotifyBasicSize, 0, kCommLoggedIn, kChannelQuotes};
    EXPECT_EQ(m.OnCommNotify(&sink_, 0, reinterpret_cast<LPARAM>(&n)), 7);
    EXPECT_EQ(n.serverKind, kServerQuotes);
    EXPECT_EQ(n.session, c->SessionHandle());
    ASSERT_EQ(sink_.seen.size(), 1u) << "found its channel by the session handle";
}

TEST_F(CommManagerTest, MainLoginChannelFromTheSettingsFile)
{
    EXPECT_EQ(GetMainLoginChannel(), 1) << "no file";
    SiteCommonInfo common = {};
    common.mainLogin[4] = 5;
    folder_.WriteCommon(common);
    EXPECT_EQ(GetMainLoginChannel(), 5);
}

TEST_F(CommManagerTest, OptionsGoThroughTheIdentityProbeWithTheParameters)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommConnection* c = m->GetCommConnection(kChannelQuotes);
    EXPECT_EQ(c->SetCommOptions(2, nullptr), 1);
    EXPECT_EQ(Stub()->lastOptionCode, 2);
    EXPECT_EQ(Stub()->lastOptionWindow, window_.Handle()) << "no window given: the notify window";
    EXPECT_EQ(Stub()->lastOptionPointer, &c->Info());
    Stub()->identity = 0;
    EXPECT_EQ(c->SetCommOptions(2, nullptr), 0);
    EXPECT_EQ(Stub()->options, 1);
    EXPECT_EQ(CommTestFolder::Ends(), static_cast<int>(kCommLibraryExitCode));
}

// The binder with a library that lacks exports.
class CommPartialLibraryTest : public CommManagerTest
{
protected:
    CommPartialLibraryTest() : CommManagerTest("StubLinkwirePartial.dll") {}
};

TEST_F(CommPartialLibraryTest, MissingExportsAnswerTheirDefaultAndAMissingProbeIsRefused)
{
    CommLibrary library;
    ASSERT_NE(CommLibrary::Module(), nullptr);
    EXPECT_EQ(library.GetConnectStatus(101, 0), -1);
    EXPECT_EQ(library.SendData(101, "x", 1), 0);
    EXPECT_EQ(library.IsdllConnect(), 0);
    EXPECT_EQ(library.SetControlColor(5, nullptr), 0);
    EXPECT_EQ(library.CommInit("x", 0), 1) << "the exports that are there work";

    OwnRunLog log;
    ConnectInfo info = MakeSite(kSiteA, "127.0.0.1", 7001);
    EXPECT_EQ(library.Connect(&info), 0);
    EXPECT_EQ(Stub()->connects, 0) << "the probe comes first";
    ASSERT_EQ(CommTestFolder::Messages().size(), 1u);
    EXPECT_NE(CommTestFolder::Messages()[0].find("VelIsdllConnect"), std::string::npos);
    EXPECT_NE(CommTestFolder::Messages()[0].find("Linkwire.dll"), std::string::npos);
    EXPECT_EQ(CommTestFolder::Ends(), static_cast<int>(kCommLibraryExitCode));
    EXPECT_NE(log.Text().find("VelIsdllConnect"), std::string::npos);
}

TEST_F(CommPartialLibraryTest, AChannelTreatsAMissingStatusAsALinkThatIsDown)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    m->GetCommConnection(kChannelQuotes, &data);
    Tick(data, 1);
    EXPECT_EQ(CommTestFolder::Ends(), static_cast<int>(kCommLibraryExitCode)) << "its connect met the probe";
    EXPECT_EQ(Stub()->connects, 0);
}

class CommMissingLibraryTest : public CommManagerTest
{
protected:
    CommMissingLibraryTest() : CommManagerTest("NoSuchLibrary.dll") {}
};

TEST_F(CommMissingLibraryTest, EverySlotAnswersItsDefaultAndConnectReportsTheMissingFile)
{
    CommLibrary library;
    EXPECT_EQ(CommLibrary::Module(), nullptr);
    EXPECT_EQ(library.CommInit("x", 0), 0);
    EXPECT_EQ(library.IsConnect(1), 0);
    EXPECT_EQ(library.GetConnectStatus(1, 0), -1);
    EXPECT_EQ(library.GetLastError(nullptr, 0), 0);
    EXPECT_EQ(std::string(CommLibrary::LibraryPath()), folder_.Temp().File("Linkwire.dll"));
    ConnectInfo info = MakeSite(kSiteA, "127.0.0.1", 7001);
    EXPECT_EQ(library.Connect(&info), 0);
    ASSERT_EQ(CommTestFolder::Messages().size(), 1u);
    EXPECT_NE(CommTestFolder::Messages()[0].find(folder_.Temp().File("Linkwire.dll")), std::string::npos);
    EXPECT_EQ(CommTestFolder::Ends(), static_cast<int>(kCommLibraryExitCode));
}

TEST_F(CommMissingLibraryTest, AChannelWithoutALibraryHasNoConnection)
{
    WriteSites();
    auto m = MakeManager(1, 0);
    CommThreadData* data = nullptr;
    EXPECT_EQ(m->GetCommConnection(kChannelQuotes, &data), nullptr) << "its library init failed";
    ASSERT_NE(data, nullptr);
    data->OnTimerTick();
    EXPECT_EQ(m->GetStatusText(), CString());
}

// Without a folder set, the library is the one beside the program file.
TEST(CommLibraryPath, IsTheProgramsOwnFolder)
{
    CommLibrary::SetLibraryFolder(nullptr);
    EXPECT_EQ(std::string(CommLibrary::LibraryPath()), ProgramFolderOfTest() + "Linkwire.dll");
}

// The real end of the process: a child run of this test program in a folder without the
// library must end with the non-zero code, after its message.
TEST(CommLibraryFault, EndsTheProcessWithANonZeroCode)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=CommLibraryFaultChild.* --gtest_also_run_disabled_tests";
    SetEnvironmentVariableA("ZQ_COMM_FAULT_CHILD", "1");
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    SetEnvironmentVariableA("ZQ_COMM_FAULT_CHILD", nullptr);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, kCommLibraryExitCode);
}

namespace {
void ChildShowMessage(CommLibraryFault fault, const char* text)
{
    // Only the box is replaced; the end of the process is the real one.
    printf("message: %s (%d)\n", text, static_cast<int>(fault));
}
} // namespace

TEST(CommLibraryFaultChild, DISABLED_Connect)
{
    char flag[8] = {};
    if (!GetEnvironmentVariableA("ZQ_COMM_FAULT_CHILD", flag, sizeof flag))
        GTEST_SKIP();
    MarketTempFolder empty;
    CommLibrary::SetLibraryFolder(empty.Path().c_str());
    CommLibraryFaultHooks hooks;
    hooks.showMessage = ChildShowMessage;
    CommLibrary::SetFaultHooks(hooks);
    CommLibrary library;
    ConnectInfo info = MakeSite(kSiteA, "127.0.0.1", 7001);
    library.Connect(&info);
    FAIL() << "the process should have ended";
}

// The settings files follow the program folder: a path kept from an earlier folder (one a test
// or the demo used and removed) would read and write nothing there.
TEST(CommSettingsPaths, FollowTheProgramFolderUnlessSet)
{
    CommDataManager::SetSettingsPaths(nullptr, nullptr);
    {
        MarketTempFolder first;
        SetModuleFolder(first.Path().c_str());
        EXPECT_EQ(std::string(CommDataManager::CommIniPath()), first.Path() + "Setting\\Communication.ini");
    }
    MarketTempFolder second;
    SetModuleFolder(second.Path().c_str());
    EXPECT_EQ(std::string(CommDataManager::CommIniPath()), second.Path() + "Setting\\Communication.ini");
    EXPECT_EQ(std::string(CommDataManager::ProgramIniPath()), second.Path() + "Setting\\Peltomark.ini");
    CommDataManager::SetSettingsPaths("x\\c.ini", "x\\p.ini");
    EXPECT_EQ(std::string(CommDataManager::CommIniPath()), "x\\c.ini") << "a set path holds";
    EXPECT_EQ(std::string(CommDataManager::ProgramIniPath()), "x\\p.ini");
    CommDataManager::SetSettingsPaths(nullptr, nullptr);
    SetModuleFolder(nullptr);
}
