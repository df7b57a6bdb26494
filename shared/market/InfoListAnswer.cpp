#include "shared/market/InfoListAnswer.h"
#include <cstring>
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr int kGroupedTitleChars = 62;

bool HasTag(const uint8_t* data, int length, const char* tag)
{
    const int size = static_cast<int>(std::strlen(tag));
    return length >= size && std::memcmp(data, tag, static_cast<size_t>(size)) == 0;
}

const char* PatternOfKind(int kind)
{
    switch (kind) {
    case 80: return "%sF10资讯路径";
    case 96: return "%s分时资讯路径";
    case 101: return "%s特色资讯路径";
    case 105: return "%s盘后资讯路径";
    default: return nullptr;
    }
}

}  // namespace

const uint8_t* ReadNewsHeader(const uint8_t* data, int length, int* count)
{
    if (count != nullptr)
        *count = 0;
    if (data == nullptr || length < 0)
        return nullptr;
    int start = 0;
    if (HasTag(data, length, "zqinfo") || HasTag(data, length, "VUZIDUZO") || HasTag(data, length, "NewsSend")) {
        if (length < 16 || (length - 16) % kInfoItemSize != 0)
            return nullptr;
        start = 16;
    } else if (length % kInfoItemSize == 16) {
        start = 16;
    } else if (length % kInfoItemSize != 0) {
        return nullptr;
    }
    if (count != nullptr)
        *count = (length - start) / kInfoItemSize;
    return data + start;
}

int OnInfoListAnswer(int kind, const CommNotify* record, std::vector<InfoItemCopy>* plain,
                     std::vector<InfoGroup>* grouped, int flag)
{
    const char* pattern = kind == kReportInfoKind ? "%s报表资讯路径" : PatternOfKind(kind);
    if ((plain == nullptr && grouped == nullptr && flag == 0) || pattern == nullptr || record == nullptr ||
        record->subKind != kCommComplete || record->data == nullptr)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(record->data);
    const int length = record->done;
    if (!FitsIn(length, kInfoAnswerDataAt, 0))
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type != 0x0501 && type != 0x0502)
        return 0;
    // A key text without its NUL inside its field is read as the whole field.
    const char* text = reinterpret_cast<const char*>(packet + kInfoAnswerTextAt);
    CString fields[4];
    ReadInfoPath(CString(text, static_cast<int>(strnlen(text, kInfoRequestTextSize))), fields[0], fields[1],
                 fields[2], fields[3]);
    if (fields[0].IsEmpty() || fields[0].CompareNoCase(pattern) != 0)
        return 0;
    const int32_t size = ValueAt<int32_t>(packet, kInfoAnswerLengthAt);
    if (size < 0 || !FitsIn(length, kInfoAnswerDataAt, static_cast<size_t>(size)))
        return 0;
    if (kind == kReportInfoKind)
        return ParseReportInfoList(reinterpret_cast<const char*>(packet + kInfoAnswerDataAt), size,
                                   &GetReportInfoSet()) != 0 ? 1 : 0;
    int count = 0;
    const uint8_t* first = ReadNewsHeader(packet + kInfoAnswerDataAt, size, &count);
    if (first == nullptr)
        return 0;
    if (plain != nullptr)
        plain->clear();
    int32_t lastDate = 0;
    bool dated = false;
    for (int i = 0; i < count; ++i) {
        InfoItemCopy copy;
        std::memcpy(copy.data(), first + static_cast<size_t>(i) * kInfoItemSize, kInfoItemSize);
        if (plain != nullptr)
            plain->push_back(copy);
        const int32_t date = ItemOf(copy).date;
        if (grouped == nullptr || date == 0)
            continue;
        const auto* title = reinterpret_cast<const char*>(copy.data() + kInfoItemTitleAt);
        if (strnlen(title, sizeof(InfoItem::title)) > kGroupedTitleChars)
            copy[kInfoItemTitleAt + kGroupedTitleChars] = 0;
        if (!dated || date != lastDate)
            grouped->push_back(InfoGroup{date, {}});
        dated = true;
        lastDate = date;
        grouped->back().items.push_back(copy);
    }
    return 1;
}

int ParseReportInfoList(const char* text, int length, CMapStringToString* set)
{
    if (text == nullptr || length < 1 || set == nullptr)
        return 0;
    set->RemoveAll();
    int at = 0;
    while (at < length) {
        int end = at;
        while (end + 1 < length && !(text[end] == '\r' && text[end + 1] == '\n'))
            ++end;
        if (end + 1 >= length)
            end = length;
        set->SetAt(CString(text + at, end - at), "");
        at = end + 2;
    }
    return 130;
}

CMapStringToString& GetReportInfoSet()
{
    static auto* set = new CMapStringToString;
    return *set;
}
