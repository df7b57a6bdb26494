#include "tickdesk/pages/FinanceReport.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
const FinanceField kFields[kFinanceFieldCount] = {
    {"应收款", 1000, "千元"},       {"备用", 1000000, "百万"},     {"总股本", 10000, "万股"},
    {"国家股", 10000, "万股"},      {"发起人法人股", 10000, "万股"}, {"法人股", 10000, "万股"},
    {"B股", 10000, "万股"},         {"H股", 10000, "万股"},        {"流通A股", 10000, "万股"},
    {"职工股", 10000, "万股"},      {"A2转配股", 10000, "万股"},   {"总资产", 1000, "千元"},
    {"流动资产", 1000, "千元"},     {"固定资产", 1000, "千元"},    {"无形资产", 1000, "千元"},
    {"长期投资", 1000, "千元"},     {"流动负债", 1000, "千元"},    {"长期负债", 1000, "千元"},
    {"资本公积金", 1000, "千元"},   {"每股公积金", 1, "元"},       {"股东权益", 1000, "千元"},
    {"主营收入", 1000, "千元"},     {"主营利润", 1000, "千元"},    {"其他利润", 1000, "千元"},
    {"营业利润", 1000, "千元"},     {"投资收益", 1000, "千元"},    {"补贴收入", 1000, "千元"},
    {"营业外收支", 1000, "千元"},   {"上年损益调整", 1000, "千元"}, {"利润总额", 1000, "千元"},
    {"税后利润", 1000, "千元"},     {"净利润", 1000, "千元"},      {"未分配利润", 1000, "千元"},
    {"每股未分配", 1, "元"},        {"每股收益", 1, "元"},         {"每股净资产", 1, "元"},
    {"调整每股收益", 1, "元"},      {"股东权益比", 1, "％"},       {"资产收益率", 1, "％"},
};
const int kItemOrder[kFinanceViewItems] = {1, 22, 30, 23, 31, 32, 12, 19, 20, 35, 36, 37, 21, 26, 38, 39, 16, 17, 18};
const COLORREF kBarColours[11] = {RGB(0, 128, 0),   RGB(58, 110, 212), RGB(192, 192, 0), RGB(128, 0, 192),
                                  RGB(0, 128, 128), RGB(255, 0, 255),  RGB(128, 128, 0), RGB(0, 128, 128),
                                  RGB(255, 128, 64), RGB(128, 9, 9),   RGB(0, 255, 255)};

int YearOf(const FinanceReportRecord& record) { return record.date / 10000; }
}  // namespace

const FinanceField* FinanceFieldOf(int n) { return n >= 1 && n <= kFinanceFieldCount ? &kFields[n - 1] : nullptr; }

FinanceUnitDescriptor FinanceUnitOf(int n)
{
    FinanceUnitDescriptor unit;
    if (const FinanceField* field = FinanceFieldOf(n)) {
        unit.divisor = field->divisor;
        std::strncpy(unit.unit, field->unit, sizeof(unit.unit) - 1);
    }
    return unit;
}

int FinanceItemField(int index) { return index >= 0 && index < kFinanceViewItems ? kItemOrder[index] : 0; }

COLORREF FinanceBarColour(int index) { return kBarColours[((index % 11) + 11) % 11]; }

std::array<uint8_t, kFinanceRequestSize> BuildFinanceRequest(const StockKey& key, uint8_t sequence, uint32_t requester)
{
    std::array<uint8_t, kFinanceRequestSize> bytes{};
    const uint16_t type = kFinanceRequestType;
    const uint16_t count = 1;
    std::memcpy(&bytes[0], &type, 2);
    bytes[2] = sequence;
    std::memcpy(&bytes[4], &requester, 4);
    std::memcpy(&bytes[8], &key, sizeof(StockKey));
    std::memcpy(&bytes[16], &count, 2);
    std::memcpy(&bytes[20], &key, sizeof(StockKey));
    return bytes;
}

bool ParseFinanceAnswer(const uint8_t* packet, size_t length, FinanceRecords* out)
{
    if (packet == nullptr || length < static_cast<size_t>(kFinanceAnswerHead))
        return false;
    const int count = ReadI16(packet + 16);
    if (count <= 0)
        return false;
    if (static_cast<size_t>(count) > (length - kFinanceAnswerHead) / sizeof(FinanceReportRecord)) {
        ::OutputDebugStringA("finance answer: record count past the packet, dropped");
        return false;
    }
    FinanceRecords records;
    records.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<FinanceReportRecord>();
        std::memcpy(record.get(), packet + kFinanceAnswerHead + static_cast<size_t>(i) * sizeof(FinanceReportRecord),
                    sizeof(FinanceReportRecord));
        records.push_back(std::move(record));
    }
    *out = std::move(records);
    return true;
}

void KeepLastRecordPerYear(FinanceRecords& records)
{
    FinanceRecords kept;
    size_t i = 0;
    while (i < records.size()) {
        const int year = YearOf(*records[i]);
        size_t next = i + 1;
        while (next < records.size() && YearOf(*records[next]) <= year)
            ++next;
        kept.push_back(std::move(records[next - 1]));
        i = next;
    }
    if (!kept.empty())
        records = std::move(kept);
}

CString FinanceViewText(const CString& name, const CString& code)
{
    CString text = name;
    if (!code.IsEmpty()) {
        if (!text.IsEmpty())
            text += " ";
        text += code;
    }
    if (!text.IsEmpty())
        text += " - ";
    text += "多股财务图";
    return text;
}

int StepFinanceFirstItem(int first, UINT code, int position, int lineStep, int pageStep, int count)
{
    int next = first;
    switch (code) {
    case SB_LINEUP: next = first - lineStep; break;
    case SB_LINEDOWN: next = first + lineStep; break;
    case SB_PAGEUP: next = first - pageStep; break;
    case SB_PAGEDOWN: next = first + pageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = count - 1; break;
    default: break;
    }
    next = std::min(next, count - 1);
    return std::max(next, 0);
}
