// The alarm watch of the server: 0x0A03 registrations, their pushes in the quote answer's
// form, and the control line that sets a stock's price.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include "tools/quoteserver/tests/QuoteServerFixture.h"

namespace {

// Drives an in-process server through a logged-in client and checks the packets that come back.
// The tests reason by packet index: Mark sends a quote request and finds its answer, which splits
// what came before from what came after. Checks that pushes have stopped look only behind such a
// marker, and price checks read the marker's answer or the pushes behind it. The last test
// compares the registered keys with the server's own session list instead.
constexpr DWORD kWait = 10000;
// A record is 192 + 112 = 304 bytes, so records start at 20, 324 and so on; the two offsets below
// count from a record's start.
constexpr size_t kShareRecord = 192 + 112;
constexpr size_t kLatestAt = 192 + 12, kHighAt = 192 + 4;

Bytes WatchRegistration(const std::vector<StockKey>& keys, int kind = 1, uint8_t sequence = 0)
{
    // Keeps a quote list request's bytes from 16 on, where the count and keys are, and rewrites
    // what stands before them. The kind sits above the two low bits of byte 3: kind 1 gives 4,
    // kind 2 gives 8.
    Bytes p = QuoteListRequest(keys, sequence);
    WriteU16(&p[0], 0x0A03);
    p[3] = static_cast<uint8_t>(kind << 2);
    std::memset(&p[4], 0, 12);
    p.resize(p.size() + 8, 0);  // the registration's tail
    return p;
}

// The record of the key in a packet of 192 + 112-byte records (count at +16, 16 or 32 bits).
const uint8_t* RecordOf(const Bytes& packet, const StockKey& key, bool countIs32)
{
    const uint32_t count = countIs32 ? ReadU32(&packet[16]) : ReadU16(&packet[16]);
    // Both the count and the packet's size bound the walk, so a record cut off by the packet's end
    // is not returned. An absent key gives null.
    for (size_t i = 0, at = 20; i < count && at + kShareRecord <= packet.size(); ++i, at += kShareRecord)
        if (std::memcmp(&packet[at], &key, sizeof key) == 0)
            return &packet[at];
    return nullptr;
}

int32_t I32(const uint8_t* at) { return static_cast<int32_t>(ReadU32(at)); }

// Index of the first packet of the type with the sequence byte from index from; -1 for none.
int IndexOf(const TestClient& c, uint16_t type, int sequence, size_t from = 0)
{
    for (size_t i = from; i < c.packets.size(); ++i)
        if (ReadU16(c.packets[i].data()) == type && (sequence < 0 || c.packets[i][2] == sequence))
            return static_cast<int>(i);
    return -1;
}

// Sends a quote request as a marker: everything the server sent after its answer it sent
// after what came before the request.
int Mark(TestClient& c, const std::vector<StockKey>& keys, uint8_t sequence)
{
    // The sequence must be new to this connection: the search starts at packet 0 and would take an
    // older answer with the same one. If no answer comes in time the result is -1.
    EXPECT_TRUE(c.Send(QuoteListRequest(keys, sequence)));
    EXPECT_TRUE(c.WaitFor([&] { return IndexOf(c, 0x0201, sequence) >= 0; }, kWait));
    return IndexOf(c, 0x0201, sequence);
}

// The first watch push after packet index from.
const Bytes* WatchPushAfter(TestClient& c, int from)
{
    // The + 1 leaves out the packet at from itself; a from of -1 wraps round to 0 and searches
    // everything.
    EXPECT_TRUE(c.WaitFor([&] { return IndexOf(c, 0x0A03, -1, static_cast<size_t>(from) + 1) >= 0; }, kWait));
    const int at = IndexOf(c, 0x0A03, -1, static_cast<size_t>(from) + 1);
    // Points into the client's packets; the callers finish reading through it before they wait for
    // more.
    return at < 0 ? nullptr : &c.packets[static_cast<size_t>(at)];
}

class WatchPush : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.LogIn("alice", "pw-alice"));
    }
    // At 100 ms a push, kWait spans about 100 intervals. Declared before client, so it is
    // destroyed after it.
    InProcessServer server{[](QuoteServerConfig& c) { c.pushIntervalMs = 100; }};
    TestClient client;
};

TEST_F(WatchPush, RegistrationPushesTheAnswersRecordsUntilAnEmptyOneEndsIt)
{
    const std::vector<StockKey> both = {ShareA(), ShenzhenShare()};
    ASSERT_TRUE(client.Send(WatchRegistration(both, 1, 9)));
    // Three pushes for one registration show that they repeat without being asked for again.
    ASSERT_TRUE(client.WaitFor([&] { return client.OfType(0x0A03).size() >= 3; }, kWait));
    for (const Bytes& push : client.OfType(0x0A03)) {
        ASSERT_EQ(push.size(), 20 + 2 * kShareRecord);
        EXPECT_EQ(2u, ReadU32(&push[16]));
        EXPECT_EQ(0, std::memcmp(&push[20], &both[0], 8));
        EXPECT_EQ(0, std::memcmp(&push[20 + kShareRecord], &both[1], 8));
    }
    EXPECT_EQ(1u, server.LogCount(" watch: 1101:600000 1201:000001"));

    // The answer carries what the push before it carried (the server walks only at pushes).
    const int answer = Mark(client, both, 33);
    ASSERT_GE(answer, 0);
    const Bytes& answered = client.packets[static_cast<size_t>(answer)];
    const Bytes* pushed = nullptr;
    // Goes back to the nearest push before the answer, since an older one could carry earlier
    // prices.
    for (int i = answer - 1; i >= 0 && pushed == nullptr; --i)
        if (ReadU16(client.packets[static_cast<size_t>(i)].data()) == 0x0A03)
            pushed = &client.packets[static_cast<size_t>(i)];
    ASSERT_NE(pushed, nullptr);
    for (const StockKey& key : both) {
        const uint8_t* a = RecordOf(answered, key, false);
        const uint8_t* p = RecordOf(*pushed, key, true);
        ASSERT_TRUE(a != nullptr && p != nullptr) << key.GetCode().GetString();
        EXPECT_EQ(ReadU16(a + 8), ReadU16(p + 8)) << "minute offset";
        EXPECT_EQ(0, std::memcmp(a + 192, p + 192, 112)) << "prices, volumes and the order book";
        EXPECT_GT(I32(p + kLatestAt), 0);
    }

    // An empty registration of the kind ends the pushes.
    ASSERT_TRUE(client.Send(WatchRegistration({}, 1)));
    const int after = Mark(client, both, 34);
    // Silence cannot be waited for, so three 0x0A01 pushes serve as the clock: by then a watch
    // still running would have had time to push behind the marker.
    ASSERT_TRUE(client.WaitFor([&] {
        int quotePushes = 0;
        for (size_t i = static_cast<size_t>(after); i < client.packets.size(); ++i)
            quotePushes += ReadU16(client.packets[i].data()) == 0x0A01;
        return quotePushes >= 3;
    }, kWait));
    EXPECT_EQ(-1, IndexOf(client, 0x0A03, -1, static_cast<size_t>(after)));
    EXPECT_EQ(1u, server.LogCount(" watch ended"));

    // One of no kind (the client clears the channel bits of a packet without stocks) ends
    // every kind's.
    ASSERT_TRUE(client.Send(WatchRegistration({ShareA()}, 1)));
    ASSERT_TRUE(client.Send(WatchRegistration({ShenzhenShare()}, 2)));
    ASSERT_TRUE(client.WaitFor([&] {
        const auto watch = client.OfType(0x0A03);
        return !watch.empty() && ReadU32(&watch.back()[16]) == 2;
    }, kWait));
    // Kind 0 leaves byte 3 at zero, where the two registrations above had 4 and 8.
    ASSERT_TRUE(client.Send(WatchRegistration({}, 0)));
    const int none = Mark(client, both, 35);
    ASSERT_TRUE(client.WaitFor([&] {
        int quotePushes = 0;
        for (size_t i = static_cast<size_t>(none); i < client.packets.size(); ++i)
            quotePushes += ReadU16(client.packets[i].data()) == 0x0A01;
        return quotePushes >= 3;
    }, kWait));
    EXPECT_EQ(-1, IndexOf(client, 0x0A03, -1, static_cast<size_t>(none)));
}

TEST_F(WatchPush, PriceLineSetsTheLatestPriceUntilSetAgainAndLiftsTheHigh)
{
    ASSERT_TRUE(client.Send(WatchRegistration({ShareA()})));
    ASSERT_TRUE(client.WaitFor([&] { return !client.OfType(0x0A03).empty(); }, kWait));
    // +0% is the previous close itself.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +0%"));
    // The control line has returned before this request goes out, so the answer and the pushes
    // after it must carry the set price.
    int mark = Mark(client, {ShareA()}, 40);
    const int32_t close = I32(RecordOf(client.packets[static_cast<size_t>(mark)], ShareA(), false) + kLatestAt);
    ASSERT_GT(close, 0);
    const Bytes* atClose = WatchPushAfter(client, mark);
    ASSERT_NE(atClose, nullptr);
    EXPECT_EQ(close, I32(RecordOf(*atClose, ShareA(), true) + kLatestAt));
    // The high may already lie above the close, so it is kept for the comparison below. With a
    // close of 1000, +6% gives 1060: a high of 1050 must rise to 1060, one of 1070 must stay.
    const int32_t highBefore = I32(RecordOf(*atClose, ShareA(), true) + kHighAt);

    ASSERT_EQ("ok", server.Control("price 1101 600000 +6%"));
    mark = Mark(client, {ShareA()}, 41);
    const Bytes* lifted = WatchPushAfter(client, mark);
    ASSERT_NE(lifted, nullptr);
    const int32_t expected = static_cast<int32_t>(std::lround(close * 1.06));
    EXPECT_EQ(expected, I32(RecordOf(*lifted, ShareA(), true) + kLatestAt));
    EXPECT_EQ(std::max(highBefore, expected), I32(RecordOf(*lifted, ShareA(), true) + kHighAt));
    EXPECT_EQ(expected, I32(RecordOf(client.packets[static_cast<size_t>(mark)], ShareA(), false) + kLatestAt))
        << "answers carry the set price too";

    // A plain price in price units sets it as given.
    ASSERT_EQ("ok", server.Control("price 1101 600000 " + std::to_string(close - 7)));
    mark = Mark(client, {ShareA()}, 42);
    EXPECT_EQ(close - 7, I32(RecordOf(client.packets[static_cast<size_t>(mark)], ShareA(), false) + kLatestAt));

    // Beyond the walk's 10 % it holds too, push after push, until set again.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +15%"));
    const int32_t outside = static_cast<int32_t>(std::lround(close * 1.15));
    int at = Mark(client, {ShareA()}, 43);
    for (int push = 0; push < 3; ++push) {
        ASSERT_TRUE(client.WaitFor([&] { return IndexOf(client, 0x0A03, -1, static_cast<size_t>(at) + 1) >= 0; }, kWait));
        // Moving on to the push just found makes each pass read a later one; without the + 1 the
        // same push would be found three times.
        at = IndexOf(client, 0x0A03, -1, static_cast<size_t>(at) + 1);
        EXPECT_EQ(outside, I32(RecordOf(client.packets[static_cast<size_t>(at)], ShareA(), true) + kLatestAt))
            << "push " << push;
    }

    // Among these are a missing price, a five-digit code, a zero price and an extra word. rfind
    // from position 0 returns 0 only when the reply starts with the prefix.
    for (const char* bad : {"price 9999 600000 1", "price 1101 600000", "price 1101 60000 1", "price 1101 600000 +x%",
                            "price zz 600000 1", "price 1101 600000 0", "price 1101 600000 1 2", "price 1101 999999 5"})
        EXPECT_EQ(0u, server.Control(bad).rfind("error: ", 0)) << bad;
}

TEST_F(WatchPush, RandomRegistrationsKeepOnlyTheWholeKeysTheyCarry)
{
    std::mt19937 random(162);
    const StockKey known[] = {ShareA(), ShareB(), ShenzhenShare()};
    for (int round = 0; round < 40; ++round) {
        const size_t keys = random() % 6;
        Bytes p = WatchRegistration({}, 1);
        // Sizes the packet to 20 bytes, the whole keys and 0 to 7 spare bytes, which are too few
        // for a key and must not count as one.
        p.resize(20 + keys * 8 + random() % 8, 0);
        for (size_t i = 0; i < keys; ++i) {
            StockKey key = random() % 3 ? known[random() % 3] : StockKey{};
            // Only the code is scrambled: the key keeps its type, so it is still expected even
            // when no stock has that code.
            if (random() % 4 == 0)
                for (char& ch : key.code)
                    ch = static_cast<char>(random());
            std::memcpy(&p[20 + 8 * i], &key, 8);
        }
        // The count may disagree with the bytes: zero, exact, three too many, the largest 16-bit
        // value or negative.
        const int16_t counts[] = {0, static_cast<int16_t>(keys), static_cast<int16_t>(keys + 3), 32767, -5};
        const int16_t count = counts[random() % 5];
        WriteU16(&p[16], static_cast<uint16_t>(count));
        ASSERT_TRUE(client.Send(p));
        std::vector<StockKey> expected;
        std::set<std::string> seen;
        // Expects the keys that are both counted and wholly present, in order, less those of type
        // 0 and repeats. Three keys under a count of 6 give min(6, 3) = 3; if the second has type
        // 0 and the third repeats the first, one remains.
        for (size_t i = 0; count > 0 && i < std::min<size_t>(static_cast<size_t>(count), keys); ++i) {
            StockKey key;
            std::memcpy(&key, &p[20 + 8 * i], 8);
            if (key.type != 0 && seen.insert(std::string(reinterpret_cast<const char*>(&key), 8)).second)
                expected.push_back(key);
        }
        ASSERT_GE(Mark(client, {ShareA()}, static_cast<uint8_t>(100 + round)), 0) << "the server still answers";
        auto watched = [&] {
            const auto sessions = server.Server().Sessions();
            return sessions.empty() ? std::vector<StockKey>() : sessions.back().watchKeys;
        };
        // Each round's list must replace the last one's, as all rounds share one session. The
        // sizes are compared first because std::equal with three iterators would read past a
        // shorter expected list.
        ASSERT_TRUE(client.WaitFor([&] {
            const std::vector<StockKey> now = watched();
            return now.size() == expected.size() && std::equal(now.begin(), now.end(), expected.begin());
        }, kWait)) << "round " << round << " count " << count << " keys " << keys;
    }
}

}  // namespace
