// The transfer relay's part in the login: with a relay of the kind, the initialisation batch
// goes to it as one composite instead of over the channel, and the answers it passes on are
// taken as the channel's (the relay's own login family dropped).
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <memory>
#include <vector>
#include "tickdesk/frame/RelaySessions.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

struct Queued {
    int kind;
    loopback::Bytes packet;
    uint16_t option;
};

class RelayServices : public SettingsDialogServices {
public:
    explicit RelayServices(std::vector<Queued>* queued) : queued_(queued) {}
    bool HasTransferRelay(int nKind) override { return nKind == kChannelQuotes; }
    bool QueueRelayRequest(int nKind, const void* pPacket, int nLength, uint16_t nOption) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        queued_->push_back({nKind, loopback::Bytes(bytes, bytes + nLength), nOption});
        return true;
    }

private:
    std::vector<Queued>* queued_;
};

// Records the sessions of the answers the frame takes as its own.
class RecordingFrame : public loopback::Frame {
public:
    void OnDefaultReply(CommNotify* pNotify, int nReceived, uint32_t session) override
    {
        sessions.push_back(session);
        loopback::Frame::OnDefaultReply(pNotify, nReceived, session);
    }
    // Counted only: the recorder is no channel's frame, so it starts no initialisation.
    int OnLoginReply(CommNotify*) override
    {
        ++loginReplies;
        return 0;
    }
    std::vector<uint32_t> sessions;
    int loginReplies = 0;
};

class RelayHandOver : public loopback::Fixture {
protected:
    RelayHandOver() : loopback::Fixture("行情-回环", 0x0001) {}
    void SetUp() override
    {
        previous = ReplaceSettingsDialogServices(std::make_unique<RelayServices>(&queued));
        loopback::Fixture::SetUp();
    }
    void TearDown() override
    {
        ForgetRelaySession(kRelaySession);
        if (recorder != nullptr && recorder->IsWindow())
            recorder->DestroyWindow();
        loopback::Fixture::TearDown();
        ReplaceSettingsDialogServices(std::move(previous));
    }

    // A complete answer as the relay passes it on.
    LRESULT Relayed(const loopback::Bytes& packet, uint32_t session)
    {
        CommNotify notify = {};
        notify.size = kCommNotifyDataSize;
        notify.session = session;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        return recorder->OnCommMessage(0, reinterpret_cast<LPARAM>(&notify));
    }

    static constexpr uint32_t kRelaySession = 0x7A7A0001;
    std::vector<Queued> queued;
    std::unique_ptr<SettingsDialogServices> previous;
    RecordingFrame* recorder = nullptr;
};

}  // namespace

TEST_F(RelayHandOver, TheInitialisationBatchGoesToTheRelayAndItsAnswersCountAsTheChannels)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(Pump([&] { return !queued.empty(); })) << "the batch never reached the relay";
    Pump([] { return false; }, 300);

    ASSERT_EQ(queued.size(), 1u) << "one composite for the quotes kind";
    EXPECT_EQ(queued[0].kind, kChannelQuotes);
    EXPECT_EQ(queued[0].option, 4096);
    const loopback::Bytes& composite = queued[0].packet;
    ASSERT_GE(composite.size(), 20u);
    EXPECT_EQ(loopback::U16(composite.data()), 0x8FFE);
    const size_t entries = loopback::U16(composite.data() + 16);
    ASSERT_GE(entries, 1u);
    const size_t first = 18 + 2 * entries;
    ASSERT_GT(composite.size(), first + 2);
    EXPECT_EQ(loopback::U16(composite.data() + first), 0x0101) << "the market initialisation leads the relay's batch";
    for (const loopback::Bytes& request : server.Requests())
        EXPECT_NE(loopback::U16(request.data()), 0x0101) << "no initialisation request on the channel itself";

    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(quotes->HasSession());
    recorder = new RecordingFrame;
    ASSERT_TRUE(recorder->Create(NULL, "relay answers", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200),
                                 World().main));
    loopback::Bytes answer(sizeof(PacketHeader) + 8, 0);
    WriteU16(answer, 0, 0x0211);

    // Whatever the road does with a session no relay registered, it is not the channel's.
    Relayed(answer, kRelaySession);
    for (uint32_t session : recorder->sessions)
        EXPECT_NE(session, quotes->SessionHandle());
    RegisterRelaySession(kRelaySession, kChannelQuotes);
    const size_t before = recorder->sessions.size();
    Relayed(answer, kRelaySession);
    ASSERT_EQ(recorder->sessions.size(), before + 1);
    EXPECT_EQ(recorder->sessions.back(), quotes->SessionHandle()) << "taken as an answer of the quotes channel";

    const int logins = server.Logins();
    loopback::Bytes login(sizeof(PacketHeader), 0);
    WriteU16(login, 0, 0x0102);
    Relayed(login, kRelaySession);
    EXPECT_EQ(recorder->sessions.size(), before + 1);
    EXPECT_EQ(recorder->loginReplies, 0) << "the relay's login family is dropped";
    EXPECT_EQ(server.Logins(), logins);

    // Inside a pieces too: its login piece is dropped, the other piece taken as the channel's.
    loopback::Bytes pieces(18 + 2 * 2, 0);
    WriteU16(pieces, 0, 0x8FFE);
    WriteU16(pieces, 16, 2);
    WriteU16(pieces, 18, static_cast<uint16_t>(login.size()));
    WriteU16(pieces, 20, static_cast<uint16_t>(answer.size()));
    pieces.insert(pieces.end(), login.begin(), login.end());
    pieces.insert(pieces.end(), answer.begin(), answer.end());
    Relayed(pieces, kRelaySession);
    EXPECT_EQ(recorder->loginReplies, 0) << "a login reply inside a relayed pieces is dropped";
    ASSERT_EQ(recorder->sessions.size(), before + 2) << "the pieces's other piece is handled";
    EXPECT_EQ(recorder->sessions.back(), quotes->SessionHandle());
    // The same pieces over the channel itself runs the login reply.
    CommNotify own = {};
    own.size = kCommNotifyDataSize;
    own.session = quotes->SessionHandle();
    own.event = kCommReceived;
    own.subKind = kCommComplete;
    own.total = own.done = static_cast<int32_t>(pieces.size());
    own.data = pieces.data();
    recorder->OnCommMessage(0, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(recorder->loginReplies, 1) << "the channel's own login family is handled";

    ForgetRelaySession(kRelaySession);
    const size_t known = recorder->sessions.size();
    Relayed(answer, kRelaySession);
    for (size_t i = known; i < recorder->sessions.size(); ++i)
        EXPECT_NE(recorder->sessions[i], quotes->SessionHandle()) << "a forgotten session is no longer the channel's";
}
