/*
 * Runs the start-up loads and the shut-down release of market data as two fixed sequences over the
 * other modules' functions.
 */
#include "shared/market/MarketStartup.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PinyinTable.h"

void LoadMarketStartupData()
{
    LoadPinyinTable();
    CreatePlaceholderMarkets();
    ReadStockFiles("");
    LoadFinanceFile("");
    LoadExRightFile("");
    LoadNegativeIndexList();
}

void ReleaseMarketData()
{
    // Goes first because the worker builds from the market tables, which the next call frees.
    StopDataInitThread();
    FreeAllMarkets();
    FreeFinanceMap(true);
    FreeExRightMap(true);
    FreeBrokerTable(true);
    FreeHkStaticTable();
}
