#include "tools/quoteserver/InfoPublishStore.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include "shared/market/PacketBytes.h"

namespace {

constexpr uint16_t kIndexA = 0x0501;
constexpr uint16_t kIndexB = 0x0502;
constexpr uint16_t kContent = 0x0503;
constexpr uint16_t kAttachment = 0x0507;
constexpr uint16_t kPublish = 0x0C06;
constexpr uint16_t kVoid = 0x0C08;
constexpr uint16_t kText = 0x0C0A;
constexpr size_t kHead = 20;
constexpr size_t kInfoRequest = 420;
constexpr size_t kTextAt = 36;
constexpr size_t kTextSize = 128;
constexpr size_t kPathAt = 228;
constexpr size_t kPathSize = 192;
constexpr size_t kRecord = 256;
constexpr size_t kTitleAt = 11;
constexpr size_t kRecordPathAt = 75;
constexpr size_t kColumnAt = 199;
constexpr size_t kStateAt = 203;
constexpr size_t kIdsAt = 211;
constexpr size_t kDepartmentAt = 231;
constexpr size_t kUserAt = 235;
constexpr size_t kKindAt = 255;
constexpr size_t kPartLengthAt = 260;
constexpr size_t kDataLengthsAt = 264;
constexpr size_t kContentAt = 284;
constexpr int32_t kVoidBit = 4;
constexpr int32_t kAuditedBit = 1;
constexpr int32_t kReturnedBit = 8;

// The columns and departments the server offers (GBK names, as the client's are).
const struct {
    int32_t group;
    const char* groupName;
    int32_t number;
    const char* name;
} kColumns[] = {{1, "研究", 5, "研究"}, {1, "快讯", 6, "快讯"}, {2, "公告", 7, "公告"}};
const struct {
    int32_t number;
    const char* name;
} kDepartments[] = {{12, "营业一部"}, {13, "营业二部"}};

std::string Field(const uint8_t* bytes, size_t size) { return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)); }

bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return false;
    }
    return ::MoveFileExA(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// The 420-byte request head as it came, the data length at 416 and the data.
std::vector<uint8_t> InfoAnswer(const uint8_t* request, const void* data, size_t size)
{
    std::vector<uint8_t> answer(request, request + kInfoRequest);
    PutValue<int32_t>(answer.data(), 416, static_cast<int32_t>(size));
    const auto* bytes = static_cast<const uint8_t*>(data);
    answer.insert(answer.end(), bytes, bytes + size);
    return answer;
}

// "C\N" of a request path: the number before and the one after the first backslash.
bool PathNumbers(const uint8_t* request, int32_t& column, long long& second)
{
    const std::string path = Field(request + kPathAt, kPathSize);
    const size_t slash = path.find('\\');
    if (slash == std::string::npos || slash == 0)
        return false;
    char* end = nullptr;
    column = static_cast<int32_t>(std::strtol(path.c_str(), &end, 10));
    if (end != path.c_str() + slash)
        return false;
    second = std::strtoll(path.c_str() + slash + 1, &end, 10);
    return *end == '\0' && end != path.c_str() + slash + 1;
}

}  // namespace

bool InfoPublishStore::Open(const std::string& dataFolder, std::string& why)
{
    folder_ = dataFolder + "publish\\";
    ::CreateDirectoryA(folder_.c_str(), nullptr);
    const std::string users = folder_ + "publishers.ini";
    std::vector<uint8_t> text;
    // The default of earlier runs granted no rights word: unchanged, it becomes today's.
    static const char kEarlierDefault[] = "# user=number,department of the publishers; * stands for any login user\r\n"
                                          "*=1001,12\r\n";
    const bool read = ReadFile(users, text);
    if (!read || std::string(text.begin(), text.end()) == kEarlierDefault) {
        // Any login (the demo's is an empty name) publishes with maintenance and publishing
        // rights and the second star rank.
        const char kDefault[] = "# user=number,department[,rights word] of the publishers; * stands for any login user\r\n"
                                "*=1001,12,0x52000000\r\n";
        if (!WriteFile(users, kDefault, sizeof kDefault - 1)) {
            why = "cannot write " + users;
            return false;
        }
        ReadFile(users, text);
    }
    std::istringstream lines(std::string(text.begin(), text.end()));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equal = line.find('=');
        const size_t comma = line.find(',', equal);
        if (line.empty() || line[0] == '#' || equal == std::string::npos || comma == std::string::npos)
            continue;
        const size_t third = line.find(',', comma + 1);
        Publisher& entry = publishers_[line.substr(0, equal)];
        entry.number = std::atoi(line.substr(equal + 1).c_str());
        entry.department = std::atoi(line.substr(comma + 1).c_str());
        entry.rights = third == std::string::npos
                           ? 0u
                           : static_cast<uint32_t>(std::strtoul(line.substr(third + 1).c_str(), nullptr, 0));
    }
    items_.clear();
    for (const auto& column : kColumns) {
        ::CreateDirectoryA(ColumnFolder(column.number).c_str(), nullptr);
        const size_t count = ReadIndex(column.number).size();
        for (size_t i = 0; i < count; ++i)
            items_.push_back({column.number, static_cast<int>(i)});
    }
    return true;
}

std::string InfoPublishStore::ColumnFolder(int32_t column) const { return folder_ + std::to_string(column) + "\\"; }

bool InfoPublishStore::Handles(const uint8_t* packet, size_t length)
{
    if (length < kHead)
        return false;
    const uint16_t type = ReadU16(packet);
    if (type == kPublish || type == kVoid)
        return true;
    if (type == kText) {
        // The graded service's text tables share the type: only the publisher's "Action=" lines
        // are this store's.
        const uint32_t body = ValueAt<uint32_t>(packet, 4);
        if (body < 8 || body > length - kHead)
            return false;
        const uint32_t size = ValueAt<uint32_t>(packet, kHead + 4);
        static const char kAction[] = "Action=";
        return size <= body - 8 && size >= sizeof kAction - 1 &&
               std::memcmp(packet + kHead + 8, kAction, sizeof kAction - 1) == 0;
    }
    if (type != kIndexA && type != kIndexB && type != kContent && type != kAttachment)
        return false;
    if (length < kInfoRequest)
        return false;
    const std::string text = Field(packet + kTextAt, kTextSize);
    return text.find("资讯类别") != std::string::npos && text.find("ServiceTree.ini") != std::string::npos;
}

const InfoPublishStore::Publisher* InfoPublishStore::Find(const std::string& user) const
{
    auto it = publishers_.find(user);
    if (it == publishers_.end())
        it = publishers_.find("*");
    return it == publishers_.end() ? nullptr : &it->second;
}

bool InfoPublishStore::IsPublisher(const std::string& user, int32_t& number, int32_t& department) const
{
    const Publisher* publisher = Find(user);
    if (publisher == nullptr)
        return false;
    number = publisher->number;
    department = publisher->department;
    return true;
}

uint32_t InfoPublishStore::RightsOf(const std::string& user) const
{
    const Publisher* publisher = Find(user);
    return publisher != nullptr ? publisher->rights : 0u;
}

std::vector<uint8_t> InfoPublishStore::Answer(const uint8_t* packet, size_t length, const std::string& user,
                                              std::string& what)
{
    if (!Handles(packet, length))
        return {};
    switch (ReadU16(packet)) {
    case kText: return TextAnswer(packet, length, what);
    case kPublish: return Publish(packet, length, user, what);
    case kVoid: return Void(packet, length, user, what);
    case kIndexA:
    case kIndexB: return IndexAnswer(packet, what);
    case kContent: return ContentAnswer(packet, what);
    case kAttachment: return AttachmentAnswer(packet, what);
    default: return {};
    }
}

// Request body: the asker's id, the text length and the action line; the answer echoes the id
// at 4 with the text's length at 16.
std::vector<uint8_t> InfoPublishStore::TextAnswer(const uint8_t* packet, size_t length, std::string& what) const
{
    const uint32_t body = ValueAt<uint32_t>(packet, 4);
    if (body < 8 || body > length - kHead)
        return {};
    const uint32_t owner = ValueAt<uint32_t>(packet, kHead);
    const uint32_t size = ValueAt<uint32_t>(packet, kHead + 4);
    if (size > body - 8)
        return {};
    const std::string action(reinterpret_cast<const char*>(packet) + kHead + 8, size);
    std::string text;
    if (action == "Action=getservicedetail\r\n") {
        text = "Action=getservicedetail\r\nerrorno=1\r\ncount=3\r\ngetservicedetail=";
        for (const auto& column : kColumns)
            text += std::to_string(column.group) + "|" + column.groupName + "|" + std::to_string(column.number) + "|" +
                    column.name + "|\x02";
    } else if (action == "Action=getdepartment\r\n") {
        text = "Action=getdepartment\r\nerrorno=1\r\ncount=2\r\ngetdepartment=";
        for (const auto& department : kDepartments)
            text += std::to_string(department.number) + "|" + department.name + "\x02";
    } else {
        what = "publishing: unknown text request";
        return {};
    }
    std::vector<uint8_t> answer(kHead, 0);
    PutValue<uint16_t>(answer.data(), 0, kText);
    PutValue<uint32_t>(answer.data(), 4, owner);
    PutValue<uint32_t>(answer.data(), 16, static_cast<uint32_t>(text.size()));
    answer.insert(answer.end(), text.begin(), text.end());
    what = "publishing: " + action.substr(7, action.size() - 9);
    return answer;
}

int32_t InfoPublishStore::ColumnOfTitle(const char* title, size_t size) const
{
    const std::string text(title, strnlen(title, size));
    if (text.empty() || text[0] != '[')
        return 0;
    const size_t close = text.find("] ");
    if (close == std::string::npos)
        return 0;
    const std::string name = text.substr(1, close - 1);
    for (const auto& column : kColumns)
        if (name == column.name)
            return column.number;
    return 0;
}

std::vector<std::vector<uint8_t>> InfoPublishStore::ReadIndex(int32_t column) const
{
    std::vector<uint8_t> bytes;
    std::vector<std::vector<uint8_t>> records;
    if (!ReadFile(folder_ + std::to_string(column) + ".idx", bytes))
        return records;
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord)
        records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecord));
    return records;
}

bool InfoPublishStore::WriteRecord(int32_t column, int index, const std::vector<uint8_t>& record) const
{
    std::vector<std::vector<uint8_t>> records = ReadIndex(column);
    if (index < 0 || static_cast<size_t>(index) > records.size())
        return false;
    if (static_cast<size_t>(index) == records.size())
        records.push_back(record);
    else
        records[static_cast<size_t>(index)] = record;
    std::vector<uint8_t> bytes;
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return WriteFile(folder_ + std::to_string(column) + ".idx", bytes.data(), bytes.size());
}

std::vector<uint8_t> InfoPublishStore::Publish(const uint8_t* packet, size_t length, const std::string& user,
                                               std::string& what)
{
    std::vector<uint8_t> answer(kHead + 4, 0);
    PutValue<uint16_t>(answer.data(), 0, kPublish);
    PutValue<uint32_t>(answer.data(), 4, 4);
    const uint32_t body = ValueAt<uint32_t>(packet, 4);
    const uint8_t* b = packet + kHead;
    int32_t number = 0, department = 0;
    if (body < 287 || body > length - kHead) {
        what = "publishing: a publish request whose lengths do not fit";
        return answer;
    }
    std::vector<uint8_t> record(b + 4, b + 4 + kRecord);
    if (!IsPublisher(user, number, department) || ValueAt<int32_t>(record.data(), kUserAt) != number) {
        what = "publishing: refused a publish request of another user";
        return answer;
    }
    const int32_t column = ColumnOfTitle(reinterpret_cast<const char*>(record.data() + kTitleAt), 64);
    const uint32_t part = ValueAt<uint32_t>(b, kPartLengthAt);
    uint64_t data = 0;
    for (int i = 0; i < 5; ++i)
        data += ValueAt<uint32_t>(b, kDataLengthsAt + 4 * i);
    if (column == 0 || static_cast<uint64_t>(kContentAt) + part + data + 1 > body) {
        what = "publishing: a publish request without a known column or whole parts";
        return answer;
    }
    const int index = static_cast<int>(ReadIndex(column).size());
    record[0] = 127;
    record[kKindAt] = 0;
    PutValue<int32_t>(record.data(), kColumnAt, column);
    PutValue<int32_t>(record.data(), kStateAt, 0);
    PutValue<int32_t>(record.data(), kDepartmentAt, department);
    std::memset(record.data() + kRecordPathAt, 0, 80);
    const std::string path = std::to_string(column) + "\\" + std::to_string(index);
    std::memcpy(record.data() + kRecordPathAt, path.data(), path.size());
    const std::string base = ColumnFolder(column) + std::to_string(index);
    bool ok = WriteFile(base + ".body", b + kContentAt, part);
    size_t at = kContentAt + part;
    for (int i = 0; i < 5 && ok; ++i) {
        const uint32_t size = ValueAt<uint32_t>(b, kDataLengthsAt + 4 * i);
        if (size == 0)
            continue;
        ok = WriteFile(base + "." + std::to_string(i), b + at, size);
        at += size;
    }
    if (!ok || !WriteRecord(column, index, record)) {
        what = "publishing: the item could not be stored";
        return answer;
    }
    items_.push_back({column, index});
    PutValue<uint32_t>(answer.data(), kHead, 1);
    what = "publishing: item " + std::to_string(items_.size()) + " in column " + std::to_string(column);
    return answer;
}

std::vector<uint8_t> InfoPublishStore::Void(const uint8_t* packet, size_t length, const std::string& user,
                                            std::string& what)
{
    const uint32_t body = ValueAt<uint32_t>(packet, 4);
    if (body < 264 || body > length - kHead)
        return {};
    const uint8_t* record = packet + kHead + 8;
    int32_t number = 0, department = 0;
    if (!IsPublisher(user, number, department) || ValueAt<int32_t>(record, kUserAt) != number ||
        ValueAt<int32_t>(record, kDepartmentAt) != department) {
        what = "publishing: refused a void request of another user";
        return {};
    }
    int32_t column = 0;
    long long index = 0;
    const std::string path = Field(record + kRecordPathAt, 80);
    if (std::sscanf(path.c_str(), "%d\\%lld", &column, &index) != 2)
        return {};
    std::vector<std::vector<uint8_t>> records = ReadIndex(column);
    if (index < 0 || static_cast<size_t>(index) >= records.size())
        return {};
    std::vector<uint8_t>& held = records[static_cast<size_t>(index)];
    const int32_t state = ValueAt<int32_t>(held.data(), kStateAt);
    if ((state & (kAuditedBit | 2)) != 0) {
        what = "publishing: an audited item is not voided";
        return {};
    }
    PutValue<int32_t>(held.data(), kStateAt, state | kVoidBit);
    WriteRecord(column, static_cast<int>(index), held);
    what = "publishing: voided " + path;
    return {};
}

std::vector<uint8_t> InfoPublishStore::IndexAnswer(const uint8_t* packet, std::string& what) const
{
    const std::string path = Field(packet + kPathAt, kPathSize);
    const int32_t column = std::atoi(path.c_str());
    std::vector<uint8_t> data(16, 0);
    for (const auto& record : ReadIndex(column))
        data.insert(data.end(), record.begin(), record.end());
    what = "publishing: index of column " + std::to_string(column);
    return InfoAnswer(packet, data.data(), data.size());
}

std::vector<uint8_t> InfoPublishStore::ContentAnswer(const uint8_t* packet, std::string& what) const
{
    int32_t column = 0;
    long long index = 0;
    std::vector<uint8_t> body;
    if (!PathNumbers(packet, column, index) || index < 0 ||
        !ReadFile(ColumnFolder(column) + std::to_string(index) + ".body", body))
        return InfoAnswer(packet, nullptr, 0);
    what = "publishing: content of " + std::to_string(column) + "\\" + std::to_string(index);
    return InfoAnswer(packet, body.data(), body.size());
}

std::vector<uint8_t> InfoPublishStore::AttachmentAnswer(const uint8_t* packet, std::string& what) const
{
    int32_t column = 0;
    long long id = 0;
    if (!PathNumbers(packet, column, id) || id == 0)
        return InfoAnswer(packet, nullptr, 0);
    const std::vector<std::vector<uint8_t>> records = ReadIndex(column);
    for (size_t index = 0; index < records.size(); ++index)
        for (int slot = 0; slot < 5; ++slot)
            if (ValueAt<int32_t>(records[index].data(), kIdsAt + 4 * slot) == static_cast<int32_t>(id)) {
                std::vector<uint8_t> data;
                ReadFile(ColumnFolder(column) + std::to_string(index) + "." + std::to_string(slot), data);
                what = "publishing: attachment " + std::to_string(slot) + " of " + std::to_string(column) + "\\" +
                       std::to_string(index);
                return InfoAnswer(packet, data.data(), data.size());
            }
    return InfoAnswer(packet, nullptr, 0);
}

std::string InfoPublishStore::Audit(int number)
{
    if (number < 1 || static_cast<size_t>(number) > items_.size())
        return "error: no item " + std::to_string(number);
    const Item item = items_[static_cast<size_t>(number - 1)];
    std::vector<std::vector<uint8_t>> records = ReadIndex(item.column);
    if (static_cast<size_t>(item.index) >= records.size())
        return "error: the item's record is gone";
    std::vector<uint8_t>& record = records[static_cast<size_t>(item.index)];
    PutValue<int32_t>(record.data(), kStateAt, (ValueAt<int32_t>(record.data(), kStateAt) & ~kReturnedBit) | kAuditedBit);
    return WriteRecord(item.column, item.index, record) ? "ok" : "error: the index could not be written";
}

std::string InfoPublishStore::Return(int number, const std::string& note)
{
    if (number < 1 || static_cast<size_t>(number) > items_.size())
        return "error: no item " + std::to_string(number);
    const Item item = items_[static_cast<size_t>(number - 1)];
    std::vector<std::vector<uint8_t>> records = ReadIndex(item.column);
    if (static_cast<size_t>(item.index) >= records.size())
        return "error: the item's record is gone";
    std::vector<uint8_t>& record = records[static_cast<size_t>(item.index)];
    PutValue<int32_t>(record.data(), kStateAt, kReturnedBit);
    // The note goes into the body as a return-note signature, before the "\r\n" and directory.
    const std::string base = ColumnFolder(item.column) + std::to_string(item.index) + ".body";
    std::vector<uint8_t> body;
    if (ReadFile(base, body)) {
        int count = 0;
        for (int slot = 0; slot < 5; ++slot)
            count += ValueAt<int32_t>(record.data(), kIdsAt + 4 * slot) != 0 ? 1 : 0;
        const size_t tail = 2 + 82 * static_cast<size_t>(count);
        if (body.size() >= tail) {
            uint8_t sign[70] = {'K', 'O', 'V', 'A', 'R', 1, 2, 'Z', 'Q', 2};
            std::memcpy(sign + 10, "退回", std::strlen("退回"));
            std::memcpy(sign + 30, note.data(), std::min<size_t>(note.size(), 40));
            body.insert(body.end() - static_cast<std::ptrdiff_t>(tail), sign, sign + sizeof sign);
            WriteFile(base, body.data(), body.size());
        }
    }
    return WriteRecord(item.column, item.index, record) ? "ok" : "error: the index could not be written";
}
