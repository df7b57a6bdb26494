#include "tickdesk/info/CollectedRequest.h"

void CollectBuiltRequest(void* owner, uint8_t* packet, int16_t length, std::vector<void*>& owners,
                         std::vector<uint8_t*>& packets, std::vector<int>& lengths)
{
    if (packet == nullptr)
        return;
    if (length <= 0) {
        delete[] packet;
        return;
    }
    owners.push_back(owner);
    packets.push_back(packet);
    lengths.push_back(length);
}
