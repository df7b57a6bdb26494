// The information tree queries: the sections of online stock information and their entries.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "platform/classlib/StringArray.h"
#include "shared/market/InfoTreeQueries.h"
#include "shared/market/tests/MarketTempFolder.h"

TEST(InfoTreeQueriesTest, OnlineSectionsAndTheirEntries)
{
    MarketTempFolder folder;
    const std::string file = folder.File("InfoTree.ini");
    struct Case {
        const char* text;
        int sections;
        int keys;
        int has;
    } cases[] = {
        {"[网上个股资料]\r\nF10=http://a\r\n[资讯]\r\nx=1\r\n[港股网上个股资料]\r\nA=1\r\nB=2\r\n", 2, 3, 1},
        {"[网上个股资料]\r\n[资讯]\r\nx=1\r\n", 1, 0, 0},
        {"[资讯]\r\nx=1\r\n", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        MarketTempFolder::WriteBytes(file, c.text);
        CStringArray sections, keys;
        EXPECT_EQ(GetOnlineStockInfoSections(sections, file.c_str()), c.sections) << c.text;
        EXPECT_EQ(GetInfoTreeSectionKeys(sections, keys, file.c_str()), c.keys) << c.text;
        EXPECT_EQ(HasOnlineStockInfo(file.c_str()), c.has) << c.text;
    }
    EXPECT_EQ(HasOnlineStockInfo(folder.File("missing.ini").c_str()), 0);
}

TEST(InfoTreeQueriesTest, RandomFilesAnswerConsistently)
{
    MarketTempFolder folder;
    const std::string file = folder.File("InfoTree.ini");
    std::mt19937 random(106);
    const char* pieces[] = {"[", "]", "=", "\r\n", "网上个股资料", "a", "资讯", ";", "\n", "\xB5", " "};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        MarketTempFolder::WriteBytes(file, text);
        CStringArray sections, keys;
        const int count = GetOnlineStockInfoSections(sections, file.c_str());
        ASSERT_EQ(count, sections.GetSize());
        for (INT_PTR i = 0; i < sections.GetSize(); ++i)
            ASSERT_GE(sections[i].Find("网上个股资料"), 0) << text;
        const int entries = GetInfoTreeSectionKeys(sections, keys, file.c_str());
        ASSERT_EQ(HasOnlineStockInfo(file.c_str()), count > 0 && entries > 0 ? 1 : 0) << text;
    }
}
