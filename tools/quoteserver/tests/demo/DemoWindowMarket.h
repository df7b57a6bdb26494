// The small demo market the windowed demos show, written once into a folder of the temp
// folder and loaded into the market tables.
#pragma once
#include <winsock2.h>  // before windows.h: the server market pulls in sockets
#include <windows.h>
#include <string>
#include "tools/quoteserver/ServerMarket.h"

// What the windowed demos' market holds.
inline DemoMarketOptions DemoWindowMarketOptions()
{
    DemoMarketOptions options;
    options.seed = 4242;
    options.endDate = 20261216;
    options.years = 1;
    options.minuteDays = 2;
    options.indicesPerMarket = 2;
    options.sharesPerMarket = 12;
    options.fundsPerMarket = 2;
    return options;
}

// The folder of the demo's market in the temp folder, ending in a backslash.
inline std::string DemoWindowMarketFolder(const char* demo)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "zq_" + demo + "\\";
}

// A message box names the demo when the market cannot be opened.
inline bool OpenDemoWindowMarket(ServerMarket& market, const char* demo)
{
    const std::string folder = DemoWindowMarketFolder(demo);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::string error;
    if (market.Open(folder, DemoWindowMarketOptions(), error))
        return true;
    ::MessageBoxA(nullptr, error.c_str(), demo, MB_OK);
    return false;
}
