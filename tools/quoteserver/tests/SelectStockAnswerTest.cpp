// The stock-selection answer: the request's head comes back with the type, the sequence and
// the owner, the lines at 280 terminated; the condition's length is bounded by the bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "tools/quoteserver/SelectStockAnswer.h"

// One hand-made request is answered and its echoed head, text and reported condition length are
// compared with what went in. The same request is then cut below its head and given a false
// length, and random packets follow to check the limits for other sizes. The length comes back
// through the last argument, apart from the answer's bytes.
TEST(SelectStockAnswer, EchoesTheHeadAndCarriesTheLines)
{
    const std::string condition = "收盘价<5";
    // The four spare bytes after the condition make the room for text larger than its true length,
    // so a length cut to the bytes received differs from the honest one.
    std::vector<uint8_t> request(28 + condition.size() + 4, 0);
    request[0] = 0x06;
    request[1] = 0x05;
    request[2] = 77;
    request[3] = 1 << 2;
    const uint32_t owner = 0x12345;
    std::memcpy(&request[4], &owner, 4);
    const int32_t size = static_cast<int32_t>(condition.size());
    std::memcpy(&request[24], &size, 4);
    std::memcpy(&request[28], condition.data(), condition.size());
    int32_t logged = -1;
    const std::vector<uint8_t> answer = BuildSelectStockAnswer(request.data(), request.size(), kDemoSelectionLines, &logged);
    ASSERT_EQ(answer.size(), kSelectStockAnswerTextAt + std::strlen(kDemoSelectionLines) + 1);
    EXPECT_EQ(std::memcmp(answer.data(), request.data(), 20), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answer[kSelectStockAnswerTextAt])), kDemoSelectionLines);
    EXPECT_EQ(answer.back(), 0);
    EXPECT_EQ(logged, size);

    // 19 bytes are one short of the 20 that are echoed, so there is no answer.
    EXPECT_TRUE(BuildSelectStockAnswer(request.data(), 19, kDemoSelectionLines, &logged).empty());
    // A stated length past the bytes received is cut to them.
    const int32_t huge = 1 << 30;
    std::memcpy(&request[24], &huge, 4);
    BuildSelectStockAnswer(request.data(), request.size(), "", &logged);
    // What remains after the 28 bytes before the text: the condition and the four spare bytes.
    EXPECT_EQ(logged, static_cast<int32_t>(request.size() - 28));
    std::mt19937 random(506);
    for (int round = 0; round < 2000; ++round) {
        // Sizes 0 to 63 cover three cases: below 20 no answer, 20 to 27 an answer with condition
        // length 0, and from 28 a length of at most size - 28, such as 35 for 63 bytes.
        std::vector<uint8_t> bytes(random() % 64);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const std::vector<uint8_t> exact(bytes);
        int32_t length = -1;
        const std::vector<uint8_t> out = BuildSelectStockAnswer(exact.data(), exact.size(), "1,SH,600000\r\n", &length);
        // The length started at -1, so it must be set even when the packet gets no answer, and a
        // negative stated length must not come through.
        EXPECT_GE(length, 0);
        EXPECT_LE(length, std::max<int32_t>(0, static_cast<int32_t>(exact.size()) - 28));
        EXPECT_EQ(out.empty(), exact.size() < 20);
    }
}
