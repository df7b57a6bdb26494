/*
 * Converts the information list between its flat bytes and groups of items, and holds the
 * process-wide hooks around it. Reading walks the bytes with one offset that is checked before
 * every advance, and publishes the groups only when the whole walk succeeds. Writing prefers an
 * item's kept record bytes and builds a record from time and title only when there are none. The
 * hooks are plain globals: a setter replaces the earlier value, and getters give null or -1 until
 * one is set.
 */
#include "chartlib/panes/InfoMineList.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
InfoMineListReader g_reader = nullptr;
InfoMinePluginSource g_pluginSource = nullptr;
int g_infoSequence = -1;
InfoMineBrowser g_browser = nullptr;
constexpr size_t kItemTimeAt = 7;
constexpr size_t kItemTitleAt = 11;
constexpr size_t kItemRecordSize = 256;
}  // namespace

bool InfoMineList::Read(const uint8_t* bytes, size_t size)
{
    // Cleared before any check, so a failed read leaves an empty list, not the previous one.
    groups.clear();
    if (bytes == nullptr)
        return size == 0;
    size_t at = 0;
    // Advances only when n bytes remain. at therefore never passes size, and the unsigned size -
    // at cannot wrap round.
    auto take = [&](size_t n) {
        if (size - at < n)
            return false;
        at += n;
        return true;
    };
    if (!take(4))
        return false;
    const int32_t groupCount = ValueAt<int32_t>(bytes, 0);
    // Each group needs at least its 4-byte count, so a larger number cannot be true and is refused
    // before looping: 40 bytes allow at most 10 groups.
    if (groupCount < 0 || static_cast<size_t>(groupCount) > size / 4)
        return false;
    std::vector<std::vector<InfoMineItem>> read;
    for (int32_t g = 0; g < groupCount; ++g) {
        const size_t countAt = at;
        if (!take(4))
            return false;
        const int32_t itemCount = ValueAt<int32_t>(bytes, countAt);
        // The same bound for items, which take at least the 2 bytes of their size field.
        if (itemCount < 0 || static_cast<size_t>(itemCount) > (size - at) / 2)
            return false;
        std::vector<InfoMineItem> items;
        for (int32_t i = 0; i < itemCount; ++i) {
            const size_t sizeAt = at;
            if (!take(2))
                return false;
            const size_t itemSize = ValueAt<uint16_t>(bytes, sizeAt);
            const size_t itemAt = at;
            if (!take(itemSize))
                return false;
            InfoMineItem item;
            // Only the first 256 bytes are kept, while the title below is still read from the full
            // item.
            item.record.assign(bytes + itemAt, bytes + itemAt + (itemSize < kItemRecordSize ? itemSize : kItemRecordSize));
            // Short items are accepted: under 11 bytes the time stays 0, and up to 11 bytes the
            // title stays empty.
            if (itemSize >= kItemTimeAt + 4)
                item.time = ValueAt<int32_t>(bytes, itemAt + kItemTimeAt);
            if (itemSize > kItemTitleAt) {
                const char* title = reinterpret_cast<const char*>(bytes + itemAt + kItemTitleAt);
                const size_t room = itemSize - kItemTitleAt;
                const void* end = std::memchr(title, 0, room);
                // A title without a zero runs to the item's end, so a 15-byte item gives at most 4
                // characters.
                const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - title) : room;
                item.title = CString(title, static_cast<int>(n));
            }
            items.push_back(item);
        }
        read.push_back(std::move(items));
    }
    groups = std::move(read);
    return true;
}

std::vector<uint8_t> InfoMineList::Write() const
{
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    const auto groupCount = static_cast<int32_t>(groups.size());
    put(&groupCount, 4);
    for (const auto& group : groups) {
        const auto itemCount = static_cast<int32_t>(group.size());
        put(&itemCount, 4);
        for (const InfoMineItem& item : group) {
            if (!item.record.empty()) {  // as it came
                const auto size = static_cast<uint16_t>(item.record.size());
                put(&size, 2);
                put(item.record.data(), item.record.size());
                continue;
            }
            // Head, title and closing zero: the title "abc" gives 11 + 3 + 1 = 15 bytes.
            const auto size = static_cast<uint16_t>(kItemTitleAt + static_cast<size_t>(item.title.GetLength()) + 1);
            put(&size, 2);
            uint8_t head[kItemTitleAt] = {};
            std::memcpy(head + kItemTimeAt, &item.time, 4);
            put(head, sizeof(head));
            put(static_cast<LPCSTR>(item.title), static_cast<size_t>(item.title.GetLength()) + 1);
        }
    }
    return out;
}

ZQ_SEAM(InfoMineListReader);
void SetInfoMineListReader(InfoMineListReader reader) { ZQ_SEAM_SET(InfoMineListReader, reader); g_reader = reader; }
InfoMineListReader GetInfoMineListReader() { return g_reader; }
ZQ_SEAM(InfoMinePluginSource);
void SetInfoMinePluginSource(InfoMinePluginSource source) { ZQ_SEAM_SET(InfoMinePluginSource, source); g_pluginSource = source; }
// The source is asked on every call, so the plugin may appear or go between calls; callers must
// test for null each time.
OutDataPlugin* GetInfoMinePlugin() { return g_pluginSource != nullptr ? g_pluginSource() : nullptr; }
void SetInfoServiceSequence(int sequence) { g_infoSequence = sequence; }
int GetInfoServiceSequence() { return g_infoSequence; }
ZQ_SEAM(InfoMineBrowser);
void SetInfoMineBrowser(InfoMineBrowser browser) { ZQ_SEAM_SET(InfoMineBrowser, browser); g_browser = browser; }
InfoMineBrowser GetInfoMineBrowser() { return g_browser; }
