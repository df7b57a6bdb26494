// What the quote server's checks share: a raw test client that speaks the framed protocol,
// the demo market folder (written once per run), packet builders and a server started in
// the test's own process.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "commlib/LoginProof.h"
#include "commlib/PacketCompression.h"
#include "commlib/PacketForms.h"
#include "commlib/StreamFramer.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/tests/QuotePrice.h"
#include "tools/demodata/DemoMarket.h"
#include "tools/quoteserver/QuoteServer.h"

using Bytes = std::vector<uint8_t>;

constexpr char kProofText[] = "velcommlink";

inline DemoMarketOptions SmallDemo()
{
    DemoMarketOptions options;
    options.seed = 4242;
    options.endDate = 20261216;
    options.years = 1;
    options.minuteDays = 2;
    options.indicesPerMarket = 2;
    options.sharesPerMarket = 30;
    options.fundsPerMarket = 3;
    return options;
}

// The demo market in a folder of its own, written on first use and kept for the run.
inline const std::string& DemoFolder()
{
    static MarketTempFolder folder;
    static bool written = false;
    if (!written) {
        written = true;
        EXPECT_GT(DemoMarket(SmallDemo()).Write(folder.Path()), 0);
    }
    return folder.Path();
}

inline StockKey Key(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}

// Stocks of the small demo market.
inline StockKey ShareA() { return Key(0x1101, "600000"); }
inline StockKey ShareB() { return Key(0x1101, "600003"); }
inline StockKey ShenzhenShare() { return Key(0x1201, "000001"); }

inline Bytes LoginRequest(const std::string& user, const std::string& password)
{
    return BuildLoginRequest(258, 0, user, MakeLoginProof(password, kProofText));
}

inline Bytes QuoteListRequest(const std::vector<StockKey>& keys, uint8_t sequence = 7)
{
    Bytes p(20 + 8 * keys.size(), 0);
    WriteU16(&p[0], 0x0201);
    p[2] = sequence;
    p[3] = 1 << 2;
    WriteU32(&p[4], 0x12345678);
    WriteU16(&p[16], static_cast<uint16_t>(keys.size()));
    if (!keys.empty())
        std::memcpy(&p[8], &keys[0], 8);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(&p[20 + 8 * i], &keys[i], 8);
    return p;
}

// A sorted page of a market: kind = the market word, rows from first, sorted by 涨幅%.
inline Bytes SortedReportRequest(MarketType market, int first, int rows, uint8_t sequence = 8)
{
    Bytes p(44, 0);
    WriteU16(&p[0], 0x0203);
    p[2] = sequence;
    p[3] = 1 << 2;
    WriteU32(&p[4], 0x0BADF00D);
    WriteU16(&p[16], 3);
    WriteU16(&p[18], 8);
    WriteU16(&p[20], market);
    WriteU16(&p[22], static_cast<uint16_t>(first));
    WriteU16(&p[24], static_cast<uint16_t>(rows));
    p[26] = 1;
    WriteU32(&p[28], 10057);
    return p;
}

inline Bytes Composite(const std::vector<Bytes>& parts)
{
    Bytes p(18 + 2 * parts.size(), 0);
    WriteU16(&p[0], 0x8FFE);
    WriteU16(&p[16], static_cast<uint16_t>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        WriteU16(&p[18 + 2 * i], static_cast<uint16_t>(parts[i].size()));
        p.insert(p.end(), parts[i].begin(), parts[i].end());
    }
    return p;
}

// A client of the framed protocol on a non-blocking socket; received packets are inflated.
class TestClient : public FrameSink {
public:
    TestClient() : framer_(*this)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~TestClient() override
    {
        Close();
        WSACleanup();
    }

    bool Connect(uint16_t port)
    {
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (connect(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            return false;
        u_long on = 1;
        ioctlsocket(socket_, FIONBIO, &on);
        return true;
    }
    void Close()
    {
        if (socket_ != INVALID_SOCKET)
            closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
    bool Send(const Bytes& packet, bool compress = false)
    {
        return SendRaw(FrameOutgoingPacket(packet.data(), packet.size(), compress));
    }
    bool SendRaw(const Bytes& bytes)
    {
        size_t sent = 0;
        const ULONGLONG start = GetTickCount64();
        while (sent < bytes.size() && GetTickCount64() - start < 5000) {
            const int n = send(socket_, reinterpret_cast<const char*>(bytes.data() + sent),
                               static_cast<int>(bytes.size() - sent), 0);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (WSAGetLastError() == WSAEWOULDBLOCK)
                Sleep(1);
            else
                return false;
        }
        return sent == bytes.size();
    }
    // Reads what is waiting; false once the server has closed the connection.
    bool Poll()
    {
        char buffer[65536];
        while (!closed) {
            const int n = recv(socket_, buffer, sizeof buffer, 0);
            if (n > 0)
                framer_.Feed(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
            else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
                closed = true;
            else
                break;
        }
        return !closed;
    }
    bool WaitFor(const std::function<bool()>& done, DWORD ms = 5000)
    {
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            Poll();
            if (done())
                return true;
            if (GetTickCount64() - start >= ms)
                return false;
            Sleep(5);
        }
    }
    // The packets of a type received so far.
    std::vector<Bytes> OfType(uint16_t type) const
    {
        std::vector<Bytes> out;
        for (const Bytes& p : packets)
            if (p.size() >= 2 && ReadU16(p.data()) == type)
                out.push_back(p);
        return out;
    }
    bool LogIn(const std::string& user, const std::string& password)
    {
        if (!Send(LoginRequest(user, password)))
            return false;
        return WaitFor([&] { return !OfType(0x0102).empty() || closed; }) && !OfType(0x0102).empty() &&
               static_cast<int16_t>(ReadU16(&OfType(0x0102)[0][16])) >= 0;
    }

    std::vector<Bytes> packets;
    int badLengths = 0;
    int compressedFrames = 0;
    bool closed = false;

private:
    bool OnFrame(const uint8_t* packet, size_t length) override
    {
        Bytes out;
        if (InflatePacket(packet, length, out) == InflateResult::Inflated)
            ++compressedFrames;
        else
            out.assign(packet, packet + length);
        packets.push_back(std::move(out));
        return true;
    }
    bool OnBadLength(uint32_t) override
    {
        ++badLengths;
        return true;
    }

    SOCKET socket_ = INVALID_SOCKET;
    StreamFramer framer_;
};

// A server in this process over the demo folder with one account ("alice", "pw-alice").
class InProcessServer {
public:
    explicit InProcessServer(std::function<void(QuoteServerConfig&)> adjust = nullptr)
    {
        QuoteServerConfig config;
        config.dataFolder = DemoFolder();
        config.demo = SmallDemo();
        config.users.Add("alice", "pw-alice");
        config.proofText = kProofText;
        config.seed = 99;
        config.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> guard(lock_);
            log_.push_back(line);
        };
        if (adjust)
            adjust(config);
        std::string error;
        started_ = server_.Start(std::move(config), error);
        EXPECT_TRUE(started_) << error;
    }
    // The server goes first: its thread logs into what this object holds.
    ~InProcessServer() { server_.Stop(); }
    bool Started() const { return started_; }
    QuoteServer& Server() { return server_; }
    uint16_t Port() const { return server_.Port(); }
    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return log_;
    }
    size_t LogCount(const std::string& text)
    {
        size_t n = 0;
        for (const std::string& line : Log())
            n += line.find(text) != std::string::npos;
        return n;
    }
    // Sends a line to the control port and returns the answer line.
    std::string Control(const std::string& line)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(server_.ControlPort());
        std::string answer;
        DWORD timeout = 5000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::string text = line + "\n";
            send(s, text.data(), static_cast<int>(text.size()), 0);
            char c;
            while (recv(s, &c, 1, 0) == 1 && c != '\n')
                answer += c;
        }
        closesocket(s);
        return answer;
    }

private:
    std::mutex lock_;
    std::vector<std::string> log_;
    bool started_ = false;
    QuoteServer server_;
};
