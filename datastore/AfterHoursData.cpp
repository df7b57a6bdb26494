/*
 * Replaces a stock's whole local bar file with a series handed in, and reads such files back whole
 * as blocks. Both save functions go through SaveBarFile and differ only in whether the period code
 * or the file kind picks the file. GetBars builds its path with the same naming function, but
 * under the install folder and without a period code. The futures mapper is shared state that
 * affects saving only.
 */
#include "datastore/AfterHoursData.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>
#include "datastore/DataInstall.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/MarketTables.h"
#include "shared/market/BarRecord.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/Periods.h"
#include "shared/market/RunLog.h"

namespace {

std::atomic<FuturesCodeMapper> g_futuresMapper{nullptr};

bool IsPeriodCode(int code)
{
    for (int stored : {1, 3, 6, 7, 12, 24, 30, 90, 360})
        if (code == stored)
            return true;
    return false;
}

bool IsFileKind(int kind)
{
    return kind == kDataMinuteBars || kind == kDataDayBars || kind == kDataOneMinuteBars;
}

}  // namespace

ZQ_SEAM(FuturesCodeMapper);
void SetFuturesCodeMapper(FuturesCodeMapper mapper)
{
    ZQ_SEAM_SET(FuturesCodeMapper, mapper);
    g_futuresMapper = mapper;
}

// byCode: the file of the head's period code, else the file of its file kind.
static int SaveBarFile(const AfterHoursHead* head, const void* bars, int count, bool byCode)
{
    if (head == nullptr || bars == nullptr || count <= 0) {
        WriteRunLog("盘后数据保存:数据为空");
        return 0;
    }
    // Only the field that will pick the file is checked, so with byCode set a head with an
    // unlisted fileKind still passes.
    if (byCode ? !IsPeriodCode(head->periodCode) : !IsFileKind(head->fileKind)) {
        WriteRunLog("盘后数据保存:类型错误");
        return 0;
    }
    StockKey key = head->key;
    StockKey mapped{};
    // Loaded once, so the null test and the call use the same pointer even if another thread sets
    // the mapper in between.
    const FuturesCodeMapper mapper = g_futuresMapper;
    if ((key.type & 0xF000) == 0x4000 && mapper != nullptr && mapper(key, mapped) == 1)
        key = mapped;
    // A series named by period code goes to that period's file, not over the day or minute file.
    const int16_t period = head->periodCode;
    CString path;
    // The stock is looked up under the head's own key, while the file is named by the mapped one.
    // A failed lookup leaves path empty, which the next test reports.
    if (GetMarketInfo(head->key.type) != nullptr && FindStock(&head->key, false) != nullptr)
        GetLocalDataFileName(path, &key, static_cast<int16_t>(head->fileKind), 0, "", byCode ? &period : nullptr);
    if (path.IsEmpty()) {
        WriteRunLog("盘后数据保存:行情数据没有初始化或代码不存在");
        return 0;
    }
    const uint64_t size = static_cast<uint64_t>(count) * sizeof(BarRecord);
    if (!WriteFileAside(path, bars, static_cast<size_t>(size))) {
        WriteRunLog("盘后数据保存:文件不能打开" + path);
        return 0;
    }
    return 1;
}

int SaveAfterHoursData(const AfterHoursHead* head, const void* bars, int count)
{
    return SaveBarFile(head, bars, count, (GetQuoteServerOptions() & kServerComputesPeriods) != 0);
}

int SavePeriodData(const AfterHoursHead* head, const void* bars, int count)
{
    return SaveBarFile(head, bars, count, true);
}

int LocalDataSource::Open(CString /*path*/, const int32_t* /*goOn*/)
{
    return 1;
}

// The returned block points into this thread's buffer, so it holds only until the next GetBars on
// the same thread, through whichever object. Callers must copy what they keep longer.
const ReadBlock* LocalDataSource::GetBars(const void* packet, int /*flag*/)
{
    // One buffer per thread: the install worker reads bars off the application thread.
    thread_local std::vector<uint8_t> buffer;
    thread_local ReadBlock block;
    if (packet == nullptr)
        return nullptr;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    CString path;
    const CString folder = GetInstallFolderText();
    GetLocalDataFileName(path, &key, ValueAt<int16_t>(packet, 0), 0, folder, nullptr);
    const std::unique_ptr<CFile> file = OpenLocalFile(path, true);
    if (!file)
        return nullptr;
    // Integer division drops an incomplete bar at the end: with 40-byte bars, a 100-byte file
    // gives 2 bars and 80 bytes are read.
    const uint64_t count = file->GetLength() / sizeof(BarRecord);
    if (count == 0)
        return nullptr;
    try {
        buffer.resize(static_cast<size_t>(count * sizeof(BarRecord)));
        file->SeekToBegin();
        if (file->Read(buffer.data(), static_cast<UINT>(buffer.size())) != buffer.size())
            return nullptr;
    } catch (...) {  // no memory or a failed read: no bars, as for a missing file
        return nullptr;
    }
    block.data = buffer.data();
    block.size = buffer.size();
    return &block;
}
