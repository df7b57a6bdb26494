/*
 * Builds and recognises the 70-byte signature as raw bytes, with the packed struct itself as the
 * stored layout, so moving or resizing a field changes the stored form.
 */
#include "tickdesk/infoservice/InfoSignRecord.h"
#include <cstring>

namespace {

constexpr char kSignHead[9] = {'K', 'O', 'V', 'A', 'R', 0x01, 0x02, 'Z', 'Q'};

void CopyBounded(char* to, size_t size, const char* from)
{
    // A name of 20 bytes or more fills its field with no zero at the end, so readers must stop at
    // the field's size.
    if (from != nullptr)
        std::memcpy(to, from, strnlen(from, size));
}

}  // namespace

bool IsSignRecord(const void* bytes)
{
    return bytes != nullptr && std::memcmp(bytes, kSignHead, sizeof kSignHead) == 0;
}

void FillSignRecord(InfoSignRecord& record, uint8_t kind, const char* name, const char* text)
{
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.head, kSignHead, sizeof kSignHead);
    record.kind = kind;
    CopyBounded(record.name, sizeof record.name, name);
    CopyBounded(record.text, sizeof record.text, text);
}

std::string FormatSignRecord(const InfoSignRecord& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}
