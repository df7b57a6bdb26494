/*
 * Feeds hand-built byte streams to a StreamFramer and compares what reaches a recording sink with
 * what was put in. Small builders make frames, bare heads, noise and cookie answers, and Join
 * strings them into one block that a test passes on whole or in pieces. The sink also steers the
 * framer: a false answer to a frame or a bad length makes Feed return false and ends that read.
 * The last test repeats this with random and damaged streams, where only the limits of the input
 * are checked.
 */
#include "commlib/PacketForms.h"
#include "commlib/StreamFramer.h"
#include "shared/market/tests/GuardedBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Uses the sending side's own framing, so the tests also hold the two directions to the same
// layout.
Bytes Frame(const std::string& packet)
{
    return FrameOutgoingPacket(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(), false);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& b : parts)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes Raw(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A head without a packet: the four marker characters, then the 32-bit length at offset 4. It lets
// a test claim a length without supplying that many bytes.
Bytes BadHead(uint32_t length)
{
    Bytes b = Raw("2010");
    b.resize(8);
    WriteU32(&b[4], length);
    return b;
}

// Keeps everything the framer reports. By default it lets the framer go on; the two stop flags
// turn the matching answer into false.
struct RecordingSink : FrameSink
{
    std::vector<std::string> frames;
    std::vector<uint32_t> starts;
    std::vector<std::pair<uint32_t, uint32_t>> progress;
    std::vector<uint32_t> badLengths;
    std::vector<std::string> cookies;
    std::vector<uint32_t> badCookies;
    int bytesEvents = 0;
    bool expectCookie = false;
    bool stopAfterFrame = false;
    bool stopOnBadLength = false;

    void OnFrameStart(uint32_t length) override { starts.push_back(length); }
    void OnFrameBytes() override { ++bytesEvents; }
    bool OnFrame(const uint8_t* p, size_t n) override
    {
        frames.emplace_back(reinterpret_cast<const char*>(p), n);
        return !stopAfterFrame;
    }
    void OnFrameProgress(uint32_t total, uint32_t got) override { progress.emplace_back(total, got); }
    bool OnBadLength(uint32_t length) override
    {
        badLengths.push_back(length);
        return !stopOnBadLength;
    }
    bool CookieAnswerExpected() override { return expectCookie; }
    bool OnCookieAnswer(const uint8_t* body, size_t n) override
    {
        cookies.emplace_back(reinterpret_cast<const char*>(body), n);
        // The expectation ends with the answer, so the bytes after it are read as ordinary frames
        // again.
        expectCookie = false;
        return true;
    }
    void OnBadCookieAnswer(uint32_t n) override { badCookies.push_back(n); }
};

TEST(StreamFramer, TwoFramesInOneReadAreDeliveredOnceInOrder)
{
    RecordingSink sink;
    StreamFramer framer(sink);
    Bytes block = Join({Frame("first packet"), Frame("second")});
    EXPECT_TRUE(framer.Feed(block.data(), block.size()));
    EXPECT_EQ((std::vector<std::string>{"first packet", "second"}), sink.frames);
    EXPECT_EQ((std::vector<uint32_t>{12, 6}), sink.starts);
    // Progress is reported only for a frame still incomplete at the end of a read, and both frames
    // here are complete.
    EXPECT_TRUE(sink.progress.empty());
    EXPECT_FALSE(framer.InFrame());
}

TEST(StreamFramer, OneFrameSplitAcrossThreeReadsIsDeliveredOnce)
{
    RecordingSink sink;
    StreamFramer framer(sink);
    Bytes block = Frame(std::string(100, 'x'));
    // The first cut falls inside the length field, the second inside the packet.
    framer.Feed(block.data(), 6);
    EXPECT_TRUE(sink.starts.empty());
    framer.Feed(block.data() + 6, 50);
    EXPECT_TRUE(sink.frames.empty());
    framer.Feed(block.data() + 56, block.size() - 56);
    ASSERT_EQ(1u, sink.frames.size());
    EXPECT_EQ(std::string(100, 'x'), sink.frames[0]);
    // After 6 + 50 = 56 bytes, less the 8-byte head, 48 of the 100 packet bytes are there. The
    // read that completes the frame adds no progress entry.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{100, 48}}), sink.progress);

    RecordingSink sink2;
    StreamFramer framer2(sink2);
    framer2.Feed(block.data(), 20);
    framer2.Feed(block.data() + 20, 30);
    framer2.Feed(block.data() + 50, block.size() - 50);
    EXPECT_EQ(1u, sink2.frames.size());
    // 20 - 8 = 12 bytes after the first read and 50 - 8 = 42 after the second.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{100, 12}, {100, 42}}), sink2.progress);
}

TEST(StreamFramer, AnyCutOfTheStreamGivesTheSameFrames)
{
    // The pieces are awkward for a marker search: noise ending in the marker's first character, a
    // marker inside a packet, an empty packet, and a stray "20" that makes the search start over
    // at the true marker.
    Bytes stream = Join({Raw("noise22"), Frame("a 2010 inside"), Frame(""), Raw("20"), Frame("last")});
    RecordingSink whole;
    StreamFramer reference(whole);
    reference.Feed(stream.data(), stream.size());
    ASSERT_EQ((std::vector<std::string>{"a 2010 inside", "", "last"}), whole.frames);
    for (size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
        // The second cut starts at the first, so empty reads occur as well and must change
        // nothing.
        for (size_t cut2 = cut1; cut2 <= stream.size(); cut2 += 3) {
            RecordingSink sink;
            StreamFramer framer(sink);
            framer.Feed(stream.data(), cut1);
            framer.Feed(stream.data() + cut1, cut2 - cut1);
            framer.Feed(stream.data() + cut2, stream.size() - cut2);
            ASSERT_EQ(whole.frames, sink.frames) << cut1 << " " << cut2;
        }
    }
}

TEST(StreamFramer, ALengthAtTheLimitIsReportedAndTheNextFrameStillFound)
{
    RecordingSink sink;
    StreamFramer framer(sink);
    // 104857600 is 100 * 1024 * 1024 and is the first length refused. Only the head is skipped, so
    // the good frame right behind it is found.
    Bytes block = Join({BadHead(104857600), Frame("good")});
    EXPECT_TRUE(framer.Feed(block.data(), block.size()));
    EXPECT_EQ((std::vector<uint32_t>{104857600}), sink.badLengths);
    EXPECT_EQ((std::vector<std::string>{"good"}), sink.frames);

    // The largest length below the limit starts a frame.
    RecordingSink sink2;
    StreamFramer framer2(sink2);
    Bytes head = BadHead(104857599);
    framer2.Feed(head.data(), head.size());
    EXPECT_TRUE(sink2.badLengths.empty());
    EXPECT_TRUE(framer2.InFrame());
    EXPECT_EQ(104857599u, framer2.FrameLength());

    // A sink that stops on a bad length gets nothing more from that read.
    RecordingSink sink3;
    sink3.stopOnBadLength = true;
    StreamFramer framer3(sink3);
    EXPECT_FALSE(framer3.Feed(block.data(), block.size()));
    EXPECT_TRUE(sink3.frames.empty());
}

TEST(StreamFramer, AStoppingSinkEndsTheRead)
{
    RecordingSink sink;
    sink.stopAfterFrame = true;
    StreamFramer framer(sink);
    Bytes block = Join({Frame("login answer"), Frame("next")});
    EXPECT_FALSE(framer.Feed(block.data(), block.size()));
    EXPECT_EQ(1u, sink.frames.size());
}

// The answer has a 30-byte head with the number 7611 at offset 0 and n at offset 2. n counts
// everything after itself: the remaining 24 bytes of the head plus the body.
Bytes CookieAnswer(const std::string& body, uint32_t n)
{
    Bytes b(30, 0);
    WriteU16(&b[0], 7611);
    WriteU32(&b[2], n);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST(StreamFramer, ReadsUnframedCookieAnswersWhileOneIsExpected)
{
    RecordingSink sink;
    sink.expectCookie = true;
    StreamFramer framer(sink);
    std::string body = "errno=0\n";
    Bytes block = Join({CookieAnswer(body, static_cast<uint32_t>(24 + body.size())), Frame("after")});
    // This cut falls inside the 30-byte head, so nothing may be reported yet.
    framer.Feed(block.data(), 10);
    EXPECT_TRUE(sink.cookies.empty());
    framer.Feed(block.data() + 10, block.size() - 10);
    EXPECT_EQ((std::vector<std::string>{body}), sink.cookies);
    EXPECT_EQ((std::vector<std::string>{"after"}), sink.frames);

    struct Case { uint32_t n; bool refused; };
    // 23 cannot even cover the rest of the head, 24 is a valid answer with an empty body, and
    // 102400 is too long. A refusal is reported once and ends the read.
    for (Case c : {Case{23, true}, Case{24, false}, Case{102400, true}}) {
        RecordingSink s;
        s.expectCookie = true;
        StreamFramer f(s);
        Bytes head = CookieAnswer("", c.n);
        bool more = f.Feed(head.data(), head.size());
        EXPECT_EQ(c.refused, !more) << c.n;
        EXPECT_EQ(c.refused ? 1u : 0u, s.badCookies.size()) << c.n;
    }
}

TEST(StreamFramerFuzz, RandomAndMutatedStreamsNeverEscapeTheirInput)
{
    GuardedBuffer guard;
    // The fixed seed gives the same streams on each run, so a failing round can be repeated.
    std::mt19937 rng(2109);
    Bytes seed = Join({Frame("abc"), BadHead(0xFFFFFFF0u), Frame(std::string(300, 'q')),
                       CookieAnswer("errno=0\n", 32), Frame("")});
    for (int round = 0; round < 3000; ++round) {
        Bytes in = seed;
        if (round % 5 == 0) {
            in.resize(rng() % 600);
            for (uint8_t& b : in)
                b = static_cast<uint8_t>(rng() % 4 == 0 ? "2010"[rng() % 4] : rng());
        } else {
            int edits = 1 + rng() % 8;
            for (int e = 0; e < edits; ++e)
                in[rng() % in.size()] = static_cast<uint8_t>(rng());
        }
        RecordingSink sink;
        sink.expectCookie = round % 3 == 0;
        StreamFramer framer(sink);
        size_t p = 0;
        while (p < in.size()) {
            // Piece lengths run from 1 to all that is left, so cuts fall inside heads and packets
            // too.
            size_t n = 1 + rng() % (in.size() - p);
            const uint8_t* at = guard.Place(in.data() + p, n);
            if (!framer.Feed(at, n))
                break;
            p += n;
        }
        size_t delivered = 0;
        for (const std::string& f : sink.frames)
            delivered += f.size();
        // Each packet byte must come from an input byte of its own; a total above the input size
        // would mean bytes delivered twice or read from elsewhere.
        EXPECT_LE(delivered, in.size());
    }
}

} // namespace
