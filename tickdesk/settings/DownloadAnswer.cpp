#include "tickdesk/settings/DownloadAnswer.h"
#include <cstring>
#include "datastore/LocalDataFolders.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketTypeName.h"
#include "shared/market/PlainFileName.h"
#include "tickdesk/settings/DownloadRequest.h"
#include "tickdesk/settings/DownloadedBars.h"

namespace {

uint16_t Read16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

uint32_t Read32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

bool Fail(CString* reason, const char* text)
{
    if (reason) *reason = text;
    return false;
}

bool IsBarKind(uint16_t kind) { return kind == 16 || kind == 48 || kind == 192; }

// Text of at most size bytes, cut at the first zero.
CString BoundedText(const uint8_t* at, size_t size)
{
    const void* zero = std::memchr(at, 0, size);
    const size_t length = zero ? static_cast<const uint8_t*>(zero) - at : size;
    return CString(reinterpret_cast<const char*>(at), static_cast<int>(length));
}

bool ParseBars(const uint8_t* packet, size_t size, DownloadAnswer* answer, CString* reason)
{
    if (size < 26) return Fail(reason, "bar answer shorter than its header");
    std::memcpy(&answer->key, packet + 8, sizeof(StockKey));
    answer->dataKind = Read16(packet + 18);
    const uint32_t length = Read32(packet + 22);
    if (length > size - 26) return Fail(reason, "bar answer length past the packet");
    if (IsBarKind(answer->dataKind) && length % 40 != 0) return Fail(reason, "bar answer of partial records");
    if (answer->dataKind == 772 && !TrendRecordsWhole(packet + 26, length))
        return Fail(reason, "trend record past the packet");
    answer->data = packet + 26;
    answer->size = length;
    return true;
}

}  // namespace

bool ParseDownloadAnswer(const uint8_t* packet, size_t size, DownloadAnswer* answer, CString* reason)
{
    *answer = DownloadAnswer();
    if (packet == nullptr || size < 4) return Fail(reason, "packet too short");
    const uint16_t type = Read16(packet);
    if (type == kDownloadNotice) {
        if (size < 20) return Fail(reason, "notice shorter than its header");
        const uint32_t length = Read32(packet + 16);
        if (length > size - 20) return Fail(reason, "notice length past the packet");
        answer->kind = kAnswerNotice;
        answer->name = BoundedText(packet + 20, length);
        return true;
    }
    if (type != kDownloadPacket) return Fail(reason, "not a download answer");
    if (size < 18) return Fail(reason, "answer shorter than its header");
    answer->requester = Read32(packet + 4);
    answer->kind = Read16(packet + 16);
    switch (answer->kind) {
    case kAnswerMarkets: {
        if (size < 26) return Fail(reason, "market list shorter than its header");
        const uint64_t count = Read32(packet + 22);
        if (count * 66 > size - 26) return Fail(reason, "market count past the packet");
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* entry = packet + 26 + 66 * i;
            answer->markets.emplace_back(Read16(entry), BoundedText(entry + 2, 64));
        }
        return true;
    }
    case kAnswerBars:
    case kAnswerMergeBars:
        return ParseBars(packet, size, answer, reason);
    case kAnswerDeleted:
        if (size < 16) return Fail(reason, "deletion answer too short");
        std::memcpy(&answer->key, packet + 8, sizeof(StockKey));
        return true;
    case kAnswerFile: {
        if (size < 282) return Fail(reason, "file answer shorter than its header");
        const uint32_t length = Read32(packet + 22);
        if (length > size - 282) return Fail(reason, "file length past the packet");
        answer->name = BoundedText(packet + 26, 256);
        answer->data = packet + 282;
        answer->size = length;
        return true;
    }
    case kAnswerEnd:
        return true;
    default:
        return Fail(reason, "unknown answer kind");
    }
}

CString DownloadBarFileName(const StockKey& key, uint16_t dataKind, const CString& dataFolder)
{
    CString base;
    if (!dataFolder.IsEmpty()) {
        base = dataFolder + GetMarketTypeName(key.type) + "\\";
        CreateFolderPath(base, true);
    }
    CString path;
    GetLocalDataFileName(path, &key, static_cast<int16_t>(dataKind), 0, base, nullptr);
    return path;
}

bool FileDownloadAnswer(const DownloadAnswer& answer, const DownloadFiling& filing, CString* path, CString* reason)
{
    if (filing.forwardOnly) {
        // Only shown: the code of bars, the name of a server file.
        *path = answer.kind == kAnswerFile ? answer.name : answer.key.GetCode();
        return true;
    }
    if (answer.kind == kAnswerFile) {
        // The name comes from the server: one plain name, kept in the real-time folder.
        if (!IsPlainFileName(answer.name)) return Fail(reason, "server file name is not a plain name");
        if (filing.realTimeFolder.IsEmpty()) return Fail(reason, "no real-time data folder");
        *path = filing.realTimeFolder + answer.name;
        if (!WriteFileAside(*path, answer.data, answer.size)) return Fail(reason, "server file not written");
        return true;
    }
    if (answer.kind != kAnswerBars && answer.kind != kAnswerMergeBars) return Fail(reason, "no data to file");
    if (answer.size == 0) return Fail(reason, "empty bars");
    const bool merge = answer.kind == kAnswerMergeBars;
    if (!IsBarKind(answer.dataKind) && (merge || answer.dataKind != 772)) return Fail(reason, "data kind not filed");
    std::vector<uint8_t> data(answer.data, answer.data + answer.size);
    if (answer.dataKind == 772) {
        std::vector<uint8_t> cut;
        if (!WriteTrendRecords(data.data(), data.size(), filing.bigTrend, &cut)) return Fail(reason, "bad trend");
        data.swap(cut);
    } else if (filing.swapByteOrder) {
        SwapBarByteOrder(data.data(), data.size());
    }
    // The code comes from the server and names the file: it must stay one plain name.
    if (!IsPlainFileName(answer.key.GetCode())) return Fail(reason, "stock code is not a plain name");
    *path = DownloadBarFileName(answer.key, answer.dataKind, filing.dataFolder);
    if (path->IsEmpty()) return Fail(reason, "no file for the key");
    const bool ok = merge ? MergeBarFile(*path, data.data(), data.size()) : WriteBarFile(*path, data.data(), data.size());
    return ok || Fail(reason, "bar file not written");
}
