// The 0x0403 requests of the server data download window: the list, download, delete and
// server-file requests (62 bytes plus 8 per key) and the bar edit request (325 bytes plus 40
// per bar), and the table of the window's operation codes.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

constexpr uint16_t kDownloadPacket = 0x0403;
constexpr uint16_t kDownloadNotice = 0x0104;
constexpr uint16_t kOperationList = 128;
constexpr uint16_t kOperationDownload = 1;
constexpr uint16_t kOperationEdit = 2;
constexpr uint16_t kOperationServerFiles = 4;
constexpr uint16_t kOperationDelete = 16;
constexpr int kDownloadRequestBase = 62;
constexpr int kModifyRequestBase = 325;

// One item of the operation list: its code (the list item's data), text, operation and kind.
struct DownloadOperation {
    int code;
    const char* text;
    uint16_t operation;
    uint32_t kind;
    bool serverOnly;
    bool listed;
};
// The operation of a code, or null for a separator or an unknown code.
const DownloadOperation* FindDownloadOperation(int code);
// The codes listed, in list order, for the edition (0 is a separator).
std::vector<int> ListedDownloadCodes(bool serverEdition);
// Codes whose dates are daily (yyyymmdd) rather than minute values.
bool IsDailyDownloadCode(int code);
bool IsDeleteDownloadCode(int code);

// A first (bLast false) or last date of a request: yyyymmdd for daily codes, else the minute
// value of the 1990 base cut to the day, the last one plus 2400.
uint32_t DownloadDate(int year, int month, int day, bool daily, bool bLast);

struct DownloadRequestFields {
    uint32_t requester = 0;
    uint16_t operation = kOperationList;
    uint32_t kind = 0;
    uint32_t first = 0xFFFFFFFFu;
    uint32_t last = 0xFFFFFFFFu;
    uint32_t password = 0;
    bool skipToday = true;     // "不补充当日数据"
    bool wantTicks = false;    // "自动下载分笔数据"
};
std::vector<uint8_t> BuildDownloadRequest(const DownloadRequestFields& fields, const std::vector<StockKey>& keys);
// The list request of one requester: 62 bytes, operation 128, count field 5.
std::vector<uint8_t> BuildListRequest(uint32_t requester);
// The edit request of codes 109 to 111; empty for any other code or a count below 0.
std::vector<uint8_t> BuildModifyRequest(int code, uint32_t requester, const StockKey& key, const BarRecord* bars,
                                        int count);
