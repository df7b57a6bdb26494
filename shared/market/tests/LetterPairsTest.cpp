#include "shared/market/LetterPairs.h"
#include "shared/market/SavedPasswords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LetterPairs, BothFormsAgreeBelow0x80AndDifferAbove)
{
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_STREQ("BGCGDG", EncodeLetterPairs(abc, 3));
    EXPECT_STREQ("BGCGDG", EncodeLetterPairsUnsigned(abc, 3));

    struct Case { uint8_t byte; const char* signedForm; const char* unsignedForm; };
    const Case cases[] = {{0x00, "AA", "AA"}, {0x7F, "PH", "PH"}, {0xFF, "@A", "PP"},
                          {0xF0, "A@", "AP"}, {0x8F, "@:", "PI"}, {0x80, "A9", "AI"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.signedForm, EncodeLetterPairs(&c.byte, 1)) << int(c.byte);
        EXPECT_STREQ(c.unsignedForm, EncodeLetterPairsUnsigned(&c.byte, 1)) << int(c.byte);
    }
}

TEST(LetterPairs, EveryByteDecodesBackFromBothForms)
{
    uint8_t all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    for (const CString& text : {EncodeLetterPairs(all, 256), EncodeLetterPairsUnsigned(all, 256)}) {
        uint8_t back[257];
        ASSERT_EQ(256, DecodeLetterText(text, back, sizeof back));
        EXPECT_EQ(0, memcmp(all, back, 256));
        EXPECT_EQ(0, back[256]);
    }
}

TEST(LetterPairs, DecodingStopsAtTheBufferTheTextOrAZero)
{
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(2, DecodeLetterPairs("BGCGDG", 6, buf, 2));  // full: no zero written past it
    EXPECT_EQ(0x61, buf[0]);
    EXPECT_EQ(9, buf[2]);
    EXPECT_EQ(1, DecodeLetterPairs("BGC", 3, buf, 4));  // an odd character is not a pair
    EXPECT_EQ(0, buf[1]);
    EXPECT_EQ(1, DecodeLetterPairs("BG\0G", 4, buf, 4));
}

TEST(PasswordScrambling, RoundTripsAndKeepsTheSalt)
{
    EXPECT_EQ(2, ScramblePassword("").GetLength());
    EXPECT_STREQ("", UnscramblePassword(ScramblePassword("")));
    for (const char* pw : {"a", "secret", "密码123", "a much longer password of forty chars!!"}) {
        CString once = ScramblePassword(pw);
        EXPECT_EQ(2 * (static_cast<int>(strlen(pw)) + 1), once.GetLength());
        EXPECT_STREQ(pw, UnscramblePassword(once));
        // The older saved form: scrambled twice.
        EXPECT_STREQ(pw, DecodeSavedPassword(ScramblePassword(ScramblePassword(pw))));
    }
}

TEST(SavedPasswords, AreStoredProtectedAndReadBack)
{
    CString stored = EncodeSavedPassword("Pa55word");
    ASSERT_FALSE(stored.IsEmpty());
    EXPECT_TRUE(IsProtectedValue(stored));
    std::string s(stored);
    EXPECT_EQ(std::string::npos, s.find("Pa55word"));
    EXPECT_EQ(std::string::npos, s.find(std::string(EncodeLetterPairs(reinterpret_cast<const uint8_t*>("Pa55word"), 8))));
    EXPECT_STREQ("Pa55word", DecodeSavedPassword(stored));
    EXPECT_STREQ("", DecodeSavedPassword(EncodeSavedPassword("")));
}

} // namespace
