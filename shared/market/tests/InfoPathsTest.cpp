#include <gtest/gtest.h>
#include "shared/market/InfoPaths.h"

namespace {

TEST(InfoPaths, KeyTextFields)
{
    const struct {
        const char* text;
        const char* fields[4];
    } cases[] = {
        {"%sF10资讯路径;巨潮资讯;上证F10资讯路径", {"%sF10资讯路径", "巨潮资讯", "上证F10资讯路径", "infopath.ini"}},
        {" a ; ; c ;tree.ini", {"a", "", "c", "tree.ini"}},
        {"a;b;c;d;e", {"a", "b", "c", "d"}},
        {"", {"", "", "", "infopath.ini"}},
    };
    for (const auto& c : cases) {
        CString fields[4];
        ReadInfoPath(c.text, fields[0], fields[1], fields[2], fields[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(c.fields[i], fields[i]) << c.text << " field " << i;
    }
}

TEST(InfoPaths, SourceNamesByMarket)
{
    const struct {
        MarketType word;
        const char* full;   // provider 巨潮资讯
        const char* other;
    } cases[] = {
        {0x2101, "港股", "港股"},       {0x1103, "上证债券", "上证"}, {0x110A, "上证权证", "上证"},
        {0x1104, "上证基金", "上证"},   {0x1101, "上证", "上证"},     {0x1203, "深证债券", "深证"},
        {0x120A, "深证权证", "深证"},   {0x1201, "深证", "深证"},     {0x1204, "深证基金", "深证"},     {0x1301, "股票", "股票"},
        {0x4100, "期货", "期货"},       {0x8100, "外汇", "外汇"},     {0x5900, "外盘", "外盘"},
        {0x6100, "未知", "未知"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.full, GetInfoSourceName(c.word, "巨潮资讯")) << c.word;
        EXPECT_STREQ(c.other, GetInfoSourceName(c.word, "其他")) << c.word;
    }
}

}  // namespace
