// The request road: which requests reach the server, a substitute channel or the local
// data store, and the bytes of the requests the frame builds at connection time.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <thread>
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalCommLibrary.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/stublib/StubLinkwireState.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/tests/FrameFixture.h"
#include "tickdesk/pageviews/PageFile.h"

namespace {

struct LocalRecord {
    int16_t code;
    int32_t date;
    int32_t length;
    const void* packet;
    int32_t flag;
    int size;
};

class RecordingStore : public LocalCommLibrary {
public:
    explicit RecordingStore(std::vector<LocalRecord>* log) : m_log(log) {}
    int Send(uint32_t, const LocalCommand* command, int size) override
    {
        m_log->push_back({command->code, command->tradingDate, command->length, command->packet, command->flag, size});
        return 5;
    }

private:
    std::vector<LocalRecord>* m_log;
};

StubState* Stub()
{
    HMODULE m = CommLibrary::Module();
    auto f = m ? reinterpret_cast<StubStateFn>(reinterpret_cast<void*>(GetProcAddress(m, "StubStateOf"))) : nullptr;
    return f ? f() : nullptr;
}

void SetStubSession(uint32_t handle, int status)
{
    StubState* s = Stub();
    if (StubSession* found = FindStubSession(s, handle)) {
        found->status = status;
        return;
    }
    for (StubSession& slot : s->sessions)
        if (slot.handle == 0) {
            slot = StubSession{handle, status};
            return;
        }
}

class RequestRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Stub(), nullptr);
        m_saved = ReplaceLocalCommLibrary(std::make_unique<RecordingStore>(&m_local));
        ASSERT_NE(GetLocalStoreSession(), 0u);
        Stub()->sendResult = 1;
        SetStubSession(kQuotesSession, 3);
        SetStubSession(kFuturesSession, 0);
        m_quotesData = nullptr;
        GetCommDataManager().GetCommConnection(kChannelQuotes, &m_quotesData);
        ASSERT_NE(m_quotesData, nullptr);
        m_quotesData->SetServedKinds(0);
        if (GetPublicData()->FindOptionByKey(kAutoLocalDataOption) == nullptr)
            GetPublicData()->LoadDefaults();
        OptionItem* option = GetPublicData()->FindOptionByKey(kAutoLocalDataOption);
        ASSERT_NE(option, nullptr);
        m_savedOption = option->value;
    }
    void TearDown() override
    {
        GetPublicData()->FindOptionByKey(kAutoLocalDataOption)->value = m_savedOption;
        m_quotesData->SetServedKinds(0);
        SetStubSession(kQuotesSession, 0);
        ReplaceLocalCommLibrary(std::move(m_saved));
    }
    void SetAutoLocal(const char* value) { GetPublicData()->FindOptionByKey(kAutoLocalDataOption)->value = value; }

    std::vector<LocalRecord> m_local;
    std::unique_ptr<LocalCommLibrary> m_saved;
    CommThreadData* m_quotesData = nullptr;
    CString m_savedOption;
};

TEST_F(RequestRoad, FlagTableDecidesServerAndLocalStore)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int channel;
        bool substitute;  // the quotes server also serves futures
        int sendResult;
        const char* autoLocal;
        bool toServer;
        int localFlag;  // -1: the store gets nothing
    };
    const Case cases[] = {
        {"plain send on a live channel", 0, 1, false, 1, "0", true, -1},
        {"0x8 never reaches the server", kSendLocalOnly, 1, false, 1, "0", false, 1},
        {"0x1 also hands it to the store", kSendAlsoLocal, 1, false, 1, "0", true, 0},
        {"0x1 with the option on", kSendAlsoLocal, 1, false, 1, "1", true, 1},
        {"a refused send is answered from the local files", 0, 1, false, 0, "0", true, 1},
        {"futures down, quotes substitutes", 0, 2, true, 1, "0", true, -1},
        {"0x400 refuses the substitute", kSendOwnChannel, 2, true, 1, "0", false, 1},
        {"futures down and no substitute", 0, 2, false, 1, "0", false, 1},
    };
    const uint8_t packet[28] = {0x01, 0x02, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_local.clear();
        m_quotesData->SetServedKinds(c.substitute ? 0x09 : 0x01);
        Stub()->sendResult = c.sendResult;
        SetAutoLocal(c.autoLocal);
        const int sendsBefore = Stub()->sends;
        SendRequestToServer(packet, sizeof packet, c.flags, c.channel);
        EXPECT_EQ(Stub()->sends - sendsBefore, c.toServer ? 1 : 0);
        if (c.toServer) {
            EXPECT_EQ(Stub()->lastSendData, packet);
            EXPECT_EQ(Stub()->lastSendLength, 28);
        }
        if (c.localFlag < 0) {
            EXPECT_TRUE(m_local.empty());
            continue;
        }
        ASSERT_EQ(m_local.size(), 1u);
        EXPECT_EQ(m_local[0].code, 0x0C12);
        EXPECT_EQ(m_local[0].date, 0);
        EXPECT_EQ(m_local[0].length, 28);
        EXPECT_EQ(m_local[0].packet, packet);
        EXPECT_EQ(m_local[0].flag, c.localFlag);
        EXPECT_EQ(m_local[0].size, 4);
    }
    // Requests not spread over the servers all go to the quotes server.
    m_quotesData->SetServedKinds(0x01);
    Stub()->sendResult = 1;
    SetMultiServerSwitch(0);
    const int sendsBefore = Stub()->sends;
    SendRequestToServer(packet, sizeof packet, 0, 2);
    SetMultiServerSwitch(1);
    EXPECT_EQ(Stub()->sends - sendsBefore, 1);
}

TEST_F(RequestRoad, NothingLeavesOffTheApplicationThreadOrWhilePagesLoad)
{
    const uint8_t packet[28] = {0x01, 0x02};
    const int sendsBefore = Stub()->sends;
    std::thread worker([&] { SendRequestToServer(packet, sizeof packet, kSendAlsoLocal, 1); });
    worker.join();
    PageOpenMode = 0;
    SendRequestToServer(packet, sizeof packet, kSendAlsoLocal, 1);
    PageOpenMode = 1;
    EXPECT_EQ(Stub()->sends, sendsBefore);
    EXPECT_TRUE(m_local.empty());
}

TEST_F(RequestRoad, AnswersFiledByTypeAndOption)
{
    SetAutoLocal("0");
    std::vector<uint8_t> always = MakeAnswer(0x0A08, 40, 0);
    std::vector<uint8_t> ordinary = MakeAnswer(0x0A00, 40, 0);
    EXPECT_EQ(RelayAnswerToLocalStoreData(ordinary.data(), 40, 40), 0);
    EXPECT_TRUE(m_local.empty()) << "with the option off only the always-filed kinds go";
    EXPECT_EQ(RelayAnswerToLocalStoreData(always.data(), 40, 36), 5);
    ASSERT_EQ(m_local.size(), 1u);
    EXPECT_EQ(m_local[0].code, 0x0C11);
    EXPECT_EQ(m_local[0].length, 40);
    EXPECT_EQ(m_local[0].flag, 36);
    EXPECT_EQ(m_local[0].size, 4);
    SetAutoLocal("1");
    EXPECT_EQ(RelayAnswerToLocalStoreData(ordinary.data(), 40, 40), 5);
    EXPECT_EQ(RelayAnswerToLocalStoreData(nullptr, 40, 40), 0);
}

// Markets registered for one test and removed afterwards.
class InitMarkets : public ::testing::Test {
protected:
    void Add(MarketType word, int32_t date, int32_t check)
    {
        auto* market = new MarketInfo(word);
        market->block.tradingDate = date;
        market->block.checkWord = check;
        ASSERT_EQ(RegisterMarketInfo(market), 1);
        m_words.push_back(word);
    }
    void TearDown() override
    {
        for (MarketType word : m_words)
            RemoveMarketInfo(word);
    }
    std::vector<MarketType> m_words;
};

uint16_t U16(const uint8_t* p) { return ReadU16(p); }
uint32_t U32(const uint8_t* p) { return ReadU32(p); }

TEST_F(InitMarkets, InitRequestCountsEveryMarketAndListsTheGroup)
{
    Add(0x1100, 20261216, 111);
    Add(0x1200, 20261216, 222);
    Add(0x4100, 20261216, 333);
    Add(0x1300, 0, 444);  // no data yet: not collected
    int length = 0;
    auto packet = BuildInitRequest(9, &length, 0, kServerQuotes, 0xABCD1234);
    ASSERT_EQ(length, 60);
    const uint8_t* p = packet.get();
    EXPECT_EQ(U16(p), 0x0101);
    EXPECT_EQ(p[2], 9);
    EXPECT_EQ(U32(p + 4), 0xABCD1234u);
    EXPECT_EQ(U16(p + 16), 5);
    EXPECT_EQ(U16(p + 20), 2);
    EXPECT_EQ(U16(p + 22), 0x2AA9);
    std::vector<std::pair<uint16_t, uint32_t>> entries;
    for (int i = 0; i < 2; ++i)
        entries.emplace_back(U16(p + 24 + 8 * i), U32(p + 28 + 8 * i));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries[0], std::make_pair(uint16_t(0x1100), 111u));
    EXPECT_EQ(entries[1], std::make_pair(uint16_t(0x1200), 222u));
    for (int at = 40; at < 60; ++at)
        EXPECT_EQ(p[at], 0) << "tail after the entries stays zero, offset " << at;

    auto info = BuildInitRequest(1, &length, 0, kServerInfo, 0);
    EXPECT_EQ(length, 60);
    EXPECT_EQ(U16(info.get() + 20), 0);
    EXPECT_EQ(U16(info.get() + 22), 0x2AA9);

    auto full = BuildInitRequest(1, &length, kInitRequestModeFull, kServerQuotes, 0);
    EXPECT_EQ(U16(full.get() + 16), 5);
    for (int at = 20; at < length; ++at)
        EXPECT_EQ(full.get()[at], 0) << "a full re-initialisation sends only the header, offset " << at;
}

std::vector<StockKey> PushStocks()
{
    std::vector<StockKey> keys(3);
    std::memcpy(&keys[0], "\x10\x11" "000001", 8);
    std::memcpy(&keys[1], "\x00\x12" "399001", 8);
    std::memcpy(&keys[2], "\x00\x41" "IF0001", 8);
    return keys;
}

TEST(PushRequests, OnePerServingChannelWithItsStocks)
{
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    EXPECT_EQ(BuildPushRequests(requests, lengths), 0) << "no stocks, no requests";
    SetPushStockProvider(PushStocks);
    const int n = BuildPushRequests(requests, lengths);
    SetPushStockProvider(nullptr);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(lengths.size(), 2u);
    std::vector<int> channels;
    for (int i = 0; i < n; ++i) {
        const auto* head = reinterpret_cast<const PacketHeader*>(requests[i]);
        EXPECT_EQ(head->type, 0x0A02);
        EXPECT_EQ(lengths[i], 20 + 8 * head->count);
        channels.push_back(head->GetChannelNumber());
        delete[] requests[i];
    }
    EXPECT_EQ(channels, (std::vector<int>{kChannelQuotes, kChannelFutures}));
}

TEST(PushRequests, TheComparisonsStocksJoinTheProvidersUntilEmptied)
{
    SetPushStockProvider(PushStocks);
    std::vector<StockKey> comparison(1);
    std::memcpy(&comparison[0], "\x01\x11" "600000", 8);
    SetComparisonPushStocks(comparison);
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    ASSERT_EQ(BuildPushRequests(requests, lengths), 2);
    const auto* quotes = reinterpret_cast<const PacketHeader*>(requests[0]);
    ASSERT_EQ(quotes->count, 3) << "the two index tickers and the comparison's A share";
    EXPECT_EQ(std::memcmp(requests[0] + 20 + 16, &comparison[0], 8), 0);
    for (uint8_t* packet : requests)
        delete[] packet;
    requests.clear();
    lengths.clear();
    // Emptied when the comparison closes: the provider's stocks alone.
    SetComparisonPushStocks({});
    SetPushStockProvider(nullptr);
    EXPECT_EQ(BuildPushRequests(requests, lengths), 0);
}

}  // namespace
