#include "tickdesk/frame/DecompressPacket.h"
#include <cstring>
#include "commlib/PacketCompression.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/frame/FrameLog.h"

const uint8_t* DecompressPacket(CommNotify& record, std::vector<uint8_t>& buffer, bool& allocated)
{
    allocated = false;
    const auto* packet = static_cast<const uint8_t*>(record.data);
    if (packet == nullptr || record.done < 2)
        return nullptr;
    if (ReadU16(packet) != kCompressedAnswerType)
        return packet;
    // Only the bytes that arrived are read; the inflated length is bounded before allocating.
    if (InflatePacket(packet, static_cast<size_t>(record.done), buffer) != InflateResult::Inflated) {
        LogDroppedAnswer(__LINE__, "压缩数据无法解开，已丢弃", record);
        return nullptr;
    }
    record.data = buffer.data();
    record.total = static_cast<int32_t>(buffer.size());
    record.done = record.total;
    allocated = true;
    return buffer.data();
}
