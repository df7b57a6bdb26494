/*
 * Translates between broker queue packets and vectors. Both packets have a 20-byte head. In a
 * request 4 bytes per seat follow it; in an answer the group count stands at byte 16 and each
 * group is an 8-byte head (seat, item count) with 12-byte items behind it.
 */
#include "tickdesk/tools/BrokerQueueAnswer.h"
#include <cstring>
#include "shared/market/PacketHeader.h"

namespace {

constexpr size_t kGroupsAt = 20;
constexpr size_t kGroupHead = 8;

}  // namespace

std::vector<BrokerQueueGroup> ReadBrokerQueueAnswer(const uint8_t* packet, size_t length)
{
    std::vector<BrokerQueueGroup> groups;
    if (packet == nullptr || length < kGroupsAt)
        return groups;
    int32_t count = 0;
    std::memcpy(&count, packet + 16, 4);
    // Only the upper end needs a cap: a negative count runs the loop zero times.
    if (count > kBrokerMaxGroups)
        count = kBrokerMaxGroups;
    size_t at = kGroupsAt;
    for (int32_t g = 0; g < count; ++g) {
        // at never passes length, so this unsigned difference cannot wrap.
        if (length - at < kGroupHead)
            break;
        BrokerQueueGroup group{};
        std::memcpy(group.seat, packet + at, 4);
        int32_t items = 0;
        std::memcpy(&items, packet + at + 4, 4);
        // Dividing the bytes left avoids an overflowing product. With length 52 and at 20, 24
        // bytes follow the group head: 2 items fit, a count of 3 ends the walk.
        if (items < 0 || static_cast<size_t>(items) > (length - at - kGroupHead) / sizeof(BrokerQueueItem))
            break;
        at += kGroupHead;
        group.items.resize(static_cast<size_t>(items));
        if (items > 0)
            std::memcpy(group.items.data(), packet + at, static_cast<size_t>(items) * sizeof(BrokerQueueItem));
        at += static_cast<size_t>(items) * sizeof(BrokerQueueItem);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<uint8_t> BuildBrokerQueueRequest(uint8_t sequence, uint32_t owner, const std::vector<std::string>& seats)
{
    std::vector<uint8_t> packet(kGroupsAt + 4 * seats.size(), 0);
    PacketHeader header{};
    header.type = kBrokerQueueType;
    header.sequence = sequence;
    header.tag = owner;
    header.count = static_cast<int16_t>(seats.size());
    std::memcpy(packet.data(), &header, sizeof header);
    // A longer code is cut to 4 bytes; a shorter one keeps the zeros the packet was filled with.
    for (size_t i = 0; i < seats.size(); ++i)
        std::memcpy(packet.data() + kGroupsAt + 4 * i, seats[i].data(), seats[i].size() < 4 ? seats[i].size() : 4);
    return packet;
}

std::string BrokerSeatText(const char* seat)
{
    if (seat == nullptr)
        return std::string();
    size_t n = 0;
    // A full four-character code has no terminator, so the scan must stop at 4 by itself.
    while (n < 4 && seat[n] != '\0')
        ++n;
    return std::string(seat, n);
}
