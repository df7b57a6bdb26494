// The day bars of the first Shanghai share of the demo market, from the local store that the
// demo data program writes into a folder beside the program.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "datastore/LocalDataFolders.h"
#include "shared/market/BarRecord.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

struct DemoDayBars {
    CString code;
    CString name;
    std::vector<BarRecord> bars;
};

inline std::string DemoProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Runs the demo data program into the folder (kept when it is already there); false on failure.
inline bool WriteDemoMarket(const std::string& folder)
{
    std::string command = "\"" + DemoProgramFolder() + "demodata.exe\" --if-absent --end 20261216 --folder \"" +
                          folder.substr(0, folder.size() - 1) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    ::WaitForSingleObject(process.hProcess, 600000);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code == 0;
}

// The first share of the Shanghai market with day bars; empty bars when there is none.
inline DemoDayBars LoadDemoDayBars(const char* subfolder)
{
    DemoDayBars out;
    const std::string folder = DemoProgramFolder() + subfolder + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    if (!WriteDemoMarket(folder))
        return out;
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    auto* info = new MarketInfo(MarketType(0x1100));
    if (ReadMarketFile(info, GetMarketFilePath(MarketType(0x1100))) != 1 || RegisterMarketInfo(info) != 1) {
        delete info;
        return out;
    }
    for (int i = 0; i < info->GetStockCount() && out.bars.empty(); ++i) {
        StockEntry* stock = info->GetStock(i);
        if (stock == nullptr || stock->key.code[0] != '6')
            continue;
        CString path;
        const int16_t period = 1;
        GetLocalDataFileName(path, &stock->key, kDataDayBars, 0, "", &period);
        FILE* f = std::fopen(path, "rb");
        if (f == nullptr)
            continue;
        BarRecord bar;
        while (std::fread(&bar, sizeof bar, 1, f) == 1)
            out.bars.push_back(bar);
        std::fclose(f);
        out.code = stock->key.GetCode();
        out.name = stock->GetName();
    }
    return out;
}
