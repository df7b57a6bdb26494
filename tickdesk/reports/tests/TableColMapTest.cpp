// TableColMap.cfg: the section a market or block chooses, and the captions read from it.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/TableColMap.h"

namespace {

// Checks how a section of the column file is chosen for a market word or a block name, and which
// captions are then read from it. Chosen runs the choice on plain section names and returns the
// winner's name, so the order of precedence can be tested without a file. The file tests go
// through LoadCaptions, which makes the same choice and then filters the entries. The last test
// does this with random text.
std::string Chosen(const std::vector<std::string>& names, const char* market, const char* block)
{
    CStringArray list;
    for (const auto& name : names)
        list.Add(name.c_str());
    const int index = TableColMap::ChooseSection(list, market, block);
    return index < 0 ? "(none)" : names[index];
}

TEST(TableColMapChoice, ExactBeatsCategoryBeatsGroupInAnyOrder)
{
    // next_permutation visits all six orders only when it starts from the sorted one.
    std::vector<std::string> names = {"1***", "120*", "1201"};
    std::sort(names.begin(), names.end());
    do {
        EXPECT_EQ("1201", Chosen(names, "1201", "")) << names[0] << names[1] << names[2];
        EXPECT_EQ("120*", Chosen(names, "1202", ""));
        EXPECT_EQ("1***", Chosen(names, "1101", ""));
        EXPECT_EQ("(none)", Chosen(names, "2101", ""));
    } while (std::next_permutation(names.begin(), names.end()));

    struct Case {
        std::vector<std::string> names;
        const char* market;
        const char* expected;
    } cases[] = {
        {{"1101,1201", "1***"}, "1201", "1101,1201"},          // a list naming the market
        {{"1***", "2***", "1***,x"}, "1201", "1***"},           // the first group section
        {{"120*", "12*", "120*,y"}, "1201", "120*,y"},          // the last category section
        {{"1201"}, "120", "(none)"},                            // three characters: no market scan
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Chosen(c.names, c.market, "")) << c.market;
    // The pattern is upper-case hex without leading zeros, so 0x8a0c gives 8A0C and 0 gives a
    // single 0. That is shorter than four characters, so a word of 0 matches no market section.
    MarketType words[] = {0x1201, 0x1101, 0x4501, 0x8a0c, 0x0};
    const char* texts[] = {"1201", "1101", "4501", "8A0C", "0"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i], std::string(TableColMap::MarketPattern(words[i])));
}

// Without a star the text may stand anywhere in the block name. A star stands for at least one
// character: *ST* refuses STB, which has nothing before ST, but takes STSTS, whose second ST has
// text on both sides. A star alone or an empty pattern matches nothing, and spaces around a
// pattern are ignored.
TEST(TableColMapChoice, BlockPatterns)
{
    struct Case {
        const char* pattern;
        const char* block;
        bool matches;
    } cases[] = {
        {"ST", "演示ST", true},     {"ST", "ST", true},
        {"*ST", "ST演示", false},   {"*ST", "演示ST", true},  {"*ST", "AST", true},
        {"ST*", "演示ST", false},   {"ST*", "ST演示", true},  {"ST*", "STA", true},
        {"*ST*", "ASTB", true},     {"*ST*", "STB", false},   {"*ST*", "AST", false},
        {"*ST*", "STSTS", true},    {"*", "ANY", false},      {"", "ANY", false},
        {" ST* ", "STA", true},     {"银行", "演示银行板块", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, TableColMap::MatchesBlockPattern(c.pattern, c.block)) << c.pattern << " " << c.block;
    // In a comma list one matching pattern is enough; here it is the second.
    EXPECT_TRUE(TableColMap::MatchesBlockPatterns("银行,*ST", "演示ST"));
    EXPECT_FALSE(TableColMap::MatchesBlockPatterns("银行,ST*", "演示ST"));
    // A block is matched only when no market section was chosen.
    EXPECT_EQ("1***", Chosen({"*ST", "1***"}, "1201", "演示ST"));
    // 1101 does not fit the market, so the block is tried. Both other names match it, and the
    // first in the list wins.
    EXPECT_EQ("*ST", Chosen({"1101", "*ST", "演示*"}, "1201", "演示ST"));
}

TEST(TableColMapFile, CaptionsOfTheChosenSection)
{
    MarketTempFolder folder;
    const std::string file = folder.File("TableColMap.cfg");
    MarketTempFolder::WriteBytes(file,
                                 "[1***]\r\n10049=现价X\r\n"
                                 "[1201]\r\n10049=深圳现价\r\n10050=\r\nabc=bad\r\n70000=bad\r\n0=bad\r\n"
                                 "[*ST,银行]\r\n10047=名称ST\r\n");
    auto shenzhen = TableColMap::LoadCaptions(file.c_str(), 0x1201, "");
    // Only the chosen section is read, with nothing added from 1***. Its empty caption, the key
    // that is no number and the ids 70000 and 0 are dropped, which leaves one entry of five.
    ASSERT_EQ(1u, shenzhen.size());
    EXPECT_EQ("深圳现价", std::string(shenzhen[10049]));
    auto shanghai = TableColMap::LoadCaptions(file.c_str(), 0x1101, "");
    EXPECT_EQ("现价X", std::string(shanghai[10049]));
    // The word 0 chooses no market section, so the block decides, and its lower-case st still
    // finds *ST.
    auto block = TableColMap::LoadCaptions(file.c_str(), 0, "演示st");
    ASSERT_EQ(1u, block.size());
    EXPECT_EQ("名称ST", std::string(block[10047]));
    // Neither a group without a section nor a missing file is an error: both give an empty map.
    EXPECT_TRUE(TableColMap::LoadCaptions(file.c_str(), 0x2101, "").empty());
    EXPECT_TRUE(TableColMap::LoadCaptions(folder.File("missing.cfg").c_str(), 0x1201, "").empty());
}

// Seeded random files: nothing crashes or reads past a value; what comes back is a column id
// with a caption.
TEST(TableColMapFile, RandomFilesGiveOnlyColumnIdsWithCaptions)
{
    MarketTempFolder folder;
    const std::string file = folder.File("TableColMap.cfg");
    std::mt19937 random(1201);
    // The pieces are mostly characters that mean something in the file, so random text often comes
    // close to a real section or entry. The 0xff byte is there as broken text.
    const char* pieces[] = {"1", "2", "0", "*", ",", "ST", "演示", "A", "=", "[", "]", " ", "\r\n", "\xff", "9"};
    auto piece = [&]() { return std::string(pieces[random() % (sizeof pieces / sizeof pieces[0])]); };
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int sections = static_cast<int>(random() % 5);
        for (int s = 0; s < sections; ++s) {
            text += "[";
            for (int n = static_cast<int>(random() % 6); n > 0; --n)
                text += piece();
            text += "]\r\n";
            for (int k = static_cast<int>(random() % 4); k > 0; --k) {
                // Ids run from 0 to 69999, so ones that must be dropped do occur.
                text += std::to_string(random() % 70000) + "=";
                // About one value in eight may be up to 399 pieces long, to strain the reading of
                // long values; the others have at most five.
                for (int n = static_cast<int>(random() % (random() % 8 == 0 ? 400 : 6)); n > 0; --n)
                    text += piece();
                text += "\r\n";
            }
        }
        // A quarter of the files end in up to 63 raw bytes, zeros among them.
        if (random() % 4 == 0)
            for (int n = static_cast<int>(random() % 64); n > 0; --n)
                text += static_cast<char>(random());
        MarketTempFolder::WriteBytes(file, text);
        // Two times in three the word is 0x1201 to 0x1203, which the pieces can spell; a fully
        // random word would seldom match a section.
        const MarketType word = static_cast<MarketType>(random() % 3 == 0 ? random() : 0x1201 + random() % 3);
        std::string block;
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
            block += piece();
        for (const auto& [id, caption] : TableColMap::LoadCaptions(file.c_str(), word, block.c_str())) {
            // An empty map passes too: the rule is about what is returned, not that something is.
            ASSERT_GT(id, 0);
            ASSERT_FALSE(caption.IsEmpty());
        }
    }
}

}  // namespace
