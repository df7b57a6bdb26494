#include "tickdesk/frame/SelectStockRequest.h"
#include <cstring>
#include <new>

uint8_t* BuildSelectStockRequest(const char* condition, uint8_t sequence, int16_t* length, int32_t parameter)
{
    if (length != nullptr)
        *length = 0;
    const size_t text = condition != nullptr ? std::strlen(condition) : 0;
    if (length == nullptr || text == 0 || text > static_cast<size_t>(kSelectConditionMax))
        return nullptr;
    // The parameter, the length and the text, rounded up to whole blocks.
    const int32_t blocks = static_cast<int32_t>((8 + text + 7) / 8);
    const size_t size = 20 + 8 * static_cast<size_t>(blocks);
    auto* packet = new (std::nothrow) uint8_t[size]();
    if (packet == nullptr)
        return nullptr;
    const uint16_t type = kSelectStockRequest;
    const int32_t textLength = static_cast<int32_t>(text);
    std::memcpy(packet, &type, 2);
    packet[2] = sequence;
    std::memcpy(packet + 16, &blocks, 4);
    std::memcpy(packet + 20, &parameter, 4);
    std::memcpy(packet + 24, &textLength, 4);
    std::memcpy(packet + 28, condition, text);
    *length = static_cast<int16_t>(size);
    return packet;
}
