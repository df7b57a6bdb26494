/*
 * Serves whole bar files from memory as long as their size and write time stay the same. Read
 * stamps the file, looks it up under the lock, and on a miss reads it unlocked and hands it to
 * Keep, which evicts from the back of the list. The list holds the entries and their order, the
 * map points into it, and m_bytes is the sum of the entry sizes; all three change together under
 * m_lock.
 */
#include "datastore/BarFileCache.h"
#include <windows.h>
#include <algorithm>

namespace {

constexpr uint64_t kSharedBytes = 64ull << 20;

// The file's size and last-write time without opening it; false when it is not a file.
bool FileStamp(const char* path, uint64_t* size, uint64_t* written)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    *written = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

// The whole file in one open, shared with its writers; what a failed read left out is cut.
BarBlock ReadWholeFile(const char* path, uint64_t size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BarBlock bars(static_cast<size_t>(size / sizeof(BarRecord)));
    const uint64_t wanted = bars.size() * sizeof(BarRecord);
    auto* bytes = reinterpret_cast<uint8_t*>(bars.data());
    uint64_t done = 0;
    while (done < wanted) {
        // ReadFile takes a 32-bit length, so larger files are read in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(wanted - done, 1u << 30));
        DWORD read = 0;
        // Zero bytes read means the end came early, as when the file shrank after its stamp;
        // without this test the loop would not end.
        if (!ReadFile(file, bytes + done, chunk, &read, nullptr) || read == 0)
            break;
        done += read;
    }
    CloseHandle(file);
    bars.resize(static_cast<size_t>(done / sizeof(BarRecord)));
    return bars;
}

}  // namespace

BarFileCache::BarFileCache(uint64_t mostBytes) : m_mostBytes(mostBytes) {}

BarFileCache& BarFileCache::Shared()
{
    static BarFileCache cache(kSharedBytes);
    return cache;
}

std::shared_ptr<const BarBlock> BarFileCache::Read(const char* path)
{
    // One shared empty block stands for every refused file, so callers never get a null pointer.
    static const auto none = std::make_shared<const BarBlock>();
    uint64_t size = 0, written = 0;
    if (path == nullptr || !FileStamp(path, &size, &written) || size == 0 || size % sizeof(BarRecord) != 0)
        return none;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_byPath.find(path);
        if (found != m_byPath.end()) {
            if (found->second->size == size && found->second->written == written) {
                // splice relinks the node without copying it, so the iterator held in the map
                // stays valid.
                m_order.splice(m_order.begin(), m_order, found->second);
                return found->second->bars;
            }
            m_bytes -= found->second->size;
            m_order.erase(found->second);
            m_byPath.erase(found);
        }
    }
    // Read outside the lock; a file that changed after its stamp was taken is only kept
    // under the older stamp, so the next read sees the change and reads it again.
    auto bars = std::make_shared<const BarBlock>(ReadWholeFile(path, size));
    // A short read still goes to the caller but is not kept, so the next Read tries the file
    // again.
    if (bars->size() * sizeof(BarRecord) == size)
        Keep({path, size, written, bars});
    return bars;
}

void BarFileCache::Keep(Entry entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Another thread may have kept the same path during the unlocked read; its entry stays. A file
    // above the bound would push out everything else, so it is not kept.
    if (entry.size > m_mostBytes || m_byPath.count(entry.path) != 0)
        return;
    m_bytes += entry.size;
    m_order.push_front(std::move(entry));
    m_byPath[m_order.front().path] = m_order.begin();
    // The new entry fits the bound by itself, so the loop stops before reaching it at the front.
    // Callers still holding an evicted block keep it alive through their shared_ptr.
    while (m_bytes > m_mostBytes && !m_order.empty()) {
        m_bytes -= m_order.back().size;
        // The map entry goes first because its key is read from the list node that pop_back
        // destroys.
        m_byPath.erase(m_order.back().path);
        m_order.pop_back();
    }
}

void BarFileCache::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_order.clear();
    m_byPath.clear();
    m_bytes = 0;
}

uint64_t BarFileCache::BytesKept() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
}
