/*
 * Walks the entries of a tick-list answer from the front, because where an entry starts depends on
 * the tick counts before it, and stops at the first entry for the key.
 */
#include "chartlib/quotepanels/TickListEntry.h"
#include <algorithm>
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"

namespace {

constexpr int64_t kFirstEntryAt = 20;
constexpr int64_t kEntryHead = 12;
constexpr int64_t kTickBytes = 24;

}  // namespace

bool FindTickListEntry(const uint8_t* answer, int length, const StockKey& key, TickListEntry* out)
{
    if (answer == nullptr || out == nullptr)
        return false;
    int64_t at = kFirstEntryAt;
    while (at + kEntryHead <= length) {
        const StockKey entryKey = ValueAt<StockKey>(answer, static_cast<size_t>(at));
        const int64_t stated = ValueAt<int32_t>(answer, static_cast<size_t>(at + 8));
        const int64_t room = (length - at - kEntryHead) / kTickBytes;
        if (stated < 0)
            return false;
        if (IsSameStock(&entryKey, &key)) {
            out->offset = static_cast<int>(at - kFirstEntryAt);
            out->ticks = answer + at + kEntryHead;
            // With 60 bytes after the head and a stated 5, room is 60 / 24 = 2, so count is 2.
            out->count = static_cast<int>(std::min(stated, room));
            return true;
        }
        // Past a cut entry there is no next head to read.
        if (stated > room)
            return false;
        at += kEntryHead + stated * kTickBytes;
    }
    return false;
}
