#include "formulaui/manager/LibraryFiles.h"
#include <windows.h>
#include <cstring>
#include <new>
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
// Far above any real financial file: a larger one is not read whole into memory.
constexpr LONGLONG kMaxFinanceFile = 256LL * 1024 * 1024;

// Causes of a file error, as the run log has always named them.
enum FileCause { kCauseGeneric = 1, kCauseAccessDenied = 5, kCauseHardIo = 10, kCauseSharing = 11, kCauseEndOfFile = 14 };

void LogFileError(const CString& path, int cause, DWORD osError) {
    CString text;
    text.Format("File:%s, cause:%d, Oserror:%d", path.GetString(), cause, static_cast<int>(osError));
    WriteErrorLog("ReDadov", "FinanceStatmentFile", __LINE__, text);
}

int CauseOfOpenError(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return kCauseAccessDenied;
    case ERROR_SHARING_VIOLATION: return kCauseSharing;
    default: return kCauseGeneric;
    }
}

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
    CString fileCode(code);
    if (fileCode.Left(3) == "003" && fileCode.GetLength() >= 3) {
        fileCode.SetAt(0, '6');
        fileCode.SetAt(2, '0');
    }
    block->Clear();
    const CString path = GetFinanceFilePath(fileCode);
    if (path.IsEmpty()) return 0;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) LogFileError(path, CauseOfOpenError(error), error);
        return 0;
    }
    int result = 0;
    try {
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(file, &size) && size.QuadPart >= 1 && size.QuadPart <= kMaxFinanceFile &&
            size.QuadPart % kFinanceRecordSize == 0) {
            std::vector<uint8_t>& bytes = block->Bytes();
            bytes.assign(static_cast<size_t>(size.QuadPart), 0);
            DWORD got = 0;
            if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
                LogFileError(path, kCauseHardIo, ::GetLastError());
                block->Clear();
            } else if (got != bytes.size()) {
                LogFileError(path, kCauseEndOfFile, 0);
                block->Clear();
            } else {
                block->SortRecords();
                result = 1;
            }
        }
    } catch (const std::bad_alloc&) {
        block->Clear();
        WriteErrorLog("ReDadov", "FinanceStatmentFile", __LINE__, "MemoryException");
    }
    ::CloseHandle(file);
    return result;
}

int CountMbcsCharacters(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++count)
        p += (*p >= 0x80 && p[1] != 0) ? 2 : 1;
    return count;
}
