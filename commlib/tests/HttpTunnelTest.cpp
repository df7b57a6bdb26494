// The tunnel's GET requests byte for byte and the reader of its HTTP answers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commlib/HttpTunnel.h"

namespace {

using Bytes = std::vector<uint8_t>;

ProxyInfo Tunnel(int kind, const std::string& user = "u", const std::string& password = "p")
{
    ProxyInfo p;
    p.kind = kind;
    p.host = "10.1.1.1";
    p.port = 8080;
    p.user = user;
    p.password = password;
    return p;
}

std::string AsText(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

Bytes Answer(const Bytes& packet, const std::string& extraHeaders = "")
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(packet.size() + 8) + "\r\n" +
                       extraHeaders + "\r\n12345678";
    Bytes out(head.begin(), head.end());
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

TEST(TunnelRequest, LetterPairsOfSignedBytes)
{
    const uint8_t bytes[] = {0xFF, 0x41, 0x00, 0x80, 0x7F};
    EXPECT_EQ("@A", EncodeLetterPairs(bytes, 1));
    EXPECT_EQ("BE", EncodeLetterPairs(bytes + 1, 1));
    EXPECT_EQ("AA", EncodeLetterPairs(bytes + 2, 1));
    EXPECT_EQ(std::string("A") + static_cast<char>('A' - 8), EncodeLetterPairs(bytes + 3, 1));
    EXPECT_EQ("PH", EncodeLetterPairs(bytes + 4, 1));
}

TEST(TunnelRequest, LettersCarryConsecutiveCounters)
{
    ProxyInfo p = Tunnel(3);
    const uint8_t packet[] = {0x41, 0xFF};
    std::string a = AsText(BuildTunnelRequest("q.cn", 7709, packet, 2, p));
    std::string b = AsText(BuildTunnelRequest("q.cn", 7709, packet, 2, p));
    const std::string start = "GET http://q.cn:7709/hqvmk.dll?";
    ASSERT_EQ(0u, a.find(start));
    int first = std::stoi(a.substr(start.size(), 8));
    EXPECT_EQ(first + 1, std::stoi(b.substr(start.size(), 8)));
    EXPECT_EQ("BE@A HTTP/1.1\r\nHost: 10.1.1.1:8080\r\nProxy-Connection: Keep-Alive\r\n"
              "Proxy-Authorization: Basic dTpw\r\n\r\n",
              a.substr(start.size() + 8));
}

TEST(TunnelRequest, PlainKindCarriesEveryByte)
{
    ProxyInfo p = Tunnel(4);
    const uint8_t packet[] = {1, 0, 2, 0};
    Bytes r = BuildTunnelRequest("q.cn", 80, packet, 4, p);
    const std::string start = "GET http://q.cn:80/hqvmk.dll?";
    ASSERT_GT(r.size(), start.size() + 4);
    EXPECT_EQ(Bytes(packet, packet + 4), Bytes(r.begin() + start.size(), r.begin() + start.size() + 4));
    EXPECT_EQ(0, AsText(r).compare(start.size() + 4, 10, " HTTP/1.1\r"));
}

TEST(TunnelRequest, LongBasicTokenStaysOneLine)
{
    std::string user(30, 'u'), password(29, 'p');  // 60 bytes with the colon
    std::string token = MakeBasicToken(user, password);
    EXPECT_EQ(80u, token.size());
    EXPECT_EQ(std::string::npos, token.find_first_of("\r\n"));
}

TEST(TunnelReader, AnswerInThreeReadsDeliveredOnce)
{
    Bytes packet(40, 0x5A);
    Bytes whole = Answer(packet);
    TunnelReader r;
    std::vector<Bytes> got;
    r.Feed(whole.data(), 10, got);
    r.Feed(whole.data() + 10, 30, got);
    EXPECT_TRUE(got.empty());
    r.Feed(whole.data() + 40, whole.size() - 40, got);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(packet, got[0]);
    EXPECT_EQ(0u, r.Buffered());
}

TEST(TunnelReader, TwoAnswersInOneReadInOrder)
{
    Bytes a = Answer(Bytes(9, 'a')), b = Answer(Bytes(12, 'b'), "Via: x\r\n");
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    TunnelReader r;
    std::vector<Bytes> got;
    r.Feed(both.data(), both.size(), got);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(Bytes(9, 'a'), got[0]);
    EXPECT_EQ(Bytes(12, 'b'), got[1]);
}

TEST(TunnelReader, BadAnswersDropped)
{
    const std::string cases[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n123456781234567",
        "HTTP/1.1 200 OK\r\nContent-Length: 1x6\r\n\r\n1234567812345678",
        "HTTP/1.1 200 OK\r\nContent-Length: 104857601\r\n\r\n12345678",
        "HTTP/1.1 200 OK\r\nContent-Length: -20\r\n\r\n12345678",
        "HTTP/1.1 200 OK\r\n\r\n1234567812345678",
    };
    for (const std::string& c : cases) {
        TunnelReader r;
        std::vector<Bytes> got;
        r.Feed(reinterpret_cast<const uint8_t*>(c.data()), c.size(), got);
        EXPECT_TRUE(got.empty()) << c;
        EXPECT_EQ(0u, r.Buffered()) << c;
    }
    TunnelReader big;
    std::vector<Bytes> got;
    Bytes head(kTunnelHeaderLimit + 10, 'h');
    big.Feed(head.data(), head.size(), got);
    EXPECT_EQ(0u, big.Buffered());
}

TEST(TunnelReader, HeaderNamesLowerCasedQuerySplit)
{
    std::string text = "GET /hqvmk.dll?00000001AB HTTP/1.1\r\nX-Name :  value \r\n\r\n";
    CHttpRequest h;
    bool bad = false;
    ASSERT_TRUE(h.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), bad));
    EXPECT_EQ("GET", h.first);
    EXPECT_EQ("/hqvmk.dll", h.second);
    EXPECT_EQ("00000001AB", h.query);
    EXPECT_EQ("HTTP/1.1", h.rest);
    EXPECT_EQ("value", h.headers["x-name"]);
}

// Random bytes in random pieces never yield a packet longer than what arrived.
TEST(TunnelReader, RandomInputStaysInsideTheBytes)
{
    std::mt19937 rng(7709);
    for (int round = 0; round < 300; ++round) {
        TunnelReader r;
        size_t fed = 0, out = 0;
        Bytes seed = Answer(Bytes(rng() % 30 + 8, 'x'));
        for (int piece = 0; piece < 5; ++piece) {
            Bytes b = seed;
            for (int k = 0; k < 3; ++k)
                b[rng() % b.size()] = static_cast<uint8_t>(rng());
            b.resize(rng() % b.size() + 1);
            std::vector<Bytes> got;
            r.Feed(b.data(), b.size(), got);
            fed += b.size();
            for (const Bytes& g : got)
                out += g.size();
            EXPECT_LE(out, fed);
            EXPECT_LE(r.Buffered(), fed);
        }
    }
}

} // namespace
