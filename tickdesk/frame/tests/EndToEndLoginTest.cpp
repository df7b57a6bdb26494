// End to end: a page frame connects its quotes channel over the real Linkwire.dll to a
// loopback server playing a quote server, logs in, takes the login reply with its market
// tables and sends the initialisation batch, which the server must see in the frame's order.
#include "shared/market/tests/LoopbackServer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/tests/CommTestSupport.h"
#include "shared/market/tests/InitAnswerBuilder.h"
#include "tickdesk/frame/ConnectProgress.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/tests/FrameFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kWait = 10000;
const char kSite[] = "行情-回环";

uint16_t U16(const uint8_t* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

// A request as the server tells it apart: its type and the channel number in its head.
using Seen = std::pair<uint16_t, int>;
Seen SeenOf(const uint8_t* packet) { return {U16(packet), packet[3] >> 2}; }

// The server's side: takes framed packets, answers the first (the login request) with a
// quotes reply carrying one market, and records the type of every later request.
class QuoteServer {
public:
    explicit QuoteServer(uint16_t flags) : flags_(flags) {}
    uint16_t Port() const { return server_.Port(); }
    int Logins() const { return logins_; }
    const std::vector<Seen>& Requests() const { return requests_; }
    size_t Peers() { return server_.Peers().size(); }

    void Poll()
    {
        server_.Poll();
        for (size_t i = 0; i < server_.Peers().size(); ++i) {
            Bytes& stream = server_.Peers()[i].received;
            for (;;) {
                if (stream.size() >= 4 && std::memcmp(stream.data(), "\0\0\0\0", 4) == 0) {
                    stream.erase(stream.begin(), stream.begin() + 4);  // keep-alive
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
        if (packet.size() < 4)
            return;
        if (logins_ == 0) {
            EXPECT_EQ(U16(packet.data()), kServerQuotes) << "the login request comes first";
            ++logins_;
            Send(peer, Reply());
            return;
        }
        if (U16(packet.data()) != 0x8001) {
            requests_.push_back(SeenOf(packet.data()));
            return;
        }
        // The library deflates the longer requests: type 0x8001, deflated and whole sizes.
        uint32_t deflated = 0;
        uint32_t whole = 0;
        ASSERT_GE(packet.size(), 12u);
        std::memcpy(&deflated, &packet[4], 4);
        std::memcpy(&whole, &packet[8], 4);
        ASSERT_LE(deflated, packet.size() - 12);
        ASSERT_GE(whole, 4u);
        ASSERT_LE(whole, 1u << 20);
        Bytes inflated(whole);
        uLongf size = whole;
        ASSERT_EQ(uncompress(inflated.data(), &size, packet.data() + 12, deflated), Z_OK);
        ASSERT_EQ(size, whole);
        requests_.push_back(SeenOf(inflated.data()));
    }

    // Type 0x0102, server kind 258, the flags, one market following.
    Bytes Reply() const
    {
        Bytes market = ShanghaiRecord(20261217, {{"600000", "浦发银行", 10000, 500}}).Bytes();
        Bytes reply(sizeof(PacketHeader), 0);
        WriteU16(reply, 0, 0x0102);
        WriteI32(reply, 4, 0x00012345);
        WriteU16(reply, 8, kServerQuotes);
        WriteU16(reply, 10, flags_);
        WriteU16(reply, 16, 1);
        reply.insert(reply.end(), market.begin(), market.end());
        return reply;
    }

    void Send(size_t peer, const Bytes& packet)
    {
        Bytes framed = {'2', '0', '1', '0', 0, 0, 0, 0};
        const uint32_t n = static_cast<uint32_t>(packet.size());
        std::memcpy(&framed[4], &n, 4);
        framed.insert(framed.end(), packet.begin(), packet.end());
        EXPECT_TRUE(server_.SendTo(peer, framed.data(), static_cast<int>(framed.size())));
    }

    LoopbackServer server_;
    uint16_t flags_;
    int logins_ = 0;
    std::vector<Seen> requests_;
};

// The real frame, short of the settings pages and the failure box.
class LoopbackFrame : public CZqChildFrame {
public:
    int AskCommSettings(CommConnection*) override { return 1; }
    void ReportLoginFailure(const CString& message) override { failures.push_back(message.GetString()); }
    std::vector<std::string> failures;
};

std::string ReadFileBytes(const CString& path)
{
    std::string bytes;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

bool WriteFileBytes(const CString& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const BOOL written = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ::CloseHandle(file);
    return written && put == bytes.size();
}

// Swaps the process-wide manager's channels over to the real library and one quotes site
// on the loopback server for the test; puts the fixture's stand-in channels back after.
class EndToEndLogin : public ::testing::Test {
protected:
    EndToEndLogin() : server(0x0009) {}

    void SetUp() override
    {
        commIni = CommDataManager::CommIniPath();
        hadCommIni = ::GetFileAttributesA(commIni) != INVALID_FILE_ATTRIBUTES;
        savedCommIni = ReadFileBytes(commIni);
        savedRecord = GetCommSettingsRecord();
        ResetLoginReplyValues();
        ForEachMarket([this](MarketType word, MarketInfo*) {
            marketsBefore.push_back(word);
            return true;
        });
        SetDataInitPollInterval(10);
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        ASSERT_EQ(CommLibrary::Module(), nullptr) << "the stand-in library is released";
        const std::string real = ProgramFolderOfTest() + "Linkwire.dll";
        ASSERT_TRUE(::CopyFileA(real.c_str(), library.File("Linkwire.dll").c_str(), FALSE)) << real;
        CommLibrary::SetLibraryFolder(library.Path().c_str());

        CommSiteSettings settings;
        ConnectInfo site = MakeSite(kSite, "127.0.0.1", server.Port());
        settings.WriteSiteRecord(site.siteName, &site, commIni);
        SiteCommonInfo common = {};
        lstrcpyA(common.currentSite[0], kSite);
        common.autoLogin = 1;
        settings.WriteSiteCommonInfo(&common, commIni);
        GetCommSettingsRecord() = common;

        frame = new LoopbackFrame;
        ASSERT_TRUE(frame->Create(NULL, "loopback", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 300, 200), World().main));
        ASSERT_EQ(manager.CreateMarketChannels(frame->GetSafeHwnd(), GetCommDataMessage(), 1, 0, 0, 0, 0, 0, 0,
                                               nullptr),
                  1);
        ASSERT_NE(manager.GetCommConnection(kChannelQuotes), nullptr);
        ASSERT_NE(CommLibrary::Module(), nullptr) << "Linkwire.dll is beside the test program";
    }

    void TearDown() override
    {
        CommDataManager& manager = GetCommDataManager();
        manager.CloseAllChannels();
        // The worker may still hold a posted hand-over for the frame.
        PumpWhile([] { return false; }, 50);
        if (frame != nullptr && frame->IsWindow())
            frame->DestroyWindow();
        CloseConnectProgressWindow();
        EXPECT_EQ(CommLibrary::Module(), nullptr) << "the last channel released the library";
        SetDataInitPollInterval(1000);
        // The markets the reply brought go again: the other tests count markets.
        std::vector<MarketType> added;
        ForEachMarket([&](MarketType word, MarketInfo*) {
            if (std::find(marketsBefore.begin(), marketsBefore.end(), word) == marketsBefore.end())
                added.push_back(word);
            return true;
        });
        for (MarketType word : added)
            RemoveMarketInfo(word);
        CommLibrary::SetLibraryFolder(World().folder->Path().c_str());
        if (!commIni.IsEmpty()) {
            if (hadCommIni)
                EXPECT_TRUE(WriteFileBytes(commIni, savedCommIni));
            else
                ::DeleteFileA(commIni);
        }
        GetCommSettingsRecord() = savedRecord;
        SetServedKinds(-1, 0);
        ResetLoginReplyValues();
        // The fixture's channels, as the first frame made them.
        manager.CreateMarketChannels(World().main->GetSafeHwnd(), GetCommDataMessage(), 1, 1, 1, 1, 1, 1, 0, nullptr);
        CommConnection* quotes = manager.GetCommConnection(kChannelQuotes);
        CommConnection* futures = manager.GetCommConnection(kChannelFutures);
        ASSERT_NE(quotes, nullptr);
        ASSERT_NE(futures, nullptr);
        quotes->SetSessionHandle(kQuotesSession);
        futures->SetSessionHandle(kFuturesSession);
    }

    bool Pump(const std::function<bool()>& done, DWORD timeout = kWait)
    {
        return PumpWhile(
            [&] {
                server.Poll();
                return done();
            },
            timeout);
    }

    // The batch the frame builds for a kind.
    std::vector<Seen> Batch(int kind)
    {
        std::vector<uint8_t*> requests;
        std::vector<uint16_t> lengths;
        int out = 0;
        frame->BuildLoginRequests(0, &out, requests, lengths, 0, kind);
        std::vector<Seen> types;
        for (uint8_t* packet : requests) {
            types.push_back(SeenOf(packet));
            delete[] packet;
        }
        return types;
    }

    QuoteServer server;
    MarketTempFolder library;
    CString commIni;
    std::string savedCommIni;
    bool hadCommIni = false;
    SiteCommonInfo savedRecord = {};
    LoopbackFrame* frame = nullptr;
    std::vector<MarketType> marketsBefore;
};

TEST_F(EndToEndLogin, ConnectsLogsInAndSendsTheInitialisationBatchInOrder)
{
    frame->ConnectToServers();
    CommThreadData* data = nullptr;
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes, &data);
    ASSERT_TRUE(quotes->HasSession()) << "the frame connected the quotes channel";
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";

    // Flag 0x08: the futures kind comes over the quotes link, after the quotes batch.
    std::vector<Seen> expected = Batch(kServerQuotes);
    const size_t quotesBatch = expected.size();
    for (const Seen& request : Batch(kServerFutures))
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
    EXPECT_EQ(server.Requests(), expected) << "both batches, each in the frame's order";
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().front(), Seen(0x0101, kChannelQuotes)) << "the market initialisation request leads";
    ASSERT_GT(server.Requests().size(), quotesBatch);
    // The quotes batch as the server sees it: init, the synchronised files, the account
    // notice, blocks, ex-rights, finance, then the archives; a run of one type counted once.
    std::vector<std::pair<uint16_t, int>> runs;
    for (size_t i = 0; i < quotesBatch; ++i) {
        const uint16_t type = server.Requests()[i].first;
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
    EXPECT_EQ(server.Requests()[quotesBatch], Seen(0x0101, kChannelFutures)) << "then the futures kind's";
    EXPECT_EQ(server.Peers(), 1u);
}

}  // namespace
