// Sessions inside the HTTP tunnel against a loopback tunnel server of the test's own.
#include <gtest/gtest.h>
#include "shared/market/tests/LoopbackServer.h"
#include "NoticeWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commlib/HttpTunnel.h"
#include "commlib/LinkwireApi.h"
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "commlib/ProxyInfo.h"
#include "shared/market/RunLog.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kOwnLogin = 0x0800;
constexpr DWORD kWait = 5000;
const char kSecret[] = "TunnelPw#1";

std::string ReadWholeFile(const char* path)
{
    std::string out;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0)
        out.append(buf, n);
    CloseHandle(f);
    return out;
}

// Takes one whole GET request off the front of what arrived: its query bytes.
bool TakeRequest(Bytes& stream, Bytes& query)
{
    static const char kEnd[] = "\r\n\r\n";
    auto end = std::search(stream.begin(), stream.end(), kEnd, kEnd + 4);
    if (end == stream.end())
        return false;
    std::string text(stream.begin(), end);
    size_t q = text.find('?');
    size_t tail = text.rfind(" HTTP/1.1\r\nHost: ");
    if (q == std::string::npos || tail == std::string::npos || tail < q)
        return false;
    query.assign(stream.begin() + static_cast<std::ptrdiff_t>(q + 1), stream.begin() + static_cast<std::ptrdiff_t>(tail));
    stream.erase(stream.begin(), end + 4);
    return true;
}

Bytes HttpAnswer(const Bytes& packet)
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(packet.size() + 8) + "\r\n\r\nskip8byt";
    Bytes out(head.begin(), head.end());
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

class TunnelSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA("Linkwire.dll");
        ASSERT_NE(module_, nullptr);
        auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module_, name)); };
        tavo_ = reinterpret_cast<decltype(&TavoConnect)>(bind("TavoConnect"));
        release_ = reinterpret_cast<decltype(&VelSendFile)>(bind("VelSendFile"));
        options_ = reinterpret_cast<decltype(&VelSetCommOptions)>(bind("VelSetCommOptions"));
        send_ = reinterpret_cast<decltype(&VelSendData)>(bind("VelSendData"));
        ASSERT_TRUE(tavo_ && release_ && options_ && send_);
        window_ = std::make_unique<NoticeWindow>();
    }
    void TearDown() override
    {
        for (uint32_t h : handles_)
            release_(h, 0);
        window_.reset();
        if (module_)
            FreeLibrary(module_);
    }
    uint32_t Open(LoopbackServer& tunnel, int kind, const char* user = "trader", const char* password = kSecret)
    {
        uint32_t h = static_cast<uint32_t>(tavo_("127.0.0.1", 7709, kOwnLogin, window_->Handle(), 0, user, password,
                                                 "127.0.0.1", tunnel.Port(), kind, "x", 1));
        if (h)
            handles_.push_back(h);
        return h;
    }
    Bytes NextQuery(LoopbackServer& tunnel, size_t peer)
    {
        Bytes query;
        bool got = PumpUntil(
            [&] {
                tunnel.Poll();
                return tunnel.Peers().size() > peer && TakeRequest(tunnel.Peers()[peer].received, query);
            },
            kWait);
        EXPECT_TRUE(got) << "no tunnel request";
        return query;
    }

    HMODULE module_ = nullptr;
    decltype(&TavoConnect) tavo_ = nullptr;
    decltype(&VelSendFile) release_ = nullptr;
    decltype(&VelSetCommOptions) options_ = nullptr;
    decltype(&VelSendData) send_ = nullptr;
    std::unique_ptr<NoticeWindow> window_;
    std::vector<uint32_t> handles_;
};

TEST_F(TunnelSession, PlainKindLogsInFromAnAnswerInThreeReads)
{
    LoopbackServer tunnel;
    ASSERT_NE(0u, Open(tunnel, kProxyTunnelPlain));
    Bytes login = NextQuery(tunnel, 0);
    ASSERT_EQ(148u, login.size());  // every byte of the packet, zeros included
    Bytes answer(40, 0);
    WriteU16(&answer[0], 258);
    Bytes http = HttpAnswer(answer);
    ASSERT_TRUE(tunnel.SendTo(0, http.data(), 20));
    PumpFor(50);
    ASSERT_TRUE(tunnel.SendTo(0, http.data() + 20, 20));
    PumpFor(50);
    ASSERT_TRUE(tunnel.SendTo(0, http.data() + 40, static_cast<int>(http.size() - 40)));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));
    PumpFor(100);
    EXPECT_EQ(1, window_->Count(kCommLoggedIn));
    for (const ReceivedNotice& n : window_->Notices()) {
        std::string shown(n.bytes.begin(), n.bytes.end());
        EXPECT_EQ(std::string::npos, shown.find("Basic")) << "a notice showed the request with its token";
    }
    EXPECT_EQ(std::string::npos, ReadWholeFile(GetRunLogPath()).find(kSecret));
}

// A request one byte past the compression threshold leaves compressed and arrives whole
// through the tunnel: what the server inflates is the packet that was sent.
TEST_F(TunnelSession, ACompressedRequestCrossesTheTunnelWhole)
{
    LoopbackServer tunnel;
    const uint32_t handle = Open(tunnel, kProxyTunnelPlain);
    ASSERT_NE(0u, handle);
    ASSERT_EQ(148u, NextQuery(tunnel, 0).size());
    Bytes answer(40, 0);
    WriteU16(&answer[0], 258);
    Bytes http = HttpAnswer(answer);
    ASSERT_TRUE(tunnel.SendTo(0, http.data(), static_cast<int>(http.size())));
    ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) == 1; }, kWait));

    Bytes request(149, 0);
    WriteU16(&request[0], 0x0201);
    for (size_t i = 20; i < request.size(); i += 8)
        std::memcpy(&request[i], "1101600", std::min<size_t>(7, request.size() - i));
    ASSERT_NE(0, send_(handle, request.data(), static_cast<int>(request.size())));
    Bytes query = NextQuery(tunnel, 0);
    ASSERT_GE(query.size(), kCompressedHeadSize);
    EXPECT_EQ(0x8001, ReadU16(&query[0])) << "longer than 148 bytes: sent compressed";
    EXPECT_LT(query.size(), request.size());
    Bytes inflated;
    ASSERT_EQ(InflateResult::Inflated, InflatePacket(query.data(), query.size(), inflated));
    EXPECT_EQ(request, inflated);
}

TEST_F(TunnelSession, LetterKindCountersRunOnAcrossSessions)
{
    LoopbackServer tunnel;
    ASSERT_NE(0u, Open(tunnel, kProxyTunnelLetters));
    Bytes first = NextQuery(tunnel, 0);
    ASSERT_NE(0u, Open(tunnel, kProxyTunnelLetters));
    Bytes second = NextQuery(tunnel, 1);
    ASSERT_EQ(8u + 2 * 148, first.size());
    ASSERT_EQ(8u + 2 * 148, second.size());
    int a = std::stoi(std::string(first.begin(), first.begin() + 8));
    int b = std::stoi(std::string(second.begin(), second.begin() + 8));
    EXPECT_EQ(a + 1, b);
}

// Whole packets in CommData.dat (option 2): the received data is there, the tunnel's
// password and its Basic token never are.
TEST_F(TunnelSession, WholePacketLogKeepsNoPassword)
{
    const std::string user(30, 'u');
    const std::string password = std::string(19, 'p') + kSecret;  // 60 bytes with the colon
    std::string logged;
    for (int kind : {kProxyTunnelLetters, kProxyTunnelPlain}) {
        DeleteFileA("CommData.dat");
        LoopbackServer tunnel;
        uint32_t h = Open(tunnel, kind, user.c_str(), password.c_str());
        ASSERT_NE(0u, h) << kind;
        NextQuery(tunnel, 0);
        Bytes answer(40, 0);
        WriteU16(&answer[0], 258);
        Bytes http = HttpAnswer(answer);
        ASSERT_TRUE(tunnel.SendTo(0, http.data(), static_cast<int>(http.size())));
        ASSERT_TRUE(PumpUntil([&] { return window_->Count(kCommLoggedIn) >= 1; }, kWait)) << kind;
        window_->Notices().clear();
        EXPECT_EQ(1, options_(nullptr, nullptr, reinterpret_cast<void*>(static_cast<uintptr_t>(h)), 2, 0));

        Bytes data(300, 0);
        WriteU16(&data[0], 258);
        const char marker[] = "WholePacketMarker";
        memcpy(&data[200], marker, sizeof marker - 1);
        Bytes reply = HttpAnswer(data);
        ASSERT_TRUE(tunnel.SendTo(0, reply.data(), static_cast<int>(reply.size())));
        ASSERT_TRUE(PumpUntil([&] { return ReadWholeFile("CommData.dat").find(marker) != std::string::npos; },
                              kWait))
            << "the packet was logged whole, past the short record's bytes";
        release_(h, 0);
        handles_.erase(std::remove(handles_.begin(), handles_.end(), h), handles_.end());
        logged += ReadWholeFile("CommData.dat");
    }
    EXPECT_EQ(std::string::npos, logged.find(kSecret));
    EXPECT_EQ(std::string::npos, logged.find(MakeBasicToken(user, password)));
    std::string runLog = ReadWholeFile(GetRunLogPath());
    EXPECT_EQ(std::string::npos, runLog.find(kSecret));
    EXPECT_EQ(std::string::npos, runLog.find(MakeBasicToken(user, password)));
    DeleteFileA("CommData.dat");
}

} // namespace
