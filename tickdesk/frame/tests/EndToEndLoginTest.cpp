// End to end: a page frame connects its quotes channel over the real Linkwire.dll to a
// loopback server playing a quote server, logs in, takes the login reply with its market
// tables and sends the initialisation batch, which the server must see in the frame's order.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/frame/GradedService.h"
#include <utility>
#include "shared/market/CommThreadData.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageFile.h"

namespace {

// A request as the server tells it apart: its type and the channel number in its head.
// A request's type and the batch (composite) it came in.
using Seen = std::pair<uint16_t, int>;

class EndToEndLogin : public loopback::Fixture {
protected:
    EndToEndLogin() : loopback::Fixture("行情-回环", 0x0009) {}

    // The batch the frame builds for a kind, as the batch-th composite.
    std::vector<Seen> Batch(int kind, int batch)
    {
        std::vector<Seen> types;
        for (const loopback::Bytes& packet : LoginBatch(kind))
            types.emplace_back(loopback::U16(packet.data()), batch);
        return types;
    }

    // What the server saw after the login, as types and composites.
    std::vector<Seen> SeenRequests() const
    {
        std::vector<Seen> seen;
        for (size_t i = 0; i < server.Requests().size(); ++i)
            seen.emplace_back(loopback::U16(server.Requests()[i].data()), server.RequestBatches()[i]);
        return seen;
    }
};

TEST_F(EndToEndLogin, ConnectsLogsInAndSendsTheInitialisationBatchInOrder)
{
    frame->ConnectToServers();
    CommThreadData* data = nullptr;
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes, &data);
    ASSERT_TRUE(quotes->HasSession()) << "the frame connected the quotes channel";
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    EXPECT_EQ(server.LoginType(), kServerQuotes) << "the login request comes first";

    // Flag 0x08: the futures kind comes over the quotes link, after the quotes batch.
    std::vector<Seen> expected = Batch(kServerQuotes, 0);
    const size_t quotesBatch = expected.size();
    for (const Seen& request : Batch(kServerFutures, 1))
        expected.push_back(request);
    ASSERT_GT(expected.size(), quotesBatch);
    ASSERT_TRUE(Pump([&] { return server.Requests().size() >= expected.size(); }))
        << "the server saw " << server.Requests().size() << " of " << expected.size() << " requests";
    // Anything more would arrive while the server is still polled.
    Pump([] { return false; }, 300);

    EXPECT_TRUE(frame->failures.empty());
    EXPECT_EQ(GetQuotesServerFlags(), 0x0009);
    EXPECT_EQ(data->ServedKinds(), 0x0009);
    const MarketInfo* shanghai = FindMarketInfo(0x1100);
    ASSERT_NE(shanghai, nullptr) << "the worker applied the reply's market";
    const int32_t date = shanghai->block.tradingDate;  // a packed field: no reference to it
    EXPECT_EQ(date, 20261217);
    const std::vector<Seen> seen = SeenRequests();
    EXPECT_EQ(seen, expected) << "both batches, each in the frame's order";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), Seen(0x0101, 0)) << "the market initialisation request leads";
    ASSERT_GT(seen.size(), quotesBatch);
    // The quotes batch as the server sees it: init, the synchronised files, the account
    // notice, blocks, ex-rights, finance, then the archives; a run of one type counted once.
    std::vector<std::pair<uint16_t, int>> runs;
    for (size_t i = 0; i < quotesBatch; ++i) {
        const uint16_t type = seen[i].first;
        if (runs.empty() || runs.back().first != type)
            runs.emplace_back(type, 0);
        ++runs.back().second;
    }
    std::vector<uint16_t> kinds;
    for (const auto& run : runs)
        kinds.push_back(run.first);
    EXPECT_EQ(kinds, (std::vector<uint16_t>{0x0101, 0x0505, 0x0103, 0x0806, 0x0803, 0x0801, 0x0808}));
    if (runs.size() == 7) {
        // Extension libraries and negative-index files left by other tests add file requests.
        EXPECT_GE(runs[1].second, 16) << "every synchronised file";
        EXPECT_EQ(runs[6].second, 9) << "every user archive";
    }
    EXPECT_EQ(seen[quotesBatch], Seen(0x0101, 1)) << "then the futures kind's, in a composite of its own";
    EXPECT_EQ(server.Peers(), 1u);
}

}  // namespace

namespace {

class LoopbackConnection : public loopback::Fixture {
protected:
    LoopbackConnection() : loopback::Fixture("行情-回环", 0x0001) {}
};

}  // namespace

TEST_F(LoopbackConnection, ARequestOnChannelZeroReachesTheServerWholeAndDisconnectHoldsUntilTheReconnectCommand)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(WaitForQuotesBatch());

    loopback::Bytes request(28, 0);
    auto* head = reinterpret_cast<PacketHeader*>(request.data());
    head->type = 0x0201;
    head->tag = 0x13572468;
    head->key.type = 0x1101;
    head->key.SetCode("600000");
    head->count = 1;
    for (size_t i = 20; i < request.size(); ++i)
        request[i] = static_cast<uint8_t>(i);
    const int openMode = PageOpenMode;
    PageOpenMode = 1;
    const int sent = frame->SendRequest(request.data(), static_cast<int>(request.size()), 0, 0);
    PageOpenMode = openMode;
    ASSERT_EQ(sent, 1);
    const auto arrived = [&] {
        for (const loopback::Bytes& seen : server.Requests())
            if (seen == request)
                return true;
        return false;
    };
    EXPECT_TRUE(Pump(arrived)) << "the request reached the server byte for byte";

    // As in a running program: the timers tick, and the quotes channel's next tick would
    // connect a dropped link again.
    CommDataManager& manager = GetCommDataManager();
    manager.EnableReconnectTimer(1, -1, 0);
    CommThreadData* data = nullptr;
    ASSERT_NE(manager.GetCommConnection(kChannelQuotes, &data), nullptr);
    frame->Disconnect();
    data->SetCountdown(0);
    Pump([] { return false; }, 3 * kChannelTimerMs + 500);
    EXPECT_EQ(server.Logins(), 1) << "no login came during three reconnect periods";

    frame->SendMessage(WM_COMMAND, kReconnectCommand, 0);
    EXPECT_TRUE(Pump([&] { return server.Logins() == 2; })) << "30256 connects again";
}

namespace {
CString TestInfoUser() { return "u-0042"; }
}  // namespace

TEST_F(LoopbackConnection, LeftPageCheckReachesTheServerOfTheAnswersSession)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(WaitForQuotesBatch());
    SetGradePrefix("vip");
    SetInfoServiceUserSource(&TestInfoUser);
    AfxGetApp()->WriteProfileString("LastUpdated", "vipleftinfo.htm", "31");
    const std::string page = std::string(GetFolderPath(kFolderSetting)) + "vipleftinfo.htm";
    ::DeleteFileA(page.c_str());
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(nullptr, quotes);
    frame->SendLeftPageCheck(quotes->SessionHandle());
    std::vector<uint8_t> expected;
    ASSERT_GT(BuildTextTableRequest({"u-0042", "31"}, "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", expected,
                                    frame->GetRequesterId(), 20054),
              0);
    const auto arrived = [&] {
        for (const loopback::Bytes& seen : server.Requests())
            if (seen == expected)
                return true;
        return false;
    };
    EXPECT_TRUE(Pump(arrived)) << "the check request reached the server byte for byte";
    EXPECT_EQ("正在下载,请稍候......", MarketTempFolder::ReadBytes(page));
    SetInfoServiceUserSource(nullptr);
    SetGradePrefix("");
    ::DeleteFileA(page.c_str());
}
