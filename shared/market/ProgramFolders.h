// The numbered program sub-folders under the folder of this module's own file.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

// Folder ids of GetFolderPath.
enum FolderId : int {
    kFolderBlock = 0,            // market group prefix + "Block\"
    kFolderSaveDrawInfo = 1,
    kFolderSaveGridInfo = 2,
    kFolderSavePageInfo = 3,
    kFolderSetting = 4,
    kFolderSelfDir = 5,
    kFolderSelfMenu = 6,
    kFolderSelfTemp = 7,
    kFolderDownloadDataTemp = 8,
    kFolderDefault = 9,
    kFolderInfoData = 10,
    kFolderInfoDataPath = 11,    // from the application profile, not created
    kFolderQQBasePath = 12,
    kFolderMemo = 13,
    kFolderFinancialData = 14,
    kFolderHtml = 15,
    kFolderKeyboard = 16,
    kFileUserDefineIndex = 17,   // a file path
    kFolderFenshiDat = 18,
    kFolderInitDat = 19,
    kFolderXiaDan = 20,
    kFolderModifiedData = 21,
    kFolderBlockIndex = 22,
    kFolderExternDll = 23,
    kFolderSplitDir = 24,
    kFolderSplitRestoreDir = 25,
    kFolderSplitSetting = 26,
    kFolderBlockArchive = 27,    // same as id 0
    kFolderFace = 28,
    kFolderSplitTempletDir = 29,
    kFolderSplitStockPoolDir = 30,
    kFolderBlockDll = 31,
    kFolderPlainBlock = 32,      // "Block\" whatever the market
    kFolderNoticeSet = 33,
    kFolderData = 34,
};

// Fills the module folder cache when empty; 1 when the folder came out empty, else 0.
int InitModuleFolder();
// Full folder of this module's file (the program, or the library it is linked into),
// ending in a backslash.
CString GetModuleFolder();
// Points the folder table at another folder (a backslash is appended when missing) and
// forgets every path cached from the old one. For hosts and tests run from elsewhere.
void SetModuleFolder(const char* folder);
// Whether a first use has asked the system for the module folder (a folder set above does
// not count), and whether the information data path has been read and kept.
bool IsModuleFolderAsked();
bool IsInfoDataPathKept();

// The path of folder id (ending in a backslash; id 17 is a file path), created when missing.
// The market word matters for ids 0 and 27 only.
CString GetFolderPath(int id, MarketType market = 0);
// "HQ", "GG", "QH", "WH" or "" by the market group.
CString GetMarketGroupPrefix(MarketType market);
// The zip archive in which the folder's user files travel; "" for ids without one.
CString GetSettingsArchiveName(int id);
// Folder id 4 followed by "AdvanceFile.cfg", computed once.
CString GetAdvanceFilePath();
