// The block members' quote answer: its bytes, a request whose count lies, and the server
// answering it with the same figures its quote answers carry.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <random>
#include "shared/market/tests/GuardedBuffer.h"
#include "tools/quoteserver/BlockQuoteAnswer.h"

namespace {

// The request as the block report builds it: 8n + 36 bytes, n at +30, the keys from +32.
Bytes MembersRequest(const std::vector<StockKey>& keys, uint32_t owner, uint8_t sequence = 9)
{
    // The last 4 bytes stay zero, and the first key is stored twice, at +8 and again at +32.
    Bytes p(8 * keys.size() + 36, 0);
    WriteU16(&p[0], 0x0202);
    p[2] = sequence;
    p[3] = 4;
    WriteU32(&p[4], owner);
    if (!keys.empty())
        std::memcpy(&p[8], &keys[0], 8);
    // The bytes after the 20-byte head in units of 8, rounded up: two keys make 52 bytes, and (32
    // + 7) / 8 gives 4.
    WriteU16(&p[16], static_cast<uint16_t>((p.size() - 20 + 7) / 8));
    WriteU32(&p[20], 57);
    WriteU16(&p[28], 2048);
    WriteU16(&p[30], static_cast<uint16_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(&p[32 + 8 * i], &keys[i], 8);
    return p;
}

// Figures made from the code's digits, so each record shows whose they are.
bool StubLookup(const StockKey& key, MemberQuote& quote)
{
    // Only this type is known to the stub, so a key of another type, or a zeroed one, takes the
    // path without a record.
    if (key.type != 0x1101)
        return false;
    const int code = std::atoi(std::string(key.code, 6).c_str());
    // Code 600003 gives open 601003, latest 602003, volume 600303 and amount 600007.5.
    quote = {1000 + code, 2000 + code, 300 + code, 4.5f + static_cast<float>(code)};
    return true;
}

// The 24 bytes expected for one stock: the key, then open at +8, latest at +12, volume at +16 and
// the amount as a float at +20.
Bytes Record(const StockKey& key, int32_t open, int32_t latest, int32_t volume, float amount)
{
    Bytes r(24, 0);
    std::memcpy(&r[0], &key, 8);
    PutValue<int32_t>(r.data(), 8, open);
    PutValue<int32_t>(r.data(), 12, latest);
    PutValue<int32_t>(r.data(), 16, volume);
    PutValue<float>(r.data(), 20, amount);
    return r;
}

TEST(BlockMembersAnswer, RecordsInRequestOrderForTheKnownStocksBehindTheRequestsHead)
{
    const Bytes request = MembersRequest({ShareB(), ShenzhenShare(), StockKey{}, ShareA()}, 0x8000002A, 77);
    const Bytes answer = BuildBlockMembersAnswer(request.data(), request.size(), StubLookup);

    // Just the first 16 bytes are echoed; +16 then holds the number of records, not of keys asked
    // (2 of 4), and +24 their length, 2 * 24 = 48.
    Bytes expected(request.begin(), request.begin() + 16);
    expected.resize(28, 0);
    WriteU16(&expected[16], 2);
    PutValue<int32_t>(expected.data(), 24, 48);
    for (const Bytes& r : {Record(ShareB(), 601003, 602003, 600303, 600007.5f),
                           Record(ShareA(), 601000, 602000, 600300, 600004.5f)})
        expected.insert(expected.end(), r.begin(), r.end());
    EXPECT_EQ(expected, answer);
    EXPECT_EQ(0x8000002Au, ReadU32(&answer[4])) << "the owner goes back as it came";
    EXPECT_EQ(77, answer[2]);
}

TEST(BlockMembersAnswer, ACountBeyondTheRequestsBytesIsCutToTheKeysItHolds)
{
    struct Case {
        const char* name;
        size_t cutTo;      // bytes of the request kept
        uint16_t count;    // the count written at +30
        uint16_t records;  // records answered
    };
    // Keys start at +32, so 47 bytes hold (47 - 32) / 8 = 1 whole key and 52 bytes hold 2 with 4
    // left over. The smaller of that and the written count decides.
    const Case cases[] = {
        {"whole", 52, 2, 2},        {"lying count", 52, 0xFFFF, 2}, {"last key cut", 47, 2, 1},
        {"count only", 32, 5, 0},   {"no count", 31, 2, 0},         {"smaller count", 52, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes request = MembersRequest({ShareA(), ShareB()}, 1);
        WriteU16(&request[30], c.count);
        request.resize(c.cutTo);
        GuardedBuffer guard;
        // The copy ends at the guard page, so a read past the last byte faults instead of passing
        // unnoticed.
        const uint8_t* at = guard.Place(request.data(), request.size());
        const Bytes answer = BuildBlockMembersAnswer(at, request.size(), StubLookup);
        // The count takes bytes 30 and 31. Short of 32 bytes there is no answer at all, while
        // exactly 32 give a 28-byte answer with no records.
        if (c.cutTo < 32) {
            EXPECT_TRUE(answer.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(28u + 24u * c.records, answer.size()) << c.name;
        EXPECT_EQ(c.records, ReadU16(&answer[16])) << c.name;
        EXPECT_EQ(24 * c.records, ValueAt<int32_t>(answer.data(), 24)) << c.name;
    }
}

TEST(BlockMembersAnswer, MutatedRequestsAreReadInsideTheirBytesAndAnswerWholeRecords)
{
    // The fixed seed repeats the same mutations on each run, so a failing round can be reproduced.
    std::mt19937 random(1170202);
    GuardedBuffer guard;
    const Bytes base = MembersRequest({ShareA(), ShareB(), ShenzhenShare(), ShareA()}, 5);
    for (int i = 0; i < 5000; ++i) {
        Bytes p = base;
        switch (random() % 3) {
        case 0:
            p.resize(random() % (p.size() + 1));
            break;
        case 1:
            WriteU16(&p[30], static_cast<uint16_t>(random()));
            break;
        default:
            for (int k = 0; k < 6; ++k)
                p[random() % p.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        const uint8_t* at = guard.Place(p.data(), p.size());
        const Bytes answer = BuildBlockMembersAnswer(at, p.size(), StubLookup);
        if (p.size() < 32) {
            ASSERT_TRUE(answer.empty());
            continue;
        }
        // Mutation may turn a key unknown, so the exact count is not predicted. It is only bounded
        // by the keys that fit, at most (68 - 32) / 8 = 4, and must agree with both lengths.
        const size_t records = ReadU16(&answer[16]);
        ASSERT_EQ(28 + 24 * records, answer.size());
        ASSERT_LE(records, (p.size() - 32) / 8);
        ASSERT_EQ(static_cast<int32_t>(24 * records), ValueAt<int32_t>(answer.data(), 24));
    }
}

TEST(BlockMembersAnswer, TheServerAnswersWithTheFiguresOfItsQuoteAnswers)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.LogIn("alice", "pw-alice"));
    const StockKey unknown = Key(0x1101, "699999");
    // Both requests go out in one composite under different sequence numbers. The unknown stock is
    // asked for between two listed ones and must leave no gap in the records.
    ASSERT_TRUE(c.Send(Composite({MembersRequest({ShareA(), unknown, ShenzhenShare()}, 0x1234, 21),
                                  QuoteListRequest({ShareA(), ShenzhenShare()}, 22)})));
    ASSERT_TRUE(c.WaitFor([&] { return !c.OfType(0x0202).empty() && !c.OfType(0x0201).empty(); }));
    const Bytes answer = c.OfType(0x0202)[0];
    ASSERT_EQ(28u + 2 * 24, answer.size());
    EXPECT_EQ(21, answer[2]);
    EXPECT_EQ(0x1234u, ReadU32(&answer[4]));
    const Bytes quotes = c.OfType(0x0201)[0];
    const StockKey asked[] = {ShareA(), ShenzhenShare()};
    for (int i = 0; i < 2; ++i) {
        const uint8_t* r = answer.data() + 28 + 24 * i;
        EXPECT_EQ(0, std::memcmp(r, &asked[i], 8)) << i;
        // The latest price has to equal the quote answer's own; the other three figures need only
        // be positive.
        EXPECT_EQ(PriceIn(quotes, asked[i]), ValueAt<int32_t>(r, 12)) << i;
        EXPECT_GT(ValueAt<int32_t>(r, 8), 0) << "open " << i;
        EXPECT_GT(ValueAt<int32_t>(r, 16), 0) << "volume " << i;
        EXPECT_GT(ValueAt<float>(r, 20), 0.0f) << "amount " << i;
    }
}

}  // namespace
