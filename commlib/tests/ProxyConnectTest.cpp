// Sessions of Linkwire.dll through a stand-in SOCKS or HTTP proxy on loopback that judges the
// session's requests byte for byte and then relays to a loopback login server.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "NoticeWindow.h"
#include "PrivateLinkwire.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commlib/LinkwireApi.h"
#include "commlib/PacketForms.h"
#include "commlib/ProxyHandshake.h"
#include "commlib/StreamFramer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kOwnLogin = 0x0800;
constexpr DWORD kWait = 5000;
const char kSecret[] = "Pr0xySecret!";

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

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes PortBytes(uint16_t port)
{
    return B({port >> 8, port & 0xFF});
}

// The proxy's side: the session's bytes arrive at `proxy`; once granted, they are carried
// both ways to `server` through an upstream socket of its own.
class StandInProxy
{
public:
    explicit StandInProxy(uint16_t serverPort) : serverPort_(serverPort) {}
    ~StandInProxy()
    {
        if (upstream_ != INVALID_SOCKET)
            closesocket(upstream_);
    }

    LoopbackServer& Listener() { return proxy_; }

    // Waits until the session has sent exactly `n` more bytes; returns them.
    Bytes Expect(size_t n)
    {
        Bytes got;
        PumpUntil([&] { proxy_.Poll(); return Have() >= n; }, kWait);
        if (Have() < n)
            return got;
        Bytes& r = proxy_.Peers()[0].received;
        got.assign(r.begin() + taken_, r.begin() + taken_ + n);
        taken_ += n;
        return got;
    }

    void Answer(const Bytes& b) { ASSERT_TRUE(proxy_.SendTo(0, b.data(), static_cast<int>(b.size()))); }

    void StartRelay()
    {
        upstream_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(serverPort_);
        ASSERT_EQ(0, connect(upstream_, reinterpret_cast<sockaddr*>(&a), sizeof a));
        u_long on = 1;
        ioctlsocket(upstream_, FIONBIO, &on);
    }

    void Relay()
    {
        proxy_.Poll();
        if (upstream_ == INVALID_SOCKET || proxy_.Peers().empty())
            return;
        Bytes& r = proxy_.Peers()[0].received;
        while (taken_ < r.size()) {
            int n = send(upstream_, reinterpret_cast<const char*>(r.data() + taken_), static_cast<int>(r.size() - taken_), 0);
            if (n <= 0)
                break;
            taken_ += static_cast<size_t>(n);
        }
        char buf[8192];
        int n = recv(upstream_, buf, sizeof buf, 0);
        if (n > 0)
            proxy_.SendTo(0, buf, n);
    }

private:
    size_t Have() { return proxy_.Peers().empty() ? 0 : proxy_.Peers()[0].received.size() - taken_; }

    LoopbackServer proxy_;
    uint16_t serverPort_;
    SOCKET upstream_ = INVALID_SOCKET;
    size_t taken_ = 0;
};

bool TakeFrame(Bytes& stream, Bytes& packet)
{
    if (stream.size() < 8 || memcmp(stream.data(), "2010", 4) != 0)
        return false;
    uint32_t n = ReadU32(&stream[4]);
    if (stream.size() < 8 + n)
        return false;
    packet.assign(stream.begin() + 8, stream.begin() + 8 + n);
    stream.erase(stream.begin(), stream.begin() + 8 + n);
    return true;
}

class ProxyConnect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library reads its settings from Communication.ini of the Setting folder beside it.
        ASSERT_TRUE(library_.Copied());
        WritePrivateProfileStringA("行情站点信息", "代理应答超时", "1", library_.Setting("Communication.ini").c_str());
        module_ = LoadLibraryA(library_.Library().c_str());
        ASSERT_NE(module_, nullptr);
        auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module_, name)); };
        init_ = reinterpret_cast<decltype(&VelCommInit)>(bind("VelCommInit"));
        tavo_ = reinterpret_cast<decltype(&TavoConnect)>(bind("TavoConnect"));
        status_ = reinterpret_cast<decltype(&VelGetConnectStatus)>(bind("VelGetConnectStatus"));
        release_ = reinterpret_cast<decltype(&VelSendFile)>(bind("VelSendFile"));
        ASSERT_TRUE(init_ && tavo_ && status_ && release_);
        window_ = std::make_unique<NoticeWindow>();
    }

    void TearDown() override
    {
        if (handle_)
            release_(handle_, 0);
        window_.reset();
        if (module_)
            FreeLibrary(module_);
    }

    void Open(const char* host, uint16_t serverPort, uint16_t proxyPort, int kind, const char* user = "",
              const char* password = "")
    {
        handle_ = static_cast<uint32_t>(tavo_(host, serverPort, kOwnLogin, window_->Handle(), 0, user, password,
                                              "127.0.0.1", proxyPort, kind, "x", 1));
        ASSERT_NE(0u, handle_);
    }

    // Plays the login through the relay and waits for the logged-in event.
    void LogInThrough(StandInProxy& proxy, LoopbackServer& server)
    {
        proxy.StartRelay();
        Bytes request;
        ASSERT_TRUE(PumpUntil(
            [&] {
                proxy.Relay();
                server.Poll();
                return !server.Peers().empty() && TakeFrame(server.Peers()[0].received, request);
            },
            kWait));
        EXPECT_EQ(148u, request.size());
        Bytes answer(40, 0);
        WriteU16(&answer[0], 258);
        Bytes framed = FrameOutgoingPacket(answer.data(), answer.size(), false);
        ASSERT_TRUE(server.SendTo(0, framed.data(), static_cast<int>(framed.size())));
        EXPECT_TRUE(PumpUntil([&] { proxy.Relay(); return window_->Count(kCommLoggedIn) == 1; }, kWait));
        EXPECT_EQ(3, status_(handle_, 0));
        EXPECT_EQ(0, window_->Count(kCommFailed));
    }

    const ReceivedNotice* Failure()
    {
        for (const ReceivedNotice& n : window_->Notices())
            if (n.hasRecord && n.record.event == kCommFailed)
                return &n;
        return nullptr;
    }

    PrivateLinkwire library_;
    HMODULE module_ = nullptr;
    decltype(&VelCommInit) init_ = nullptr;
    decltype(&TavoConnect) tavo_ = nullptr;
    decltype(&VelGetConnectStatus) status_ = nullptr;
    decltype(&VelSendFile) release_ = nullptr;
    std::unique_ptr<NoticeWindow> window_;
    uint32_t handle_ = 0;
};

TEST_F(ProxyConnect, Socks4DottedAndByNameReachLogin)
{
    for (const char* host : {"127.0.0.1", "localhost"}) {
        LoopbackServer server;
        StandInProxy proxy(server.Port());
        Open(host, server.Port(), proxy.Listener().Port(), kProxySocks4, "trader");
        Bytes expected = Cat(B({4, 1}), PortBytes(server.Port()));
        if (host[0] == '1')
            expected = Cat(expected, Cat(B({127, 0, 0, 1}), Text(std::string("trader") + '\0')));
        else
            expected = Cat(expected, Cat(B({0, 0, 0, 1}), Text(std::string("trader") + '\0' + "localhost" + '\0')));
        EXPECT_EQ(expected, proxy.Expect(expected.size())) << host;
        proxy.Answer(B({0, 90, 0, 0, 0, 0, 0, 0}));
        LogInThrough(proxy, server);
        release_(handle_, 0);
        handle_ = 0;
        window_->Notices().clear();
    }
}

TEST_F(ProxyConnect, ResolvedSocks4SendsNineBytes)
{
    LoopbackServer server;
    StandInProxy proxy(server.Port());
    Open("localhost", server.Port(), proxy.Listener().Port(), kProxySocks4Resolved, "trader");
    EXPECT_EQ(Cat(Cat(B({4, 1}), PortBytes(server.Port())), B({127, 0, 0, 1, 0})), proxy.Expect(9));
    proxy.Answer(B({0, 90, 0, 0, 0, 0, 0, 0}));
    LogInThrough(proxy, server);
}

TEST_F(ProxyConnect, Socks5WithoutPassword)
{
    LoopbackServer server;
    StandInProxy proxy(server.Port());
    Open("127.0.0.1", server.Port(), proxy.Listener().Port(), kProxySocks5);
    EXPECT_EQ(B({5, 1, 0}), proxy.Expect(3));
    proxy.Answer(B({5, 0}));
    EXPECT_EQ(Cat(B({5, 1, 0, 1, 127, 0, 0, 1}), PortBytes(server.Port())), proxy.Expect(10));
    // the reply in two pieces
    proxy.Answer(B({5, 0, 0, 1, 127}));
    PumpFor(50);
    proxy.Answer(B({0, 0, 1, 0, 80}));
    LogInThrough(proxy, server);
}

TEST_F(ProxyConnect, Socks5WithPasswordKeepsItOutOfNoticesAndLog)
{
    LoopbackServer server;
    StandInProxy proxy(server.Port());
    Open("localhost", server.Port(), proxy.Listener().Port(), kProxySocks5, "trader", kSecret);
    EXPECT_EQ(B({5, 2, 2, 0}), proxy.Expect(4));
    proxy.Answer(B({5, 2}));
    Bytes auth = Cat(Cat(B({1, 6}), Text("trader")), Cat(B({static_cast<int>(strlen(kSecret))}), Text(kSecret)));
    EXPECT_EQ(auth, proxy.Expect(auth.size()));
    proxy.Answer(B({1, 0}));
    Bytes connect = Cat(Cat(B({5, 1, 0, 3, 9}), Text("localhost")), PortBytes(server.Port()));
    EXPECT_EQ(connect, proxy.Expect(connect.size()));
    proxy.Answer(Cat(B({5, 0, 0, 3, 4}), B({'h', 'o', 's', 't', 0, 0x50})));
    LogInThrough(proxy, server);
    for (const ReceivedNotice& n : window_->Notices()) {
        std::string shown(n.bytes.begin(), n.bytes.end());
        EXPECT_EQ(std::string::npos, shown.find(kSecret));
    }
    EXPECT_EQ(std::string::npos, library_.RunLog().find(kSecret));
}

TEST_F(ProxyConnect, HttpConnectGrantedBy200)
{
    LoopbackServer server;
    StandInProxy proxy(server.Port());
    Open("127.0.0.1", server.Port(), proxy.Listener().Port(), kProxyHttpConnect);
    std::string expected = BuildConnectRequest("127.0.0.1", server.Port());
    EXPECT_EQ(Text(expected), proxy.Expect(expected.size()));
    proxy.Answer(Text("HTTP/1.1 200 OK\r\n"));
    PumpFor(50);
    proxy.Answer(Text("Via: stand-in\r\n\r\n"));
    LogInThrough(proxy, server);
}

struct Refusal
{
    const char* name;
    int kind;
    const char* password;
    std::vector<Bytes> steps;  // the proxy's answers, one per request of the session
    std::string text;
};

TEST_F(ProxyConnect, RefusalsCloseWithTheirText)
{
    const std::string general = std::string(ProxyHandshake::kRefusedText) + "原因：";
    const std::string socks5 = ProxyHandshake::kSocks5FailedText;
    const Refusal cases[] = {
        {"SOCKS 4 code 91", kProxySocks4, "", {B({0, 91, 0, 0, 0, 0, 0, 0})}, general},
        {"SOCKS 5 method FF", kProxySocks5, "", {B({5, 0xFF})}, socks5},
        {"SOCKS 5 auth 1", kProxySocks5, "pw", {B({5, 2}), B({1, 1})}, socks5},
        {"SOCKS 5 reply 5", kProxySocks5, "", {B({5, 0}), B({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}, socks5},
        {"CONNECT 407", kProxyHttpConnect, "", {Text("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n")},
         general + "HTTP/1.1 407 Proxy Authentication Required"},
        {"silence", kProxySocks5, "", {}, socks5},
    };
    for (const Refusal& c : cases) {
        LoopbackServer server;
        StandInProxy proxy(server.Port());
        window_->Notices().clear();
        Open("127.0.0.1", server.Port(), proxy.Listener().Port(), c.kind, "u", c.password);
        for (const Bytes& answer : c.steps) {
            ASSERT_TRUE(PumpUntil([&] { proxy.Listener().Poll(); return !proxy.Listener().Peers().empty() &&
                                        !proxy.Listener().Peers()[0].received.empty(); }, kWait)) << c.name;
            PumpFor(30);
            proxy.Listener().Peers()[0].received.clear();
            proxy.Answer(answer);
        }
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, 4000)) << c.name;
        const ReceivedNotice* f = Failure();
        ASSERT_NE(nullptr, f) << c.name;
        EXPECT_EQ(1, f->record.subKind) << c.name;
        EXPECT_EQ(c.text, std::string(f->bytes.begin(), f->bytes.end())) << c.name;
        EXPECT_EQ(0, window_->Count(kCommLoggedIn)) << c.name;
        release_(handle_, 0);
        handle_ = 0;
    }
}

TEST_F(ProxyConnect, DeadProxyPortFailsWithSubKindZero)
{
    LoopbackServer server;
    Open("127.0.0.1", server.Port(), ClosedLoopbackPort(), kProxySocks4);
    ASSERT_TRUE(PumpUntil([&] { return Failure() != nullptr; }, kWait));
    EXPECT_EQ(0, Failure()->record.subKind);
    EXPECT_EQ(std::string("无法连接SOCKS代理服务器。"), std::string(Failure()->bytes.begin(), Failure()->bytes.end()));
}

TEST_F(ProxyConnect, HostWithLineBreakIsRefusedBeforeConnecting)
{
    LoopbackServer server;
    StandInProxy proxy(server.Port());
    EXPECT_EQ(0, tavo_("q.cn\r\nX: 1", server.Port(), kOwnLogin, window_->Handle(), 0, "", "", "127.0.0.1",
                       proxy.Listener().Port(), kProxyHttpConnect, "x", 1));
    PumpFor(100);
    proxy.Listener().Poll();
    EXPECT_TRUE(proxy.Listener().Peers().empty());
}

} // namespace
