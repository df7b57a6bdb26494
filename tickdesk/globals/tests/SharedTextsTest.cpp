// The shared text tables in their GBK bytes, the lookups over them, and the settings file
// path that start-up completes once.
#include <gtest/gtest.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/SettingsFilePath.h"
#include "tickdesk/globals/SharedTexts.h"

namespace {

TEST(SharedTexts, ByteLengthsAreThoseOfTheGbkTexts)
{
    for (int i = 0; i < 5; ++i) {
        // Each text is padded to one width, 10 bytes. Level 2, for example, is four star bytes and
        // six blanks.
        EXPECT_EQ(static_cast<size_t>(kStarLevelTextBytes), std::strlen(StarLevelTexts[i])) << "level " << i + 1;
        // i + 1 stars of two bytes, then blanks.
        for (int b = 0; b < 2 * (i + 1); b += 2) {
            // The cast matters where char is signed: the byte 0xA1 would otherwise compare as -95
            // and not as 161.
            EXPECT_EQ(0xA1, static_cast<unsigned char>(StarLevelTexts[i][b]));
            EXPECT_EQ(0xEF, static_cast<unsigned char>(StarLevelTexts[i][b + 1]));
        }
        for (int b = 2 * (i + 1); b < kStarLevelTextBytes; ++b)
            EXPECT_EQ(' ', StarLevelTexts[i][b]);
    }
    // Five stars fill the 10 bytes, so the highest level has no padding.
    EXPECT_EQ(nullptr, std::strchr(StarLevelTexts[4], ' '));

    EXPECT_EQ(33u, std::strlen(AsciiSymbols));
    EXPECT_EQ(' ', AsciiSymbols[32]);
    for (char c : {'|', '"', '`', '\\'})
        EXPECT_NE(nullptr, std::strchr(AsciiSymbols, c)) << c;
    // A doubled escape in the table would count as 2 here.
    EXPECT_EQ(1, static_cast<int>(std::count(AsciiSymbols, AsciiSymbols + 33, '\\')));

    ASSERT_EQ(3u, std::strlen(NoValueText));
    EXPECT_EQ(0x20, static_cast<unsigned char>(NoValueText[0]));
    EXPECT_EQ(0xA3, static_cast<unsigned char>(NoValueText[1]));
    EXPECT_EQ(0xAD, static_cast<unsigned char>(NoValueText[2]));
    EXPECT_STREQ(NoValueText, GetNoValueText());

    // Full-width characters take two bytes in GBK, so 66 bytes are 33 characters, as many as
    // AsciiSymbols holds. The others are 13, 12 and 26 characters.
    EXPECT_EQ(66u, std::strlen(FullWidthPunctuation));
    EXPECT_EQ(26u, std::strlen(FullWidthOperators));
    EXPECT_EQ(24u, std::strlen(FullWidthDigits));
    EXPECT_EQ(52u, std::strlen(FullWidthLetters));
}

TEST(SharedTexts, SetsAndFacesAreTheEnginesOwnNotCopies)
{
    // Compares addresses, not contents: the casts to void pointers keep this from becoming a text
    // comparison, which a copy would pass as well.
    EXPECT_EQ(static_cast<const void*>(kAsciiPunctuation), static_cast<const void*>(AsciiSymbols));
    EXPECT_EQ(static_cast<const void*>(kFullWidthPunctuation), static_cast<const void*>(FullWidthPunctuation));
    EXPECT_EQ(static_cast<const void*>(kFullWidthLetters), static_cast<const void*>(FullWidthLetters));
    EXPECT_STREQ("Tahoma", PreferredUiFace);
    EXPECT_STREQ("MS Sans Serif", FallbackUiFace);
    EXPECT_STREQ("Arial", RotatedFontFace);
}

TEST(SharedTexts, LookupsOverTheTables)
{
    // Unknown types give an empty text and not null, so the result can be shown without a check.
    const struct {
        int type;
        const char* name;
    } grades[] = {{1, "日均资产"}, {2, "日均交易量"}, {0, ""}, {3, ""}, {-1, ""}};
    for (const auto& g : grades)
        EXPECT_STREQ(g.name, GetGradeIndexTypeName(g.type)) << g.type;
    EXPECT_STREQ("一年", GetFeePeriodName(3));
    EXPECT_STREQ("", GetFeePeriodName(4));

    // The kind is the position in the list, from 0; -1 stands for a text that is not in it, and
    // for null.
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"股票", 0}, {"港股", 1}, {"期货", 2}, {"外盘", 3}, {"外汇", 4}, {"其它", -1}, {"", -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(k.kind, FindMarketKind(k.text)) << k.text;
    EXPECT_EQ(-1, FindMarketKind(nullptr));

    // Each level is a single bit: level n is 1 shifted by 22 + n, so level 1 is 1 << 23 and level
    // 5 is 1 << 27.
    EXPECT_EQ(8388608u, GetStarLevelValue(1));
    EXPECT_EQ(134217728u, GetStarLevelValue(5));
    // The lookup needs exactly one level's bit. 1 << 28 lies one past level 5, and 3 << 23 holds
    // levels 1 and 2 together; both give null, as 0 does.
    EXPECT_EQ(StarLevelTexts[2], FindStarLevelText(1u << 25));
    EXPECT_EQ(nullptr, FindStarLevelText(1u << 28));
    EXPECT_EQ(nullptr, FindStarLevelText(3u << 23));
    EXPECT_EQ(nullptr, FindStarLevelText(0));

    char number[16];
    std::snprintf(number, sizeof number, "%i", 10045);
    EXPECT_STREQ(number, AddAccountTab.text);
    EXPECT_EQ(320, AddAccountTab.id);
    EXPECT_STREQ("添加账户", AddAccountTab.caption);
    // The placeholders keep both percent signs.
    EXPECT_NE(nullptr, std::strstr(ApplyGradeFeePrompt, "%%s1"));
    // strstr does no formatting, so both signs must be in the stored text. One printf pass turns
    // "%%s3" into "%s3".
    EXPECT_NE(nullptr, std::strstr(ApplyGradeFeePrompt, "%%s3"));
    EXPECT_NE(nullptr, std::strstr(ApplyModePrompt, "%%s"));
}

TEST(SettingsFilePath, CompletedOnceInTheSettingFolder)
{
    // The path is state of the whole process, so this holds only while nothing has completed it
    // earlier in the same run.
    const CString before = GetSettingsFilePath();
    ASSERT_STREQ("Peltomark.ini", before) << "the path starts as the bare name";
    const CString full = CompleteSettingsFilePath();
    EXPECT_STREQ(GetFolderPath(kFolderSetting) + "Peltomark.ini", full);
    EXPECT_STREQ(full, GetSettingsFilePath());
    EXPECT_STREQ(full, CompleteSettingsFilePath()) << "not prefixed twice";
}

}  // namespace
