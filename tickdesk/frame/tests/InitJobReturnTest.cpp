// Every login reply's job comes back from the market-initialisation worker as itself, once,
// whatever the reply held: one without market records (0 at +16), one carrying a message
// (a negative value), and replies of two frames at once. Over the loopback server: a login
// without markets, a drop and a second login with markets each get the initialisation batch.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <string>
#include <utility>
#include "chartlib/objects/LiveRequesters.h"

namespace {

using loopback::Bytes;

// A quotes login reply: flags 0x0001 (the quotes kind only), the value at +16, then the
// market records, or the message for a negative value.
Bytes LoginReply(int32_t identity, int16_t mark, const std::vector<Bytes>& markets, const std::string& message = "")
{
    Bytes reply(sizeof(PacketHeader), 0);
    WriteU16(reply, 0, 0x0102);
    WriteI32(reply, 4, identity);
    WriteU16(reply, 8, kServerQuotes);
    WriteU16(reply, 10, 0x0001);
    WriteU16(reply, 16, static_cast<uint16_t>(mark));
    for (const Bytes& market : markets)
        reply.insert(reply.end(), market.begin(), market.end());
    if (!message.empty()) {
        reply.resize(24, 0);
        WriteI32(reply, 20, static_cast<int32_t>(message.size()));
        reply.insert(reply.end(), message.begin(), message.end());
    }
    reply.resize(std::max<size_t>(reply.size(), 28), 0);  // the library takes no shorter login answer
    return reply;
}

Bytes Shanghai(int date) { return ShanghaiRecord(date, {{"600000", "浦发银行", 10000, 500}}).Bytes(); }

int32_t IdentityOf(const Bytes& packet)
{
    int32_t v = 0;
    if (packet.size() >= 8)
        std::memcpy(&v, packet.data() + 4, 4);
    return v;
}

// A frame that records each job it gets back and the kinds whose batch would follow.
class JobFrame : public CZqChildFrame {
public:
    struct Back {
        int32_t identity;
        bool hasData;
    };
    void OnInitJobDone(MarketInitJob* job) override
    {
        back.push_back({IdentityOf(job->packet), job->hasData});
        CZqChildFrame::OnInitJobDone(job);
    }
    int SendInitRequests(int, int kind) override
    {
        batches.push_back(kind);
        return 0;
    }
    void ShowOpenPrompt(const CString& text) override { prompts.emplace_back(text.GetString(), text.GetLength()); }
    std::vector<Back> back;
    std::vector<int> batches;
    std::vector<std::string> prompts;
};

class InitJobReturn : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseConnectProgressWindow();
        marketsBefore = loopback::MarketWords();
        SetDataInitPollInterval(10);
        for (JobFrame*& frame : frames) {
            frame = new JobFrame;
            ASSERT_TRUE(frame->Create(NULL, "jobs", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                                      World().main));
        }
    }
    void TearDown() override
    {
        PumpWhile([] { return false; }, 50);
        for (JobFrame* frame : frames)
            if (frame != nullptr)
                frame->DestroyWindow();
        SetDataInitPollInterval(1000);
        loopback::RemoveMarketsAddedSince(marketsBefore);
        CommThreadData* quotes = nullptr;
        if (GetCommDataManager().GetCommConnection(kChannelQuotes, &quotes) != nullptr && quotes != nullptr)
            quotes->SetServedKinds(0);
        SetServedKinds(-1, 0);
        ResetLoginReplyValues();
    }
    void Reply(JobFrame* frame, const Bytes& reply)
    {
        CommNotify notice = DataNotice(kQuotesSession, reply);
        EXPECT_EQ(frame->OnLoginReply(&notice), 0);
    }
    JobFrame* frames[2] = {};
    std::vector<MarketType> marketsBefore;
};

TEST_F(InitJobReturn, AReplyWithAMessageShowsItAndItsJobComesBack)
{
    JobFrame* frame = frames[0];
    const std::string message = "服务器维护中，请稍后登录";
    Reply(frame, LoginReply(0x0E1, -1, {}, message));
    ASSERT_EQ(frame->prompts.size(), 1u);
    EXPECT_EQ(frame->prompts[0], message);
    ASSERT_TRUE(PumpWhile([&] { return !frame->back.empty(); }, loopback::kWait)) << "the job never came back";
    PumpWhile([] { return false; }, 100);
    ASSERT_EQ(frame->back.size(), 1u);
    EXPECT_EQ(frame->back[0].identity, 0x0E1);
    EXPECT_FALSE(frame->back[0].hasData);
    EXPECT_TRUE(frame->batches.empty()) << "a message reply asks for no batch";
}

TEST_F(InitJobReturn, TwoFramesEachGetTheirOwnJobsBackOnceInTurn)
{
    // The first reply has no market records; the worker takes the three in this order.
    Reply(frames[0], LoginReply(0x0A1, 0, {}));
    Reply(frames[1], LoginReply(0x0B1, 1, {Shanghai(20261216)}));
    Reply(frames[0], LoginReply(0x0A2, 1, {Shanghai(20261217)}));
    ASSERT_TRUE(PumpWhile([&] { return frames[0]->back.size() >= 2 && frames[1]->back.size() >= 1; }, loopback::kWait))
        << "frame A got " << frames[0]->back.size() << " jobs, frame B " << frames[1]->back.size();
    PumpWhile([] { return false; }, 100);
    ASSERT_EQ(frames[0]->back.size(), 2u);
    ASSERT_EQ(frames[1]->back.size(), 1u);
    EXPECT_EQ(frames[0]->back[0].identity, 0x0A1);
    EXPECT_EQ(frames[0]->back[1].identity, 0x0A2);
    EXPECT_EQ(frames[1]->back[0].identity, 0x0B1);
    for (JobFrame* frame : frames) {
        for (const JobFrame::Back& job : frame->back)
            EXPECT_TRUE(job.hasData) << "0 at +16 counts as data";
        EXPECT_EQ(frame->batches, std::vector<int>(frame->back.size(), kServerQuotes)) << "a batch per login";
    }
    const MarketInfo* shanghai = FindMarketInfo(0x1100);
    ASSERT_NE(shanghai, nullptr);
    const int32_t date = shanghai->block.tradingDate;
    EXPECT_EQ(date, 20261217) << "the markets were applied in the replies' order";
}

TEST_F(InitJobReturn, TheInitialisationRequestNamesItsFrameByALiveId)
{
    uint32_t requesters[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t*> requests;
        std::vector<uint16_t> lengths;
        int out = 0;
        frames[i]->BuildLoginRequests(0, &out, requests, lengths, 0, kServerQuotes);
        ASSERT_FALSE(requests.empty());
        ASSERT_GE(lengths[0], 8);
        EXPECT_EQ(loopback::U16(requests[0]), 0x0101);
        std::memcpy(&requesters[i], requests[0] + 4, 4);
        for (uint8_t* packet : requests)
            delete[] packet;
        EXPECT_EQ(requesters[i], frames[i]->GetRequesterId());
        EXPECT_EQ(FindLiveRequester(requesters[i]), frames[i]);
    }
    EXPECT_NE(requesters[0], requesters[1]);
    frames[1]->DestroyWindow();
    frames[1] = nullptr;
    EXPECT_EQ(FindLiveRequester(requesters[1]), nullptr) << "a closed frame's id names nothing";
}

// A request as the server tells it apart: its type and the channel number in its head.
using Seen = std::pair<uint16_t, int>;

std::vector<Seen> SeenOf(const std::vector<Bytes>& packets, size_t first)
{
    std::vector<Seen> seen;
    for (size_t i = 0; i < first && i < packets.size(); ++i)
        seen.emplace_back(loopback::U16(packets[i].data()), 0);  // composites carry the kind
    return seen;
}

class ScriptedLogins : public loopback::Fixture {
protected:
    ScriptedLogins() : loopback::Fixture("行情-脚本", 0x0001) {}

    // Waits for login n's batch; the frame's batch as it builds it now, and what came.
    std::pair<std::vector<Seen>, std::vector<Seen>> BatchOfLogin(size_t n)
    {
        size_t size = 0;
        Pump([&] {
            size = LoginBatch(kServerQuotes).size();
            return size > 0 && server.RequestsOfLogin(n).size() >= size;
        });
        std::vector<Seen> expected;
        for (const Bytes& packet : LoginBatch(kServerQuotes))
            expected.emplace_back(loopback::U16(packet.data()), 0);
        return {expected, SeenOf(server.RequestsOfLogin(n), expected.size())};
    }
};

TEST_F(ScriptedLogins, ALoginWithoutMarketsThenADropAndASecondLoginEachGetTheirBatch)
{
    server.ScriptReplies({LoginReply(0x111, 0, {}), LoginReply(0x222, 1, {Shanghai(20261218)})});
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    const auto first = BatchOfLogin(0);
    ASSERT_FALSE(first.first.empty());
    EXPECT_EQ(first.second, first.first) << "the first login's batch, in the frame's order";
    EXPECT_EQ(first.second.front(), Seen(0x0101, 0));

    server.DropNewest();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 2; }, 30000)) << "the channel did not log in again";
    const auto second = BatchOfLogin(1);
    EXPECT_EQ(second.second, second.first) << "the second login's batch, in the frame's order";
    const MarketInfo* shanghai = FindMarketInfo(0x1100);
    ASSERT_NE(shanghai, nullptr) << "the second reply's market was applied";
    const int32_t date = shanghai->block.tradingDate;
    EXPECT_EQ(date, 20261218);
    EXPECT_TRUE(frame->failures.empty());
}

}  // namespace
