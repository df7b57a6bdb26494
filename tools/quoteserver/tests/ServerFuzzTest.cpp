// Random and mutated requests, seeded so a failure repeats: the readers never read past what
// they were given, and the server keeps serving a well-behaved session meanwhile.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <random>
#include "shared/market/tests/GuardedBuffer.h"
#include "tools/quoteserver/ServerLogin.h"
#include "tools/quoteserver/ServerRequests.h"

namespace {

// Well-formed packets of several request types serve as templates, and Mutate damages a copy of
// one in a way drawn at random. The first test hands the results straight to the request readers
// from a guarded buffer; the second sends them to a running server while a separate logged-in
// session checks that it still gets answers. Both tests draw from one seeded generator, so adding
// a template or an extra draw changes every packet after it for the same seed.
std::vector<Bytes> Templates()
{
    // A registration here is a quote list under another type, and the trend and tick requests
    // below are made the same way.
    Bytes registration = QuoteListRequest({ShareA(), ShenzhenShare()});
    WriteU16(&registration[0], 0x0A02);
    Bytes init(44, 0);
    WriteU16(&init[0], 0x0101);
    WriteU16(&init[16], 4);
    WriteU16(&init[20], 2);
    WriteU16(&init[24], 0x1100);
    WriteU16(&init[32], 0x1200);
    Bytes bars(44, 0);
    WriteU16(&bars[0], 0x0402);
    WriteU16(&bars[16], 3);
    const StockKey a = ShareA();
    std::memcpy(&bars[20], &a, 8);
    Bytes trend = QuoteListRequest({ShareA()});
    WriteU16(&trend[0], 0x0301);
    Bytes ticks = QuoteListRequest({ShareB()});
    WriteU16(&ticks[0], 0x0601);
    return {QuoteListRequest({ShareA(), ShareB()}),
            SortedReportRequest(0x1101, 2, 12),
            Composite({QuoteListRequest({ShareA()}), SortedReportRequest(0x1201, 0, 5), trend}),
            registration,
            init,
            bars,
            trend,
            ticks,
            LoginRequest("alice", "pw-alice"),
            BuildFirstPacket("alice", "pw-alice")};
}

// Takes the packet by value, so the shared templates stay whole for later rounds.
Bytes Mutate(Bytes p, std::mt19937& random)
{
    switch (random() % 6) {
    case 0:  // flip bytes
        // One to eight flips. The XOR value is 1 to 255 and never 0, so a flip always changes its
        // byte, though two flips may hit the same one.
        for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !p.empty(); ++i)
            p[random() % p.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        break;
    case 1:  // cut short
        p.resize(random() % (p.size() + 1));
        break;
    case 2:  // a lying count
        // The count takes bytes 16 and 17, so a packet under 18 bytes is left as it is.
        if (p.size() >= 18)
            WriteU16(&p[16], static_cast<uint16_t>(random()));
        break;
    case 3:  // a lying composite length
        if (p.size() >= 20)
            WriteU16(&p[18], static_cast<uint16_t>(random()));
        break;
    case 4: {  // compressed, possibly with a lying length
        Bytes z;
        // When compression fails the packet goes on unchanged. Otherwise half of them get a stated
        // length of 0 to 99999 that need not match the contents.
        if (DeflatePacket(p.data(), p.size(), z)) {
            p = z;
            if (random() % 2)
                WriteU32(&p[8], static_cast<uint32_t>(random() % 100000));
        }
        break;
    }
    default: {  // random bytes
        p.resize(random() % 300);
        for (uint8_t& b : p)
            b = static_cast<uint8_t>(random());
        // Half of these get a type whose two bytes are each 0 to 15, such as 0x0402, the range the
        // request types above lie in. Wholly random types would seldom hit one.
        if (p.size() >= 2 && random() % 2)
            WriteU16(&p[0], static_cast<uint16_t>(0x0100 * (random() % 16) + random() % 16));
    }
    }
    return p;
}

TEST(ServerFuzz, RequestReadersStayInsideTheirBytes)
{
    std::mt19937 random(20261217);
    GuardedBuffer guard;
    const std::vector<Bytes> templates = Templates();
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    for (int i = 0; i < 20000; ++i) {
        Bytes p = Mutate(templates[random() % templates.size()], random);
        if (p.size() > GuardedBuffer::kCapacity)
            continue;
        const uint8_t* at = guard.Place(p.data(), p.size());
        for (const StockKey& key : RequestKeys(at, p.size()))
            ASSERT_NE(0, key.type);
        // The number of keys is bound by the bytes received and not by a count the packet states:
        // 300 bytes allow at most two.
        ASSERT_LE(ReportAnswerKeys(at, p.size()).size(), p.size() / 200 + 1);
        // A part must end within the packet, whatever lengths the composite states.
        if (SplitComposite(at, p.size(), parts))
            for (const auto& [part, size] : parts)
                ASSERT_LE(part + size, at + p.size());
        // The result is not looked at: the read itself is the test.
        ReadLoginAttempt(at, p.size());
    }
}

TEST(ServerFuzz, MutatedFramesHarmNoOtherSession)
{
    InProcessServer server;
    ASSERT_TRUE(server.Started());
    TestClient good;
    ASSERT_TRUE(good.Connect(server.Port()));
    ASSERT_TRUE(good.LogIn("alice", "pw-alice"));
    std::mt19937 random(77);
    const std::vector<Bytes> templates = Templates();
    int frames = 0;
    for (int round = 0; round < 40; ++round) {
        TestClient fuzz;
        ASSERT_TRUE(fuzz.Connect(server.Port()));
        // Every fourth session, ten of the forty, sends its packets without having logged in.
        if (round % 4 != 0)
            ASSERT_TRUE(fuzz.LogIn("alice", "pw-alice")) << round;
        for (int i = 0; i < 100; ++i, ++frames) {
            const Bytes p = Mutate(templates[random() % templates.size()], random);
            if (random() % 20 == 0) {
                // Bytes outside frames, and now and then a head whose length is out of bounds.
                Bytes noise = p;
                if (random() % 2) {
                    Bytes head(8);
                    // The stated length is 100 MiB or up to 999 bytes more, with only a short
                    // packet behind it.
                    WriteFramePrefix(head.data(), 104857600u + static_cast<uint32_t>(random() % 1000));
                    noise.insert(noise.begin(), head.begin(), head.end());
                }
                fuzz.SendRaw(noise);
            } else {
                // The result of sending is not checked, so a fuzz session that the server closes
                // does not fail the test.
                fuzz.Send(p);
            }
        }
        fuzz.Poll();
        // A sequence of its own for each round, 0 to 39, so an answer kept from an earlier round
        // cannot end the wait.
        const uint8_t sequence = static_cast<uint8_t>(round);
        ASSERT_TRUE(good.Send(QuoteListRequest({ShareA()}, sequence)));
        ASSERT_TRUE(good.WaitFor([&] {
            for (const Bytes& p : good.OfType(0x0201))
                if (p[2] == sequence)
                    return true;
            return false;
        })) << "the good session is still served after round " << round;
    }
    EXPECT_EQ(4000, frames);
    EXPECT_FALSE(good.closed);
}

}  // namespace
