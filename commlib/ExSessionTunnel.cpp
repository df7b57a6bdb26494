// A session inside the HTTP tunnel: one GET request per packet, one HTTP answer per packet.
#include "commlib/ExSession.h"

#include "commlib/HttpTunnel.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/PacketCompression.h"
#include "commlib/SessionProtocol.h"

void CExSession::StartTunnel()
{
    tunnel_ = std::make_unique<TunnelReader>();
    if (flags_ & kFlagPullMode) {
        status_ = kStatusLoggedIn;
        if ((flags_ & kFlagSendExtraFirst) && owner_->ExtraData() && owner_->ExtraLength() > 0)
            Send(owner_->ExtraData(), owner_->ExtraLength(), nullptr);
        NotifyConnectedMessage();
        return;
    }
    StartLoginStep();
}

int CExSession::SendThroughTunnel(const uint8_t* data, int length)
{
    std::vector<uint8_t> packed;
    const uint8_t* packet = data;
    size_t size = static_cast<size_t>(length);
    if (size > kCompressThreshold && !(flags_ & kFlagNoCompress) && DeflatePacket(data, size, packed)) {
        packet = packed.data();
        size = packed.size();
    }
    std::vector<uint8_t> request = BuildTunnelRequest(host_, port_, packet, size, *proxy_);
    // The request carries the proxy's Basic token: its notices show no data.
    return Queue(std::move(request), true);
}

void CExSession::OnTunnelBlock(const uint8_t* block, int length)
{
    if (!tunnel_)
        tunnel_ = std::make_unique<TunnelReader>();
    std::vector<std::vector<uint8_t>> packets;
    tunnel_->Feed(block, static_cast<size_t>(length), packets);
    if (GetStatusWindow()) {
        long long known = tunnel_->KnownPacketLength();
        int buffered = static_cast<int>(tunnel_->Buffered());
        NotifyTransfer(kCommReceived, kCommProgressing, 3, known >= 0 ? static_cast<int>(known) : buffered, buffered,
                       nullptr);
    }
    for (const std::vector<uint8_t>& p : packets) {
        if (!socket_)
            return;
        if (flags_ & kFlagPullMode) {
            httpBody_.Assign(p.data(), p.size());
            if (owner_->ExtraData() && owner_->ExtraLength() > 0)
                NotifyClient(ClientWindow(), MessageId(), MessageId() + 1, static_cast<LPARAM>(p.size()));
            continue;
        }
        if (!Protocol().OnFrame(p.data(), p.size()))
            return;
    }
}
