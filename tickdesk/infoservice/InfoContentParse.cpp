/*
 * Cuts a stored body from its end: the attachment count, bounded by the data, decides where the
 * text stops, and each block behind it becomes a descriptor. AttachmentName and
 * AttachmentExtension then read the name out of such a descriptor.
 */
#include "tickdesk/infoservice/InfoContentParse.h"
#include <algorithm>
#include <cstddef>
#include <cstring>

CString AttachmentName(const InfoAttachment& attachment)
{
    return CString(attachment.name, static_cast<int>(strnlen(attachment.name, sizeof attachment.name)));
}

CString AttachmentExtension(const InfoAttachment& attachment)
{
    const CString name = AttachmentName(attachment);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot) : CString();
}

int ParseInfoContent(const InfoIndexRecord* record, const uint8_t* data, int length, CString& text,
                     std::vector<InfoAttachment>& attachments)
{
    if (data == nullptr || length < 1)
        return 0;
    // Without a record nothing tells the count, so the whole data is the text, no "\r\n" is added
    // and attachments keeps its old entries.
    if (record == nullptr) {
        text = CString(reinterpret_cast<const char*>(data), length);
        return 1;
    }
    attachments.clear();
    int32_t slots[5];
    std::memcpy(slots, reinterpret_cast<const uint8_t*>(record) + offsetof(InfoIndexRecord, attachments), sizeof slots);
    int count = record->indexNumber != 0 ? slots[0] : CountRecordAttachments(*record);
    count = std::clamp(count, 0, kMaxAttachments);
    // Only what the data holds: a short body keeps its blocks as text.
    count = std::min(count, length / kAttachmentBlockSize);
    // With 200 bytes and a count of 3, 200 / 82 leaves 2 blocks: the text is 36 bytes and the
    // blocks start at 36 and 118.
    const int textLength = length - count * kAttachmentBlockSize;
    for (int i = 0; i < count; ++i) {
        const uint8_t* block = data + textLength + i * kAttachmentBlockSize;
        InfoAttachment attachment{};
        // The count may reach 64 but slots holds five values, so later descriptors get slot 0.
        attachment.slot = i < 5 ? slots[i] : 0;
        attachment.number = static_cast<uint8_t>((i + 1) | 0x80);
        std::memcpy(attachment.name, block, kAttachmentNameSize);
        attachments.push_back(attachment);
    }
    text = CString(reinterpret_cast<const char*>(data), textLength) + "\r\n";
    return 1;
}
