// The transfer relay over the real Linkwire.dll: the program's quotes channel logs in to a
// loopback server first, the relay copies that live connection's site and opens a session of
// its own for the packets it is handed. Against the loopback quote server the queued packets
// go out in order behind one login, followed by one 0x1905 mark whose echo arms the watchdog,
// and a server silent after it is cut. Against a peer that never echoes the mark the relay is
// never cut, and when that peer drops the link the next packet brings a fresh connection.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/LoopbackServer.h"
#include "tickdesk/settings/DataDownloadTempl.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 15000;  // anything that crosses a socket, on a loaded machine
const char kSite[] = "行情-本机回环";

// A request of the type with the quotes channel's bits, and nothing the server answers.
Bytes Request(uint16_t type, uint8_t sequence)
{
    Bytes packet(20, 0);
    std::memcpy(packet.data(), &type, 2);
    packet[2] = sequence;
    packet[3] = 1 << 2;
    return packet;
}

int64_t g_now = 1000;
int64_t TestClock() { return g_now; }

// A peer that logs each connection in and then keeps silent: it echoes nothing and answers
// nothing, and can drop its newest link.
class SilentPeer {
public:
    uint16_t Port() const { return server_.Port(); }
    int Logins() const { return logins_; }
    // The packets after the login of connection n, in order.
    std::vector<Bytes> PacketsOf(size_t n) const { return n < packets_.size() ? packets_[n] : std::vector<Bytes>(); }
    void DropNewest()
    {
        if (!server_.Peers().empty())
            server_.ClosePeer(server_.Peers().size() - 1);
    }

    void Poll()
    {
        server_.Poll();
        for (size_t i = 0; i < server_.Peers().size(); ++i) {
            Bytes& stream = server_.Peers()[i].received;
            if (packets_.size() <= i)
                packets_.emplace_back();
            for (;;) {
                if (stream.size() >= 4 && std::memcmp(stream.data(), "\0\0\0\0", 4) == 0) {
                    stream.erase(stream.begin(), stream.begin() + 4);  // the library's keep-alive
                    continue;
                }
                if (stream.size() < 8 || std::memcmp(stream.data(), "2010", 4) != 0)
                    break;
                uint32_t n = 0;
                std::memcpy(&n, &stream[4], 4);
                if (stream.size() < 8 + n)
                    break;
                Bytes packet(stream.begin() + 8, stream.begin() + 8 + n);
                stream.erase(stream.begin(), stream.begin() + 8 + n);
                Take(i, packet);
            }
        }
    }

private:
    void Take(size_t peer, const Bytes& packet)
    {
        if (loggedIn_.count(peer) == 0) {
            loggedIn_.insert(peer);
            ++logins_;
            Bytes reply(40, 0);  // the login reply: the quote server's kind word
            const uint16_t kind = kServerQuotes;
            std::memcpy(reply.data(), &kind, 2);
            Bytes framed = {'2', '0', '1', '0', 0, 0, 0, 0};
            const uint32_t n = static_cast<uint32_t>(reply.size());
            std::memcpy(&framed[4], &n, 4);
            framed.insert(framed.end(), reply.begin(), reply.end());
            server_.SendTo(peer, framed.data(), static_cast<int>(framed.size()));
            return;
        }
        packets_[peer].push_back(packet);
    }

    LoopbackServer server_;
    std::set<size_t> loggedIn_;
    std::vector<std::vector<Bytes>> packets_;
    int logins_ = 0;
};

// The program's quotes channel on the process-wide manager, logged in to a port; the relay
// copies its site.
class MainChannel {
public:
    explicit MainChannel(uint16_t port) : folder_(nullptr)
    {
        GetCommDataManager().CloseAllChannels();
        folder_.WriteSite(MakeSite(kSite, "127.0.0.1", port));
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSite);
        common.autoLogin = 1;
        folder_.WriteCommon(common);
        window_.manager = &GetCommDataManager();
        window_.sink = &sink_;
    }
    ~MainChannel() { GetCommDataManager().CloseAllChannels(); }

    // Connects and waits for the login, calling poll while it pumps.
    bool LogIn(const std::function<void()>& poll)
    {
        CommDataManager& main = GetCommDataManager();
        main.SetTimersEnabled(false);
        if (main.CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 0, 0, 0, 0, 0, nullptr) != 1)
            return false;
        CommThreadData* data = nullptr;
        CommConnection* own = main.GetCommConnection(kChannelQuotes, &data);
        if (own == nullptr || data == nullptr)
            return false;
        data->OnTimerTick();  // the first-login choice connects
        return PumpWhile(
            [&] {
                poll();
                return sink_.Count(kCommLoggedIn) >= 1 && main.GetLiveConnection(kChannelQuotes) != nullptr;
            },
            kWait);
    }

private:
    CommTestFolder folder_;
    ChannelWindow window_;
    RecordingSink sink_;
};

// The loopback quote server in this process over a small demo market; its log is kept.
class LoopbackQuoteServer {
public:
    explicit LoopbackQuoteServer(const std::string& folder)
    {
        QuoteServerConfig config;
        config.dataFolder = folder;
        config.demo.seed = 7;
        config.demo.endDate = 20261216;
        config.demo.years = 1;
        config.demo.minuteDays = 1;
        config.demo.indicesPerMarket = 1;
        config.demo.sharesPerMarket = 3;
        config.demo.fundsPerMarket = 1;
        config.acceptAny = true;
        config.commentaryIntervalMs = 3600000;  // nothing but the echo reaches the relay
        config.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> hold(lock_);
            log_.push_back(line);
        };
        std::string error;
        started_ = server_.Start(std::move(config), error);
        EXPECT_TRUE(started_) << error;
    }
    ~LoopbackQuoteServer() { server_.Stop(); }
    bool Started() const { return started_; }
    uint16_t Port() const { return server_.Port(); }
    QuoteServer& Server() { return server_; }
    size_t LogCount(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(lock_);
        size_t n = 0;
        for (const std::string& line : log_)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string Log()
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::string all;
        for (const std::string& line : log_)
            all += line + "\n";
        return all;
    }

private:
    std::mutex lock_;
    std::vector<std::string> log_;
    QuoteServer server_;
    bool started_ = false;
};

// The relay's session among the server's logged-in sessions: the one that is not the main
// channel's (the first to log in).
bool RelaySession(QuoteServer& server, QuoteServer::SessionInfo& out, int& loggedIn)
{
    loggedIn = 0;
    bool found = false;
    for (const QuoteServer::SessionInfo& s : server.Sessions()) {
        if (!s.loggedIn)
            continue;
        ++loggedIn;
        if (loggedIn > 1) {
            out = s;
            found = true;
        }
    }
    return found;
}

const Bytes kFirst = Request(0x0B0D, 1);
const Bytes kSecond = Request(0x0A0B, 2);

}  // namespace

// The real road: the relay runs on its own thread and the packets are queued from this one.
TEST(TransferRelayLoopback, TwoQueuedPacketsGoOutInOrderOnOneSessionThenOneMark)
{
    MarketTempFolder data;
    LoopbackQuoteServer server(data.Path());
    ASSERT_TRUE(server.Started());
    MainChannel main(server.Port());
    ASSERT_TRUE(main.LogIn([] {})) << server.Log();
    ReleaseTransferRelays();
    CDataDownloadTempl* relay = GetTransferRelay(kChannelQuotes);
    ASSERT_NE(relay, nullptr);
    ASSERT_TRUE(relay->QueueRequest(kFirst.data(), static_cast<int>(kFirst.size()), 4096, kChannelQuotes));
    ASSERT_TRUE(relay->QueueRequest(kSecond.data(), static_cast<int>(kSecond.size()), 4096, kChannelQuotes));
    EXPECT_TRUE(PumpWhile([&] { return server.LogCount("relay mark 0x1905 echoed") >= 1; }, kWait)) << server.Log();
    QuoteServer::SessionInfo session;
    int loggedIn = 0;
    ASSERT_TRUE(PumpWhile([&] { return RelaySession(server.Server(), session, loggedIn) && session.requestTypes.size() >= 2; },
                          kWait))
        << server.Log();
    EXPECT_EQ(session.requestTypes, (std::vector<uint16_t>{0x0B0D, 0x0A0B})) << "both packets, in queue order";
    EXPECT_EQ(loggedIn, 2) << "the program's channel and one relay connection";
    EXPECT_EQ(server.LogCount("session " + std::to_string(session.id) + " relay mark 0x1905 echoed"), 1u) << server.Log();
    EXPECT_EQ(server.LogCount("relay mark 0x1905 echoed"), 1u) << "one mark behind the batch";
    char caption[64] = {};
    ::GetWindowTextA(relay->RelayWindow(), caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "127.0.0.1:" + std::to_string(server.Port()));
    const HWND window = relay->RelayWindow();
    ReleaseTransferRelays();  // stopped and joined in bounded time, its session still open
    EXPECT_FALSE(::IsWindow(window));
}

// On this thread, so that the clock and the watchdog's period are the test's: the echo arms
// the watchdog, and two silent minutes after it the relay cuts its session.
TEST(TransferRelayLoopback, TheEchoArmsTheWatchdogAndASilentServerIsCut)
{
    MarketTempFolder data;
    LoopbackQuoteServer server(data.Path());
    ASSERT_TRUE(server.Started());
    MainChannel main(server.Port());
    ASSERT_TRUE(main.LogIn([] {})) << server.Log();
    g_now = 1000;
    CDataDownloadTempl relay(kChannelQuotes);
    ASSERT_TRUE(relay.CreateHidden());
    relay.SetClockForTest(&TestClock);
    relay.SetWatchdogPeriodForTest(20);
    ASSERT_TRUE(relay.QueueRequest(kFirst.data(), static_cast<int>(kFirst.size()), 4096, kChannelQuotes));
    ASSERT_TRUE(PumpWhile([&] { return relay.State().WatchdogArmed(); }, kWait)) << server.Log();
    EXPECT_EQ(server.LogCount("relay mark 0x1905 echoed"), 1u);
    CommConnection* own = relay.Channels().GetCommConnection(kChannelQuotes);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->HasSession());
    // The watchdog ticks every 20 ms; a minute of silence is not enough.
    g_now += 60;
    PumpWhile([] { return false; }, 200);
    EXPECT_NE(std::string(relay.GetStatusText()), "网络已断！");
    EXPECT_TRUE(own->HasSession());
    g_now += 61;
    ASSERT_TRUE(PumpWhile([&] { return std::string(relay.GetStatusText()) == "网络已断！"; }, kWait));
    EXPECT_FALSE(own->HasSession()) << "the session is dropped";
    EXPECT_FALSE(relay.State().WatchdogArmed());
    EXPECT_TRUE(PumpWhile([&] { return server.LogCount("closed by the client") >= 1; }, kWait)) << server.Log();
    relay.DestroyWindow();
}

// A peer that never echoes the mark: the watchdog is never armed, so however long it keeps
// silent the relay keeps its session; when the peer drops the link, the next packet opens a
// fresh connection that carries it.
TEST(TransferRelayLoopback, APeerThatNeverEchoesIsNeverCutAndADroppedLinkComesBackForTheNextPacket)
{
    SilentPeer peer;
    MainChannel main(peer.Port());
    ASSERT_TRUE(main.LogIn([&] { peer.Poll(); }));
    g_now = 1000;
    CDataDownloadTempl relay(kChannelQuotes);
    ASSERT_TRUE(relay.CreateHidden());
    relay.SetClockForTest(&TestClock);
    relay.SetWatchdogPeriodForTest(20);
    ASSERT_TRUE(relay.QueueRequest(kFirst.data(), static_cast<int>(kFirst.size()), 4096, kChannelQuotes));
    const Bytes mark = {0x05, 0x19, 0, 0};
    ASSERT_TRUE(PumpWhile(
        [&] {
            peer.Poll();
            return peer.PacketsOf(1).size() >= 2;
        },
        kWait));
    EXPECT_EQ(peer.PacketsOf(1), (std::vector<Bytes>{kFirst, mark}));
    EXPECT_EQ(relay.State().QueuedCount(), 0u);
    g_now += 600;  // ten silent minutes
    PumpWhile(
        [&] {
            peer.Poll();
            return false;
        },
        200);
    EXPECT_FALSE(relay.State().WatchdogArmed());
    EXPECT_NE(std::string(relay.GetStatusText()), "网络已断！");
    CommConnection* own = relay.Channels().GetCommConnection(kChannelQuotes);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->HasSession()) << "a relay without the echo is not cut";

    peer.DropNewest();
    ASSERT_TRUE(relay.QueueRequest(kSecond.data(), static_cast<int>(kSecond.size()), 4096, kChannelQuotes));
    ASSERT_TRUE(PumpWhile(
        [&] {
            peer.Poll();
            return peer.PacketsOf(2).size() >= 2;
        },
        kWait))
        << "logins: " << peer.Logins();
    EXPECT_EQ(peer.PacketsOf(2), (std::vector<Bytes>{kSecond, mark}));
    EXPECT_EQ(peer.Logins(), 3) << "the program's channel, then one relay connection for each packet";
    relay.DestroyWindow();
}

TEST(TransferRelayLoopback, ShowingTheRelaysHiddenMakesFiveOnThreadsOfTheirOwnOnce)
{
    ReleaseTransferRelays();
    ShowTransferRelays(0);
    std::vector<CDataDownloadTempl*> made;
    std::set<DWORD> threads;
    for (int kind : {1, 2, 4, 5, 6}) {
        CDataDownloadTempl* relay = FindTransferRelay(kind);
        ASSERT_NE(relay, nullptr) << kind;
        EXPECT_EQ(relay->GetKind(), kind);
        const HWND window = relay->RelayWindow();
        ASSERT_TRUE(::IsWindow(window)) << kind;
        EXPECT_FALSE(::IsWindowVisible(window)) << kind;
        threads.insert(::GetWindowThreadProcessId(window, nullptr));
        made.push_back(relay);
    }
    EXPECT_EQ(FindTransferRelay(3), nullptr) << "the information kind has no relay";
    EXPECT_EQ(threads.size(), 5u) << "each relay on its own thread";
    EXPECT_EQ(threads.count(::GetCurrentThreadId()), 0u);
    ShowTransferRelays(0);
    size_t i = 0;
    for (int kind : {1, 2, 4, 5, 6})
        EXPECT_EQ(FindTransferRelay(kind), made[i++]) << "each kind is made once";
    ReleaseTransferRelays();
    for (int kind : {1, 2, 4, 5, 6})
        EXPECT_EQ(FindTransferRelay(kind), nullptr);
}
