#include "formulaui/manager/LibraryFiles.h"
#include <windows.h>
#include <cstring>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/RecordBuffer.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

// The main window's stock of a key (service 19, which answers with the fallback flag).
constexpr WPARAM kServiceFindStock = 19;

}  // namespace

const StockEntry* FindLibraryStock(const StockKey& key) {
    const StockEntry* entry = nullptr;
    if (HasFormulaMainWindow()) {
        if (static_cast<uint16_t>(key.type) == 0) {
            const CString code = key.GetCode();
            entry = FindStockFromMain(code);
        } else {
            StockKey asked = key;
            entry = reinterpret_cast<const StockEntry*>(SendCompileData(kServiceFindStock, reinterpret_cast<LPARAM>(&asked)));
        }
    } else {
        entry = FindStock(&key, false);
    }
    if (entry == nullptr) return nullptr;
    // The main window answers an unknown stock with its default entry.
    const bool same = static_cast<uint16_t>(key.type) == 0 ? std::memcmp(entry->key.code, key.code, sizeof key.code) == 0
                                      : std::memcmp(&entry->key, &key, sizeof key) == 0;
    return same ? entry : nullptr;
}

int ReadBlockFileEx(CPtrArray* entries, const char* name, bool findOnly, const StockKey* key, CStringArray* names,
                    CStringArray* codes) {
    if (name == nullptr) return 0;
    CString block(name);
    block.Trim();
    if (block.IsEmpty() || !IsValidBlockName(block)) return 0;
    // The name becomes a path: it must stay inside the block folder.
    const CString path = GetBlockFilePath(block);
    if (path.IsEmpty() || MakePathInside(GetBlockFolder(), block + ".blk").IsEmpty()) return 0;
    std::vector<StockKey> members;
    if (!ReadBlockMembers(path, members)) return 0;
    if (findOnly) {
        if (key == nullptr) return 0;
        for (const StockKey& member : members)
            if (std::memcmp(&member, key, sizeof member) == 0) return 1;
        return 0;
    }
    int count = 0;
    for (const StockKey& member : members) {
        const StockEntry* entry = FindLibraryStock(member);
        if (entry != nullptr) {
            if (entries != nullptr) entries->Add(const_cast<StockEntry*>(entry));
            if (names != nullptr) names->Add(entry->GetName());
            if (codes != nullptr) codes->Add(GetStockCodeText(&entry->key));
            ++count;
        } else if (codes != nullptr) {
            codes->Add(GetStockCodeText(&member));
            ++count;
        }
    }
    return count;
}

CString GetFinanceFilePath(const char* code) {
    if (!IsValidRecordCode(code)) return CString();
    return MakePathInside(GetFolderPath(kFolderFinancialData), CString(code) + ".dat");
}

int ReadFinanceDataFile(const char* code, RecordBuffer* block) {
    if (code == nullptr || block == nullptr) return 0;
    RecordFileError error;
    if (!ReadSecurityRecordFile(code, *block, &error)) {
        if (error.memory) {
            WriteErrorLog("ReDadov", "FinanceStatmentFile", __LINE__, "MemoryException");
        } else if (error.cause != 0) {
            CString text;
            text.Format("File:%s, cause:%d, Oserror:%d", error.path.GetString(), error.cause, static_cast<int>(error.osError));
            WriteErrorLog("ReDadov", "FinanceStatmentFile", __LINE__, text);
        }
        return 0;
    }
    block->SortRecords();
    return 1;
}

int CountMbcsCharacters(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++count)
        p += (*p >= 0x80 && p[1] != 0) ? 2 : 1;
    return count;
}

CString GetLibraryProfilePath() {
    CString path = GetFolderPath(kFolderSetting);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\') path += "\\";
    return path + "Calcforge.INI";
}
