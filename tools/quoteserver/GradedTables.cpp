#include "tools/quoteserver/GradedTables.h"
#include <windows.h>
#include <cstdlib>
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
    // The grade wizard's tables: the user, three grades of the department with their fees
    // and agreements (0x03 a line break), which grade reads which column (site codes of one
    // and two characters), the highest grade the assets allow and the application's result.
    {20056,
     "l_depart_no\tvc_user_no\tvc_user_name\tvc_depart_name\tl_open_star\tl_date_zx\tl_hq_depart\tl_getzx_count\t"
     "l_getzx_date\tvc_remind_info\tl_pass\tl_falg\tl_zb_appliction\tl_vip_appliction\tvc_rank_no\tvc_applicate_rank\n"
     "10000\tdemo01\t演示用户\t演示营业部\t1\t0\t0\t0\t0\t\t1\t0\t1\t1\t3|2|普通\t3|3|高级\n"},
    {20012,
     "l_depart_no\tl_rank_no\tc_index_type\tl_rank_type\tvc_rank_name\ten_index_max\ten_index_min\ten_rank_fee\t"
     "en_rank_fee1\ten_rank_fee2\ten_rank_fee3\tl_rank_ts\tvc_agreement\ten_commision\tl_level\n"
     "10000\t2\t1\t3\t普通\t10\t0\t0\t0\t0\t0\t0\t普通等级协议\x03免费浏览资讯标题\t0\t1\n"
     "10000\t3\t1\t3\t高级\t50\t10\t1200\t650\t350\t0\t0\t高级等级协议\x03按期缴费后浏览全文\t0\t2\n"
     "10000\t4\t2\t3\t贵宾\t500\t50\t3000\t1600\t900\t0\t0\t贵宾等级协议\x03全部栏目全文\t0\t3\n"},
    {20037,
     "l_depart_no\tl_rank_no\tvc_rank_name\tl_service_no\tl_title\tvc_service_name\tvc_kind_link\t"
     "vc_service_site\tvc_service_type\tvc_service_content\n"
     "10000\t2\t普通\t101\t0\t晨会纪要\t\t1\t研究\t每个交易日开盘前的晨会要点\n"
     "10000\t3\t高级\t101\t1\t晨会纪要\t\t1\t研究\t每个交易日开盘前的晨会要点\n"
     "10000\t3\t高级\t102\t0\t个股点评\t\t2\t研究\t重点个股的盘中点评\n"
     "10000\t4\t贵宾\t101\t1\t晨会纪要\t\t1\t研究\t每个交易日开盘前的晨会要点\n"
     "10000\t4\t贵宾\t102\t1\t个股点评\t\t2\t研究\t重点个股的盘中点评\n"
     "10000\t4\t贵宾\t111\t1\t宏观策略\t\t11\t研究\t宏观经济与市场策略\n"},
    {20111, "vc_answer\tvc_applicate_rank\n0\t3|3|高级\n"},
    {20030, "error_no\terror_info\n0\t申请成功\n"},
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

// The client chooses fee and rank from the server's own tables; an application whose rank is
// not in the grade table, or whose fee differs from the table's for the period, is refused.
bool GradedTables::ApplicationMatchesTables(const std::string& request) const
{
    const std::vector<std::string> fields = SplitLine(request, kSeparator);
    if (fields.size() < 22 || fields[0] != "10")
        return false;
    const std::string& feeType = fields[14];
    const std::string& fee = fields[15];
    const std::string& rank = fields[18];
    const std::string& serviceType = fields[20];
    const std::vector<std::string> grades = SplitLine(TableText(20012), kSeparator);
    if (grades.size() < 2)
        return false;
    const size_t columns = static_cast<size_t>(std::atoi(grades[0].c_str()));
    const size_t rows = static_cast<size_t>(std::atoi(grades[1].c_str()));
    if (columns == 0 || grades.size() < 2 + columns * (rows + 1))
        return false;
    auto column = [&](const char* name) {
        for (size_t c = 0; c < columns; ++c)
            if (grades[2 + c] == name)
                return c;
        return columns;
    };
    const size_t rankAt = column("l_rank_no");
    const char* feeName = feeType == "2" ? "en_rank_fee2" : feeType == "3" ? "en_rank_fee1" : "en_rank_fee";
    const size_t feeAt = column(feeName);
    if (rankAt == columns || feeAt == columns)
        return false;
    for (size_t r = 1; r <= rows; ++r) {
        const std::string* row = &grades[2 + r * columns];
        if (row[rankAt] != rank)
            continue;
        if (serviceType == "1")
            return feeType == "1" && fee.empty();
        return serviceType == "2" && (feeType == "2" || feeType == "3" || feeType == "4") && fee == row[feeAt];
    }
    return false;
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
    if (function == 20030 && !ApplicationMatchesTables(request)) {
        flag = 1;
        text = ErrorTable(flag, "申请的费用或等级与等级表不符");
    }
    if (auto error = nextErrors_.find(function); error != nextErrors_.end()) {
        flag = error->second.first;
        text = flag > 0 ? ErrorTable(flag, error->second.second) : error->second.second;
        nextErrors_.erase(error);
    }
    if (flag == 0 && text.empty())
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
