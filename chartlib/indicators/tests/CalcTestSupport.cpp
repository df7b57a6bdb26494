/*
 * Runs the demo data program once per test process and turns its output into registered markets.
 * The first call to Get constructs the environment: the program writes into a folder under the
 * temp path, the module and data folders are pointed there, and then two markets are read and
 * their stocks collected. If the program fails, the constructor returns early and the stock list
 * stays empty, which Ready reports as false.
 */
#include "CalcTestSupport.h"
#include "datastore/LocalDataFolders.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"

namespace {

// The folder of this test program, where the build puts the demo data program too.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// True only for exit code 0. After a wait of 300000 ms (five minutes) a program still running
// reports STILL_ACTIVE, which is 259, so a timeout also gives false.
bool RunDemoData(const std::string& folder, int endDate) {
    // No backslash before the closing quote: it would escape the quote.
    const std::string bare = folder.substr(0, folder.find_last_not_of('\\') + 1);
    std::string command = "\"" + ProgramFolder() + "demodata.exe\" --folder \"" + bare + "\" --end " +
                          std::to_string(endDate);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 300000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

}  // namespace

DemoEnvironment& DemoEnvironment::Get() {
    static DemoEnvironment environment;
    return environment;
}

DemoEnvironment::DemoEnvironment() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH] = {};
    wsprintfA(name, "%scalcdemo-%lu\\", base, GetCurrentProcessId());
    folder_ = name;
    CreateDirectoryA(folder_.c_str(), nullptr);
    if (!RunDemoData(folder_, endDate_)) return;
    SetModuleFolder(folder_.c_str());
    ResetDataFolders();
    InitDataFolders();
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        // A market that fails is deleted and skipped while the other still loads.
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1) {
            delete info;
            continue;
        }
        for (int i = 0; i < info->GetStockCount(); ++i)
            if (StockEntry* stock = info->GetStock(i)) stocks_.push_back(stock);
    }
}
