// The login exchange, framing and compression of real sessions of Linkwire.dll against a
// loopback server of the test's own that plays the server's side.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "NoticeWindow.h"
#include "PrivateLinkwire.h"

#include <zlib.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "commlib/LinkwireApi.h"
#include "commlib/LoginProof.h"
#include "commlib/LoginSettings.h"
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "commlib/StreamFramer.h"
#include "shared/market/ConnectInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kFirstPacket = 0x0001;
constexpr uint16_t kAnonymous = 0x0200;
constexpr uint16_t kOwnLogin = 0x0800;
constexpr uint16_t kInflate = 0x4000;
constexpr DWORD kWait = 5000;

Bytes Framed(const Bytes& packet)
{
    return FrameOutgoingPacket(packet.data(), packet.size(), false);
}

Bytes Answer(uint16_t type, int16_t count, size_t size)
{
    Bytes p(size, 0);
    WriteU16(&p[0], type);
    WriteU16(&p[16], static_cast<uint16_t>(count));
    return p;
}

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>("quote data "[(i + seed) % 11]);
    return p;
}

Bytes BadHead(uint32_t length)
{
    Bytes b = {'2', '0', '1', '0', 0, 0, 0, 0};
    WriteU32(&b[4], length);
    return b;
}

// How often the text appears in the log.
size_t CountIn(const std::string& log, const std::string& text)
{
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

// Takes one frame off the front of what the server received.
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

class LoginExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library_.Copied());
        module_ = LoadLibraryA(library_.Library().c_str());
        ASSERT_NE(module_, nullptr);
        connect_ = reinterpret_cast<decltype(&VelConnect)>(reinterpret_cast<void*>(GetProcAddress(module_, "VelConnect")));
        send_ = reinterpret_cast<decltype(&VelSendData)>(reinterpret_cast<void*>(GetProcAddress(module_, "VelSendData")));
        status_ = reinterpret_cast<decltype(&VelGetConnectStatus)>(
            reinterpret_cast<void*>(GetProcAddress(module_, "VelGetConnectStatus")));
        release_ = reinterpret_cast<decltype(&VelSendFile)>(reinterpret_cast<void*>(GetProcAddress(module_, "VelSendFile")));
        options_ = reinterpret_cast<decltype(&VelSetCommOptions)>(
            reinterpret_cast<void*>(GetProcAddress(module_, "VelSetCommOptions")));
        ASSERT_TRUE(connect_ && send_ && status_ && release_ && options_);
        window_ = std::make_unique<NoticeWindow>();
        window_->onNotice = [this](const ReceivedNotice& n) -> LRESULT {
            if (n.hasRecord && n.record.event == kCommLoggedIn && n.record.data) {
                const uint8_t* d = static_cast<const uint8_t*>(n.record.data);
                loginPackets_.emplace_back(d, d + n.record.total);
                return loginResult_;
            }
            return 0;
        };
    }

    void TearDown() override
    {
        if (handle_)
            release_(handle_, 0);
        window_.reset();
        if (module_)
            FreeLibrary(module_);
    }

    // Opens a session to the server and waits for its connection.
    void Open(LoopbackServer& server, uint16_t flags, const char* user = "tester", const char* password = "pw123",
              const std::string* extra = nullptr)
    {
        ConnectInfo info = {};
        strcpy(info.host, "127.0.0.1");
        info.port = server.Port();
        info.flags = flags;
        info.notifyWindow = static_cast<uint32_t>(HandleToLong(window_->Handle()));
        info.serverKind = 258;
        strcpy(info.userId, user);
        strcpy(info.password, password);
        info.handleVariable = &handle_;
        if (extra) {
            info.extraData = extra->data();
            info.extraLength = static_cast<int16_t>(extra->size());
        }
        ASSERT_EQ(1, connect_(&info));
        ASSERT_NE(0u, handle_);
        ASSERT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers().empty(); }, kWait));
    }

    // Waits for the next frame the session sends.
    Bytes NextFrame(LoopbackServer& server)
    {
        Bytes packet;
        bool got = PumpUntil(
            [&] {
                server.Poll();
                return TakeFrame(server.Peers()[0].received, packet);
            },
            kWait);
        EXPECT_TRUE(got) << "no frame from the session";
        return packet;
    }

    void Send(LoopbackServer& server, const Bytes& bytes)
    {
        ASSERT_TRUE(server.SendTo(0, bytes.data(), static_cast<int>(bytes.size())));
    }

    // Plays a successful login and waits for the logged-in event.
    void LogIn(LoopbackServer& server, uint16_t flags = kOwnLogin)
    {
        Open(server, flags);
        Bytes request = NextFrame(server);
        ASSERT_EQ(148u, request.size());
        Send(server, Framed(Answer(258, 0, 40)));
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
        ASSERT_EQ(3, status_(handle_, 0));
    }

    std::vector<Bytes> CompletePackets()
    {
        std::vector<Bytes> out;
        for (const ReceivedNotice& n : window_->Notices())
            if (n.hasRecord && n.record.event == kCommReceived && n.record.subKind == kCommComplete)
                out.push_back(n.bytes);
        return out;
    }

    const ReceivedNotice* FindFailure()
    {
        for (const ReceivedNotice& n : window_->Notices())
            if (n.hasRecord && n.record.event == kCommFailed)
                return &n;
        return nullptr;
    }

    // How often the text appears in the library's run log.
    size_t RunLogCount(const std::string& text) const { return CountIn(library_.RunLog(), text); }

    PrivateLinkwire library_;
    HMODULE module_ = nullptr;
    decltype(&VelConnect) connect_ = nullptr;
    decltype(&VelSendData) send_ = nullptr;
    decltype(&VelGetConnectStatus) status_ = nullptr;
    decltype(&VelSendFile) release_ = nullptr;
    decltype(&VelSetCommOptions) options_ = nullptr;
    std::unique_ptr<NoticeWindow> window_;
    uint32_t handle_ = 0;
    std::vector<Bytes> loginPackets_;
    LRESULT loginResult_ = 0;
};

TEST_F(LoginExchange, ALoginPlayedByTheServerReachesTheLoggedInEvent)
{
    LoopbackServer server;
    Open(server, kOwnLogin | 0x1000);
    Bytes request = NextFrame(server);
    ASSERT_EQ(148u, request.size());
    EXPECT_EQ(258, ReadU16(&request[0]));
    EXPECT_EQ(102u, ReadU32(&request[4]));
    EXPECT_EQ(0x08, request[18]);
    EXPECT_STREQ("tester", reinterpret_cast<const char*>(&request[20]));
    std::string proof(reinterpret_cast<const char*>(&request[84]), 32);
    EXPECT_EQ(MakeLoginProof("pw123", DefaultLoginSettings().proofText), proof);
    EXPECT_EQ(std::string::npos, std::string(request.begin(), request.end()).find("pw123"));
    EXPECT_EQ(0, window_->Count(kCommLoggedIn));
    EXPECT_EQ(1, status_(handle_, 0));

    Bytes answer = Answer(258, 2, 60);
    answer[11] = 0;
    Send(server, Framed(answer));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
    EXPECT_EQ(3, status_(handle_, 0));
    ASSERT_EQ(1u, loginPackets_.size());
    EXPECT_EQ(answer, loginPackets_[0]);
    EXPECT_EQ(0, window_->Count(kCommFailed));
}

TEST_F(LoginExchange, AnAnswerAskingForPollingMakesTheKeepAliveAPoll)
{
    LoopbackServer server;
    Open(server, kOwnLogin);
    NextFrame(server);
    Bytes answer = Answer(258, 0, 25);
    answer[11] = 0x01;
    Send(server, Framed(answer));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
    ASSERT_EQ(1, send_(handle_, nullptr, -1));
    EXPECT_EQ((Bytes{0x05, 0x09, 0xFF, 0xFF}), NextFrame(server));
}

TEST_F(LoginExchange, ARefusedLoginReportsTheServersReasonAndCloses)
{
    LoopbackServer server;
    Open(server, kOwnLogin);
    NextFrame(server);
    const char reason[] = "用户名或密码错误";
    Bytes answer = Answer(258, -1, 24);
    WriteU32(&answer[20], sizeof reason - 1);
    answer.insert(answer.end(), reason, reason + sizeof reason);
    Send(server, Framed(answer));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
    const ReceivedNotice* failure = FindFailure();
    ASSERT_NE(nullptr, failure);
    EXPECT_EQ(1, failure->record.subKind);
    EXPECT_EQ(std::string(reason), std::string(failure->bytes.begin(), failure->bytes.end()));
    EXPECT_EQ(0, window_->Count(kCommLoggedIn));
    EXPECT_NE(3, status_(handle_, 0));
}

TEST_F(LoginExchange, AClientRejectingTheAnswerClosesTheSession)
{
    LoopbackServer server;
    loginResult_ = -1;
    Open(server, kOwnLogin);
    NextFrame(server);
    Send(server, Framed(Answer(258, 0, 30)));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
    const ReceivedNotice* failure = FindFailure();
    ASSERT_NE(nullptr, failure);
    EXPECT_EQ("发现错误的登录应答信息", std::string(failure->bytes.begin(), failure->bytes.end()));
}

TEST_F(LoginExchange, ACompressedLoginAnswerIsInflatedBeforeItIsJudged)
{
    LoopbackServer server;
    Open(server, kOwnLogin);
    NextFrame(server);
    const char reason[] = "账号已过期";
    Bytes answer = Answer(258, -1, 24);
    WriteU32(&answer[20], sizeof reason - 1);
    answer.insert(answer.end(), reason, reason + sizeof reason);
    answer.resize(400, 0);
    Bytes packed;
    ASSERT_TRUE(DeflatePacket(answer.data(), answer.size(), packed));
    Send(server, Framed(packed));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
    const ReceivedNotice* failure = FindFailure();
    ASSERT_NE(nullptr, failure);
    EXPECT_EQ(std::string(reason), std::string(failure->bytes.begin(), failure->bytes.end()));
}

TEST_F(LoginExchange, FirstPacketCarriesUserAndPassword)
{
    LoopbackServer server;
    Open(server, kOwnLogin | kFirstPacket, "first", "pass16");
    Bytes first = NextFrame(server);
    EXPECT_EQ(BuildFirstPacket("first", "pass16"), first);
    Send(server, Framed(Answer(0x0A01, 0, 25)));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
}

TEST_F(LoginExchange, AnonymousQueryGoesUnframedAndAnyAnswerLogsIn)
{
    LoopbackServer server;
    Open(server, kAnonymous);
    LoginSettings s = DefaultLoginSettings();
    Bytes query = BuildAnonymousQuery(s.anonymousSn, s.anonymousPw);
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return server.Peers()[0].received.size() >= query.size(); }, kWait));
    EXPECT_EQ(query, server.Peers()[0].received);
    Bytes block = {'o', 'k', '!'};
    Send(server, block);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
    ASSERT_EQ(1u, loginPackets_.size());
    EXPECT_EQ(block, loginPackets_[0]);
}

TEST_F(LoginExchange, FramesAreDeliveredOnceWhateverTheReads)
{
    LoopbackServer server;
    LogIn(server);
    Bytes a = Pattern(30, 1), b = Pattern(45, 2), c = Pattern(3000, 3);
    Bytes two = Framed(a);
    Bytes fb = Framed(b);
    two.insert(two.end(), fb.begin(), fb.end());
    Send(server, two);
    ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 2; }, kWait));

    Bytes split = Framed(c);
    Send(server, Bytes(split.begin(), split.begin() + 5));
    PumpFor(100);
    Send(server, Bytes(split.begin() + 5, split.begin() + 1000));
    PumpFor(100);
    Send(server, Bytes(split.begin() + 1000, split.end()));
    ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 3; }, kWait));
    PumpFor(100);
    std::vector<Bytes> got = CompletePackets();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(a, got[0]);
    EXPECT_EQ(b, got[1]);
    EXPECT_EQ(c, got[2]);
    int progress = 0;
    for (const ReceivedNotice& n : window_->Notices())
        if (n.hasRecord && n.record.event == kCommReceived && n.record.subKind == kCommProgressing)
            ++progress;
    EXPECT_GE(progress, 1);
}

TEST_F(LoginExchange, ARejectedFrameLengthIsSkippedAndTheSessionGoesOn)
{
    LoopbackServer server;
    LogIn(server);
    const std::string logged = "收到的数据包长度错误";
    size_t linesBefore = RunLogCount(logged);
    Bytes next = Framed(Pattern(20, 4));
    struct Case
    {
        const char* what;
        Bytes bad;
    } cases[] = {
        {"at the limit", BadHead(kFrameLimit)},
        {"negative", BadHead(0xFFFFFFFFu)},
        // A marker whose length bytes are the next frame's marker: read as a length of 0x30313032.
        {"running into a real prefix", Bytes{'2', '0', '1', '0'}},
    };
    size_t delivered = 0;
    for (const Case& c : cases) {
        Bytes stream = c.bad;
        stream.insert(stream.end(), next.begin(), next.end());
        Send(server, stream);
        ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == delivered + 1; }, kWait)) << c.what;
        ++delivered;
        EXPECT_EQ(Pattern(20, 4), CompletePackets().back()) << c.what;
        EXPECT_EQ(3, status_(handle_, 0)) << c.what;
    }
    EXPECT_EQ(nullptr, FindFailure());
    EXPECT_EQ(0, window_->Count(kCommClosed));
    EXPECT_EQ(linesBefore + 3, RunLogCount(logged)) << "one run-log line for each rejected length";

    // The session still carries requests both ways.
    Bytes request = Pattern(30, 5);
    ASSERT_EQ(1, send_(handle_, request.data(), static_cast<int>(request.size())));
    EXPECT_EQ(request, NextFrame(server));

    // The largest length below the limit starts a frame, which then waits for its bytes.
    Send(server, BadHead(kFrameLimit - 1));
    PumpFor(100);
    EXPECT_EQ(nullptr, FindFailure());
    EXPECT_EQ(3, status_(handle_, 0));
    EXPECT_EQ(linesBefore + 3, RunLogCount(logged));
}

TEST_F(LoginExchange, A149ByteRequestLeavesCompressedA148ByteOneDoesNot)
{
    LoopbackServer server;
    LogIn(server);
    Bytes big = Pattern(149, 5), small = Pattern(148, 6);
    ASSERT_EQ(1, send_(handle_, big.data(), 149));
    Bytes wire = NextFrame(server);
    ASSERT_GT(wire.size(), 13u);
    EXPECT_EQ(0x8001, ReadU16(&wire[0]));
    EXPECT_LT(wire.size(), 149u);
    uint32_t c = ReadU32(&wire[4]);
    ASSERT_EQ(149u, ReadU32(&wire[8]));
    Bytes back(149);
    uLongf n = 149;
    ASSERT_EQ(Z_OK, uncompress(back.data(), &n, &wire[12], c));
    EXPECT_EQ(big, back);

    ASSERT_EQ(1, send_(handle_, small.data(), 148));
    EXPECT_EQ(small, NextFrame(server));
}

// 0x8001 packets that do not inflate to their stated length, each built from a good one.
std::vector<std::pair<const char*, Bytes>> BadCompressedPackets(const Bytes& packed)
{
    std::vector<std::pair<const char*, Bytes>> out;
    Bytes offByOne = packed;
    WriteU32(&offByOne[8], ReadU32(&packed[8]) - 1);
    out.emplace_back("original length off by one", offByOne);
    Bytes tooLong = packed;
    WriteU32(&tooLong[8], ReadU32(&packed[8]) + 1);
    out.emplace_back("original length one more", tooLong);
    // The zlib stream cut in half, its stated length matching what is left.
    uint32_t c = ReadU32(&packed[4]);
    Bytes cut(packed.begin(), packed.begin() + 12 + c / 2);
    WriteU32(&cut[4], c / 2);
    cut.push_back(0);
    out.emplace_back("cut stream", cut);
    Bytes past = packed;
    WriteU32(&past[4], c + 100);
    out.emplace_back("compressed length past the packet", past);
    return out;
}

TEST_F(LoginExchange, CompressedAnswersAreInflatedWithTheFlagAndBadOnesArriveUnchanged)
{
    LoopbackServer server;
    LogIn(server, kOwnLogin | kInflate);
    Bytes original = Pattern(5000, 7);
    Bytes packed;
    ASSERT_TRUE(DeflatePacket(original.data(), original.size(), packed));
    Send(server, Framed(packed));
    ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 1; }, kWait));
    EXPECT_EQ(original, CompletePackets()[0]);

    const std::string logged = "收到的压缩数据包无法解压";
    size_t linesBefore = RunLogCount(logged);
    size_t delivered = 1;
    std::vector<std::pair<const char*, Bytes>> bad = BadCompressedPackets(packed);
    for (const auto& [what, packet] : bad) {
        Bytes stream = Framed(packet);
        Bytes good = Framed(packed);
        stream.insert(stream.end(), good.begin(), good.end());
        Send(server, stream);
        ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == delivered + 2; }, kWait)) << what;
        delivered += 2;
        std::vector<Bytes> got = CompletePackets();
        EXPECT_EQ(packet, got[got.size() - 2]) << what << ": handed on as it came";
        EXPECT_EQ(original, got.back()) << what << ": the next packet is still inflated";
        EXPECT_EQ(3, status_(handle_, 0)) << what;
    }
    EXPECT_EQ(nullptr, FindFailure());
    EXPECT_EQ(0, window_->Count(kCommClosed));
    EXPECT_EQ(linesBefore + bad.size(), RunLogCount(logged));
}

TEST_F(LoginExchange, ALoginAnswerThatDoesNotInflateIsJudgedAsItCame)
{
    // Half of it noise, so that even the cut form stays longer than the 25 bytes judged.
    Bytes answer = Answer(258, 0, 400);
    std::mt19937 rng(2105);
    for (size_t i = 24; i < 224; ++i)
        answer[i] = static_cast<uint8_t>(rng());
    Bytes packed;
    ASSERT_TRUE(DeflatePacket(answer.data(), answer.size(), packed));
    for (const auto& [what, packet] : BadCompressedPackets(packed)) {
        LoopbackServer server;
        window_->Notices().clear();
        loginPackets_.clear();
        Open(server, kOwnLogin);
        NextFrame(server);
        Send(server, Framed(packet));
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait)) << what;
        ASSERT_EQ(1u, loginPackets_.size());
        EXPECT_EQ(packet, loginPackets_[0]) << what;
        EXPECT_EQ(3, status_(handle_, 0)) << what;
        EXPECT_EQ(nullptr, FindFailure()) << what;
        release_(handle_, 0);
        handle_ = 0;
    }
}

TEST_F(LoginExchange, EveryNoticeDeclaresTheBytesItsReceiverReads)
{
    // The end of the last field a receiver reads, by event.
    struct Case
    {
        int event;
        size_t end;
    } cases[] = {
        {kCommConnecting, offsetof(CommNotify, serverKind) + 4},
        {kCommFailed, offsetof(CommNotify, data) + sizeof(void*)},
        {kCommLoggedIn, offsetof(CommNotify, data) + sizeof(void*)},
        {kCommClosed, offsetof(CommNotify, subKind) + 4},
        {kCommReceived, offsetof(CommNotify, data) + sizeof(void*)},
        {kCommSent, offsetof(CommNotify, data) + sizeof(void*)},
    };
    {
        LoopbackServer server;
        LogIn(server);
        Bytes request = Pattern(30, 1);
        ASSERT_EQ(1, send_(handle_, request.data(), static_cast<int>(request.size())));
        NextFrame(server);
        Send(server, Framed(Pattern(40, 2)));
        ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 1; }, kWait));
        server.ClosePeer(0);
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
    }
    release_(handle_, 0);
    handle_ = 0;
    {
        LoopbackServer server;
        Open(server, kOwnLogin);
        NextFrame(server);
        Send(server, Framed(Answer(0x0104, 0, 30)));
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommFailed) == 1; }, kWait));
    }
    for (const Case& c : cases) {
        int seen = 0;
        for (const ReceivedNotice& n : window_->Notices()) {
            if (!n.hasRecord || n.record.event != c.event)
                continue;
            ++seen;
            EXPECT_GE(static_cast<size_t>(n.sentSize), c.end) << "event " << c.event;
            EXPECT_LE(static_cast<size_t>(n.sentSize), sizeof(CommNotify)) << "event " << c.event;
        }
        EXPECT_GT(seen, 0) << "event " << c.event;
    }
    // The pointers survived the copy of `size` bytes.
    ASSERT_EQ(1u, CompletePackets().size());
    EXPECT_EQ(Pattern(40, 2), CompletePackets()[0]);
    ASSERT_EQ(1u, loginPackets_.size());
    EXPECT_EQ(40u, loginPackets_[0].size());
}

TEST_F(LoginExchange, WithoutTheInflateFlagTheClientGetsTheCompressedPacket)
{
    LoopbackServer server;
    LogIn(server);
    Bytes original = Pattern(2000, 8);
    Bytes packed;
    ASSERT_TRUE(DeflatePacket(original.data(), original.size(), packed));
    Send(server, Framed(packed));
    ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 1; }, kWait));
    EXPECT_EQ(packed, CompletePackets()[0]);
}

TEST_F(LoginExchange, CommDataOptionTwoLogsWholeReceivedPackets)
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string log = std::string(cwd) + "\\CommData.dat";
    DeleteFileA(log.c_str());
    {
        LoopbackServer server;
        LogIn(server);
        ASSERT_EQ(1, options_(nullptr, nullptr, reinterpret_cast<void*>(static_cast<uintptr_t>(handle_)), 2, 0));
        Bytes packet = Pattern(100, 9);
        Send(server, Framed(packet));
        ASSERT_TRUE(PumpUntil([&] { return CompletePackets().size() == 1; }, kWait));
        release_(handle_, 0);
        handle_ = 0;
        HANDLE f = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        char buf[512];
        DWORD n = 0;
        ReadFile(f, buf, sizeof buf, &n, nullptr);
        CloseHandle(f);
        std::string text(buf, n);
        EXPECT_EQ(0u, text.find("R: "));
        size_t body = text.find(" : 100 :");
        ASSERT_NE(std::string::npos, body);
        EXPECT_EQ(std::string(packet.begin(), packet.end()) + std::string(8, '\xFF'), text.substr(body + 8));
    }
    DeleteFileA(log.c_str());
}

// With the library's cookie-login switch on ("外部验证连接转发" of Peltomark.ini, read when the
// library loads), the cookie login goes first.
class CookieLoginExchange : public LoginExchange
{
protected:
    void SetUp() override
    {
        WritePrivateProfileStringA(kSwitch, kSwitch, "1", library_.Setting("Peltomark.ini").c_str());
        loadedBefore_ = GetModuleHandleA("Linkwire.dll") != nullptr;
        LoginExchange::SetUp();
    }

    // The switch is read when the library loads: when an earlier test left the library loaded
    // in this process, the test runs alone in a fresh one instead. True when it ran there.
    bool RanInFreshProcess()
    {
        if (!loadedBefore_)
            return false;
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string cmd = std::string("\"") + exe + "\" --gtest_filter=" + t->test_suite_name() + "." + t->name();
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi = {};
        std::vector<char> line(cmd.begin(), cmd.end());
        line.push_back(0);
        EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        if (!pi.hProcess)
            return true;
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(0u, code) << "the test failed in its own process";
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return true;
    }
    Bytes CookieAnswerBytes(const std::string& body)
    {
        Bytes b(30, 0);
        WriteU16(&b[0], 7611);
        WriteU32(&b[2], static_cast<uint32_t>(24 + body.size()));
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }

    static constexpr const char* kSwitch = "外部验证连接转发";
    bool loadedBefore_ = false;
};

TEST_F(CookieLoginExchange, TheCookieLoginPrecedesTheLoginRequest)
{
    if (RanInFreshProcess())
        return;
    LoopbackServer server;
    std::string token = "TOKEN-XYZ";
    Open(server, kOwnLogin, "tester", "pw123", &token);
    Bytes expected = BuildCookieLoginRequest(DefaultLoginSettings().cookieAccount,
                                             reinterpret_cast<const uint8_t*>(token.data()), token.size());
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return server.Peers()[0].received.size() >= expected.size(); }, kWait));
    EXPECT_EQ(expected, server.Peers()[0].received);
    server.Peers()[0].received.clear();

    Send(server, CookieAnswerBytes("msg=welcome\nerrno=0\n"));
    Bytes request = NextFrame(server);
    ASSERT_EQ(148u, request.size());
    EXPECT_STREQ("tester", reinterpret_cast<const char*>(&request[20]));
    Send(server, Framed(Answer(258, 0, 25)));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
}

TEST_F(CookieLoginExchange, ARefusedCookieLoginSendsNoLoginRequest)
{
    if (RanInFreshProcess())
        return;
    LoopbackServer server;
    std::string token = "T";
    Open(server, kOwnLogin, "tester", "pw123", &token);
    ASSERT_TRUE(PumpUntil([&] { server.Poll(); return !server.Peers()[0].received.empty(); }, kWait));
    PumpFor(100);
    server.Poll();
    server.Peers()[0].received.clear();
    Send(server, CookieAnswerBytes("errno=3\n"));
    PumpFor(300);
    server.Poll();
    EXPECT_TRUE(server.Peers()[0].received.empty());
    EXPECT_EQ(1, status_(handle_, 0));
    EXPECT_EQ(0, window_->Count(kCommFailed));
}

TEST_F(CookieLoginExchange, WithoutExtraDataTheSessionCloses)
{
    if (RanInFreshProcess())
        return;
    LoopbackServer server;
    Open(server, kOwnLogin);
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommClosed) == 1; }, kWait));
    server.Poll();
    EXPECT_TRUE(server.Peers()[0].received.empty());
}

} // namespace
