#include "chartlib/objects/DataRequestDispatch.h"
#include <vector>
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/Channels.h"
#include "shared/market/PacketHeader.h"

namespace {
DataRequestSender g_sender = nullptr;
}  // namespace

namespace {
// The settings layer's market-list requests go by the same road.
void SendMarketList(const uint8_t* packet, int length, uint8_t requester)
{
    DispatchDataRequests(requester, {const_cast<uint8_t*>(packet)}, {length}, {nullptr}, kDispatchUnsorted);
}
}  // namespace

void SetDataRequestSender(DataRequestSender sender)
{
    g_sender = sender;
    SetMarketListSender(sender != nullptr ? SendMarketList : nullptr);
}
DataRequestSender GetDataRequestSender() { return g_sender; }

int DispatchDataRequests(uint8_t, const std::vector<uint8_t*>& packets, const std::vector<int>& lengths,
                         const std::vector<void*>&, uint32_t)
{
    if (g_sender == nullptr)
        return 0;
    int sent = 0;
    const size_t n = packets.size() < lengths.size() ? packets.size() : lengths.size();
    for (size_t i = 0; i < n; ++i) {
        if (packets[i] == nullptr || lengths[i] <= 0)
            continue;
        std::vector<uint8_t> copy(packets[i], packets[i] + lengths[i]);
        int channel = GetPacketChannel(copy.data(), static_cast<uint32_t>(copy.size()));
        if (channel < 1)
            channel = kChannelQuotes;
        if (copy.size() >= kPacketHeaderSize)
            reinterpret_cast<PacketHeader*>(copy.data())->SetChannelNumber(channel);
        g_sender(copy.data(), static_cast<int>(copy.size()), channel);
        ++sent;
    }
    return sent;
}
