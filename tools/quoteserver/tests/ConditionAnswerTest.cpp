// The server's screening conditions: which shares each demo condition names on given quotes,
// and the bytes of the 0x0408 answer.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "tools/quoteserver/ConditionAnswer.h"

namespace {

// Zeroed first, since the answer test compares keys byte by byte.
StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// A 64-byte request: 0x0408 low byte first, the sequence at +2, the requester at +4 and the name
// from +24. The name is cut at 32 bytes and then has no terminator of its own.
std::vector<uint8_t> Request(const char* name, uint8_t sequence, uint32_t requester)
{
    std::vector<uint8_t> bytes(64, 0);
    bytes[0] = 0x08;
    bytes[1] = 0x04;
    bytes[2] = sequence;
    std::memcpy(&bytes[4], &requester, 4);
    bytes[16] = 64;
    std::memcpy(&bytes[24], name, std::min<size_t>(std::strlen(name), 32));
    return bytes;
}

std::vector<std::string> Codes(const std::vector<StockKey>& keys)
{
    std::vector<std::string> codes;
    for (const StockKey& key : keys)
        codes.push_back(key.GetCode().GetString());
    return codes;
}

// Previous close 10.00 for each; the prices around the 3 % edges.
const std::vector<ConditionQuote> kQuotes = {
    {Key(0x1101, "600000"), 10000, 10301, 5.0f},  // +3.01 %
    {Key(0x1101, "600001"), 10000, 10300, 9.0f},  // +3 % exactly: not beyond
    {Key(0x1201, "000001"), 10000, 9699, 1.0f},   // -3.01 %
    {Key(0x1201, "000002"), 10000, 9700, 7.0f},   // -3 % exactly
    {Key(0x1201, "000004"), 0, 20000, 3.0f},      // no previous close: no change
    {Key(0x1101, "600004"), 10000, 0, 0.0f},      // no price, no amount
};

}  // namespace

TEST(ConditionAnswer, TheDemoConditionsOnTheQuotes)
{
    EXPECT_EQ(Codes(ConditionStocks("今日涨幅大于3%", kQuotes)), (std::vector<std::string>{"600000"}));
    EXPECT_EQ(Codes(ConditionStocks("今日跌幅大于3%", kQuotes)), (std::vector<std::string>{"000001"}));
    // 000004 is listed here though it has no previous close, because the ranking looks at the
    // amount alone.
    EXPECT_EQ(Codes(ConditionStocks("成交额前十", kQuotes)),
              (std::vector<std::string>{"600001", "000002", "600000", "000004", "000001"}))
        << "by amount, largest first; no amount is not listed";
    std::vector<ConditionQuote> many;
    // Codes 600010 to 600024 with amounts 0 to 14, so the limit of ten is what cuts the list and
    // 600024 comes first.
    for (int i = 0; i < 15; ++i)
        many.push_back({Key(0x1101, ("6000" + std::to_string(10 + i)).c_str()), 1000, 1000, static_cast<float>(i)});
    EXPECT_EQ(ConditionStocks("成交额前十", many).size(), 10u);
    EXPECT_EQ(Codes(ConditionStocks("成交额前十", many)).front(), "600024");
    EXPECT_TRUE(ConditionStocks("没有这个条件", kQuotes).empty());
}

TEST(ConditionAnswer, AnswerBytesEchoTheRequestAndCarryTheKeys)
{
    const std::vector<uint8_t> answer = BuildConditionAnswer(Request("今日涨幅大于3%", 7, 0x00010203).data(), 64, kQuotes);
    std::vector<uint8_t> expected(64, 0);
    expected[0] = 0x08;
    expected[1] = 0x04;
    expected[2] = 7;
    // The requester 0x00010203 goes back low byte first; its top byte is the zero already there.
    expected[4] = 0x03, expected[5] = 0x02, expected[6] = 0x01;
    // 4 plus 8 for each key: 12 for one, 4 for none. The whole answer is 56 bytes plus the keys.
    expected[48] = 12;
    // 888 is 0x0378, so the bytes are 0x78 and 0x03.
    expected[52] = 888 & 0xFF, expected[53] = 888 >> 8;
    const StockKey key = Key(0x1101, "600000");
    std::memcpy(&expected[56], &key, 8);
    EXPECT_EQ(answer, expected);

    // An unknown name gets no keys; the stock pool and a short request get no answer here.
    std::string name;
    const std::vector<uint8_t> none = BuildConditionAnswer(Request("别的条件", 1, 5).data(), 64, kQuotes, &name);
    ASSERT_EQ(none.size(), 56u);
    EXPECT_EQ(none[48], 4);
    EXPECT_EQ(name, "别的条件");
    EXPECT_TRUE(BuildConditionAnswer(Request("系统股票池", 1, 27190).data(), 64, kQuotes).empty());
    // The name field ends at +56, so 55 bytes cut it short.
    EXPECT_TRUE(BuildConditionAnswer(Request("今日涨幅大于3%", 1, 5).data(), 55, kQuotes).empty());
    // A 32-byte name without its end is read as 32 bytes.
    const std::string longName(40, 'x');
    // Request keeps 32 of the 40 characters, which fill the field to its last byte.
    BuildConditionAnswer(Request(longName.c_str(), 1, 5).data(), 64, kQuotes, &name);
    EXPECT_EQ(name, std::string(32, 'x'));
}

TEST(ConditionAnswer, TheServedFileNamesTheDemoConditions)
{
    const std::string text = DemoConditionText();
    EXPECT_EQ(text.find("[演示选股]\r\n"), 0u);
    // The line break before and the '=' after each name make sure it is a whole key at the start
    // of a line.
    for (const char* name : {"今日涨幅大于3%=", "今日跌幅大于3%=", "成交额前十="})
        EXPECT_NE(text.find(std::string("\r\n") + name), std::string::npos) << name;
}
