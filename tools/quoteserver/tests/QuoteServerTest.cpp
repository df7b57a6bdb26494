// The server as its clients see it: logins, answers through the local data store, the
// initialisation records, pushes of the random walk and the control commands.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <set>
#include <thread>
#include <tuple>
#include "shared/market/MarketRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {

// Upper limit for the waits that need several pushes. Eight pushes at the 150 ms interval used
// below take about 1.2 s, so 5000 leaves room for a slow machine.
constexpr DWORD kWait = 5000;

// Reads the 16-bit count that follows the first 16 bytes of the head. The packet must hold at
// least 18 bytes, as nothing is checked here. Read as signed, 0xFFFF becomes -1 and a loop over
// the count does not run.
int16_t Count16(const Bytes& p)
{
    return static_cast<int16_t>(ReadU16(&p[16]));
}

// The market records of an initialisation answer.
std::vector<MarketRecordHead> InitRecords(const Bytes& answer)
{
    std::vector<MarketRecordHead> heads;
    // The records start after the 20-byte head. They differ in length, so each one is found by
    // adding the size of the one before it, and the answer must hold at least the head for the
    // remaining length to be right.
    size_t at = 20;
    for (int i = 0; i < Count16(answer); ++i) {
        MarketRecordView view;
        if (!ReadMarketRecordView(answer.data() + at, answer.size() - at, view))
            break;
        heads.push_back(view.head);
        at += view.size;
    }
    // Reached after a full walk and after an early break alike. A record that cannot be read
    // leaves the position short of the end, and so do surplus bytes after the last counted record;
    // either fails here.
    EXPECT_EQ(at, answer.size()) << "the records fill the answer";
    return heads;
}

// The previous close of the stock in an initialisation answer.
int32_t PreviousClose(const Bytes& answer, const StockKey& key)
{
    // Walks the records as InitRecords does, then the stocks within each. The whole key is
    // compared, type and code together. The result is 0 when the stock is absent, so callers check
    // for a positive value before they use it.
    size_t at = 20;
    for (int i = 0; i < Count16(answer); ++i) {
        MarketRecordView view;
        if (!ReadMarketRecordView(answer.data() + at, answer.size() - at, view))
            break;
        for (int k = 0; k < view.stockCount; ++k) {
            const InitStockRecord r = view.Stock(k);
            if (std::memcmp(&r.key, &key, sizeof key) == 0)
                return r.previousClose;
        }
        at += view.size;
    }
    return 0;
}

Bytes InitRequest(const std::vector<std::pair<uint16_t, int32_t>>& known)
{
    // The count at 16 covers the 8-byte units after the 20-byte head, the one at 20 only the known
    // markets. Two markets give 52 bytes: (52 - 20) / 8 = 4 at offset 16, 2 at offset 20, entries
    // at 24 and 32, and 12 zero bytes at the end. With no markets it is 36 bytes and the counts
    // are 2 and 0.
    Bytes p(36 + 8 * known.size(), 0);
    WriteU16(&p[0], 0x0101);
    p[3] = 1 << 2;
    WriteU16(&p[16], static_cast<uint16_t>(known.size() + 2));
    WriteU16(&p[20], static_cast<uint16_t>(known.size()));
    for (size_t i = 0; i < known.size(); ++i) {
        WriteU16(&p[24 + 8 * i], known[i].first);
        // The cast keeps the bits of a negative check word, so it goes out exactly as the server
        // reported it.
        WriteU32(&p[28 + 8 * i], static_cast<uint32_t>(known[i].second));
    }
    return p;
}

// Returns a snapshot in order of arrival. Pushes received later are not in it, so waits call it
// again on each try and loops run over a list that does not grow under them.
std::vector<Bytes> Pushes(const TestClient& c)
{
    return c.OfType(0x0A01);
}

TEST(QuoteServer, WillNotStartWithoutAccountsOrAnUnreadableMarket)
{
    QuoteServer server;
    QuoteServerConfig config;
    config.dataFolder = DemoFolder();
    std::string error;
    EXPECT_FALSE(server.Start(config, error)) << "no users file and no accept-any";
    // The data folder is a usable one here, so the text has to name the accounts. Any other start
    // failure would also return false and would prove nothing about logins.
    EXPECT_NE(std::string::npos, error.find("no account")) << error;
    MarketTempFolder empty;
    // A plain file occupies the name InitDat, so no folder of that name can exist or be created
    // beside it. With accept-any set the accounts no longer stop the start, which leaves the
    // market data as the cause.
    MarketTempFolder::WriteBytes(empty.File("InitDat"), "a file where the market folder should be");
    config.acceptAny = true;
    config.dataFolder = empty.Path();
    config.demo = SmallDemo();
    EXPECT_FALSE(server.Start(config, error));
    EXPECT_FALSE(error.empty());
}

TEST(QuoteServer, RefusesWrongLoginsWithATextAndClosesThem)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    // A known user with a wrong password, then an unknown user with a password that is right for
    // someone else. Both must get the same text, so the answer does not tell which half was wrong.
    for (auto [user, password] : {std::pair<const char*, const char*>{"alice", "wrong"}, {"mallory", "pw-alice"}}) {
        TestClient c;
        ASSERT_TRUE(c.Connect(server.Port()));
        EXPECT_FALSE(c.LogIn(user, password)) << user;
        ASSERT_EQ(1u, c.OfType(0x0102).size()) << user;
        const LoginAnswerVerdict v = JudgeLoginAnswer(c.OfType(0x0102)[0].data(), c.OfType(0x0102)[0].size());
        EXPECT_EQ(LoginAnswerVerdict::Refused, v.kind);
        EXPECT_EQ("用户名或密码错误", v.text);
        EXPECT_TRUE(c.WaitFor([&] { return c.closed; })) << "the server closes a refused session";
    }
    // Requests before a login get nothing.
    TestClient early;
    ASSERT_TRUE(early.Connect(server.Port()));
    early.Send(QuoteListRequest({ShareA()}));
    // Proving that nothing comes means waiting out the whole time, hence the short limit of 300
    // instead of the default.
    EXPECT_FALSE(early.WaitFor([&] { return !early.packets.empty(); }, 300));
    // The log is read after the attempts above, one of which sent this very password under another
    // name.
    for (const std::string& line : server.Log())
        EXPECT_EQ(std::string::npos, line.find("pw-alice")) << "no password in the log: " << line;
}

TEST(QuoteServer, AnswersQuotesReportsAndCompositesCompressedWhenThatIsShorter)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    EXPECT_EQ(LoginAnswerVerdict::Accepted, JudgeLoginAnswer(c.packets[0].data(), c.packets[0].size()).kind);

    // A composite of a quote list and a sorted page, sent compressed as the library does.
    std::vector<StockKey> keys = {ShareA(), ShareB(), ShenzhenShare()};
    for (const char* code : {"600006", "600009", "600012", "600015", "600018", "600021"})
        keys.push_back(Key(0x1101, code));
    const Bytes composite = Composite({QuoteListRequest(keys, 21), SortedReportRequest(0x1101, 0, 10, 22)});
    ASSERT_GT(composite.size(), 148u);
    ASSERT_TRUE(c.Send(composite, true));
    // The two parts are answered by separate packets, and the wait asks for both without assuming
    // which comes first. Each part has its own sequence and its own 32-bit word at offset 4, so an
    // answer built from the wrong part's head shows below.
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0201).empty() && !c.OfType(0x0203).empty(); }));
    const Bytes list = c.OfType(0x0201)[0];
    EXPECT_EQ(21, list[2]);
    EXPECT_EQ(0x12345678u, ReadU32(&list[4]));
    EXPECT_EQ(9, Count16(list));
    for (const StockKey& key : keys)
        EXPECT_GT(PriceIn(list, key), 0) << key.GetCode();
    const Bytes page = c.OfType(0x0203)[0];
    EXPECT_EQ(22, page[2]);
    EXPECT_EQ(0x0BADF00Du, ReadU32(&page[4]));
    EXPECT_EQ(10, Count16(page));
    EXPECT_GE(c.compressedFrames, 1) << "long answers come as 0x8001";

    // Keep-alives are taken silently; the session goes on.
    ASSERT_TRUE(c.SendRaw(Bytes(4, 0)));
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()}, 23)));
    // Received packets stay in the client, so the first list still counts and the new answer is
    // number two, at index 1.
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0201).size() == 2; }));
    EXPECT_EQ(23, c.OfType(0x0201)[1][2]);

    // A type the store does not answer is logged once.
    Bytes unknown(28, 0);
    WriteU16(&unknown[0], 0x0E77);
    c.Send(unknown);
    c.Send(unknown);
    // A request the server does answer, sent behind the two unknown ones. Once its answer is here
    // both have been handled, and the log count can be read without a fixed delay.
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()}, 24)));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0201).size() == 3; }));
    EXPECT_EQ(1u, server.LogCount("0x0E77"));
}

// A transfer relay's 4-byte 0x1905 mark comes back as it was sent, and is logged; a longer
// packet of that type is not echoed.
TEST(QuoteServer, EchoesTheRelayMark)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    // The longer packet goes first. Were it echoed, its echo would arrive ahead of the mark's and
    // the count and comparison at the end would fail.
    Bytes longer(24, 0);
    WriteU16(&longer[0], 0x1905);
    ASSERT_TRUE(c.Send(longer));
    // The type 0x1905 in little-endian order, followed by two zero bytes. The packet is shorter
    // than the 20-byte head of the requests, so it has no sequence or count to read.
    const Bytes mark = {0x05, 0x19, 0x00, 0x00};
    ASSERT_TRUE(c.Send(mark));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x1905).empty(); }));
    // The answer to this request shows that the server is done with both packets before it, so a
    // count of one echo is final.
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()}, 7)));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0201).empty(); }));
    ASSERT_EQ(1u, c.OfType(0x1905).size());
    EXPECT_EQ(mark, c.OfType(0x1905)[0]);
    EXPECT_EQ(1u, server.LogCount("relay mark 0x1905 echoed"));
}

// The finance table's two requests: the head comes back with the requester; the figures agree
// with the quote and with the day bars.
TEST(QuoteServer, AnswersTheFinanceRequestsWithLimitsAndTheDaysFigures)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    // Builds the 28-byte request for one stock: the key stands in the head at 8 and again as the
    // single entry at 20, with the count 1 at 16. Later steps that ask for another stock have to
    // replace both copies.
    auto request = [](uint16_t type, uint8_t sequence) {
        Bytes p(28, 0);
        WriteU16(&p[0], type);
        p[2] = sequence;
        WriteU32(&p[4], 0x00C0FFEE);
        const StockKey key = ShareA();
        std::memcpy(&p[8], &key, 8);
        WriteU16(&p[16], 1);
        std::memcpy(&p[20], &key, 8);
        return p;
    };
    // The quote is asked for in the same composite because its price is compared with the figures
    // below. Sent separately, a step of the random walk could fall between the two.
    ASSERT_TRUE(c.Send(Composite({request(0x0207, 51), request(0x0606, 52), QuoteListRequest({ShareA()}, 53)})));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0207).empty() && !c.OfType(0x0606).empty() && !c.OfType(0x0201).empty(); }));
    const Bytes limits = c.OfType(0x0207)[0];
    // The 20-byte head and one 16-byte record: the key at 20, the upper limit at 28 and the lower
    // at 32, both floats.
    ASSERT_EQ(36u, limits.size());
    EXPECT_EQ(51, limits[2]);
    EXPECT_EQ(0x00C0FFEEu, ReadU32(&limits[4]));
    const StockKey key = ShareA();
    EXPECT_EQ(0, std::memcmp(&limits[8], &key, 8));
    EXPECT_EQ(1, ValueAt<uint16_t>(limits.data(), 16));
    EXPECT_EQ(0, std::memcmp(&limits[20], &key, 8));
    // 10% of the demo share's previous close either way, to the cent (10 price units).
    const StockEntry* share = FindStock(&key, false);
    ASSERT_NE(nullptr, share);
    const double close = share->previousClose;
    const float up = ValueAt<float>(limits.data(), 28), down = ValueAt<float>(limits.data(), 32);
    // Rounding to the nearest 10 units moves a limit by at most 5. A previous close of 12340 gives
    // 13574 and 11106, which become 13570 and 11110, each 4 away.
    EXPECT_NEAR(close * 1.1, up, 5.0);
    EXPECT_NEAR(close * 0.9, down, 5.0);
    EXPECT_EQ(0, static_cast<int>(up) % 10);
    EXPECT_EQ(0, static_cast<int>(down) % 10);
    const Bytes figures = c.OfType(0x0606)[0];
    ASSERT_EQ(68u, figures.size());
    EXPECT_EQ(0x00C0FFEEu, ReadU32(&figures[4]));
    EXPECT_EQ(0, std::memcmp(&figures[8], &key, 8));
    EXPECT_EQ(PriceIn(c.OfType(0x0201)[0], key), ValueAt<int32_t>(figures.data(), 28));
    // This answer has no record count at 16; the total trading minutes of the stock's type stand
    // there instead.
    EXPECT_EQ(GetTotalTradeMinutes(key.type), ValueAt<int32_t>(figures.data(), 16));
    EXPECT_GT(ValueAt<int32_t>(figures.data(), 16), 0);
    EXPECT_GT(ValueAt<int32_t>(figures.data(), 20), 0);   // volume
    EXPECT_GT(ValueAt<int32_t>(figures.data(), 32), 0);   // trades
    // Seven 32-bit values at offsets 36 to 60. The four from 48 on are the month's high and low,
    // then the year's high and low, which are compared next.
    for (int at = 36; at <= 60; at += 4)
        EXPECT_GT(ValueAt<int32_t>(figures.data(), static_cast<size_t>(at)), 0) << at;
    EXPECT_GE(ValueAt<int32_t>(figures.data(), 56), ValueAt<int32_t>(figures.data(), 48));  // year high >= month high
    // The year includes the month, so its low can only be the same or lower.
    EXPECT_LE(ValueAt<int32_t>(figures.data(), 60), ValueAt<int32_t>(figures.data(), 52));

    // The index minute table's request: the Shanghai index's day, one record a minute.
    Bytes minutes = request(0x0605, 54);
    const StockKey index = Key(0x1100, "1A0001");
    std::memcpy(&minutes[8], &index, 8);
    std::memcpy(&minutes[20], &index, 8);
    ASSERT_TRUE(c.Send(minutes));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0605).empty(); }));
    const Bytes day = c.OfType(0x0605)[0];
    // 241 records of 16 bytes behind the head, 3876 bytes in all. The last record is number 240,
    // and its first value must be filled too, so a day that stops early fails.
    ASSERT_EQ(20u + 241 * 16, day.size());
    EXPECT_EQ(241, ValueAt<int16_t>(day.data(), 16));
    EXPECT_GT(ValueAt<int32_t>(day.data(), 20 + 240 * 16), 0);

    // The order bar's form: several stocks in one request; an index has no limits.
    Bytes several = request(0x0207, 55);
    // Grows the request from 28 to 36 bytes for a second key at 28 and raises the count to match.
    // The key in the head stays that of the share.
    several.resize(36);
    WriteU16(&several[16], 2);
    std::memcpy(&several[28], &index, 8);
    ASSERT_TRUE(c.Send(several));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0207).size() == 2; }));
    const Bytes both = c.OfType(0x0207)[1];
    ASSERT_EQ(20u + 2 * 16, both.size());
    EXPECT_EQ(2, ValueAt<uint16_t>(both.data(), 16));
    // The limits come from the previous close and not from the moving price, so the record must
    // match byte for byte even if the walk has moved on since the first request.
    EXPECT_EQ(0, std::memcmp(&both[20], &limits[20], 16)) << "the share's record as before";
    EXPECT_EQ(0, std::memcmp(&both[36], &index, 8));
    // The second record starts at 36, which puts its limits at 44 and 48.
    EXPECT_EQ(0.0f, ValueAt<float>(both.data(), 44));
    EXPECT_EQ(0.0f, ValueAt<float>(both.data(), 48));
}

TEST(QuoteServer, InitialisationSendsTheMarketsWhoseCheckWordDiffers)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    // With no known markets in the request, no check word can match and both markets are sent.
    ASSERT_TRUE(c.Send(InitRequest({})));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0101).size() == 1; }));
    const std::vector<MarketRecordHead> all = InitRecords(c.OfType(0x0101)[0]);
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(0x1100, all[0].type);
    EXPECT_EQ(0x1200, all[1].type);
    EXPECT_EQ(20261216, all[0].tradingDate);
    // The login reply carries the same records, for the client's initialisation worker.
    const std::vector<MarketRecordHead> atLogin = InitRecords(c.OfType(0x0102)[0]);
    ASSERT_EQ(2u, atLogin.size());
    EXPECT_EQ(all[0].checkWord, atLogin[0].checkWord);
    EXPECT_EQ(all[1].checkWord, atLogin[1].checkWord);

    // Shanghai known with its check word, Shenzhen with another: only Shenzhen comes.
    ASSERT_TRUE(c.Send(InitRequest({{0x1100, all[0].checkWord}, {0x1200, all[1].checkWord + 1}})));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0101).size() == 2; }));
    const std::vector<MarketRecordHead> one = InitRecords(c.OfType(0x0101)[1]);
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ(0x1200, one[0].type);

    // Both known, and a request whose entry count claims more than it holds: nothing, no harm.
    Bytes lying = InitRequest({{0x1100, all[0].checkWord}, {0x1200, all[1].checkWord}});
    // The count says 900 while the packet has room for two entries. Those two are still correct,
    // so no market is due.
    WriteU16(&lying[20], 900);
    ASSERT_TRUE(c.Send(lying));
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()}, 5)));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0201).empty(); }));
    // Still the two answers from before: when no market differs, not even an empty answer is sent.
    // The quote answer just received shows that the request had been handled by then.
    EXPECT_EQ(2u, c.OfType(0x0101).size());
}

TEST(QuoteServer, PushesCarryEachSessionsStocksAndAgreeWithAnswers)
{
    InProcessServer server([](QuoteServerConfig& c) { c.pushIntervalMs = 150; });
    ASSERT_TRUE(server.Started());
    // Both clients log in as the same user, so the stocks must be kept for each session and not
    // for each account.
    TestClient lister, registered;
    ASSERT_TRUE(lister.Connect(server.Port()));
    ASSERT_TRUE(registered.Connect(server.Port()));
    ASSERT_TRUE(lister.LogIn("alice", "pw-alice"));
    ASSERT_TRUE(registered.LogIn("alice", "pw-alice"));
    // An ordinary quote list also sets what the session is pushed; this client never sends a
    // separate registration.
    ASSERT_TRUE(lister.Send(QuoteListRequest({ShareA()}, 31)));
    Bytes registration = QuoteListRequest({ShenzhenShare()});
    WriteU16(&registration[0], 0x0A02);
    ASSERT_TRUE(registered.Send(registration));
    ASSERT_TRUE(lister.WaitFor([&] { return Pushes(lister).size() >= 8; }, kWait));
    // An index registration (0x0A02) gets the index answers, not the quote pushes.
    ASSERT_TRUE(registered.WaitFor([&] { return registered.OfType(0x0A02).size() >= 8; }, kWait));

    // The previous close as the initialisation records give it (the server's tables belong
    // to its thread).
    ASSERT_TRUE(lister.Send(InitRequest({})));
    ASSERT_TRUE(lister.WaitFor([&] { return !lister.OfType(0x0101).empty(); }));
    const int32_t close = PreviousClose(lister.OfType(0x0101)[0], ShareA());
    ASSERT_GT(close, 0);
    // Below any real volume, so the first push passes the rising check even at 0, and the check of
    // the last trade starts with the second push, when there is a difference to compare with.
    int32_t lastVolume = -1;
    std::set<int32_t> prices;
    for (const Bytes& push : Pushes(lister)) {
        EXPECT_EQ(1u, ReadU32(&push[16]));
        EXPECT_EQ(31, push[2]) << "pushes carry the sequence of the newest request";
        const int32_t price = PriceIn(push, ShareA(), true);
        // The division drops the fraction, which keeps the range just inside 10%. A close of 12345
        // allows 1234 either way, from 11111 to 13579.
        EXPECT_GE(price, close - close / 10);
        EXPECT_LE(price, close + close / 10);
        // PriceIn gives 0 for a stock the push does not carry, so this shows that the other
        // session's stock has not leaked in.
        EXPECT_EQ(0, PriceIn(push, ShenzhenShare(), true));
        // With one stock in the push the volume is at byte 228. The seed check in the control test
        // reads the same offset.
        const int32_t volume = static_cast<int32_t>(ReadU32(&push[20 + 192 + 16]));
        EXPECT_GT(volume, lastVolume) << "volume only rises";
        if (lastVolume >= 0) {
            // The last trade ("现手") is the newest step of the volume.
            const int32_t lastTrade = static_cast<int32_t>(ReadU32(&push[20 + 12]));
            EXPECT_GT(lastTrade, 0);
            // One interval may hold several trades, so the last one can be smaller than the step.
            // If the volume goes from 1200 to 1500, the last trade lies between 1 and 300.
            EXPECT_LE(lastTrade, volume - lastVolume);
        }
        lastVolume = volume;
        prices.insert(price);
    }
    EXPECT_GT(prices.size(), 1u) << "the price moves";
    EXPECT_TRUE(Pushes(registered).empty());
    const StockKey shenzhen = ShenzhenShare();
    for (const Bytes& answer : registered.OfType(0x0A02)) {
        ASSERT_EQ(answer.size(), 20u + 32);
        EXPECT_EQ(0, std::memcmp(&answer[20], &shenzhen, 8));
        EXPECT_GT(static_cast<int32_t>(ReadU32(&answer[28])), 0);
    }

    // An answer shows the price of the push before it.
    ASSERT_TRUE(lister.Send(QuoteListRequest({ShareA()}, 32)));
    ASSERT_TRUE(lister.WaitFor([&] { return lister.OfType(0x0201).size() == 2; }));
    int32_t pushed = 0, answered = 0;
    // Goes through the packets in order of arrival and keeps the price of the latest push. It
    // stops at the answer with sequence 32, or a later push would overwrite the price; the answer
    // to 31 is passed over.
    for (const Bytes& p : lister.packets) {
        if (ReadU16(p.data()) == 0x0A01)
            pushed = PriceIn(p, ShareA(), true);
        if (ReadU16(p.data()) == 0x0201 && p[2] == 32) {
            answered = PriceIn(p, ShareA());
            break;
        }
    }
    EXPECT_EQ(pushed, answered);
}

TEST(QuoteServer, ScreenRegistrationsInCompositesSetAndResetThePushedStocks)
{
    InProcessServer server([](QuoteServerConfig& c) { c.pushIntervalMs = 100; });
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    // Turns a quote list into a registration: the type is replaced, the 12 bytes from offset 4 are
    // cleared, and 8 zero bytes are added at the end. An empty key list gives the form that resets
    // the stocks.
    auto registration = [](uint16_t type, const std::vector<StockKey>& keys) {
        Bytes p = QuoteListRequest(keys, 0);
        WriteU16(&p[0], type);
        std::memset(&p[4], 0, 12);
        p.resize(p.size() + 8, 0);
        return p;
    };
    const Bytes shown = registration(0x0A01, {ShenzhenShare()});
    ASSERT_TRUE(c.Send(Composite({shown, shown, shown, shown, shown, registration(0x0A0A, {})})));
    ASSERT_TRUE(c.WaitFor([&] { return Pushes(c).size() >= 2; }, kWait));
    for (const Bytes& push : Pushes(c)) {
        EXPECT_EQ(1u, ReadU32(&push[16])) << "five copies count once";
        EXPECT_GT(PriceIn(push, ShenzhenShare(), true), 0);
    }
    // The push reset: empty registrations forget the stock.
    const Bytes empty = registration(0x0A01, {});
    ASSERT_TRUE(c.Send(Composite({empty, empty, empty, empty, empty, registration(0x0A0A, {})})));
    // Gives the session another stock, so pushes go on and can be examined. Its answer also shows
    // that the reset sent before it has been handled.
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()}, 40)));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0201).empty(); }));
    // Pushes received up to here may still carry the old stock. Only packets from this index on
    // are judged, and the wait makes sure there is at least one push among them.
    const size_t before = c.packets.size();
    ASSERT_TRUE(c.WaitFor([&] {
        for (size_t i = before; i < c.packets.size(); ++i)
            if (ReadU16(c.packets[i].data()) == 0x0A01)
                return true;
        return false;
    }, kWait));
    for (size_t i = before; i < c.packets.size(); ++i)
        if (ReadU16(c.packets[i].data()) == 0x0A01)
            EXPECT_EQ(0, PriceIn(c.packets[i], ShenzhenShare(), true));
}

TEST(QuoteServer, ControlCommandsRefuseBreakDropStallAndSeed)
{
    InProcessServer server([](QuoteServerConfig& c) { c.pushIntervalMs = 100; });
    ASSERT_TRUE(server.Started());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // reply begins with "error".
    EXPECT_EQ(0u, server.Control("nonsense").rfind("error", 0));
    EXPECT_EQ(0u, server.Control("stall x").rfind("error", 0));

    // refuse: new logins get the text, until refuse without one.
    EXPECT_EQ("ok", server.Control("refuse 系统维护 请稍后"));
    {
        // Lives in its own scope, so the refused client is gone before the commands below report
        // how many sessions they reached.
        TestClient c;
        ASSERT_TRUE(c.Connect(server.Port()));
        EXPECT_FALSE(c.LogIn("alice", "pw-alice"));
        ASSERT_EQ(1u, c.OfType(0x0102).size());
        EXPECT_EQ("系统维护 请稍后", JudgeLoginAnswer(c.OfType(0x0102)[0].data(), c.OfType(0x0102)[0].size()).text);
    }
    EXPECT_EQ("ok", server.Control("refuse"));
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    ASSERT_TRUE(c.Send(QuoteListRequest({ShareA()})));
    ASSERT_TRUE(c.WaitFor([&] { return Pushes(c).size() >= 2; }));

    // badframe: a lying length, then good frames.
    EXPECT_EQ("ok 1", server.Control("badframe"));
    size_t before = Pushes(c).size();
    // One bad length must be counted, and three further pushes must still be read, so the client
    // has to find its way back to the next good frame.
    ASSERT_TRUE(c.WaitFor([&] { return c.badLengths == 1 && Pushes(c).size() >= before + 3; }));

    // stall: nothing comes while it lasts, then the pushes go on.
    EXPECT_EQ("ok", server.Control("stall 800"));
    // Lets the stall take hold and packets already on their way arrive before the count is taken.
    // The next sleep ends about 600 ms into the 800 ms stall, a time in which some five pushes
    // would otherwise have come.
    Sleep(100);
    c.Poll();
    before = c.packets.size();
    Sleep(500);
    c.Poll();
    EXPECT_EQ(before, c.packets.size()) << "nothing during the stall";
    ASSERT_TRUE(c.WaitFor([&] { return c.packets.size() >= before + 2; }));

    // seed: the same seed walks the same steps.
    auto stepsAfterSeed = [&] {
        EXPECT_EQ("ok", server.Control("stall 300"));
        Sleep(100);
        c.Poll();
        const size_t mark = Pushes(c).size();
        EXPECT_EQ("ok", server.Control("seed 5"));
        // Six pushes give the five differences collected below.
        EXPECT_TRUE(c.WaitFor([&] { return Pushes(c).size() >= mark + 6; }));
        std::vector<int64_t> steps;
        const std::vector<Bytes> pushes = Pushes(c);
        for (size_t i = mark; i + 1 < pushes.size() && steps.size() < 5; ++i)
            steps.push_back(static_cast<int64_t>(ReadU32(&pushes[i + 1][20 + 192 + 16])) -
                            static_cast<int64_t>(ReadU32(&pushes[i][20 + 192 + 16])));
        return steps;
    };
    const std::vector<int64_t> first = stepsAfterSeed();
    EXPECT_EQ(5u, first.size());
    EXPECT_EQ(first, stepsAfterSeed());

    // drop: every session is closed.
    EXPECT_EQ("ok 1", server.Control("drop"));
    EXPECT_TRUE(c.WaitFor([&] { return c.closed; }));
}

TEST(QuoteServer, PollModeEchoesThePollPacket)
{
    InProcessServer server([](QuoteServerConfig& c) { c.pollMode = true; });
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    EXPECT_TRUE(JudgeLoginAnswer(c.packets[0].data(), c.packets[0].size()).pollMode);
    ASSERT_TRUE(c.Send({0x05, 0x09, 0xFF, 0xFF}));
    // No stock has been asked for, so the login answer and the echo are the only packets expected,
    // and the echo is at index 1.
    ASSERT_TRUE(c.WaitFor([&] { return c.packets.size() == 2; }));
    EXPECT_EQ(Bytes({0x05, 0x09, 0xFF, 0xFF}), c.packets[1]);
}

// Many sessions at once, far beyond what one select call may watch.
TEST(QuoteServer, TwoHundredSessionsGetAnswersAndPushesForTenSeconds)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    constexpr size_t kSessions = 200;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (size_t i = 0; i < kSessions; ++i) {
        clients.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(clients.back()->Connect(server.Port())) << i;
        // Only sends the login and leaves the answer to pollAll, so all the sessions log in side
        // by side instead of one after the other.
        ASSERT_TRUE(clients.back()->Send(LoginRequest("alice", "pw-alice")));
    }
    // Polls every client in each round, even once one is found not ready, so no connection is left
    // unread while others lag. The time is checked after a round, so the condition is tested at
    // least once, and false means the time ran out.
    auto pollAll = [&](const std::function<bool(TestClient&)>& done, DWORD ms) {
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            bool all = true;
            for (auto& c : clients) {
                c->Poll();
                all = all && done(*c);
            }
            if (all)
                return true;
            if (GetTickCount64() - start >= ms)
                return false;
            Sleep(5);
        }
    };
    ASSERT_TRUE(pollAll([](TestClient& c) { return !c.OfType(0x0102).empty(); }, 20000)) << "every session logs in";
    const std::vector<StockKey> stocks = {ShareA(), ShareB(), ShenzhenShare(), Key(0x1101, "600030")};
    for (size_t i = 0; i < kSessions; ++i) {
        TestClient& c = *clients[i];
        EXPECT_EQ(2, Count16(c.OfType(0x0102)[0])) << "accepted, with the two markets";
        // Each session asks for two neighbouring stocks of the four, wrapping at the end: session
        // 3 takes the last and the first. Sessions thus overlap without all being alike.
        c.Send(QuoteListRequest({stocks[i % stocks.size()], stocks[(i + 1) % stocks.size()]}, 40));
        c.Send(SortedReportRequest(i % 2 ? 0x1101 : 0x1201, static_cast<int>(i % 5), 8, 41));
    }
    // The condition is never met, so this reads for the full ten seconds; its result has no
    // meaning and is dropped.
    pollAll([](TestClient&) { return false; }, 10000);
    std::vector<size_t> seen;
    for (size_t i = 0; i < kSessions; ++i) {
        TestClient& c = *clients[i];
        EXPECT_FALSE(c.closed) << i;
        EXPECT_EQ(1u, c.OfType(0x0201).size()) << i;
        EXPECT_EQ(1u, c.OfType(0x0203).size()) << i;
        EXPECT_GE(Pushes(c).size(), 5u) << i;
        // Stored in client order, so the index found through the pointer list below picks the
        // right starting count for each session.
        seen.push_back(Pushes(c).size());
    }
    // And the pushes go on for every one of them.
    std::vector<TestClient*> order;
    for (auto& c : clients)
        order.push_back(c.get());
    EXPECT_TRUE(pollAll(
        [&](TestClient& c) {
            const size_t i = static_cast<size_t>(std::find(order.begin(), order.end(), &c) - order.begin());
            return Pushes(c).size() > seen[i];
        },
        5000));
    size_t logged = 0;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        logged += s.loggedIn;
    EXPECT_EQ(kSessions, logged);
}

}  // namespace

// The status bar's registration (0x0A02) gets an answer of its own: 32-byte entries with the
// index's price, volume and amount and its market's breadth.
TEST(QuoteServer, IndexRegistrationsGetTheIndexAnswerWithTheBreadth)
{
    InProcessServer server([](QuoteServerConfig& c) { c.pushIntervalMs = 100; });
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    const StockKey indices[] = {Key(0x1100, "1A0001"), Key(0x1200, "2A01")};
    Bytes registration = QuoteListRequest({indices[0], indices[1]}, 9);
    WriteU16(&registration[0], 0x0A02);
    ASSERT_TRUE(c.Send(registration));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0A02).size() >= 3; }, kWait));
    std::set<int32_t> prices;
    for (const Bytes& answer : c.OfType(0x0A02)) {
        // Head and two entries: 20 + 64 = 84 bytes, with the entries at 20 and 52 in the order of
        // the registration.
        ASSERT_EQ(answer.size(), 20u + 2 * 32);
        EXPECT_EQ(ReadU16(&answer[16]), 2);
        EXPECT_EQ(answer[2], 9) << "the registration's sequence";
        for (int i = 0; i < 2; ++i) {
            const uint8_t* entry = &answer[20 + 32 * static_cast<size_t>(i)];
            EXPECT_EQ(0, std::memcmp(entry, &indices[i], 8)) << i;
            const int32_t price = static_cast<int32_t>(ReadU32(entry + 8));
            EXPECT_GT(price, 0);
            const uint16_t rising = ReadU16(entry + 20), falling = ReadU16(entry + 22), total = ReadU16(entry + 30);
            EXPECT_GT(total, 0) << "the market's other stocks";
            EXPECT_LE(rising + falling, total);
            EXPECT_EQ(ReadU16(entry + 24), rising);
            EXPECT_EQ(ReadU16(entry + 26), falling);
            // The third figure is what remains: 30 stocks with 12 rising and 10 falling leave 8.
            // The pair at 20 and 22 is repeated at 24 and 26 and must agree.
            EXPECT_EQ(ReadU16(entry + 28), total - rising - falling);
            if (i == 0)
                prices.insert(price);
        }
    }
    EXPECT_GT(prices.size(), 1u) << "the index moves";
}

TEST(QuoteServer, AnswersTheFinanceReportRequestWithYearsOfReportsOldestFirst)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    Bytes p(28, 0);
    WriteU16(&p[0], 0x0802);
    p[2] = 61;
    WriteU32(&p[4], 0x0000BEEF);
    const StockKey key = ShareA();
    std::memcpy(&p[8], &key, 8);
    WriteU16(&p[16], 1);
    std::memcpy(&p[20], &key, 8);
    ASSERT_TRUE(c.Send(p));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0802).empty(); }));
    const Bytes answer = c.OfType(0x0802)[0];
    EXPECT_EQ(61, answer[2]);
    EXPECT_EQ(0x0000BEEFu, ReadU32(&answer[4]));
    const int count = ValueAt<int16_t>(answer.data(), 16);
    ASSERT_GE(count, 5);
    // Each report takes 160 bytes, so five reports make 820. The size must fit the count exactly
    // before the loop reads by offset.
    ASSERT_EQ(answer.size(), 20u + static_cast<size_t>(count) * 160);
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        const int date = ValueAt<int32_t>(answer.data(), 20 + static_cast<size_t>(i) * 160);
        // Strictly greater, so two reports with the same date fail as well as a wrong order;
        // starting from 0 also requires the first date to be positive.
        EXPECT_GT(date, previous);
        EXPECT_GT(ValueAt<float>(answer.data(), 20 + static_cast<size_t>(i) * 160 + 4), 0.0f);  // receivables
        previous = date;
    }
    // A request cut short gets no answer, and the server goes on.
    Bytes cut(p.begin(), p.begin() + 24);
    ASSERT_TRUE(c.Send(cut));
    // The full request behind the cut one gets the second answer. Had the cut one been answered
    // too, there would be three.
    ASSERT_TRUE(c.Send(p));
    ASSERT_TRUE(c.WaitFor([&] { return c.OfType(0x0802).size() >= 2; }));
    EXPECT_EQ(c.OfType(0x0802).size(), 2u);
}

// The login's settings block carries the user's class word: the rights of his publishers.ini
// line for a publisher (the demo login), 0 for any other user.
TEST(QuoteServer, SettingsBlockGrantsThePublishersRightsOnly)
{
    MarketTempFolder files;
    const std::string settings = files.File("settings.ini");
    MarketTempFolder::WriteBytes(settings, "[用户权限]\r\n限制查看=group=g|class=$class\r\n");
    MarketTempFolder data;
    // The market is written by hand because the publishers file must be in the same data folder
    // before the server starts. Both folders are declared ahead of the server, so they outlive it.
    ASSERT_GT(DemoMarket(SmallDemo()).Write(data.Path()), 0);
    ::CreateDirectoryA(data.File("publish").c_str(), nullptr);
    MarketTempFolder::WriteBytes(data.File("publish\\publishers.ini"), "demo=1001,12,0x52000000\r\n");
    InProcessServer server([&](QuoteServerConfig& c) {
        c.users.Add("demo", "pw-demo");
        c.settingsFile = settings;
        c.dataFolder = data.Path();
    });
    ASSERT_TRUE(server.Started());
    for (auto [user, password, expected] :
         {std::tuple<const char*, const char*, const char*>{"demo", "pw-demo", "class=1375731712\r\n"},
          {"alice", "pw-alice", "class=0\r\n"}}) {
        TestClient c;
        ASSERT_TRUE(c.Connect(server.Port()));
        ASSERT_TRUE(c.LogIn(user, password)) << user;
        ASSERT_TRUE(c.WaitFor([&] {
            // The settings come in a login packet of their own kind, marked by bit 0x20 in the
            // word at offset 10, with the text from 24 on. Checking the size first keeps the read
            // of that word within the packet.
            for (const Bytes& p : c.OfType(0x0102))
                if (p.size() > 24 && (ReadU16(&p[10]) & 0x20) != 0)
                    return true;
            return false;
        })) << "no settings block for " << user;
        std::string text;
        for (const Bytes& p : c.OfType(0x0102))
            if (p.size() > 24 && (ReadU16(&p[10]) & 0x20) != 0)
                text.assign(p.begin() + 24, p.end());
        // The class word is written in decimal: 0x52000000 is 1375731712. The line end is part of
        // the expected text, so a longer number that begins with the same digits does not match.
        EXPECT_NE(text.find(std::string("限制查看=group=g|") + expected), std::string::npos) << user << ": " << text;
        EXPECT_EQ(text.find("$class"), std::string::npos);
    }
}
