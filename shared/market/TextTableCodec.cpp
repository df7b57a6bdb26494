#include "shared/market/TextTableCodec.h"
#include <bit>
#include <cstdlib>
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "shared/market/TextFields.h"

namespace {

constexpr uint32_t SwapBytes(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Rotation amounts of the head's check word, shared with the servers.
constexpr int kLengthWordRotation = 7;
constexpr int kSecondWordRotation = 13;
constexpr int kFunctionAnswerHead = 35;
constexpr int16_t kLongHeadFunction = -30000;
constexpr int kLongHeadTextAt = 563;

std::vector<std::string> SplitFields(const char* text, int length, char separator)
{
    std::vector<std::string> fields;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == separator) {
            fields.emplace_back(text + start, static_cast<size_t>(i - start));
            start = i + 1;
        }
    }
    fields.emplace_back(text + start, static_cast<size_t>(length - start));
    return fields;
}

void SetError(CString* error, const char* text)
{
    if (error != nullptr)
        *error = text;
}

std::string Converted(char conversion, const CString& value)
{
    switch (conversion) {
    case 'd':
    case 'D': return std::to_string(std::atoi(value.GetString()));
    case 's':
    case 'S': return value.GetString();
    case 'c':
    case 'C': return value.IsEmpty() ? std::string(1, '0') : std::string(1, value.GetString()[0]);
    default: return std::string();
    }
}

}  // namespace

int BuildTextTableRequest(const std::vector<CString>& values, const CString& format, std::vector<uint8_t>& out,
                          uint32_t requesterTag, uint16_t function)
{
    const std::vector<std::string> pieces = SplitFields(format.GetString(), format.GetLength(), '%');
    if (values.empty() || pieces.size() <= values.size())
        return 0;
    std::string text = pieces[0];
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string& piece = pieces[i + 1];
        const char conversion = piece.empty() ? 0 : piece[0];
        if (std::strchr("dDsScC", conversion) == nullptr || conversion == 0)
            continue;
        text += Converted(conversion, values[i]) + piece.substr(1);
    }
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        flat += text[i] == ',' ? kTableFieldSeparator : text[i];
    }
    std::vector<uint8_t> record;
    const int recordLength = BuildInfoTextRecord(function, flat, record);
    return BuildInfoTextPacket(record.data(), recordLength, out, requesterTag);
}

int BuildInfoTextRecord(uint16_t function, const std::string& text, std::vector<uint8_t>& out)
{
    InfoTextRecord head{{1, 0, 1, 0}, function, {8, 8, 8, 8}, 0, static_cast<uint32_t>(text.size()), 0};
    out.assign(sizeof head + text.size(), 0);
    std::memcpy(out.data(), &head, sizeof head);
    std::memcpy(out.data() + sizeof head, text.data(), text.size());
    return static_cast<int>(out.size());
}

int BuildInfoTextPacket(const uint8_t* record, int recordLength, std::vector<uint8_t>& out, uint32_t requesterTag)
{
    // The packet's size field is 16 bits wide: a longer record cannot be sent.
    if (record == nullptr || recordLength <= 0 || recordLength + kInfoTextPacketHead > 0xFFFF)
        return 0;
    out.assign(static_cast<size_t>(recordLength) + kInfoTextPacketHead, 0);
    PutValue<uint16_t>(out.data(), 0, kInfoTextPacketType);
    PutValue<uint32_t>(out.data(), 4, requesterTag);
    PutValue<uint16_t>(out.data(), 16, static_cast<uint16_t>(out.size()));
    PutValue<uint32_t>(out.data(), 20, static_cast<uint32_t>(recordLength));
    std::memcpy(out.data() + kInfoTextPacketHead, record, static_cast<size_t>(recordLength));
    return static_cast<int>(out.size());
}

uint32_t TextTableCheckWord(uint32_t lengthWord, uint32_t secondWord)
{
    return std::rotl(secondWord, kSecondWordRotation) ^ std::rotl(lengthWord, kLengthWordRotation);
}

int VerifyReplyPacket(TextTableColumns& columns, const uint8_t* block, int length, CString* error)
{
    if (block == nullptr || length < 0)
        return -1;
    if (length >= 4 && std::memcmp(block, "2003", 4) == 0) {
        if (length < 8)
            return -1;
        if (ValueAt<uint32_t>(block, 4) != static_cast<uint32_t>(length - 8)) {
            SetError(error, "Worning!!!!");
            return -2;
        }
        block += 8;
        length -= 8;
    }
    if (length < 16) {
        SetError(error, "数据Tcp头长度错误");
        return -3;
    }
    const uint32_t lengthWord = ValueAt<uint32_t>(block, 4);
    if (ValueAt<uint32_t>(block, 12) != TextTableCheckWord(lengthWord, ValueAt<uint32_t>(block, 8))) {
        SetError(error, "数据头校验错误");
        return -4;
    }
    // The record head must be present as well before its fields are read.
    if (SwapBytes(lengthWord) < sizeof(InfoTextRecord) || !FitsIn(length, 16, sizeof(InfoTextRecord))) {
        SetError(error, "数据包Packet数据长度错误");
        return -5;
    }
    InfoTextRecord head;
    std::memcpy(&head, block + 16, sizeof head);
    if (static_cast<int16_t>(head.function) == kLongHeadFunction) {
        if (length > kLongHeadTextAt)
            return ParseTableReply(columns, head.errorCode, reinterpret_cast<const char*>(block + kLongHeadTextAt),
                                   length - kLongHeadTextAt, error);
        SetError(error, "验证(-30000)长度错误");
        return -10;
    }
    const uint32_t room = static_cast<uint32_t>(length - kFunctionAnswerHead);
    const uint32_t claimed = head.textLength;  // a packed field: read it by value, never through a reference
    const int textLength = static_cast<int>(claimed < room ? claimed : room);
    return ParseTableReply(columns, head.errorCode, reinterpret_cast<const char*>(block + kFunctionAnswerHead),
                           textLength, error);
}

int ParseTableReply(TextTableColumns& columns, int32_t errorCode, const char* text, int textLength, CString* error)
{
    // The answer's fields as every text-table reader splits them: a separator at the very
    // end adds no field.
    std::vector<std::string> fields;
    if (text != nullptr && textLength > 0)
        SplitTextFields(std::string(text, static_cast<size_t>(textLength)), fields,
                        std::string(1, kTableFieldSeparator));
    if (fields.size() < 2) {
        if (fields.size() == 1)
            SetError(error, fields[0].c_str());
        return -99;
    }
    const long long c = std::atoll(fields[0].c_str());
    const long long r = std::atoll(fields[1].c_str());
    if (c < 1) {
        SetError(error, "行列返回错误！");
        return -1;
    }
    // A table whose last value is empty and not ended by a separator ends in one: read so, the
    // separator ends that empty value.
    if (static_cast<long long>(fields.size() - 2) / c != r + 1 && text[textLength - 1] == kTableFieldSeparator)
        fields.emplace_back();
    // A negative row count would pass the division test with too few fields, and counts
    // past the fields would overflow it.
    const long long available = static_cast<long long>(fields.size() - 2);
    if (r < 0 || r >= available || c > available || available / c != r + 1 || available < c * (r + 1)) {
        SetError(error, "行列返回错误！");
        return -99;
    }
    // From here the fields hold every name and value the counts name.
    const size_t columnsCount = static_cast<size_t>(c);
    for (size_t j = 0; j < columnsCount; ++j)
        columns[fields[2 + j]] = {};
    for (size_t k = 1; k <= static_cast<size_t>(r); ++k)
        for (size_t j = 0; j < columnsCount; ++j)
            columns[fields[2 + j]].push_back(fields[2 + j + columnsCount * k]);
    if (errorCode == 0)
        return 0;
    auto info = columns.find("error_info");
    if (info != columns.end() && !info->second.empty())
        SetError(error, info->second[0].c_str());
    return errorCode;
}

std::vector<uint8_t> BuildTextTableAnswerBlock(uint16_t function, const std::string& text, int32_t errorCode)
{
    std::vector<uint8_t> record;
    BuildInfoTextRecord(function, text, record);
    PutValue<int32_t>(record.data(), offsetof(InfoTextRecord, errorCode), errorCode);
    std::vector<uint8_t> block(16 + record.size(), 0);
    const uint32_t lengthWord = SwapBytes(static_cast<uint32_t>(record.size()));
    const uint32_t second = 0x5A17C3E1u;
    PutValue<uint32_t>(block.data(), 4, lengthWord);
    PutValue<uint32_t>(block.data(), 8, second);
    PutValue<uint32_t>(block.data(), 12, TextTableCheckWord(lengthWord, second));
    std::memcpy(block.data() + 16, record.data(), record.size());
    return block;
}
