// The page frame logged in over the real library to quoteserver.exe, run as a program of its
// own over its demo market in a temp folder; what it logs is gathered while messages are pumped.
#pragma once
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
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
