#include "tickdesk/settings/DownloadRequest.h"
#include <cstring>

namespace {

const DownloadOperation kOperations[] = {
    {100, "当日数据(服务器使用)", kOperationServerFiles, 0, true, true},
    {102, "1分钟数据", kOperationDownload, 192, false, true},
    {103, "5分钟数据", kOperationDownload, 48, false, true},
    {104, "日线", kOperationDownload, 16, false, true},
    {101, "历史分时(服务器使用)", kOperationDownload, 772, true, true},
    {105, "删除1分钟数据(针对服务器)", kOperationDelete, 192, true, true},
    {106, "删除5分钟数据(针对服务器)", kOperationDelete, 48, true, true},
    {107, "删除日线(针对服务器)", kOperationDelete, 16, true, true},
    {111, "修改服务器端日线数据", kOperationEdit, 16, true, true},
    {109, "", kOperationEdit, 192, true, false},
    {110, "", kOperationEdit, 48, true, false},
};

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) { std::memcpy(out.data() + at, &value, 2); }
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) { std::memcpy(out.data() + at, &value, 4); }

}  // namespace

const DownloadOperation* FindDownloadOperation(int code)
{
    for (const DownloadOperation& op : kOperations)
        if (op.code == code) return &op;
    return nullptr;
}

std::vector<int> ListedDownloadCodes(bool serverEdition)
{
    if (!serverEdition) return {102, 103, 104};
    return {100, 102, 103, 104, 101, 0, 105, 106, 107, 0, 111};
}

bool IsDailyDownloadCode(int code) { return code == 104 || code == 107 || code == 111; }
bool IsDeleteDownloadCode(int code) { return code >= 105 && code <= 107; }

uint32_t DownloadDate(int year, int month, int day, bool daily, bool bLast)
{
    if (daily) return static_cast<uint32_t>(year * 10000 + month * 100 + day);
    uint32_t value = static_cast<uint32_t>(year - 1990) * 100000000u + static_cast<uint32_t>(month) * 1000000u +
                     static_cast<uint32_t>(day) * 10000u;
    return bLast ? value + 2400u : value;
}

std::vector<uint8_t> BuildDownloadRequest(const DownloadRequestFields& fields, const std::vector<StockKey>& keys)
{
    const size_t n = keys.size();
    std::vector<uint8_t> out(kDownloadRequestBase + 8 * n, 0);
    Put16(out, 0, kDownloadPacket);
    Put32(out, 4, fields.requester);
    Put16(out, 16, static_cast<uint16_t>(n + 5));
    Put16(out, 20, fields.operation);
    Put32(out, 22, fields.kind);
    Put32(out, 26, fields.first);
    Put32(out, 30, fields.last);
    Put32(out, 34, fields.password);
    out[38] = static_cast<uint8_t>((fields.skipToday ? 1 : 0) | (fields.wantTicks ? 0 : 2));
    Put32(out, 42, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) std::memcpy(out.data() + 46 + 8 * i, &keys[i], sizeof(StockKey));
    return out;
}

std::vector<uint8_t> BuildListRequest(uint32_t requester)
{
    DownloadRequestFields fields;
    fields.requester = requester;
    fields.operation = kOperationList;
    return BuildDownloadRequest(fields, {});
}

std::vector<uint8_t> BuildModifyRequest(int code, uint32_t requester, const StockKey& key, const BarRecord* bars,
                                        int count)
{
    if (code < 109 || code > 111 || count < 0 || (count > 0 && bars == nullptr)) return {};
    const DownloadOperation* op = FindDownloadOperation(code);
    std::vector<uint8_t> out(kModifyRequestBase + 40 * static_cast<size_t>(count), 0);
    Put16(out, 0, kDownloadPacket);
    Put32(out, 4, requester);
    Put16(out, 16, 298);
    Put16(out, 20, kOperationEdit);
    Put32(out, 22, op->kind);
    std::memcpy(out.data() + 46, &key, sizeof(StockKey));
    Put32(out, 304, static_cast<uint32_t>(40 * count));
    if (count > 0) std::memcpy(out.data() + 308, bars, 40 * static_cast<size_t>(count));
    return out;
}
