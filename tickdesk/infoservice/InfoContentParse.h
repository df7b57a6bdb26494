// The stored body of a graded information item: the text, then one 82-byte block per
// attachment at its end (the first 80 bytes the attachment's name). The browser keeps one
// 119-byte descriptor per attachment of the shown item.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/InfoIndexRecord.h"

constexpr int kAttachmentBlockSize = 82;
constexpr int kAttachmentNameSize = 80;
// More attachments than this are never split off a body.
constexpr int kMaxAttachments = 64;

#pragma pack(push, 1)
struct InfoAttachment {
    uint32_t first;         // 0
    int32_t slot;           // the record's attachment slot value
    uint8_t number;         // attachment number | 0x80
    uint8_t reserved[29];
    char name[kAttachmentNameSize];  // not always terminated
    uint8_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(InfoAttachment) == 119, "InfoAttachment is 119 bytes");
static_assert(offsetof(InfoAttachment, slot) == 4, "InfoAttachment slot");
static_assert(offsetof(InfoAttachment, number) == 8, "InfoAttachment number");
static_assert(offsetof(InfoAttachment, name) == 38, "InfoAttachment name");

// The name, read within its 80 bytes.
CString AttachmentName(const InfoAttachment& attachment);
// The extension of the name (".doc"), empty without one.
CString AttachmentExtension(const InfoAttachment& attachment);

// 0 for no data. The text is the data; with a record the old descriptors are freed, the count
// taken (the first slot for a record with an index number, else the slots used; at most 64,
// never below 0), as many 82-byte blocks as fit split off the end into descriptors, and the
// text ends with "\r\n".
int ParseInfoContent(const InfoIndexRecord* record, const uint8_t* data, int length, CString& text,
                     std::vector<InfoAttachment>& attachments);
