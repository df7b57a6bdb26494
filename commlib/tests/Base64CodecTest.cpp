/*
 * Checks the encoder's text against known pairs, its line breaks and its handling of bytes above
 * 0x7F.
 */
#include "commlib/Base64Codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& in)
{
    Base64Codec codec;
    // Starts out filled, so the comparison fails if the encoder appends to the output instead of
    // replacing it, even for empty input.
    std::string out = "stale";
    EXPECT_EQ(1, codec.Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size(), out));
    return out;
}

TEST(Base64Codec, EncodesTheStandardVectors)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
                          {"user:pass", "dXNlcjpwYXNz"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, Encode(c.in)) << c.in;
}

TEST(Base64Codec, BreaksLinesAfterEvery72Characters)
{
    // 54 bytes make 18 groups of three, so 72 characters, and the full line gets its break even
    // with nothing after it: 74.
    std::string out54 = Encode(std::string(54, 'a'));
    ASSERT_EQ(74u, out54.size());
    EXPECT_EQ("\r\n", out54.substr(72));

    std::string out108 = Encode(std::string(108, 'a'));
    ASSERT_EQ(148u, out108.size());
    EXPECT_EQ("\r\n", out108.substr(72, 2));
    EXPECT_EQ("\r\n", out108.substr(146));
    EXPECT_EQ(std::string::npos, out108.substr(0, 72).find('\r'));

    // The 55th byte starts a second line, which is short and so ends without a break.
    std::string out55 = Encode(std::string(55, 'a'));
    EXPECT_EQ("\r\nYQ==", out55.substr(72));
}

TEST(Base64Codec, EncodesHighBytesAsUnsigned)
{
    Base64Codec codec;
    // The top bits are set, so sign extension would spoil the shifted groups.
    const uint8_t bytes[] = {0xFF, 0xFE, 0x80};
    std::string out;
    codec.Encode(bytes, sizeof bytes, out);
    EXPECT_EQ("//6A", out);
}

} // namespace
