// The quote report's fixed rules.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "GuardedBytes.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/QuoteReportRules.h"

namespace {

// Checks the rules that need no open report: when opening a market counts as a reopen, which
// title, columns and extra categories belong to a market word, and how the fields of an open
// request are read. Request builds the raw bytes: kind at byte 4, market word at byte 8, then the
// block name.
std::vector<char> Request(int32_t subType, MarketType word, const char* block)
{
    std::vector<char> bytes(kOpenRequestSize, 0);
    std::memcpy(bytes.data() + 4, &subType, 4);
    std::memcpy(bytes.data() + 8, &word, 2);
    std::strncpy(bytes.data() + kOpenBlockNameOffset, block, kOpenBlockNameSize);
    return bytes;
}

TEST(QuoteReportRulesTest, OpeningTheSameMarketTwiceWithRowsIsTheReopen)
{
    const auto market = Request(0x100, 0x1201, "");
    auto again = market;
    EXPECT_TRUE(IsSameMarketReopen(market.data(), again.data(), true));
    EXPECT_FALSE(IsSameMarketReopen(market.data(), again.data(), false));
    again[10] = 1;  // the heading click's reload differs in byte 10
    EXPECT_FALSE(IsSameMarketReopen(market.data(), again.data(), true));
    const auto block = Request(0x200, 0, "演示板块");
    // The request is compared with itself, so it is the block kind, 0x200, that rules out a reopen
    // and not a difference in the bytes.
    EXPECT_FALSE(IsSameMarketReopen(block.data(), block.data(), true));
}

TEST(QuoteReportRulesTest, TitlesDefaultColumnsAndExtraCategories)
{
    EXPECT_EQ("深圳Ａ股报价表", std::string(GetQuoteReportTitle(0x1201)));
    EXPECT_EQ("上海国债报价表", std::string(GetQuoteReportTitle(0x1103)));
    // A market word without a title gives an empty string, not null.
    EXPECT_EQ("", std::string(GetQuoteReportTitle(0x1104)));
    const auto& columns = GetQuoteReportDefaultColumns();
    ASSERT_EQ(19u, columns.size());
    EXPECT_EQ(10075, columns.front());
    EXPECT_EQ(10060, columns.back());
    EXPECT_EQ((std::vector<int>{6, 11}), GetExtraCategories(0x1201));
    EXPECT_TRUE(GetExtraCategories(0x1101).empty());
}

TEST(OpenRequestFieldsTest, TheBlockNameStopsAtItsZeroOrAtThirtyTwoBytes)
{
    auto request = Request(0x300, 0x1101, "演示");
    EXPECT_EQ("演示", std::string(ReadOpenBlockName(request.data())));
    // No zero is left from the name's start to the end of the buffer, so only the 32-byte limit
    // can end the read.
    std::memset(request.data() + kOpenBlockNameOffset, 'N', kOpenRequestSize - kOpenBlockNameOffset);
    EXPECT_EQ(std::string(32, 'N'), std::string(ReadOpenBlockName(request.data())));
    EXPECT_EQ(0x300, ReadOpenKind(request.data()));
    EXPECT_EQ(0x1101, ReadOpenMarketWord(request.data()));
    // A null request reads as an empty name.
    EXPECT_EQ("", std::string(ReadOpenBlockName(nullptr)));
    // A name that fills its 32 bytes at the very end of readable memory is read without a fault.
    GuardedBytes tail(kOpenBlockNameOffset + kOpenBlockNameSize);
    std::memset(tail.data(), 'T', tail.size());
    EXPECT_EQ(std::string(32, 'T'), std::string(ReadOpenBlockName(tail.data())));
}

}  // namespace
