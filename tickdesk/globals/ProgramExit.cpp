#include "tickdesk/globals/ProgramExit.h"
#include <mutex>
#include "formulaui/CalcforgeApi.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "tickdesk/globals/GlobalCatalogue.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/globals/ProgramWorkers.h"

namespace {

std::mutex g_logLock;
std::vector<std::string> g_exitLog;

void Log(const std::string& step)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_exitLog.push_back(step);
}

}  // namespace

bool CloseFormulaLibrary(const char* moduleName)
{
    const HMODULE library = moduleName != nullptr ? ::GetModuleHandleA(moduleName) : nullptr;
    if (library == nullptr)
        return false;
    auto close = reinterpret_cast<VelCloseCompileFn>(reinterpret_cast<void*>(::GetProcAddress(library, "VelCloseCompile")));
    if (close == nullptr)
        return false;
    close(0);
    return true;
}

void RunProgramExit(const ProgramExitOptions& options)
{
    // Workers first: no release may pull an object from under a running worker.
    StopDataInitThread();
    Log(ProgramWorkers::Instance().JoinAll(options.workerJoinMs) ? "workers joined" : "workers left running");
    if (CloseFormulaLibrary(options.formulaLibrary))
        Log("VelCloseCompile(0)");
    // The catalogue registered its releases when it was built; naming it here keeps it in
    // every program that takes this exit.
    (void)GetCatalogueReleaseNames();
    const std::size_t before = GlobalReleases::Instance().RunLog().size();
    GlobalReleases::Instance().RunAll();
    const std::vector<std::string> ran = GlobalReleases::Instance().RunLog();
    for (std::size_t i = before; i < ran.size(); ++i)
        Log(ran[i]);
}

std::vector<std::string> GetProgramExitLog()
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return g_exitLog;
}
