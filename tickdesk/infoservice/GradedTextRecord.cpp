/*
 * Builds the graded service's request record and sends it by one of two ways. SendGradedRequest
 * wraps the record in a packet and uses the dialog's own connection manager while one is set,
 * otherwise SendOnFrameRoad, which refuses callers off the application thread. The manager and the
 * replaceable sender are globals shared by all requests.
 */
#include "tickdesk/infoservice/GradedTextRecord.h"
#include <windows.h>
#include <cstring>
#include "platform/classlib/WinApp.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/frame/RequestRoad.h"

namespace {

constexpr uint32_t kGradedSendFlags = 1;
constexpr int kGradedSendChannel = 1;

CommDataManager* g_gradedManager = nullptr;
GradedPacketSender g_sender = nullptr;

}  // namespace

// The head holds the function at byte 4, the requester at 6, the text length at 11 and a zero
// error flag at 15; the text follows at 19, so 10 characters make 29 bytes. The length written is
// the full text.size(), even when a zero byte ends the copy early.
int BuildGradedTextRecord(const std::string& text, uint16_t function, uint32_t requester, std::vector<uint8_t>& buffer)
{
    if (text.empty())
        return 0;
    buffer.assign(text.size() + kGradedRecordHead, 0);
    // The copy stops at a zero byte; what follows stays zero.
    const size_t copied = strnlen(text.data(), text.size());
    std::memcpy(buffer.data() + kGradedRecordHead, text.data(), copied);
    buffer[0] = 1;
    buffer[1] = 0;
    PutValue<uint16_t>(buffer.data(), 2, 1);
    PutValue<uint16_t>(buffer.data(), 4, function);
    PutValue<uint32_t>(buffer.data(), 6, requester);
    buffer[10] = 0;
    PutValue<uint32_t>(buffer.data(), 11, static_cast<uint32_t>(text.size()));
    PutValue<int32_t>(buffer.data(), 15, 0);
    return static_cast<int>(buffer.size());
}

bool IsOnApplicationThread()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_nThreadID == ::GetCurrentThreadId();
}

bool SendGradedRequest(const std::vector<uint8_t>& record, uint32_t owner)
{
    std::vector<uint8_t> packet;
    if (record.empty() ||
        BuildInfoTextPacket(record.data(), static_cast<int>(record.size()), packet, owner) <= 0)
        return false;
    bool sent = false;
    // A manager that is set but has no connection means the request is not sent; there is no fall
    // back to the frame road.
    if (g_gradedManager != nullptr) {
        CommConnection* connection =
            g_gradedManager->GetCommConnection(static_cast<uint16_t>(CountConfiguredChannels()));
        if (connection != nullptr)
            sent = connection->SendData(packet.data(), static_cast<int>(packet.size())) != 0;
    } else {
        sent = SendOnFrameRoad(packet.data(), static_cast<int>(packet.size()), kGradedSendFlags, kGradedSendChannel);
    }
    // No pause when nothing left: there is no server to spare.
    if (sent)
        ::Sleep(kGradedSendPauseMs);
    return sent;
}

bool SendOnFrameRoad(const void* packet, int length, uint32_t flags, int channel)
{
    // The thread is checked before a sender is chosen, so a replaced sender is not called from
    // another thread either.
    if (!IsOnApplicationThread())
        return false;
    return (g_sender != nullptr ? g_sender : &SendRequestToServer)(packet, length, flags, channel);
}

// Only the pointer is kept: set it back to null before the manager is destroyed, or the next
// SendGradedRequest would call through a dead object.
void SetGradedCommDataManager(CommDataManager* manager) { g_gradedManager = manager; }
CommDataManager* GetGradedCommDataManager() { return g_gradedManager; }

GradedPacketSender SetGradedPacketSender(GradedPacketSender sender)
{
    const GradedPacketSender previous = g_sender;
    g_sender = sender;
    return previous;
}
