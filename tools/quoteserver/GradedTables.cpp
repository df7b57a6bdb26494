#include "tools/quoteserver/GradedTables.h"
#include <windows.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"

namespace {

constexpr char kSeparator = 0x01;
constexpr size_t kRecordAt = 24;
constexpr size_t kRecordHead = 19;

// Each file: the column names on the first line, then a row a line, fields split by tabs.
const struct {
    uint16_t function;
    const char* text;
} kDefaultTables[] = {
    {20054,
     "l_service_no\tvc_service_site\tvc_service_name\tvc_service_type\tvc_service_content\tl_color\tl_crc_zx\tl_title\n"
     "101\t1\t晨会纪要\t研究\t每个交易日开盘前的晨会要点\t0\t0\t1\n"
     "102\t2\t个股点评\t研究\t重点个股的盘中点评\t0\t0\t1\n"
     "111\t11\t宏观策略\t研究\t宏观经济与市场策略\t0\t0\t1\n"
     "112\t12\t行业研究\t研究\t行业景气与公司比较\t0\t0\t1\n"
     "121\t121\t医药行业\t研究\t医药行业的月度跟踪\t0\t0\t1\n"},
    {20105,
     "l_reservation_no\tvc_reservation_name\tvc_comments\n"
     "1\t一对一投资咨询\t投资顾问电话回访, 解答您的投资问题\n"
     "2\t投资策略讲座\t每周六下午在营业部举办的策略讲座\n"
     "3\t新股申购提醒\t新股发行前一天短信提醒\n"},
    {20100, "error_no\terror_info\n0\t预约成功\n"},
    {20098, "error_no\terror_info\n0\t谢谢\n"},
};

std::vector<std::string> SplitLine(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    if (!line.empty() && line.back() == separator)
        fields.emplace_back();
    return fields;
}

// A value for the table: no separator and no comma of it reaches the client.
std::string Clean(std::string value)
{
    for (char& c : value)
        if (c == kSeparator || c == '\r')
            c = ' ';
    return value;
}

std::string ErrorTable(int32_t flag, const std::string& text)
{
    return "2\x01" "1\x01" "error_no\x01" "error_info\x01" + std::to_string(flag) + "\x01" + Clean(text) + "\x01";
}

}  // namespace

bool GradedTables::Open(const std::string& dataFolder, std::string& why)
{
    folder_ = dataFolder + "graded\\";
    ::CreateDirectoryA(folder_.c_str(), nullptr);
    for (const auto& table : kDefaultTables) {
        const std::string path = folder_ + std::to_string(table.function) + ".txt";
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        std::ofstream out(path, std::ios::binary);
        out << table.text;
        if (!out) {
            why = "cannot write " + path;
            return false;
        }
    }
    return true;
}

std::string GradedTables::TableText(uint16_t function) const
{
    std::ifstream in(folder_ + std::to_string(function) + ".txt", std::ios::binary);
    std::string line;
    std::vector<std::vector<std::string>> lines;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(SplitLine(line, '\t'));
    }
    if (lines.empty() || lines[0].empty())
        return std::string();
    const size_t columns = lines[0].size();
    std::string text = std::to_string(columns) + kSeparator + std::to_string(lines.size() - 1) + kSeparator;
    for (const auto& row : lines) {
        for (size_t i = 0; i < columns; ++i)
            text += Clean(i < row.size() ? row[i] : std::string()) + kSeparator;
    }
    return text;
}

void GradedTables::SetNextError(uint16_t function, int32_t flag, const std::string& text)
{
    nextErrors_[function] = {flag, text};
}

std::vector<uint8_t> GradedTables::Answer(const uint8_t* packet, size_t length, uint16_t& function,
                                          std::string* requestText)
{
    function = 0;
    if (packet == nullptr || length < kRecordAt + kRecordHead)
        return {};
    const uint32_t recordLength = ValueAt<uint32_t>(packet, 20);
    if (recordLength < kRecordHead || recordLength > length - kRecordAt)
        return {};
    const uint8_t* record = packet + kRecordAt;
    function = ValueAt<uint16_t>(record, 4);
    const uint32_t textLength = ValueAt<uint32_t>(record, 11);
    if (textLength > recordLength - kRecordHead)
        return {};
    const std::string request(reinterpret_cast<const char*>(record + kRecordHead), textLength);
    if (requestText != nullptr)
        *requestText = request;
    // The page frame's two-column check of 20054 is another dialogue: only the column
    // dialog's three-column request is answered here.
    if (function == 20054 && request.rfind("3\x01", 0) != 0)
        return {};
    std::string text;
    int32_t flag = 0;
    if (auto error = nextErrors_.find(function); error != nextErrors_.end()) {
        flag = error->second.first;
        text = flag > 0 ? ErrorTable(flag, error->second.second) : error->second.second;
        nextErrors_.erase(error);
    }
    if (flag == 0)
        text = TableText(function);
    if (text.empty())
        return {};
    const std::vector<uint8_t> block = BuildTextTableAnswerBlock(function, text, flag);
    std::vector<uint8_t> answer(28, 0);
    PutValue<uint16_t>(answer.data(), 0, kInfoTextPacketType);
    PutValue<uint32_t>(answer.data(), 4, ValueAt<uint32_t>(packet, 4));
    PutValue<uint32_t>(answer.data(), 16, static_cast<uint32_t>(block.size() + 8));
    std::memcpy(answer.data() + 20, "2003", 4);
    PutValue<uint32_t>(answer.data(), 24, static_cast<uint32_t>(block.size()));
    answer.insert(answer.end(), block.begin(), block.end());
    return answer;
}
