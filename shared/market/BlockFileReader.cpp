/*
 * Finds, reads and decodes block files, and upgrades the older layout on the way. A name goes
 * through GetBlockFilePath to a path, ReadBlockFileBytes loads the whole file, and the two parsers
 * work on that memory alone. ReadBlockMembers ties these together: it tries the current layout,
 * then the old one, whose codes it looks up in the market tables before the file may be rewritten.
 */
#include "shared/market/BlockFileReader.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

namespace {

// Larger files are not block files (more than eight million members).
constexpr LONGLONG kMaxBlockFileSize = 64LL * 1024 * 1024;

// Shared with the block conversion thread of the data store, which may hold the file open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int32_t HeaderOf(const char* bytes, size_t size)
{
    int32_t header = 0;
    std::memcpy(&header, bytes, std::min<size_t>(size, sizeof header));
    return header;
}

// The keys of the old members, a code known to no market kept as its market-0 key; true
// when every code resolved.
bool ResolveOldMembers(const std::vector<StockKey>& codes, std::vector<StockKey>& keys)
{
    keys.clear();
    bool all = true;
    for (const StockKey& code : codes) {
        const StockEntry* entry = FindStock(&code, false);
        all = all && entry != nullptr;
        keys.push_back(entry != nullptr ? entry->key : code);
    }
    return all;
}

bool WriteCurrentForm(const CString& path, const std::vector<StockKey>& keys)
{
    // The chain stops at the first failed write, so Commit is reached only with a complete file.
    // An empty list writes the four-byte mark alone, which parses again as a block with no
    // members.
    FileWriteAside file(path);
    return file.Write(&kBlockFileMagic, sizeof kBlockFileMagic) &&
           (keys.empty() || file.Write(keys.data(), keys.size() * sizeof(StockKey))) && file.Commit();
}

}  // namespace

CString GetBlockFolder()
{
    return GetFolderPath(kFolderBlock, 0);
}

CString GetBlockFilePath(const char* name)
{
    if (name == nullptr)
        return CString();
    CString trimmed(name);
    trimmed.Trim();
    // The check comes after trimming because the trimmed text is what enters the path: " Mine "
    // gives "Mine.blk".
    if (!IsPlainFileName(trimmed))
        return CString();
    return GetBlockFolder() + trimmed + ".blk";
}

bool ReadBlockFileBytes(const CString& path, std::vector<char>& bytes)
{
    bytes.clear();
    if (path.IsEmpty())
        return false;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool read = false;
    // The upper limit also keeps the size within the DWORD that ReadFile takes, so the cast below
    // loses nothing.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxBlockFileSize) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        read = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != FALSE;
        bytes.resize(read ? got : 0);  // a file cut meanwhile reads as what is there
    }
    ::CloseHandle(file);
    return read && !bytes.empty();
}

bool ParseBlockMembers(const char* bytes, size_t size, std::vector<StockKey>& members)
{
    members.clear();
    if (bytes == nullptr || size < 4 || HeaderOf(bytes, size) != kBlockFileMagic)
        return false;
    // Division drops a partial last member: 23 bytes hold (23 - 4) / 8 = 2 members and 3 ignored
    // bytes. A file of just the mark succeeds with none.
    const size_t count = (size - 4) / kBlockMemberSize;
    members.resize(count);
    if (count > 0)
        std::memcpy(members.data(), bytes + 4, count * kBlockMemberSize);
    return true;
}

bool ParseOldBlockMembers(const char* bytes, size_t size, std::vector<StockKey>& members)
{
    members.clear();
    if (bytes == nullptr || size < 4 || (HeaderOf(bytes, size) & 0xFFFF) != kOldBlockFileMark)
        return false;
    const size_t count = (size - 4) / kOldBlockMemberSize;
    members.resize(count);
    // Only the code is copied, and the rest of each key stays as resize made it. Member 1 starts
    // at byte 4 + 12 = 16, so its code starts at byte 18.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(members[i].code, bytes + 4 + kOldBlockMemberSize * i + 2, sizeof members[i].code);
    return true;
}

bool ReadBlockMembers(const CString& path, std::vector<StockKey>& members)
{
    members.clear();
    std::vector<char> bytes;
    if (!ReadBlockFileBytes(path, bytes))
        return false;
    if (ParseBlockMembers(bytes.data(), bytes.size(), members))
        return true;
    if (!ParseOldBlockMembers(bytes.data(), bytes.size(), members))
        return false;
    std::vector<StockKey> keys;
    // Converted only when nothing would be lost; a failed rewrite leaves the old file.
    if (ResolveOldMembers(members, keys))
        WriteCurrentForm(path, keys);
    // The resolved keys are answered whether or not the file was rewritten.
    members.swap(keys);
    return true;
}
