// A channel of the communication manager over the real Linkwire.dll against the server: in
// this process for the control commands, and as its own program, killed and started again
// on its port, for the reconnect.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/QuoteServerProcess.h"

#include "shared/market/Channels.h"

namespace {

constexpr DWORD kWait = 8000;
const char kSite[] = "行情-本机演示";

// Joins a site folder, a message window, a recording sink and the manager into one channel. Open
// creates the manager and fills the channel pointer, so it comes before the ticking and asking
// methods. What the channel reports lands in the sink, and the counts and pushes are read back
// from there.
class Channel {
public:
    Channel() : folder_(nullptr) {}

    // The site and login files are written before the manager exists, so they are in place for it.
    void Open(uint16_t port)
    {
        folder_.WriteSite(MakeSite(kSite, "127.0.0.1", port, "demo"));
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSite);
        common.autoLogin = 1;
        folder_.WriteCommon(common);
        manager_ = std::make_unique<CommDataManager>();
        manager_->SetTimersEnabled(false);  // the test ticks the channel
        window_.manager = manager_.get();
        window_.sink = &sink_;
        // Each failure's text is copied into a string, so it can be read after the notification is
        // gone; failures without text are left out.
        sink_.onQuote = [this](const CommNotify& n) {
            if (n.event == kCommFailed && n.data)
                failures.emplace_back(static_cast<const char*>(n.data));
        };
        ASSERT_EQ(manager_->CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 0, 0, 0, 0, 0, nullptr), 1);
        connection_ = manager_->GetCommConnection(kChannelQuotes, &channel_);
        ASSERT_NE(connection_, nullptr) << "Linkwire.dll is beside the test program";
    }
    // The manager goes while the window and the sink it reports to still exist.
    ~Channel() { manager_.reset(); }

    int LoggedIn() const { return sink_.Count(kCommLoggedIn); }
    int Closed() const { return sink_.Count(kCommClosed); }
    bool Pump(const std::function<bool()>& done, DWORD ms = kWait) { return PumpWhile(done, ms); }
    // Ticks the channel's timer until it has logged in `count` times.
    bool TickUntilLoggedIn(int count, int maxTicks = 40)
    {
        // The count is a total since the channel was opened, not a number of further logins. Each
        // tick is followed by up to 100 ms of pumping, so 40 ticks take about 4 seconds at most.
        for (int i = 0; i < maxTicks && LoggedIn() < count; ++i) {
            channel_->OnTimerTick();
            Pump([&] { return LoggedIn() >= count; }, 100);
        }
        return LoggedIn() >= count;
    }
    bool Ask(const std::vector<StockKey>& keys, uint8_t sequence)
    {
        // Fetched anew for each request, because there may be none between a drop and the
        // reconnect; the method then reports false.
        CommConnection* live = manager_->GetLiveConnection(kChannelQuotes);
        if (!live)
            return false;
        Bytes request = QuoteListRequest(keys, sequence);
        return live->SendData(request.data(), static_cast<int>(request.size())) == 1;
    }
    // The pushes received so far, inflated.
    std::vector<Bytes> Pushes() const
    {
        std::vector<Bytes> out;
        for (const RecordingSink::Seen& s : sink_.seen) {
            if (s.handler != 'q' || s.record.event != kCommReceived || s.data.size() < 20)
                continue;
            Bytes packet;
            // A packet that does not inflate is taken as it came, so plain and packed pushes are
            // both counted.
            if (InflatePacket(s.data.data(), s.data.size(), packet) != InflateResult::Inflated)
                packet = s.data;
            if (ReadU16(packet.data()) == 0x0A01)
                out.push_back(packet);
        }
        return out;
    }
    bool WaitForPushes(size_t more)
    {
        // Counts on from the pushes already there: with 5 received, a call for 2 waits for the
        // seventh.
        const size_t target = Pushes().size() + more;
        return Pump([&] { return Pushes().size() >= target; });
    }

    std::vector<std::string> failures;

private:
    CommTestFolder folder_;
    ChannelWindow window_;
    RecordingSink sink_;
    std::unique_ptr<CommDataManager> manager_;
    CommConnection* connection_ = nullptr;
    CommThreadData* channel_ = nullptr;
};

TEST(ServerChannel, TheLibrarysChannelGoesThroughBadFramesDropsAndRefusals)
{
    InProcessServer server([](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.pushIntervalMs = 200;
    });
    ASSERT_TRUE(server.Started());
    Channel channel;
    channel.Open(server.Port());
    ASSERT_TRUE(channel.TickUntilLoggedIn(1));
    ASSERT_TRUE(channel.Ask({ShareA(), ShenzhenShare()}, 3));
    ASSERT_TRUE(channel.WaitForPushes(2)) << "pushes reach the channel";
    EXPECT_GT(PriceIn(channel.Pushes().back(), ShenzhenShare(), true), 0);

    EXPECT_EQ("ok 1", server.Control("badframe"));
    ASSERT_TRUE(channel.WaitForPushes(3)) << "good frames still arrive after a bad one";
    EXPECT_EQ(0, channel.Closed());

    EXPECT_EQ("ok 1", server.Control("drop"));
    // Closes and logins are running totals: 1 and then 2 around this drop, and 2 closes with the
    // logins still at 2 after the next one.
    ASSERT_TRUE(channel.Pump([&] { return channel.Closed() == 1; }));
    ASSERT_TRUE(channel.TickUntilLoggedIn(2)) << "the channel reconnects by itself";
    ASSERT_TRUE(channel.Ask({ShareA()}, 4));
    ASSERT_TRUE(channel.WaitForPushes(2));

    // Set before the drop, so that the next login already meets the refusal; the other way round
    // the channel could get in between the two.
    EXPECT_EQ("ok", server.Control("refuse 今日暂停服务"));
    EXPECT_EQ("ok 1", server.Control("drop"));
    ASSERT_TRUE(channel.Pump([&] { return channel.Closed() == 2; }));
    // A third login is not expected, so the channel is ticked once per round until a refusal's
    // text arrives or 40 rounds are over.
    for (int i = 0; i < 40 && channel.failures.empty(); ++i)
        channel.TickUntilLoggedIn(3, 1);
    ASSERT_FALSE(channel.failures.empty()) << "the refusal reaches the channel";
    EXPECT_EQ("今日暂停服务", channel.failures.back());
    EXPECT_EQ(2, channel.LoggedIn());
}

TEST(ServerChannel, AKilledServerStartedAgainOnItsPortGetsTheChannelBack)
{
    // No backslash before the closing quote: it would escape it.
    std::string folder = DemoFolder();
    folder.pop_back();
    const std::string arguments = "--accept-any --data \"" + folder + "\"";
    QuoteServerProcess first;
    // Port 0 leaves the choice to the system; the second server is then given the port this one
    // reports, as the channel knows no other.
    ASSERT_TRUE(first.Start("--port 0 " + arguments));
    const uint16_t port = first.WaitForPort(30000);
    ASSERT_NE(0, port) << first.Output();
    Channel channel;
    channel.Open(port);
    ASSERT_TRUE(channel.TickUntilLoggedIn(1));
    ASSERT_TRUE(channel.Ask({ShareA()}, 1));
    ASSERT_TRUE(channel.WaitForPushes(2));

    first.Kill();  // by its process id, as an outside kill of a hung server would
    // The close usually arrives at once; when it does not, the channel's keep-alive, sent
    // every ten ticks, finds the dead link.
    channel.Pump([&] { return channel.Closed() == 1; }, 3000);
    QuoteServerProcess second;
    ASSERT_TRUE(second.Start("--port " + std::to_string(port) + " " + arguments));
    ASSERT_EQ(port, second.WaitForPort(30000)) << second.Output();
    // Twice the usual ticks, since the close may first have to be found by the keep-alive.
    ASSERT_TRUE(channel.TickUntilLoggedIn(2, 80)) << "the channel reconnects to the new server";
    EXPECT_EQ(1, channel.Closed());
    const size_t before = channel.Pushes().size();
    ASSERT_TRUE(channel.Ask({ShareA()}, 2));
    ASSERT_TRUE(channel.WaitForPushes(2));
    EXPECT_GE(channel.Pushes().size(), before + 2);
}

}  // namespace
