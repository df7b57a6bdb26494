// The link digest: RFC 1321's test suite, a GBK text's bytes as they are, and the context
// over pieces, which starts afresh after each final step.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "shared/market/UpdateSignature.h"

namespace {

struct Case {
    const char* text;
    const char* digest;
};

const Case kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // 演示用户张三 in GBK
    {"\xd1\xdd\xca\xbe\xd3\xc3\xbb\xa7\xd5\xc5\xc8\xfd", "1b294862e0e558ec68c63fe94e50423d"},
};

TEST(Md5Digest, TheRfcSuiteAndAGbkText)
{
    for (const Case& c : kSuite)
        EXPECT_EQ(std::string(Md5HexDigest(c.text)), c.digest) << c.text;
    EXPECT_EQ(std::string(Md5HexDigest(nullptr)), kSuite[0].digest);
    // Two calls in a row keep their own results.
    const CString first = Md5HexDigest("abc");
    const CString second = Md5HexDigest("message digest");
    EXPECT_EQ(std::string(first), kSuite[2].digest);
    EXPECT_EQ(std::string(second), kSuite[3].digest);
}

TEST(Md5Digest, TheContextOverPiecesStartsAfreshAfterItsFinalStep)
{
    Md5Context context;
    const std::string text = kSuite[5].text;
    for (size_t at = 0; at < text.size(); at += 7)
        EXPECT_TRUE(context.Md5Update(text.data() + at, std::min<size_t>(7, text.size() - at)));
    EXPECT_EQ(std::string(context.Md5Final()), kSuite[5].digest);
    EXPECT_EQ(std::string(context.Md5Final()), kSuite[0].digest);  // nothing since the last final
    context.Md5Update("ab", 2);
    context.Md5Update("c", 1);
    EXPECT_EQ(std::string(context.Md5Final()), kSuite[2].digest);
}

}  // namespace
