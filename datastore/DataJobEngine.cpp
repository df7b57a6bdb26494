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
    if (description == nullptr || (description->flags & kDataJobNamed) == 0) {
        WriteRunLog("data job: only named install jobs are run");
        return;
    }
    InstallRequest request;
    request.flags = description->flags;
    request.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(description->window));
    request.path = description->text;
    InstallData(request);
}
