// The page frame logged in over the real library to quoteserver.exe, run as a program of its
// own over its demo market in a temp folder; what it logs is gathered while messages are pumped.
#pragma once
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "commlib/PacketCompression.h"
#include "shared/market/CommNotify.h"
#include "shared/market/tests/QuoteServerProcess.h"

namespace loopback {

constexpr DWORD kServerProgramStart = 180000;  // its first start writes a demo market; slow on a loaded machine

// A packet as the road handed it over: deflated answers are opened here.
inline Bytes OpenedPacket(const uint8_t* bytes, size_t length)
{
    Bytes packet;
    if (InflatePacket(bytes, length, packet) != InflateResult::Inflated)
        packet.assign(bytes, bytes + length);
    return packet;
}

// The packet of a notice the road hands a chart object, opened; empty when it holds none.
inline Bytes OpenedNotice(const void* data)
{
    const auto* notify = static_cast<const CommNotify*>(data);
    if (notify == nullptr || notify->data == nullptr || notify->done < 20)
        return {};
    return OpenedPacket(static_cast<const uint8_t*>(notify->data), static_cast<size_t>(notify->done));
}

class ServerProgramFixture : public LibraryFixture {
protected:
    ServerProgramFixture() : LibraryFixture("行情-本机演示") {}

    void SetUp() override
    {
        server = std::make_unique<QuoteServerProcess>();
        std::string folder = data.Path();
        folder.pop_back();  // a backslash before the closing quote would escape it
        ASSERT_TRUE(server->Start("--accept-any --seed 11 --port 0 --data \"" + folder + "\""));
        port = server->WaitForPort(kServerProgramStart);
        ASSERT_NE(port, 0) << server->Output();
        LibraryFixture::SetUp();
    }
    void TearDown() override
    {
        LibraryFixture::TearDown();
        server.reset();
    }
    // A line to the server's control port ("control N" of its output), and its answer.
    std::string Control(const std::string& line)
    {
        const std::string& output = server->Output();
        const size_t at = output.find("control ");
        if (at == std::string::npos)
            return "no control port";
        const int controlPort = std::atoi(output.c_str() + at + 8);
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<u_short>(controlPort));
        DWORD timeout = 10000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string answer;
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
    uint16_t ServerPort() override { return port; }
    void PollServer() override
    {
        if (server)
            log += server->Output();
    }

    MarketTempFolder data;
    std::unique_ptr<QuoteServerProcess> server;
    uint16_t port = 0;
    std::string log;
};

}  // namespace loopback
