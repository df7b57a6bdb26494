// The login packets the server reads and the replies it builds, judged by the client's own
// reading of login answers.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "tools/quoteserver/ServerLogin.h"
#include "tools/quoteserver/UserTable.h"

namespace {

// Login packets are built in both forms, a request carrying a proof and a first packet carrying
// the password, then read by ReadLoginAttempt and judged by CheckLoginAttempt against a UserTable.
// In the other direction, replies and refusals built by the server go through JudgeLoginAnswer,
// the client's reader, so the two sides are held to one layout. The last test loads the user table
// from a file.
TEST(ServerLogin, AcceptsOnlyTheRightPasswordOrProofOfAKnownUser)
{
    UserTable users;
    users.Add("alice", "pw-alice");
    // 25 characters, so a proof made from the first 16 alone would not do for this user.
    users.Add("bob", "a-password-longer-than-16");
    struct Case {
        const char* what;
        Bytes packet;
        bool acceptAny;
        bool accepted;
    } cases[] = {
        {"request, right proof", LoginRequest("alice", "pw-alice"), false, true},
        {"request, wrong proof", LoginRequest("alice", "pw-bob"), false, false},
        {"request, unknown user", LoginRequest("carol", "pw-alice"), false, false},
        {"request, long password", LoginRequest("bob", "a-password-longer-than-16"), false, true},
        {"request, other proof text", BuildLoginRequest(258, 0, "alice", MakeLoginProof("pw-alice", "otherwords")), false,
         false},
        {"first packet, right password", BuildFirstPacket("alice", "pw-alice"), false, true},
        {"first packet, wrong password", BuildFirstPacket("alice", "pw-alicf"), false, false},
        {"accept any: unknown user", LoginRequest("carol", "x"), true, true},
        {"accept any: not a login", QuoteListRequest({ShareA()}), true, false},
    };
    // The proof is checked against kProofText, so one made from the right password with other
    // words fails. Accepting anyone still needs a packet that reads as a login: the quote list is
    // turned down.
    for (const Case& c : cases) {
        const LoginAttempt a = ReadLoginAttempt(c.packet.data(), c.packet.size());
        EXPECT_EQ(c.accepted, CheckLoginAttempt(a, users, c.acceptAny, kProofText)) << c.what;
    }
}

TEST(ServerLogin, ShortPacketsAreNoLoginAndTextsStayInsideTheirFields)
{
    Bytes request = LoginRequest("alice", "pw-alice");
    // 147 is one byte short of the 20 bytes before the texts plus two texts of 64.
    for (size_t n : {size_t(0), size_t(1), size_t(47), size_t(147)})
        EXPECT_EQ(LoginAttempt::None, ReadLoginAttempt(request.data(), n).form) << n;
    // Fields filled to their last byte: the texts end there.
    std::fill(request.begin() + 20, request.end(), 'x');
    // With no zero byte left to end them, the texts must stop at the field's 64 bytes; the user
    // must not run on into the secret.
    const LoginAttempt a = ReadLoginAttempt(request.data(), request.size());
    EXPECT_EQ(64u, a.user.size());
    EXPECT_EQ(64u, a.secret.size());
}

TEST(ServerLogin, TheClientReadsTheReplyAsAcceptedAndTheRefusalWithItsText)
{
    const Bytes reply = BuildLoginReply(77, false);
    EXPECT_EQ(0x0102, ReadU16(&reply[0]));
    EXPECT_EQ(77u, ReadU32(&reply[4]));
    EXPECT_EQ(258, ReadU16(&reply[8]));
    EXPECT_EQ(0x0001, ReadU16(&reply[10]));
    EXPECT_EQ(0, ReadU16(&reply[16]));
    LoginAnswerVerdict v = JudgeLoginAnswer(reply.data(), reply.size());
    EXPECT_EQ(LoginAnswerVerdict::Accepted, v.kind);
    EXPECT_FALSE(v.pollMode);
    // Two markets are stated and their 100 bytes follow the 20-byte head unchanged, which makes
    // 120.
    const Bytes withMarkets = BuildLoginReply(77, false, 2, Bytes(100, 0x5A));
    ASSERT_EQ(120u, withMarkets.size());
    EXPECT_EQ(2, ReadU16(&withMarkets[16]));
    EXPECT_EQ(0x5A, withMarkets[20]);
    EXPECT_EQ(LoginAnswerVerdict::Accepted, JudgeLoginAnswer(withMarkets.data(), withMarkets.size()).kind);
    const Bytes polled = BuildLoginReply(77, true);
    EXPECT_TRUE(JudgeLoginAnswer(polled.data(), polled.size()).pollMode);

    const Bytes refusal = BuildLoginRefusal("服务器维护中");
    v = JudgeLoginAnswer(refusal.data(), refusal.size());
    EXPECT_EQ(LoginAnswerVerdict::Refused, v.kind);
    EXPECT_TRUE(v.hasText);
    EXPECT_EQ("服务器维护中", v.text);
    // A refusal without text must still read as a refusal.
    const Bytes bare = BuildLoginRefusal("");
    EXPECT_EQ(LoginAnswerVerdict::Refused, JudgeLoginAnswer(bare.data(), bare.size()).kind);
}

TEST(ServerLogin, UsersComeFromTheirFile)
{
    MarketTempFolder folder;
    const std::string path = folder.File("users.txt");
    // The lines mix both line endings with a comment, a blank line, a line without an equals sign
    // and one without a name. "bob=b=c" splits at the first equals sign, so the password is "b=c".
    // Two users remain.
    MarketTempFolder::WriteBytes(path, "# accounts\r\nalice=pw-alice\r\n\r\nbob=b=c\nbroken line\n=nouser\n");
    UserTable users;
    std::string error;
    ASSERT_TRUE(users.Load(path, error)) << error;
    std::string password;
    ASSERT_TRUE(users.Find("alice", password));
    EXPECT_EQ("pw-alice", password);
    ASSERT_TRUE(users.Find("bob", password));
    EXPECT_EQ("b=c", password);
    EXPECT_FALSE(users.Find("broken line", password));
    EXPECT_EQ(2u, users.Size());

    // A file that names no user fails to load, just as a missing one does.
    MarketTempFolder::WriteBytes(path, "# nobody\n");
    UserTable none;
    EXPECT_FALSE(none.Load(path, error));
    EXPECT_FALSE(none.Load(folder.File("missing.txt"), error));
}

}  // namespace
