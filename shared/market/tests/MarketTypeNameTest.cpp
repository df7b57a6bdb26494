#include <gtest/gtest.h>
#include <cstring>
#include "shared/market/MarketTypeName.h"

namespace {

TEST(MarketTypeName, EveryNamedMarket)
{
    const struct {
        MarketType word;
        const char* name;
    } rows[] = {
        {0x1100, "国内股票-上证证券"}, {0x1200, "国内股票-深证证券"}, {0x2100, "港股-主板市场"},
        {0x2200, "港股-创业板市场"}, {0x2300, "港股-指数市场"}, {0x4100, "期货-大连期货"},
        {0x4200, "期货-上海期货"}, {0x4300, "期货-郑州期货"}, {0x4400, "期货-黄金期货"},
        {0x4500, "期货-股指期货"}, {0x4600, "期货-自定义"}, {0x4610, "期货-大宗钢铁"},
        {0x4620, "期货-大连套利"}, {0x4630, "期货-有色金属"}, {0x5110, "国际指数-澳洲"},
        {0x5120, "国际指数-欧洲"}, {0x5130, "国际指数-美洲"}, {0x5140, "国际指数-泰国"},
        {0x5150, "国际指数-印尼"}, {0x5160, "国际指数-日韩"}, {0x5170, "国际指数-新加坡"},
        {0x5180, "国际指数-菲律宾"}, {0x5190, "国际指数-中国大陆"}, {0x51A0, "国际指数-中国台湾"},
        {0x51B0, "国际指数-马来西亚"}, {0x5210, "外盘-场内铜"}, {0x5220, "外盘-场内铝"},
        {0x5230, "外盘-场内镍"}, {0x5240, "外盘-场内铅"}, {0x5250, "外盘-场内锌"},
        {0x5260, "外盘-场外铝"}, {0x5270, "外盘-场外"}, {0x5300, "外盘-CBOT"}, {0x5400, "外盘-NYMEX"},
        {0x5500, "外盘-COMEX"}, {0x5600, "外盘-TOCOM"}, {0x5700, "外盘-IPE"}, {0x5800, "外盘-NYBOT"},
        {0x5900, "外盘-贵金属"}, {0x5A00, "外盘-期指"}, {0x5B00, "外盘-LIBOR"}, {0x5C00, "外盘-SICOM"},
        {0x5E10, "外盘-ICE1"}, {0x5E20, "外盘-ICE2"}, {0x5E30, "外盘-CME"},
        {0x5E40, "外盘-纳斯达克交易所"}, {0x5E50, "外盘-纽约商品交易所"},
        {0x5E60, "外盘-纽约商品交易所电子盘"}, {0x5E70, "外盘-CME电子盘"}, {0x5E80, "外盘-CBOT电子盘"},
        {0x5E90, "外盘-伦敦证券交易所"}, {0x5EA0, "外盘-东京证券交易所"}, {0x5F10, "外盘-黄金期货"},
        {0x5F20, "外盘-汇联通"}, {0x5F30, "外盘-新加坡"}, {0x5F40, "外盘-纽约交易所"},
        {0x8100, "外汇-基本汇率"}, {0x8200, "外汇-交叉汇率"}, {0x8300, "外汇-期汇"},
    };
    char buffer[64];
    for (const auto& row : rows) {
        EXPECT_STREQ(row.name, GetMarketTypeName(row.word, buffer, sizeof buffer)) << std::hex << row.word;
        // The low nibble is masked away.
        EXPECT_STREQ(row.name, GetMarketTypeName(static_cast<MarketType>(row.word | 0x000F), buffer, sizeof buffer));
    }
}

TEST(MarketTypeName, OtherWordsAreTheirUnmaskedHex)
{
    char buffer[64];
    EXPECT_STREQ("国内股票-上证证券", GetMarketTypeName(0x1101, buffer, sizeof buffer));
    EXPECT_STREQ("7000", GetMarketTypeName(0x7000, buffer, sizeof buffer));
    EXPECT_STREQ("5e03", GetMarketTypeName(0x5E03, buffer, sizeof buffer));
    EXPECT_STREQ("1403", GetMarketTypeName(0x1403, buffer, sizeof buffer));
    EXPECT_STREQ("外汇-期汇", GetMarketTypeName(0x8300, buffer, sizeof buffer));
}

TEST(MarketTypeName, ShortBufferIsCutAndTerminated)
{
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    GetMarketTypeName(0x1100, buffer, 5);
    EXPECT_EQ(0, std::memcmp(buffer, "国内", 4));
    EXPECT_EQ('\0', buffer[4]);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ('z', buffer[i]) << i;
    std::memset(buffer, 'z', sizeof buffer);
    GetMarketTypeName(0x7123, buffer, 3);
    EXPECT_STREQ("71", buffer);
    EXPECT_EQ('z', buffer[3]);
}

}  // namespace
