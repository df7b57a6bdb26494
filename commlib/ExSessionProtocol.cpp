// Where the stream protocol meets the session: the bytes read from the peer, the bytes
// queued for a framed connection, and the step that follows the TCP connection.
#include "commlib/ExSession.h"

#include <cstring>
#include "commlib/PacketCompression.h"
#include "commlib/SessionProtocol.h"
#include "commlib/StreamFramer.h"

SessionProtocol& CExSession::Protocol()
{
    if (!protocol_)
        protocol_ = std::make_shared<SessionProtocol>(*this);
    return *protocol_;
}

void CExSession::OnBytesReceived(uint8_t* block, int length)
{
    if (length > 0)
        Protocol().OnBytes(block, static_cast<size_t>(length));
}

void CExSession::PrepareOutgoing(const uint8_t* data, int length, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> packed;
    const uint8_t* packet = data;
    size_t size = static_cast<size_t>(length);
    if (size > kCompressThreshold && !(flags_ & kFlagNoCompress) && DeflatePacket(data, size, packed)) {
        packet = packed.data();
        size = packed.size();
    }
    out.resize(kFramePrefixSize + size);
    WriteFramePrefix(out.data(), static_cast<uint32_t>(size));
    memcpy(out.data() + kFramePrefixSize, packet, size);
}

void CExSession::StartLoginStep()
{
    if (protocol_)
        protocol_->Reset();
    if (flags_ & kFlagFirstPacket) {
        Protocol().SendFirstPacket();  // the next answer is the login answer
        return;
    }
    if (flags_ & kFlagRaw) {
        status_ = kStatusLoggedIn;
        if ((flags_ & kFlagSendExtraFirst) && owner_->ExtraData() && owner_->ExtraLength() > 0)
            Send(owner_->ExtraData(), owner_->ExtraLength(), nullptr);
        NotifyConnectedMessage();
        return;
    }
    if (flags_ & kFlagCloseOnConnect) {
        closePending_ = true;  // a connection test: closed by the caller of this step
        return;
    }
    Protocol().StartLoginExchange();  // anonymous query, cookie login or login request
}
