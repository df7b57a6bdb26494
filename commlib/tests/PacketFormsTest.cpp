#include "commlib/LoginSettings.h"
#include "commlib/PacketForms.h"
#include "shared/market/tests/GuardedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<uint8_t>& p, size_t at, size_t n)
{
    return std::string(reinterpret_cast<const char*>(p.data() + at), n);
}

TEST(PacketForms, FirstPacketCarriesUserAndPasswordCutToSixteen)
{
    std::vector<uint8_t> p = BuildFirstPacket("user", "a-password-of-20-chs");
    ASSERT_EQ(48u, p.size());
    EXPECT_EQ(0x00, p[0]);
    EXPECT_EQ(0x0A, p[1]);
    for (size_t i = 2; i < 16; ++i)
        EXPECT_EQ(0, p[i]);
    EXPECT_EQ(std::string("user\0\0\0\0\0\0\0\0\0\0\0\0", 16), Text(p, 16, 16));
    EXPECT_EQ("a-password-of-20", Text(p, 32, 16));
}

TEST(PacketForms, LoginRequestLayout)
{
    std::string proof(32, 'F');
    std::vector<uint8_t> p = BuildLoginRequest(264, 0, std::string(70, 'u'), proof);
    ASSERT_EQ(148u, p.size());
    EXPECT_EQ(264, ReadU16(&p[0]));
    EXPECT_EQ(102u, ReadU32(&p[4]));
    EXPECT_EQ(16, ReadU16(&p[16]));
    EXPECT_EQ(0, p[18]);
    EXPECT_EQ(std::string(64, 'u'), Text(p, 20, 64));
    EXPECT_EQ(proof, Text(p, 84, 32));
    for (size_t i = 116; i < 148; ++i)
        EXPECT_EQ(0, p[i]);

    std::vector<uint8_t> flagged = BuildLoginRequest(264, 0x1000 | 0x0001, std::string(70, 'u'), proof);
    std::vector<uint8_t> expected = p;
    expected[18] = 0x08;
    EXPECT_EQ(expected, flagged);
}

TEST(PacketForms, CookieLoginRequestLayout)
{
    const uint8_t extra[] = {'t', 'o', 'k', 0, 0xFF};
    std::vector<uint8_t> p = BuildCookieLoginRequest("63058", extra, sizeof extra);
    std::string head = "account=63058\n[cookie]{";
    ASSERT_EQ(30 + head.size() + 4 + 1 + sizeof extra, p.size());
    EXPECT_EQ(7611, ReadU16(&p[0]));
    EXPECT_EQ(p.size() - 6, ReadU32(&p[2]));
    EXPECT_EQ(0xFA01, ReadU16(&p[6]));
    for (size_t i = 8; i < 30; ++i)
        EXPECT_EQ(0, p[i]);
    EXPECT_EQ(head, Text(p, 30, head.size()));
    size_t at = 30 + head.size();
    EXPECT_EQ(sizeof extra, ReadU32(&p[at]));
    EXPECT_EQ('}', p[at + 4]);
    EXPECT_EQ(0, memcmp(&p[at + 5], extra, sizeof extra));
}

TEST(PacketForms, AnonymousQueryIsTheFixedTextWithTheConfiguredValues)
{
    LoginSettings s = DefaultLoginSettings();
    std::vector<uint8_t> p = BuildAnonymousQuery(s.anonymousSn, s.anonymousPw);
    ASSERT_EQ(6u + 111u, p.size());
    EXPECT_EQ(1974, ReadU16(&p[0]));
    EXPECT_EQ(111u, ReadU32(&p[2]));
    std::string text = Text(p, 6, 111);
    EXPECT_EQ(0u, text.find("ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN="));
    EXPECT_NE(std::string::npos, text.find("&SN=" + s.anonymousSn + "&User=1&PW=" + s.anonymousPw));
}

std::vector<uint8_t> Answer(uint16_t type, int16_t count, size_t size)
{
    std::vector<uint8_t> p(size, 0);
    WriteU16(&p[0], type);
    WriteU16(&p[16], static_cast<uint16_t>(count));
    return p;
}

TEST(PacketForms, JudgesLoginAnswers)
{
    EXPECT_EQ(LoginAnswerVerdict::Ignored, JudgeLoginAnswer(Answer(258, 0, 24).data(), 24).kind);

    std::vector<uint8_t> ok = Answer(258, 0, 25);
    LoginAnswerVerdict v = JudgeLoginAnswer(ok.data(), ok.size());
    EXPECT_EQ(LoginAnswerVerdict::Accepted, v.kind);
    EXPECT_FALSE(v.pollMode);
    ok[11] = 0x01;
    EXPECT_TRUE(JudgeLoginAnswer(ok.data(), ok.size()).pollMode);

    std::vector<uint8_t> markets = Answer(258, 3, 60);
    EXPECT_EQ(LoginAnswerVerdict::Accepted, JudgeLoginAnswer(markets.data(), markets.size()).kind);

    std::vector<uint8_t> refused = Answer(258, -1, 24);
    const char reason[] = "用户名或密码错误";
    WriteU32(&refused[20], sizeof reason - 1);
    refused.insert(refused.end(), reason, reason + sizeof reason - 1);
    v = JudgeLoginAnswer(refused.data(), refused.size());
    EXPECT_EQ(LoginAnswerVerdict::Refused, v.kind);
    EXPECT_TRUE(v.hasText);
    EXPECT_EQ(reason, v.text);

    // A text length beyond the packet is cut at the packet's end.
    WriteU32(&refused[20], 100000);
    v = JudgeLoginAnswer(refused.data(), refused.size());
    EXPECT_EQ(reason, v.text);

    std::vector<uint8_t> noText = Answer(258, -2, 30);
    v = JudgeLoginAnswer(noText.data(), noText.size());
    EXPECT_EQ(LoginAnswerVerdict::Refused, v.kind);
    EXPECT_FALSE(v.hasText);

    std::vector<uint8_t> error = Answer(0x0104, 0, 20);
    const char text[] = "服务器拒绝";
    error.insert(error.end(), text, text + sizeof text);
    v = JudgeLoginAnswer(error.data(), error.size());
    EXPECT_EQ(LoginAnswerVerdict::Refused, v.kind);
    EXPECT_EQ(text, v.text);
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(PacketForms, ParsesCookieAnswerEntriesOfBothForms)
{
    std::vector<uint8_t> body = Bytes("errno=0\nmsg=ok\n[blob]{");
    uint8_t len[4];
    WriteU32(len, 3);
    body.insert(body.end(), len, len + 4);
    body.push_back('}');
    body.insert(body.end(), {'x', '\n', 'y'});
    std::vector<uint8_t> more = Bytes("msg=second");
    body.insert(body.end(), more.begin(), more.end());

    CookieValues v = ParseCookieAnswerBody(body.data(), body.size());
    ASSERT_EQ(1u, v["errno"].size());
    EXPECT_EQ("0", v["errno"][0]);
    EXPECT_EQ((std::vector<std::string>{"ok", "second"}), v["msg"]);
    EXPECT_EQ(std::string("x\ny"), v["blob"].at(0));
    EXPECT_TRUE(CookieAnswerAccepted(v));

    EXPECT_FALSE(CookieAnswerAccepted(ParseCookieAnswerBody(Bytes("errno=5\n").data(), 8)));
    EXPECT_FALSE(CookieAnswerAccepted(ParseCookieAnswerBody(Bytes("msg=0\n").data(), 6)));

    // A blob length past the body ends the parse without reading beyond it.
    std::vector<uint8_t> bad = Bytes("errno=0\n[b]{");
    WriteU32(len, 1000);
    bad.insert(bad.end(), len, len + 4);
    bad.push_back('}');
    CookieValues partial = ParseCookieAnswerBody(bad.data(), bad.size());
    EXPECT_TRUE(CookieAnswerAccepted(partial));
    EXPECT_EQ(0u, partial.count("b"));
}

TEST(PacketFormsFuzz, LoginAndCookieAnswerReadersStayInsideTheirInput)
{
    GuardedBuffer guard;
    std::mt19937 rng(6105);
    std::vector<uint8_t> seedAnswer = Answer(258, -1, 40);
    WriteU32(&seedAnswer[20], 16);
    std::vector<uint8_t> seedCookie = Bytes("errno=0\n[cookie]{\x04\0\0\0}abcdmsg=x\n");
    for (int round = 0; round < 4000; ++round) {
        const std::vector<uint8_t>& seed = round % 2 ? seedAnswer : seedCookie;
        std::vector<uint8_t> in;
        if (round % 3 == 0) {
            in.resize(rng() % 80);
            for (uint8_t& b : in)
                b = static_cast<uint8_t>(rng());
        } else {
            in = seed;
            int edits = 1 + rng() % 4;
            for (int e = 0; e < edits && !in.empty(); ++e)
                in[rng() % in.size()] = static_cast<uint8_t>(rng());
            in.resize(rng() % (in.size() + 1));
        }
        const uint8_t* exact = guard.Place(in.data(), in.size());
        LoginAnswerVerdict v = JudgeLoginAnswer(exact, in.size());
        EXPECT_LE(v.text.size(), in.size());
        CookieValues c = ParseCookieAnswerBody(exact, in.size());
        size_t total = 0;
        for (auto& kv : c)
            for (auto& s : kv.second)
                total += s.size() + kv.first.size();
        EXPECT_LE(total, in.size());
    }
}

} // namespace
