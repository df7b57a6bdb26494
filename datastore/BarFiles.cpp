// Reading bar files, ex-rights preparation and the history-bar answer.
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/BarFileCache.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/ExRightBars.h"
#include "shared/market/MarketBarSessions.h"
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

// The records of the window the mode asks for, from the whole file's bars.
BarBlock ReadWindow(const BarBlock& all, const BarRequest& body, int mode)
{
    const uint64_t total = all.size();
    if (mode != kBarsOlder)
        return all;
    if (body.count <= 0)
        return {};
    const uint64_t held = static_cast<uint64_t>(body.held);
    const uint64_t span = held + static_cast<uint64_t>(body.count);
    if (total < span)
        return BarBlock(all.begin(), all.begin() + static_cast<ptrdiff_t>(total - held));
    const auto from = all.begin() + static_cast<ptrdiff_t>(total - span);
    return BarBlock(from, from + body.count);
}

// The period the body builds from its base bars. Groups of N days are left out: a group
// cannot be told from a day, so grouping again would fold groups together; bars already of a
// calendar or minute period come out of the aggregation unchanged.
bool BarPeriodOfBody(const BarRequest& body, BarPeriod* period)
{
    const int m = body.multiplier;
    if (m < 1)
        return false;
    switch (body.kind) {
    case kDataDayBars:
        if (m == 7 || m == 30) {
            period->type = m == 7 ? 7 : 8;
            return true;
        }
        if (m == 90 || m == 360) {
            period->type = 9;
            period->multipleKind = 0;
            period->multiple = m;
            return true;
        }
        return false;
    case kDataMinuteBars:
    case kDataOneMinuteBars:
        period->type = 9;
        period->multipleKind = 1;
        period->multiple = body.kind == kDataMinuteBars ? 5 * m : m;
        return period->multiple > 1;
    default:
        return false;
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
    BarPeriod period;
    if (BarPeriodOfBody(*body, &period)) {
        const StockKey key = body->key;
        block.resize(static_cast<size_t>(
            AggregateBarsToPeriod(block.data(), count, period, MarketBarSessions(key.type))));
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
    if (mode < kBarsOlder || mode > kBarsWholeUnheld)
        return {};
    CString path;
    GetLocalDataFilePath(path, &request.key, request.kind, 0, "", &request.multiplier);
    // A screening run reads thousands of files: those unchanged since their last read are
    // not opened again.
    const std::shared_ptr<const BarBlock> all = BarFileCache::Shared().Read(path);
    if (all->empty())
        return {};
    if (mode != kBarsWholeFile && static_cast<uint64_t>(request.held) >= all->size())
        return {};
    BarBlock bars = ReadWindow(*all, request, mode);
    // Adjusted in place: the copy handed out, never the bars kept.
    if (!bars.empty() && exRightsMode != 0 && request.kind == kDataDayBars) {
        const StockKey key = request.key;
        ApplyExRightsToBars(bars.data(), static_cast<int>(bars.size()), &key, exRightsMode);
    }
    return bars;
}

void LocalDataSource::AnswerHistoryBars(const void* packet, int length)
{
    // The body must lie inside the packet as well as inside what its count claims.
    if (!CountShowsBody(packet) || length < kBarRequestOffset + static_cast<int>(sizeof(BarRequest)))
        return;
    BarRequest body;
    std::memcpy(&body, static_cast<const uint8_t*>(packet) + kBarRequestOffset, sizeof(body));
    if (body.count == 0 || body.kind == kDataMinuteBars || body.kind == kDataOneMinuteBars)
        return;
    if ((GetQuoteServerOptions() & kServerComputesPeriods) != 0 && !IsServerPeriodMultiplier(body.multiplier))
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
    body.multiplier = 1;
    body.kind = kDataDayBars;
    std::memcpy(&body.key, static_cast<const uint8_t*>(packet) + kBarRequestOffset, sizeof(StockKey));
    std::memcpy(request + kBarRequestOffset, &body, sizeof(body));
    return source.ReadBars(request, &body, kBarsWholeFile, 0);
}
