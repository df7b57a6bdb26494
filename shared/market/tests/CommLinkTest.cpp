// End to end: a channel of the manager over the real Linkwire.dll (from the program's own
// folder) against a loopback server of the test's own that plays the login exchange and
// answers requests.
#include <gtest/gtest.h>
#include "LoopbackServer.h"
#include "CommTestSupport.h"

#include <cstring>
#include <string>
#include <vector>
#include "shared/market/Channels.h"
#include "shared/market/PacketHeader.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 5000;
constexpr uint16_t kRequestType = 0x0201;
const char kSite[] = "行情-本机";

Bytes Framed(const Bytes& packet)
{
    Bytes out = {'2', '0', '1', '0', 0, 0, 0, 0};
    uint32_t n = static_cast<uint32_t>(packet.size());
    std::memcpy(&out[4], &n, 4);
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

// The server's side: answers the login request, then echoes each request's head with a
// numbered answer text.
class QuoteServer
{
public:
    uint16_t Port() const { return server_.Port(); }
    size_t Peers() { return server_.Peers().size(); }
    void ClosePeer(size_t peer) { server_.ClosePeer(peer); }
    int Logins() const { return logins_; }
    int Requests() const { return requests_; }

    void Poll()
    {
        server_.Poll();
        for (size_t i = 0; i < server_.Peers().size(); ++i) {
            LoopbackServer::Peer& peer = server_.Peers()[i];
            if (loggedIn_.size() <= i)
                loggedIn_.push_back(false);
            Bytes& stream = peer.received;
            for (;;) {
                // The keep-alive comes without a frame.
                if (stream.size() >= 4 && std::memcmp(stream.data(), "\0\0\0\0", 4) == 0) {
                    stream.erase(stream.begin(), stream.begin() + 4);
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
                Answer(i, packet);
            }
        }
    }

private:
    void Answer(size_t peer, const Bytes& packet)
    {
        if (packet.size() < sizeof(PacketHeader))
            return;
        PacketHeader head;
        std::memcpy(&head, packet.data(), sizeof head);
        if (!loggedIn_[peer]) {
            EXPECT_EQ(head.type, kServerQuotes) << "the login request comes first";
            Bytes answer(40, 0);
            uint16_t type = kServerQuotes;
            std::memcpy(answer.data(), &type, 2);
            Send(peer, answer);
            loggedIn_[peer] = true;
            ++logins_;
            return;
        }
        if (head.type != kRequestType)
            return;
        ++requests_;
        Bytes answer(sizeof head);
        std::memcpy(answer.data(), &head, sizeof head);
        std::string text = "answer " + std::to_string(requests_);
        answer.insert(answer.end(), text.begin(), text.end());
        Send(peer, answer);
    }

    void Send(size_t peer, const Bytes& packet)
    {
        Bytes framed = Framed(packet);
        EXPECT_TRUE(server_.SendTo(peer, framed.data(), static_cast<int>(framed.size())));
    }

    LoopbackServer server_;
    std::vector<bool> loggedIn_;
    int logins_ = 0;
    int requests_ = 0;
};

Bytes Request(uint8_t sequence)
{
    PacketHeader head = {};
    head.type = kRequestType;
    head.sequence = sequence;
    head.SetChannelNumber(kChannelQuotes);
    head.tag = 0x00C0FFEE;
    head.key.type = 0x1101;
    head.key.SetCode("600000");
    Bytes packet(sizeof head + 8, 0);
    std::memcpy(packet.data(), &head, sizeof head);
    return packet;
}

class CommLinkTest : public ::testing::Test
{
protected:
    CommLinkTest() : folder_(nullptr) {}

    void SetUp() override
    {
        folder_.WriteSite(MakeSite(kSite, "127.0.0.1", server_.Port()));
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSite);
        common.autoLogin = 1;
        folder_.WriteCommon(common);
        manager_ = std::make_unique<CommDataManager>();
        manager_->SetTimersEnabled(false);  // the test ticks the channel
        window_.manager = manager_.get();
        window_.sink = &sink_;
        ASSERT_EQ(manager_->CreateMarketChannels(window_.Handle(), window_.Message(), 1, 0, 0, 0, 0, 0, 0, nullptr), 1);
        connection_ = manager_->GetCommConnection(kChannelQuotes, &channel_);
        ASSERT_NE(connection_, nullptr) << "Linkwire.dll is beside the test program";
    }

    void TearDown() override
    {
        manager_.reset();
        EXPECT_EQ(CommLibrary::Module(), nullptr) << "the last connection released the library";
    }

    bool Pump(const std::function<bool()>& done)
    {
        return PumpWhile(
            [&] {
                server_.Poll();
                return done();
            },
            kWait);
    }

    // Sends a request on the channel's live link and waits for its answer in the sink.
    void RoundTrip(uint8_t sequence, const std::string& expected)
    {
        CommConnection* live = manager_->GetLiveConnection(kChannelQuotes);
        ASSERT_EQ(live, connection_);
        Bytes request = Request(sequence);
        size_t before = Answers().size();
        ASSERT_EQ(live->SendData(request.data(), static_cast<int>(request.size())), 1);
        ASSERT_TRUE(Pump([&] { return Answers().size() > before; })) << "no answer to request " << int(sequence);
        Bytes answer = Answers().back();
        ASSERT_GE(answer.size(), sizeof(PacketHeader));
        PacketHeader head;
        std::memcpy(&head, answer.data(), sizeof head);
        EXPECT_EQ(head.type, kRequestType);
        EXPECT_EQ(head.sequence, sequence);
        EXPECT_EQ(head.tag, 0x00C0FFEEu);
        EXPECT_EQ(head.GetChannelNumber(), kChannelQuotes);
        EXPECT_EQ(std::string(answer.begin() + sizeof head, answer.end()), expected);
    }

    std::vector<Bytes> Answers() const
    {
        std::vector<Bytes> out;
        for (const RecordingSink::Seen& s : sink_.seen)
            if (s.handler == 'q' && s.record.event == kCommReceived && s.data.size() > sizeof(PacketHeader))
                out.push_back(s.data);
        return out;
    }

    QuoteServer server_;
    CommTestFolder folder_;
    ChannelWindow window_;
    RecordingSink sink_;
    std::unique_ptr<CommDataManager> manager_;
    CommConnection* connection_ = nullptr;
    CommThreadData* channel_ = nullptr;
};

} // namespace

TEST_F(CommLinkTest, AChannelLogsInIsAnsweredAndReconnectsByItselfWhenTheServerGoes)
{
    channel_->OnTimerTick();  // the first-login choice connects
    ASSERT_TRUE(connection_->HasSession());
    ASSERT_TRUE(Pump([&] { return sink_.Count(kCommLoggedIn) == 1; }));
    EXPECT_EQ(server_.Logins(), 1);
    EXPECT_EQ(connection_->GetConnectStatus(0), 3);
    RoundTrip(1, "answer 1");

    // The server drops the link: the posted closed notice retires the session.
    server_.ClosePeer(0);
    ASSERT_TRUE(Pump([&] { return sink_.Count(kCommClosed) >= 1 && !connection_->HasSession(); }));
    EXPECT_EQ(manager_->GetLiveConnection(kChannelQuotes), nullptr);

    // The timer brings the link back once its countdown has run out.
    int ticks = 0;
    while (server_.Peers() < 2 && ticks < 30) {
        channel_->OnTimerTick();
        ++ticks;
        PumpWhile(
            [&] {
                server_.Poll();
                return server_.Peers() >= 2;
            },
            50);
    }
    ASSERT_EQ(server_.Peers(), 2u) << "no reconnect after " << ticks << " ticks";
    EXPECT_EQ(ticks, 4) << "three ticks of countdown, then the walk back to the only site";
    ASSERT_TRUE(Pump([&] { return sink_.Count(kCommLoggedIn) == 2; }));
    RoundTrip(2, "answer 2");
    EXPECT_EQ(server_.Requests(), 2);
}
