// Where every local market data file lives: the data roots from Calcforge.INI and the file
// name of each data kind, period and form.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/classlib/File.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

// Data kinds of the file names.
enum LocalDataKind : int16_t {
    kDataDayBars = 16,
    kDataMinuteBars = 48,     // five-minute based
    kDataOneMinuteBars = 192,
    kDataMassFolder = 517,
    kDataNotice = 1285,
    kDataDayHistory = 1538,
    kDataFinance = 2050,
    kDataMassFolder2 = 2305,
    kDataTrendHistory = 772,
    kDataTicks = 773,
    kDataTrendHistory2 = 777,
    kDataShNew = 2817,
    kDataSzNew = 2818,
    kDataQlNew = 2819,
    kDataQsNew = 2820,
    kDataBaseText = 2821,
    kDataQtNew = 2822,
};

// Reads the roots and creates the standard folders, once per run.
void InitDataFolders();
// Forgets the roots, so that the next InitDataFolders reads them again (a host that moves
// its program folder, and tests).
void ResetDataFolders();
// The after-hours root (the base of the market folders), the intraday root and the
// information data folder, each ending in a backslash; empty before InitDataFolders.
CString GetAfterHoursRoot();
CString GetIntradayRoot();
CString GetInfoDataFolder();
// After-hours root + the market's display name + "\".
CString GetMarketFolder(MarketType word);

// The full path of a stock's file of the kind. form 1 names the file by the short code, 0
// and 2 by the six-character code; an empty folder means the key's market folder; a
// sub-folder (created on the way) is used with form 2 or an empty folder.
CString GetLocalDataFileName(CString& out, const StockKey* key, int16_t kind, int form, const char* folder,
                             const int16_t* period);
// The same path without creating the sub-folder: for readers, to whom a missing folder only
// means a missing file (creating it costs a look-up per level of the path).
CString GetLocalDataFilePath(CString& out, const StockKey* key, int16_t kind, int form, const char* folder,
                             const int16_t* period);
// Opens an existing file for reading and writing (existing set) or creates it empty, shared
// with everyone; null for an empty path or a file that cannot be opened.
std::unique_ptr<CFile> OpenLocalFile(const char* path, bool existing);
// The size in bytes, 0 when the file does not exist.
uint64_t GetLocalFileSize(const char* path);
