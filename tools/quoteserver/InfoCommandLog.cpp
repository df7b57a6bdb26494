#include "tools/quoteserver/InfoCommandLog.h"
#include <cstring>

namespace {

// A fixed text field up to its first zero byte, control characters as '?'.
std::string FieldText(const uint8_t* field, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size && field[i] != 0; ++i)
        text.push_back(field[i] < 0x20 || field[i] == 0x7F ? '?' : static_cast<char>(field[i]));
    return text;
}

uint16_t U16(const uint8_t* p)
{
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

}  // namespace

std::string DescribeInfoCommand(const uint8_t* packet, size_t length)
{
    if (packet == nullptr || length < 20)
        return {};
    const uint16_t type = U16(packet);
    const std::string sequence = " (sequence " + std::to_string(packet[2]) + ")";
    if (type == kAddAccountRequest && length >= 190) {
        return "add-account request: department " + std::to_string(packet[18]) + ", user " +
               FieldText(packet + 23, 16) + ", limit " + std::to_string(packet[56]) + ", overtime " +
               std::to_string(packet[57]) + ", comment " + FieldText(packet + 62, 128) + sequence;
    }
    if (type == kExpressCommandRequest && length >= 280) {
        uint32_t count = 0;
        std::memcpy(&count, packet + 16, 4);
        std::string line = "express command: count " + std::to_string(count);
        // The entries the block's bytes hold, and no more than its count.
        const size_t room = (length - 20) / 260;
        for (size_t i = 0; i < room && i < count; ++i) {
            const std::string entry = FieldText(packet + 20 + i * 260, 260);
            if (entry.empty())
                break;
            line += (i == 0 ? ": " : ", ") + entry;
        }
        return line + sequence;
    }
    if (type == kDownIndexRequest && length >= 276)
        return "download-index request: " + FieldText(packet + 16, 260) + sequence;
    return {};
}
