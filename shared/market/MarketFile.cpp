/*
 * Converts a market's block and stock list to a binary file and back, and fills the market tables
 * from a folder of such files. Both directions keep disk work apart from the tables' lock: writing
 * encodes to memory under the read lock and then writes without it, while reading fetches the
 * whole file first and takes the write lock only to change the market. ReadStockFiles finds or
 * registers a market for each file, has it read, and then numbers its categories. CheckFenFileDate
 * works on a different file and removes it when its date no longer fits the market block.
 */
#include "shared/market/MarketFile.h"
#include <windows.h>
#include <cstring>
#include <memory>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FixedText.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketLoader.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntryImage.h"

namespace {
// The word is printed in decimal, so market 0x1100 gets "4352.int"; TitleWord reads the same form
// back. The folder text must end with its separator, since nothing is put in between.
CString FolderFilePath(int folder, MarketType word, const char* extension)
{
    CString path;
    path.Format("%s%i.%s", GetFolderPath(folder).GetString(), static_cast<int>(word), extension);
    return path;
}

// Sole owner of a Win32 handle. Copying is deleted because two owners would close the same handle
// twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (IsOpen())
            ::CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    // A failed size query gives -1, which the length tests of the callers treat like a file that
    // is too short.
    long long Length() const
    {
        LARGE_INTEGER size{};
        return ::GetFileSizeEx(m_handle, &size) ? size.QuadPart : -1;
    }
    bool ReadExactly(void* data, size_t size) const
    {
        auto* at = static_cast<char*>(data);
        while (size > 0) {
            // ReadFile takes a 32-bit count, so large reads go in pieces of 256 MB. A short read,
            // as at the end of the file, counts as failure; size 0 succeeds without reading.
            const DWORD piece = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
            DWORD read = 0;
            if (!::ReadFile(m_handle, at, piece, &read, nullptr) || read != piece)
                return false;
            at += piece;
            size -= piece;
        }
        return true;
    }

private:
    HANDLE m_handle;
};

// Opens existing files only and lets others read and write meanwhile. Deletion is not shared, so
// the file cannot be deleted while this handle is open.
HANDLE OpenShared(const char* path, DWORD access)
{
    return ::CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The decimal number the file title starts with, as a 16-bit word (0: not a market file).
MarketType TitleWord(const char* fileName)
{
    uint32_t value = 0;
    for (const char* at = fileName; *at >= '0' && *at <= '9'; ++at)
        value = value * 10u + static_cast<uint32_t>(*at - '0');
    // The cast keeps the low 16 bits: "4352.int" gives 4352, and so would "69888.int" (65536 +
    // 4352). A title that starts with no digit gives 0.
    return static_cast<MarketType>(value);
}

// The market registered under word exactly, registering market when none is.
MarketInfo* RegisterOrExisting(MarketInfo* market)
{
    // Takes ownership of market. When another object already holds the word, the new one is
    // deleted, so the caller must go on with the returned pointer, which is null if the word is
    // not found afterwards.
    RegisterMarketInfo(market);
    MarketInfo* registered = nullptr;
    ForEachMarket([&](MarketType word, MarketInfo* info) {
        if (word != market->marketWord)
            return true;
        registered = info;
        return false;
    });
    if (registered != market)
        delete market;
    return registered;
}
}  // namespace

CString GetMarketFilePath(MarketType word)
{
    return FolderFilePath(kFolderInitDat, word, "int");
}

CString GetMinuteIndexFilePath(MarketType word)
{
    return FolderFilePath(kFolderFenshiDat, word, "fen");
}

std::vector<uint8_t> EncodeMarketFile(const MarketInfo& market)
{
    // GetStock below takes a read guard of its own, so the lock has to allow nested guards on one
    // thread.
    MarketTablesLock::ReadGuard guard;
    const int count = market.stocks ? market.GetStockCount() : 0;
    const size_t imageSize = StockEntryImageSize(market.marketWord);
    // Three short entries give 6280 + 3 * 52 = 6436 bytes.
    std::vector<uint8_t> bytes(sizeof(MarketFileHead) + imageSize * static_cast<size_t>(count > 0 ? count : 0));
    MarketFileHead head{};
    head.version = kMarketFileVersion;
    head.block = market.block;
    head.stockCount = count > 0 ? count : 0;
    std::memcpy(bytes.data(), &head, sizeof(head));
    uint8_t* at = bytes.data() + sizeof(head);
    for (int i = 0; i < count; ++i, at += imageSize) {
        // Zeroed for each entry: a null entry becomes an empty record, and the entries after it
        // keep their positions.
        LongStockEntryImage image{};
        if (const StockEntry* entry = market.GetStock(i))
            WriteStockEntryImage(*entry, reinterpret_cast<uint8_t*>(&image), sizeof(image));
        std::memcpy(at, &image, imageSize);  // a short entry in a long market: zero long name
    }
    return bytes;
}

int WriteMarketFileTo(MarketInfo* market, const char* path)
{
    if (!market || !path)
        return 0;
    const std::vector<uint8_t> bytes = EncodeMarketFile(*market);
    if (!WriteFileAside(path, bytes.data(), bytes.size()))
        return 0;
    // The lock was not held during the disk write, so it is taken again just to look at the list
    // pointer.
    MarketTablesLock::ReadGuard guard;
    return market->stocks ? 1 : 0;
}

int WriteMarketFile(MarketInfo* market)
{
    return market ? WriteMarketFileTo(market, GetMarketFilePath(market->marketWord)) : 0;
}

int SaveMarketFile(MarketType word)
{
    return WriteMarketFile(GetMarketInfo(word));
}

int ReadMarketFile(MarketInfo* market, const char* path)
{
    if (!market)
        return 0;
    const CString own = path ? CString(path) : GetMarketFilePath(market->marketWord);
    // Write access is needed for the truncation below; a file that may only be read therefore
    // fails to open and returns 0.
    FileHandle file(OpenShared(own, GENERIC_READ | GENERIC_WRITE));
    if (!file.IsOpen())
        return 0;
    const long long length = file.Length();
    if (length <= 8)
        return 0;
    int32_t version = 0;
    if (!file.ReadExactly(&version, sizeof(version)))
        return 0;
    if (version != kMarketFileVersion) {
        ::SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file.Get());
        return 0;
    }
    auto head = std::make_unique<MarketFileHead>();
    std::memset(head.get(), 0, sizeof(*head));
    head->version = version;
    // Reading continues right behind the version. Until the write guard is taken, each failure
    // returns with the market untouched.
    if (!file.ReadExactly(&head->block, sizeof(head->block)) ||
        !file.ReadExactly(&head->stockCount, sizeof(head->stockCount)))
        return 0;
    // Only whole records the file holds are read, whatever its count says.
    const size_t imageSize = StockEntryImageSize(market->marketWord);
    // The head was read in full, so the length is at least 6280 and held is not negative. With
    // 6456 bytes and 52-byte records, (6456 - 6280) / 52 = 3 records are held; a stored count of 5
    // is then cut to 3.
    const long long held = (length - static_cast<long long>(sizeof(MarketFileHead))) / static_cast<long long>(imageSize);
    const long long wanted = head->stockCount > 0 ? head->stockCount : 0;
    const int n = static_cast<int>(wanted < held ? wanted : held);
    std::vector<uint8_t> images(imageSize * static_cast<size_t>(n > 0 ? n : 0));
    if (!images.empty() && !file.ReadExactly(images.data(), images.size()))
        return 0;

    MarketTablesLock::WriteGuard guard;
    std::memcpy(&market->block, &head->block, sizeof(market->block));
    if (!market->ResizeStocks(n))
        return 1;  // the block is loaded; no stocks
    // ResizeStocks only grows the list; this call deletes the surplus entries when the market held
    // more stocks before.
    market->SetStockCount(n);
    for (int b = 0; b < n; ++b) {
        std::unique_ptr<StockEntry> scratch(
            ReadStockEntryImage(market->marketWord, images.data() + imageSize * static_cast<size_t>(b), imageSize));
        StockEntry* entry = market->GetStock(b);
        if (!scratch || !entry)
            continue;
        // Contents are copied into the entry already in the list, so pointers to that entry stay
        // valid; the scratch entry is freed at the end of each pass.
        entry->CopyFrom(scratch.get());
        // Must follow the copy, because the index texts are taken from the filled entry.
        market->IndexStock(entry->GetCode(), FixedFieldText(entry->name, kStockNameSize),
                           FixedFieldText(entry->pinyin, kStockPinyinSize), static_cast<int16_t>(b));
    }
    return 1;
}

int ReadStockFiles(CString folder)
{
    if (folder.IsEmpty())
        folder = GetFolderPath(kFolderInitDat);
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(folder + "*.int", &data);
    // With no matching file the loop is skipped, but the virtual categories are still attempted.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CString name = data.cFileName;
            if (name == "." || name == ".." || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            const MarketType word = TitleWord(name);
            if (word == 0)
                continue;
            MarketInfo* market = FindMarketInfo(MarketOf(word));
            if (!market)
                market = RegisterOrExisting(new MarketInfo(word));
            ReadMarketFile(market, folder + name);
            // Numbered after reading, because ReadMarketFile replaces the whole block, categories
            // included.
            NumberMarketCategories(word);
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
    }
    // Comes after the loop: it needs the Shanghai market with its stock list, and a later file
    // read would overwrite the slots it fills.
    AddVirtualCategories(kVirtualCategoryFirst);
    return 0;
}

int CheckFenFileDate(MarketInfo* market)
{
    if (!market)
        return 1;
    const CString path = GetMinuteIndexFilePath(market->marketWord);
    int date = 0;
    {
        // The inner scope closes the file before DeleteFileA below, which would otherwise fail on
        // our own handle.
        FileHandle file(OpenShared(path, GENERIC_READ));
        if (!file.IsOpen())
            return 1;
        MinuteIndexFileHead head{};
        if (file.Length() >= static_cast<long long>(sizeof(head)) && file.ReadExactly(&head, sizeof(head)))
            date = head.tradingDate;
    }
    int marketDate = 0;
    {
        // Held only to copy the date, so the deletion runs without the lock.
        MarketTablesLock::ReadGuard guard;
        marketDate = market->block.tradingDate;
    }
    if (date != marketDate)
        ::DeleteFileA(path);
    return 1;
}
