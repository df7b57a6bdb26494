/*
 * Lays out the bodies of the publish and void requests and wraps a body in the packet head. The
 * builders only fill byte vectors; SendInfoPacket frames a finished body and is the one place that
 * sends. BuildPublishRequest leaves its body to the caller, while SendVoidRequest does both steps.
 */
#include "tickdesk/infoservice/InfoPublishRequests.h"
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/InfoContentBody.h"
#include "tickdesk/infoservice/InfoIndexFields.h"

namespace {

// The offsets follow from each other: the record's 256 bytes end at 260, the part length takes 4,
// and five lengths of 4 bytes from 264 end at 284.
constexpr size_t kRecordAt = 4;
constexpr size_t kPartLengthAt = 260;
constexpr size_t kDataLengthsAt = 264;
constexpr size_t kContentAt = 284;
constexpr int64_t kPacketHead = 20;
// The head's length word is read as a signed 32-bit length by the road.
constexpr int64_t kLargestBody = 0x7FFFFFFF - kPacketHead - 8;

void Append(std::vector<uint8_t>& body, const void* bytes, size_t size)
{
    const auto* from = static_cast<const uint8_t*>(bytes);
    body.insert(body.end(), from, from + size);
}

}  // namespace

bool BuildPublishRequest(const InfoIndexRecord& record, const std::string& content, const AttachmentList& attachments,
                         std::vector<uint8_t>& body)
{
    body.clear();
    const int64_t k = static_cast<int64_t>(attachments.size());
    if (k > kPublishAttachmentsMax)
        return false;
    // Summed in 64 bits, so the size test below sees the true total and not a wrapped one.
    int64_t d = 0;
    for (const auto& entry : attachments)
        d += entry != nullptr ? entry->Length() : 0;
    const int64_t c = static_cast<int64_t>(content.size());
    // 287 is the 284 bytes before the content, its "\r\n" and the final zero. Content of 10 bytes
    // with one attachment of 100 gives 287 + 10 + 82 + 100 = 479, and a part length of 94.
    const int64_t total = 287 + c + kAttachmentDirectoryEntry * k + d;
    if (total > kLargestBody)
        return false;
    body.reserve(static_cast<size_t>(total));
    // The zero fill also supplies the leading 0 and the lengths of unused attachment places.
    body.assign(kContentAt, 0);
    std::memcpy(body.data() + kRecordAt, &record, sizeof record);
    PutValue<uint32_t>(body.data(), kPartLengthAt, static_cast<uint32_t>(c + 2 + kAttachmentDirectoryEntry * k));
    for (int64_t i = 0; i < k; ++i)
        PutValue<uint32_t>(body.data(), kDataLengthsAt + 4 * static_cast<size_t>(i),
                           attachments[i] != nullptr ? attachments[i]->Length() : 0);
    Append(body, content.data(), content.size());
    Append(body, "\r\n", 2);
    // A null entry still gets its directory line, with a blank name and length 0, so names,
    // lengths and data stay in the same order.
    for (const auto& entry : attachments) {
        char name[AttachmentEntry::kNameSize] = {};
        if (entry != nullptr)
            std::memcpy(name, entry->Block().data() + AttachmentEntry::kNameAt, sizeof name);
        Append(body, name, sizeof name);
        Append(body, "\r\n", 2);
    }
    for (const auto& entry : attachments)
        if (entry != nullptr)
            Append(body, entry->Data(), entry->Length());
    body.push_back(0);
    return true;
}

std::vector<uint8_t> BuildVoidRequest(const InfoIndexRecord& record, int32_t position, uint32_t value)
{
    std::vector<uint8_t> body(kVoidRequestSize, 0);
    PutValue<uint32_t>(body.data(), 0, value);
    PutValue<int32_t>(body.data(), 4, position);
    // The bit is set in a copy, so the caller's record stays unchanged; the other state bits
    // survive, 1 becoming 5.
    InfoIndexRecord copy = record;
    SetInfoRecordInt(copy, InfoIndexField::kState, InfoRecordState(copy) | kInfoStateVoid);
    std::memcpy(body.data() + 8, &copy, sizeof copy);
    return body;
}

std::vector<uint8_t> BuildInfoPacket(uint16_t type, const uint8_t* body, int length)
{
    if (body == nullptr || length < 1 || length > kLargestBody)
        return {};
    // Rounds up to a multiple of 8: 265 becomes 272, while a void request's 264 stays. The head
    // carries the unpadded length, which tells body from padding. The 8 taken off in kLargestBody
    // leaves room for this.
    const size_t padded = (static_cast<size_t>(length) + 7) / 8 * 8;
    std::vector<uint8_t> packet(kPacketHead + padded, 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    PutValue<uint32_t>(packet.data(), 4, static_cast<uint32_t>(length));
    PutValue<uint16_t>(packet.data(), 16, 0xFFFF);
    std::memcpy(packet.data() + kPacketHead, body, static_cast<size_t>(length));
    return packet;
}

void SendInfoPacket(uint16_t type, const uint8_t* body, int length)
{
    const std::vector<uint8_t> packet = BuildInfoPacket(type, body, length);
    if (!packet.empty())
        SendOnFrameRoad(packet.data(), static_cast<int>(packet.size()), 0, 1);
}

void SendVoidRequest(const InfoIndexRecord& record, int32_t position, uint32_t value)
{
    const std::vector<uint8_t> body = BuildVoidRequest(record, position, value);
    SendInfoPacket(kVoidRequestType, body.data(), static_cast<int>(body.size()));
}
