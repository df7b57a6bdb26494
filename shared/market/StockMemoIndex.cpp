#include "shared/market/StockMemoIndex.h"
#include <windows.h>
#include <cstring>
#include <memory>
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

void FreeStockMemoBlocks(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete[] static_cast<uint8_t*>(list.GetAt(i));
    list.RemoveAll();
}

int ReadStockMemoIndex(const StockKey* key, CPtrArray& list)
{
    if (!key)
        return 0;
    const CString code = key->GetCode();
    if (code.IsEmpty() || !IsPlainFileName(code))
        return 0;
    FreeStockMemoBlocks(list);
    const CString path = GetFolderPath(kFolderMemo) + code + "\\" + code + ".idx";
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size{};
    const long long count = ::GetFileSizeEx(file, &size) ? size.QuadPart / kMemoRecordSize : 0;
    for (long long i = 0; i < count; ++i) {
        std::unique_ptr<uint8_t[]> block(new uint8_t[kMemoRecordSize]());
        block[163] = 0xFF;
        block[194] = 0xFF;
        DWORD read = 0;
        if (!::ReadFile(file, block.get(), kMemoRecordSize, &read, nullptr) || read != kMemoRecordSize)
            break;  // a record not read whole is dropped
        list.Add(block.release());
    }
    ::CloseHandle(file);
    return static_cast<int>(list.GetSize());
}
