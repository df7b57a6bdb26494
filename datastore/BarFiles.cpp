// Reading bar files, ex-rights preparation and the history-bar answer.
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/FileException.h"
#include "shared/market/ExRightBars.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/Periods.h"

namespace {

// The packet's count shows room for the 20-byte body (a count of 0 says nothing).
bool CountShowsBody(const void* packet)
{
    const int count = PacketCount(packet);
    if (count > 0)
        return count * 8 >= static_cast<int>(sizeof(BarRequest));
    if (count < 0)
        return -count >= static_cast<int>(sizeof(BarRequest));
    return true;
}

// Reads count records from the byte offset; fewer when the file ends sooner.
std::vector<BarRecord> ReadRecords(CFile& file, uint64_t offset, uint64_t count)
{
    std::vector<BarRecord> bars(static_cast<size_t>(count));
    if (count == 0)
        return bars;
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    const UINT bytes = file.Read(bars.data(), static_cast<UINT>(count * sizeof(BarRecord)));
    bars.resize(bytes / sizeof(BarRecord));
    return bars;
}

std::vector<BarRecord> ReadWindow(const CString& path, uint64_t size, const BarRequest& body, int mode)
{
    std::unique_ptr<CFile> file = OpenLocalFile(path, true);
    if (!file)
        return {};
    const uint64_t total = size / sizeof(BarRecord);
    try {
        if (mode != kBarsOlder)
            return ReadRecords(*file, 0, total);
        if (body.wanted <= 0)
            return {};
        const uint64_t span = (static_cast<uint64_t>(body.held) + static_cast<uint64_t>(body.wanted)) * sizeof(BarRecord);
        if (size < span)
            return ReadRecords(*file, 0, total - body.held);
        return ReadRecords(*file, size - span, static_cast<uint64_t>(body.wanted));
    } catch (CFileException* e) {
        e->Delete();
        return {};
    }
}

}  // namespace

BarBlock PrepareBarsWithExRights(const BarRecord* bars, int count, const BarRequest* body, int mode,
                                 int exRightsMode)
{
    if (bars == nullptr || body == nullptr || count <= 0 || mode < kBarsOlder || mode > kBarsWholeUnheld)
        return {};
    BarBlock block(bars, bars + count);
    if (exRightsMode != 0 && body->kind == kDataDayBars) {
        const StockKey key = body->key;
        ApplyExRightsToBars(block.data(), count, &key, exRightsMode);
    }
    return block;
}

BarBlock LocalDataSource::ReadBars(const void* packet, const BarRequest* body, int mode, int exRightsMode)
{
    if (packet == nullptr || body == nullptr || !CountShowsBody(packet))
        return {};
    BarRequest request;
    std::memcpy(&request, body, sizeof(request));
    if (mode == kBarsWholeUnheld && request.held != 0)
        return {};
    CString path;
    GetLocalDataFileName(path, &request.key, request.kind, 0, "", &request.period);
    const uint64_t size = GetLocalFileSize(path);
    if (size == 0 || size % sizeof(BarRecord) != 0)
        return {};
    if (mode != kBarsWholeFile && static_cast<uint64_t>(request.held) * sizeof(BarRecord) >= size)
        return {};
    const std::vector<BarRecord> bars = ReadWindow(path, size, request, mode);
    if (bars.empty())
        return {};
    return PrepareBarsWithExRights(bars.data(), static_cast<int>(bars.size()), &request, mode, exRightsMode);
}

void LocalDataSource::AnswerHistoryBars(const void* packet, int length)
{
    // The body must lie inside the packet as well as inside what its count claims.
    if (!CountShowsBody(packet) || length < kBarRequestOffset + static_cast<int>(sizeof(BarRequest)))
        return;
    BarRequest body;
    std::memcpy(&body, static_cast<const uint8_t*>(packet) + kBarRequestOffset, sizeof(body));
    if (body.wanted == 0 || body.kind == kDataMinuteBars || body.kind == kDataOneMinuteBars)
        return;
    if ((GetQuoteServerOptions() & kServerComputesPeriods) != 0 && !IsServerPeriodMultiplier(body.period))
        return;
    const BarBlock bars = ReadBars(packet, &body, kBarsWholeUnheld, 0);
    if (bars.empty())
        return;
    const int32_t count = static_cast<int32_t>(bars.size());
    std::vector<uint8_t> answer(20 + static_cast<size_t>(kBarWireSize) * bars.size());
    CopyAnswerHeader(answer.data(), packet);
    const uint16_t type = kHistoryBarAnswer;
    std::memcpy(answer.data(), &type, sizeof(type));
    std::memcpy(answer.data() + 16, &count, sizeof(count));
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(answer.data() + 20 + i * kBarWireSize, &bars[i], kBarWireSize);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

BarBlock LoadHistoryRecords(LocalDataSource& source, const void* packet)
{
    if (packet == nullptr)
        return {};
    uint8_t request[44] = {};  // count 3: three key slots of room
    const uint16_t type = kHistoryBarAnswer;
    const int16_t count = 3;
    std::memcpy(request, &type, sizeof(type));
    std::memcpy(request + offsetof(PacketHeader, count), &count, sizeof(count));
    BarRequest body{};
    body.period = 1;
    body.kind = kDataDayBars;
    std::memcpy(&body.key, static_cast<const uint8_t*>(packet) + kBarRequestOffset, sizeof(StockKey));
    std::memcpy(request + kBarRequestOffset, &body, sizeof(body));
    return source.ReadBars(request, &body, kBarsWholeFile, 0);
}
