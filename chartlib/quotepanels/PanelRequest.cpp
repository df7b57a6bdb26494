#include "chartlib/quotepanels/PanelRequest.h"
#include "shared/market/PacketBytes.h"

uint8_t* BuildPanelRequest(uint16_t type, uint8_t sequence, int32_t requester, const StockKey& key,
                           int16_t* length)
{
    auto* packet = new uint8_t[kPanelRequestSize]();
    PutValue<uint16_t>(packet, 0, type);
    packet[2] = sequence;
    // The requester is the object's id: answers name it, never an address.
    PutValue<int32_t>(packet, 4, requester);
    PutValue<StockKey>(packet, 8, key);
    PutValue<uint16_t>(packet, 16, 1);
    PutValue<StockKey>(packet, 20, key);
    if (length != nullptr)
        *length = kPanelRequestSize;
    return packet;
}
