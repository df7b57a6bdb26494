// The five-minute bar answer: its window of the file, its bytes, and requests it refuses.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "shared/market/KLineRequestBody.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "tools/quoteserver/MinuteBarsAnswer.h"

namespace {
// Date and close both encode the index, so a test can tell from a bar's date which one came first:
// date 1941 is bar 941.
std::vector<BarRecord> File(int n)
{
    std::vector<BarRecord> bars(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bars[static_cast<size_t>(i)].date = 1000 + i;
        bars[static_cast<size_t>(i)].close = i + 1;
        bars[static_cast<size_t>(i)].flags = 0xFFFF;  // past the 32 wire bytes: not sent
    }
    return bars;
}

// A 44-byte packet: the head, the key at byte 8 and the body at byte 20, which carries the key
// again. The 7 at byte 2 and the 0x20033 at byte 4 are markers the window test expects back in the
// answer.
std::vector<uint8_t> Request(int16_t multiplier, int16_t count, int32_t start, int16_t kind = 48)
{
    std::vector<uint8_t> p(44, 0);
    PutValue<uint16_t>(p.data(), 0, 0x0402);
    p[2] = 7;
    PutValue<uint32_t>(p.data(), 4, 0x20033);
    KLineRequestBody body{};
    body.multiplier = multiplier;
    body.count = count;
    body.startOffset = start;
    body.kind = kind;
    body.key.type = 0x1101;
    body.key.SetCode("600000");
    std::memcpy(p.data() + 8, &body.key, 8);
    std::memcpy(p.data() + 20, &body, sizeof(body));
    return p;
}
}  // namespace

TEST(MinuteBarsAnswer, NewestCountTimesMultiplierBeforeTheStartOffset)
{
    const auto file = File(1056);
    struct Case {
        int16_t multiplier, count;
        int32_t start;
        // first and n are the expected window. It ends start bars before the file's end and
        // reaches back multiplier * count bars, cut at the file's first bar. With {3, 5, 100} it
        // ends before bar 956 and takes 15, so first is 941; {6, 10, 1050} wants 60 but only 6
        // bars lie before its end.
        int first, n;
    } cases[] = {
        {12, 10, 0, 1056 - 120, 120}, {1, 80, 0, 1056 - 80, 80}, {3, 5, 100, 1056 - 115, 15},
        {36, 100, 0, 0, 1056},        {6, 10, 1050, 0, 6},
    };
    for (const Case& c : cases) {
        const auto request = Request(c.multiplier, c.count, c.start);
        const auto answer = BuildMinuteBarsAnswer(request.data(), request.size(), file);
        // A 20-byte head, then 32 bytes for each bar.
        ASSERT_EQ(20u + 32u * static_cast<size_t>(c.n), answer.size()) << c.multiplier << " " << c.start;
        EXPECT_EQ(0x0402, ValueAt<uint16_t>(answer.data(), 0));
        EXPECT_EQ(7, answer[2]);
        EXPECT_EQ(0x20033u, ValueAt<uint32_t>(answer.data(), 4)) << "the requester comes back";
        EXPECT_EQ(0, std::memcmp(answer.data() + 8, request.data() + 8, 8));
        EXPECT_EQ(c.n, ValueAt<int32_t>(answer.data(), 16));
        EXPECT_EQ(1000 + c.first, ValueAt<int32_t>(answer.data(), 20));
        // Compares the last bar over its wire bytes only; together with the first date this pins
        // both ends of the window.
        EXPECT_EQ(0, std::memcmp(answer.data() + 20 + 32 * (c.n - 1), &file[static_cast<size_t>(c.first + c.n - 1)], 32));
    }
}

TEST(MinuteBarsAnswer, RefusesOtherKindsMultipliersAndWindowsPastTheFile)
{
    const auto file = File(100);
    // Each differs in one field from Request(1, 10, 0): multiplier, kind, count or start. A start
    // of 100 equals the file's size and leaves no bar before it.
    for (const auto& request : {Request(2, 10, 0), Request(1, 10, 0, 192), Request(1, 10, 0, 16), Request(1, 0, 0),
                                Request(1, 10, 100), Request(1, 10, -1)})
        EXPECT_TRUE(BuildMinuteBarsAnswer(request.data(), request.size(), file).empty());
    const auto request = Request(1, 10, 0);
    EXPECT_TRUE(BuildMinuteBarsAnswer(request.data(), 39, file).empty()) << "the block is cut";
    EXPECT_TRUE(BuildMinuteBarsAnswer(request.data(), request.size(), {}).empty());
}

TEST(MinuteBarsAnswer, MutatedRequestsStayInsideTheirBytes)
{
    // The fixed seed repeats the same 3000 requests in every run.
    std::mt19937 random(76);
    const auto file = File(300);
    GuardedBuffer guarded;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = Request(12, 20, 0);
        // From 0 to all 44 bytes, so empty and whole requests both occur; a changed byte may also
        // fall past the cut.
        const size_t n = random() % (bytes.size() + 1);
        for (int k = 0; k < 4; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        const auto answer = BuildMinuteBarsAnswer(guarded.Place(bytes.data(), n), n, file);
        // A refusal is a fine outcome here. An answer must hold 1 to 300 bars, however large the
        // mutated multiplier and count, and its size must match the count it states.
        if (!answer.empty()) {
            const int32_t count = ValueAt<int32_t>(answer.data(), 16);
            ASSERT_GT(count, 0);
            ASSERT_LE(count, 300);
            ASSERT_EQ(answer.size(), 20u + 32u * static_cast<size_t>(count));
        }
    }
}
