// The answers of the download window's connection (0x0403 by sub-kind, and the 0x0104
// notice), read with every count and length bounded by the bytes received, and filed: bars
// written or merged into the stock's file, a server file saved under a plain name in the
// real-time data folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

enum DownloadAnswerKind : uint16_t {
    kAnswerMarkets = 128,
    kAnswerBars = 1,
    kAnswerMergeBars = 8,
    kAnswerDeleted = 16,
    kAnswerFile = 4,
    kAnswerEnd = 0x1000,
    kAnswerNotice = 0x0104,  // the packet type of a notice, used as its kind
};

struct DownloadAnswer {
    uint16_t kind = 0;
    uint32_t requester = 0;
    StockKey key{};
    uint16_t dataKind = 0;
    const uint8_t* data = nullptr;  // into the packet
    size_t size = 0;
    std::vector<std::pair<MarketType, CString>> markets;
    CString name;  // a server file's name, or a notice's text
};

// False (with the reason) for a packet that is not an answer of the window or fails a bound.
bool ParseDownloadAnswer(const uint8_t* packet, size_t size, DownloadAnswer* answer, CString* reason);

// How received data is filed.
struct DownloadFiling {
    CString dataFolder;      // the after-close data folder, or empty for the market folders
    CString realTimeFolder;  // the real-time data folder, ending in a backslash
    bool swapByteOrder = false;  // "转换到 SUN-Linux 数据结构"
    bool bigTrend = false;       // "历史分时数据使用大结构"
    bool forwardOnly = false;    // a forwarding window takes the data: nothing is filed here
};
// Writes (kind 1) or merges (kind 8) the bars into the key's file, or saves a server file
// (kind 4). The file written is returned in path; false with the reason when nothing was
// written.
bool FileDownloadAnswer(const DownloadAnswer& answer, const DownloadFiling& filing, CString* path, CString* reason);
// The file of a key and data kind under the filing's folder (the market folders when empty).
CString DownloadBarFileName(const StockKey& key, uint16_t dataKind, const CString& dataFolder);
