/*
 * Changes block files on disk in two ways: appending to the file in place, or replacing it whole
 * through FileWriteAside. The appender reads the present members first, so that a key already
 * stored is not written twice and the write position falls on a member boundary. Both the appender
 * and the whole-file writer recognise duplicates through KeySet, which compares the raw bytes of a
 * key. An empty file counts as a block without members, and the appender supplies its magic when
 * the first keys arrive.
 */
#include "chartlib/settings/BlockFiles.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include "shared/market/FileWriteAside.h"

namespace {

// Larger files are not block files (more than eight million members).
constexpr LONGLONG kMaxBlockFileSize = 64LL * 1024 * 1024;

// Owns one handle and closes it on every return path. Copying is deleted because two owners would
// close the same handle twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Shared with the block conversion thread of the data store, which may hold the file open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The keys seen so far, by their eight bytes.
class KeySet {
public:
    // True when the key was not in the set yet.
    bool Insert(const StockKey& key) { return m_keys.insert(Bits(key)).second; }
    bool Contains(const StockKey& key) const { return m_keys.count(Bits(key)) != 0; }

private:
    // The key's bytes become one integer, so the set needs no hash for StockKey itself; keys that
    // differ in any byte count as different members.
    static uint64_t Bits(const StockKey& key)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        return bits;
    }
    std::unordered_set<uint64_t> m_keys;
};

// A write that succeeds but stores fewer bytes than asked counts as a failure.
bool WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

}  // namespace

BlockAppend AppendBlockMembers(const CString& path, const std::vector<StockKey>& keys, bool create)
{
    if (path.IsEmpty())
        return BlockAppend::kCannotOpen;
    FileHandle file(::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsOpen() || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxBlockFileSize)
        return BlockAppend::kCannotOpen;
    std::vector<StockKey> members;
    if (size.QuadPart < 4) {
        // Empty, or a header cut short: the file starts again with the magic.
        if (!WriteAll(file.Get(), &kBlockFileMagic, sizeof kBlockFileMagic))
            return BlockAppend::kCannotOpen;
    } else {
        std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            return BlockAppend::kCannotOpen;
        // Only the bytes really read are parsed, which may be fewer than the size asked for.
        if (!ParseBlockMembers(bytes.data(), read, members))
            return BlockAppend::kNotABlockFile;
    }
    // The position comes from the parsed members, not from the file size: with 23 bytes, two whole
    // members end at 4 + 2 x 8 = 20, and the next key overwrites the three stray bytes. After a
    // fresh magic members is empty and the position is 4.
    LARGE_INTEGER end{};
    end.QuadPart = 4 + static_cast<LONGLONG>(members.size()) * kBlockMemberSize;
    if (!::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN))
        return BlockAppend::kCannotOpen;
    KeySet stored;
    for (const StockKey& member : members)
        stored.Insert(member);
    for (const StockKey& key : keys) {
        if (stored.Contains(key))
            continue;
        if (!WriteAll(file.Get(), &key, sizeof key))
            break;
        // Entered only after the write, so a repeat later in keys is skipped as well.
        stored.Insert(key);
    }
    return BlockAppend::kWritten;
}

bool WriteBlockMembers(const CString& path, const std::vector<StockKey>& keys)
{
    if (path.IsEmpty())
        return false;
    std::vector<StockKey> unique;
    KeySet seen;
    for (const StockKey& key : keys)
        if (seen.Insert(key))
            unique.push_back(key);
    FileWriteAside file(path);
    // Commit is reached only when both writes succeeded. An empty list skips the second write and
    // leaves just the magic.
    return file.Write(&kBlockFileMagic, sizeof kBlockFileMagic) &&
           (unique.empty() || file.Write(unique.data(), unique.size() * sizeof(StockKey))) && file.Commit();
}

bool EmptyBlockFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    // Nothing is written before the commit, so not even the magic is stored.
    FileWriteAside file(path);
    return file.Commit();
}
