// The proxy requests byte for byte and the judgement of proxy answers, fed in pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commlib/ProxyHandshake.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Step = ProxyHandshake::Step;

ProxyInfo Proxy(int kind, const std::string& user = "", const std::string& password = "")
{
    ProxyInfo p;
    p.kind = kind;
    p.host = "127.0.0.1";
    p.port = 1080;
    p.user = user;
    p.password = password;
    return p;
}

Bytes B(std::initializer_list<int> v)
{
    Bytes out;
    for (int x : v)
        out.push_back(static_cast<uint8_t>(x));
    return out;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Step FeedAll(ProxyHandshake& h, const Bytes& b)
{
    return h.Feed(b.data(), b.size());
}

TEST(ProxyRequests, Socks4DottedAndByName)
{
    EXPECT_EQ(B({4, 1, 0x1F, 0x90, 10, 0, 0, 7, 'u', 0}), BuildSocks4Request("10.0.0.7", 8080, "u"));
    EXPECT_EQ(B({4, 1, 0, 80, 0, 0, 0, 1, 'u', 's', 0, 'q', '.', 'c', 'n', 0}), BuildSocks4Request("q.cn", 80, "us"));
    // not four dotted numbers: the name form
    for (const char* name : {"1.2.3.4.", "1.2.3", "1.2.3.256", "1..2.3"}) {
        Bytes r = BuildSocks4Request(name, 80, "");
        EXPECT_EQ(B({0, 0, 0, 1}), Bytes(r.begin() + 4, r.begin() + 8)) << name;
        EXPECT_EQ(8u + 1 + strlen(name) + 1, r.size()) << name;
    }
}

TEST(ProxyRequests, Socks4ResolvedSendsNoZeroTail)
{
    uint8_t a[4] = {127, 0, 0, 1};
    EXPECT_EQ(B({4, 1, 0x1F, 0x90, 127, 0, 0, 1, 0}), BuildSocks4ResolvedRequest("quotes.example", 8080, a));
    Bytes named = BuildSocks4ResolvedRequest("quotes.example", 8080, nullptr);
    EXPECT_EQ(std::string("quotes.example").size() + 10, named.size());
    EXPECT_EQ(B({4, 1, 0x1F, 0x90, 0, 0, 0, 1, 0}), Bytes(named.begin(), named.begin() + 9));
}

TEST(ProxyRequests, Socks5Forms)
{
    EXPECT_EQ(B({5, 1, 0}), BuildSocks5Greeting(false));
    EXPECT_EQ(B({5, 2, 2, 0}), BuildSocks5Greeting(true));
    EXPECT_EQ(B({1, 2, 'a', 'b', 3, 'x', 'y', 'z'}), BuildSocks5Auth("ab", "xyz"));
    EXPECT_TRUE(BuildSocks5Auth(std::string(256, 'a'), "p").empty());
    EXPECT_EQ(B({5, 1, 0, 1, 127, 0, 0, 1, 0x1F, 0x90}), BuildSocks5Connect("127.0.0.1", 8080));
    EXPECT_EQ(B({5, 1, 0, 3, 4, 'q', '.', 'c', 'n', 0, 80}), BuildSocks5Connect("q.cn", 80));
}

TEST(ProxyRequests, ConnectText)
{
    EXPECT_EQ("CONNECT q.cn:7709 HTTP/1.0\r\nHost: q.cn:7709\r\nProxy-Connection: Keep-Alive\r\n\r\n",
              BuildConnectRequest("q.cn", 7709));
}

TEST(ProxyRequests, UnsafeRecordsRefused)
{
    ProxyInfo ok = Proxy(kProxySocks5, "user", "pw");
    EXPECT_TRUE(ProxyRecordUsable(ok, "q.cn"));
    EXPECT_FALSE(ProxyRecordUsable(ok, "q.cn\r\nX-Evil: 1"));
    ProxyInfo badUser = Proxy(kProxySocks4, "us\ner");
    EXPECT_FALSE(ProxyRecordUsable(badUser, "q.cn"));
    ProxyInfo badHost = Proxy(kProxyHttpConnect);
    badHost.host = "proxy\t";
    EXPECT_FALSE(ProxyRecordUsable(badHost, "q.cn"));
    EXPECT_FALSE(ProxyRecordUsable(Proxy(kProxySocks5, "u", std::string(256, 'p')), "q.cn"));
    EXPECT_FALSE(ProxyRecordUsable(Proxy(kProxySocks5), std::string(256, 'h')));
    ProxyInfo badPort = Proxy(kProxySocks4);
    badPort.port = 70000;
    EXPECT_FALSE(ProxyRecordUsable(badPort, "q.cn"));
}

TEST(ProxyAnswers, ConnectStatusLines)
{
    struct Case
    {
        const char* line;
        bool grants;
    } cases[] = {
        {"HTTP/1.1 200 OK", true},
        {"HTTP/1.0 200 Connection established", true},
        {"HTTP/1.1 204", true},
        {"HTTP/1.1 407 Proxy Authentication Required", false},
        {"HTTP/1.1 2000 OK", false},
        {"HTTP/2.0 200 OK", false},
        {"xHTTP/1.1 200 Connection established", false},
        {"HTTP/1.1 302 Connection established", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.grants, ConnectStatusGrants(c.line)) << c.line;
}

TEST(ProxyAnswers, Socks4ReplyInPiecesRestGoesOn)
{
    ProxyHandshake h(Proxy(kProxySocks4), "q.cn", 80, "u");
    h.FirstRequest();
    EXPECT_EQ(Step::NeedMore, FeedAll(h, B({0, 90, 0})));
    EXPECT_EQ(Step::Granted, FeedAll(h, B({0, 0, 0, 0, 0, '2', '0'})));
    EXPECT_EQ(B({'2', '0'}), h.Rest());
}

TEST(ProxyAnswers, ConnectCollectedUntilWhole)
{
    ProxyHandshake h(Proxy(kProxyHttpConnect), "q.cn", 80, "");
    h.FirstRequest();
    EXPECT_EQ(Step::NeedMore, FeedAll(h, Text("HTTP/1.1 200 OK\r\nVia: x\r")));
    EXPECT_EQ(Step::Granted, FeedAll(h, Text("\n\r\n2010")));
    EXPECT_EQ(Text("2010"), h.Rest());

    ProxyHandshake r(Proxy(kProxyHttpConnect), "q.cn", 80, "");
    r.FirstRequest();
    EXPECT_EQ(Step::Refused, FeedAll(r, Text("HTTP/1.1 407 Auth\r\nProxy-Authenticate: Basic\r\n\r\nbody")));
    EXPECT_EQ(std::string(ProxyHandshake::kRefusedText) + "原因：HTTP/1.1 407 Auth", r.RefusalText());

    ProxyHandshake big(Proxy(kProxyHttpConnect), "q.cn", 80, "");
    big.FirstRequest();
    EXPECT_EQ(Step::Refused, FeedAll(big, Bytes(kProxyHeaderLimit + 1, 'a')));
}

TEST(ProxyAnswers, Socks5WithPasswordSizesReplyByAddressType)
{
    ProxyHandshake h(Proxy(kProxySocks5, "user", "secret"), "q.cn", 7709, "");
    EXPECT_EQ(B({5, 2, 2, 0}), h.FirstRequest());
    ASSERT_EQ(Step::Send, FeedAll(h, B({5, 2})));
    EXPECT_TRUE(h.OutgoingSecret());
    EXPECT_EQ(BuildSocks5Auth("user", "secret"), h.Outgoing());
    ASSERT_EQ(Step::Send, FeedAll(h, B({1, 0})));
    EXPECT_FALSE(h.OutgoingSecret());
    EXPECT_EQ(BuildSocks5Connect("q.cn", 7709), h.Outgoing());
    // domain reply: 4 + 1 + 3 + 2 bytes
    EXPECT_EQ(Step::NeedMore, FeedAll(h, B({5, 0, 0, 3, 3, 'a', 'b'})));
    EXPECT_EQ(Step::Granted, FeedAll(h, B({'c', 0, 80, 'X'})));
    EXPECT_EQ(B({'X'}), h.Rest());
}

TEST(ProxyAnswers, Socks5Refusals)
{
    struct Case
    {
        const char* name;
        const char* password;
        std::vector<Bytes> answers;
    } cases[] = {
        {"method FF", "", {B({5, 0xFF})}},
        {"wrong version", "", {B({4, 0})}},
        {"auth status 1", "pw", {B({5, 2}), B({1, 1})}},
        {"reply 5", "", {B({5, 0}), B({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}},
        {"bad address type", "", {B({5, 0}), B({5, 0, 0, 9, 0, 0})}},
        {"method 2 asked for no password", "", {B({5, 1})}},
    };
    for (const Case& c : cases) {
        ProxyHandshake h(Proxy(kProxySocks5, "u", c.password), "q.cn", 80, "");
        h.FirstRequest();
        Step last = Step::NeedMore;
        for (const Bytes& a : c.answers)
            last = FeedAll(h, a);
        EXPECT_EQ(Step::Refused, last) << c.name;
        EXPECT_EQ(ProxyHandshake::kSocks5FailedText, h.RefusalText()) << c.name;
    }
}

// Random answers never grant more than arrived and never leave a refusal without its text.
TEST(ProxyAnswers, RandomAnswersStayInsideTheBytes)
{
    std::mt19937 rng(20261217);
    const int kinds[] = {kProxySocks4, kProxyHttpConnect, kProxySocks5, kProxySocks4Resolved};
    for (int round = 0; round < 400; ++round) {
        ProxyHandshake h(Proxy(kinds[round % 4], "u", round % 8 == 2 ? "pw" : ""), "q.cn", 80, "u");
        h.FirstRequest();
        size_t fed = 0;
        for (int piece = 0; piece < 6; ++piece) {
            Bytes b(rng() % 24);
            for (uint8_t& x : b)
                x = static_cast<uint8_t>(rng() % 4 == 0 ? "HTTP/1.1 200\r\n"[rng() % 14] : rng());
            if (round % 5 == 0 && !b.empty())
                b[0] = 5;
            fed += b.size();
            Step s = FeedAll(h, b);
            if (s == Step::Granted) {
                EXPECT_LE(h.Rest().size(), fed);
                break;
            }
            if (s == Step::Refused) {
                EXPECT_FALSE(h.RefusalText().empty());
                break;
            }
        }
    }
}

} // namespace
