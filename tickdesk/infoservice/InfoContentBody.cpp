/*
 * Takes a content body apart from its end: first the attachment directory, whose size follows from
 * the index record, then the sign records in front of it, and what remains is the text.
 * ParseInfoContent sets text to the whole body first and shortens it as parts are recognised, so a
 * body without them still gives its text.
 */
#include "tickdesk/infoservice/InfoContentBody.h"
#include <cstring>
#include "tickdesk/infoservice/InfoIndexFields.h"

namespace {

// The record's attachment count; the count field is read only as far as the record's five
// id fields go.
int RecordAttachmentCount(const InfoIndexRecord& record)
{
    if (InfoRecordCountFlag(record) == 0)
        return CountRecordAttachments(record);
    // With the flag set, the first id slot is read as the count and held between 0 and
    // kAttachmentSlots.
    const int32_t count = InfoRecordAttachmentId(record, 0);
    if (count < 0)
        return 0;
    return count > InfoIndexField::kAttachmentSlots ? InfoIndexField::kAttachmentSlots : count;
}

// Returns the offset where the directory starts, which is length itself when there are no
// attachments. Zero or less means the announced directory leaves no room for text; text is then
// unchanged and the list empty.
int64_t SplitDirectory(const InfoIndexRecord& record, const uint8_t* data, int length, std::string& text,
                       AttachmentList& attachments)
{
    attachments.clear();
    const int count = RecordAttachmentCount(record);
    const int64_t n = static_cast<int64_t>(length) - static_cast<int64_t>(kAttachmentDirectoryEntry) * count;
    if (count <= 0 || n <= 0)
        return n;
    text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
    text += "\r\n";
    for (int i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(data + n + static_cast<int64_t>(kAttachmentDirectoryEntry) * i);
        attachments.push_back(AttachmentEntry::MakeStub(static_cast<uint32_t>(InfoRecordAttachmentId(record, i)), i,
                                                        name, AttachmentEntry::kNameSize));
    }
    return n;
}

}  // namespace

int ParseInfoContent(const InfoIndexRecord* record, const uint8_t* data, int length, std::string& text,
                     AttachmentList* attachments, InfoSignRecord* authorRecord, InfoSignRecord* returnRecord)
{
    if (data == nullptr || length < 1)
        return 0;
    text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    int64_t n = 0;
    if (record != nullptr) {
        // A caller that wants no list still needs the directory cut from the text, so the entries
        // go to a scratch list.
        AttachmentList scratch;
        n = SplitDirectory(*record, data, length, text, attachments != nullptr ? *attachments : scratch);
    }
    if (authorRecord == nullptr || returnRecord == nullptr)
        return 1;
    // Sign records are looked for two bytes before the directory or the body's end: a 500-byte
    // body without a directory starts at 498.
    int64_t end = n > 0 ? n - 2 : static_cast<int64_t>(length) - 2;
    constexpr int64_t kSign = sizeof(InfoSignRecord);
    // Walks towards the front, one record at a time, until a block is no sign record. Other kinds
    // are passed over but still cut from the text; of two records of one kind, the one nearer the
    // front is kept.
    while (end >= kSign) {
        const uint8_t* block = data + end - kSign;
        if (!IsSignRecord(block))
            break;
        const uint8_t kind = block[offsetof(InfoSignRecord, kind)];
        if (kind == kSignAuthor)
            std::memcpy(authorRecord, block, sizeof(InfoSignRecord));
        else if (kind == kSignReturnNote)
            std::memcpy(returnRecord, block, sizeof(InfoSignRecord));
        end -= kSign;
    }
    // Rebuilds text from the raw bytes, which also drops the line end SplitDirectory added. When
    // end is not above zero, the earlier text stands.
    if (end > 0)
        text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(end));
    return 1;
}
