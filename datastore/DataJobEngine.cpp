#include "datastore/DataJobEngine.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>
#include "datastore/DataInstall.h"
#include "shared/market/RunLog.h"

namespace {
std::atomic<DataJobEngine> g_engine{nullptr};
}

DataJobEngine GetDataJobEngine() { return g_engine.load(); }

ZQ_SEAM(DataJobEngine);
DataJobEngine SetDataJobEngine(DataJobEngine engine)
{
    ZQ_SEAM_SET(DataJobEngine, engine);
    return g_engine.exchange(engine);
}

void RunStoreDataJob(const DataJobDescription* description)
{
    if (description == nullptr || (description->flags & (kDataJobNamed | kDataJobSecond)) == 0) {
        WriteRunLog("data job: only install and export jobs are run");
        return;
    }
    InstallRequest request;
    request.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(description->window));
    if ((description->flags & kDataJobNamed) != 0) {
        // A file, folder or archive to install; the flags keep its format bits.
        request.flags = description->flags;
        request.path = description->text;
    } else {
        // The build page's export: dates or a day count, the data kind, the output file.
        request.flags = kInstallExport;
        request.start = static_cast<int32_t>(description->first);
        request.endOrCount = static_cast<int32_t>(description->second);
        request.dataKind = static_cast<int32_t>(description->value22);
        request.path = description->jobText;
    }
    InstallData(request);
}
