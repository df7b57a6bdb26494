#include "chartlib/quotepanels/HKStaticRecord.h"
#include <algorithm>
#include <cstring>
#include "shared/market/HkStaticTable.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kNoteAt = 80;
constexpr size_t kNoteSize = 40;
constexpr size_t kStrikeAt = 128;
constexpr size_t kVolatilityAt = 132;
constexpr size_t kCountsAt = 144;
constexpr size_t kKeysAt = 152;

}  // namespace

bool ParseHKStaticRecord(const uint8_t* record, int length, HKStaticRecord* out)
{
    if (record == nullptr || length < 0 || out == nullptr)
        return false;
    *out = HKStaticRecord{};
    const size_t size = static_cast<size_t>(length);
    if (size >= kNoteAt + kNoteSize) {
        const char* note = reinterpret_cast<const char*>(record + kNoteAt);
        out->note.assign(note, strnlen(note, kNoteSize));
    }
    ReadValueInside(record, size, kStrikeAt, out->strikePrice);
    ReadValueInside(record, size, kVolatilityAt, out->impliedVolatility);
    // The counts and their keys come as one block: a record cut before the keys holds none.
    if (size < kKeysAt)
        return true;
    size_t room = (size - kKeysAt) / sizeof(StockKey);
    size_t at = kKeysAt;
    std::vector<StockKey>* lists[] = {&out->related, &out->calls, &out->puts};
    for (int i = 0; i < 3; ++i) {
        const int16_t count = ValueAt<int16_t>(record, kCountsAt + 2 * static_cast<size_t>(i));
        const size_t taken = std::min(room, static_cast<size_t>(std::max<int16_t>(count, 0)));
        for (size_t k = 0; k < taken; ++k, at += sizeof(StockKey))
            lists[i]->push_back(ValueAt<StockKey>(record, at));
        room -= taken;
    }
    return true;
}

bool GetHKStaticRecord(const StockKey* key, HKStaticRecord* out)
{
    int length = 0;
    const uint8_t* record = GetHkStaticTable()->ReadRecord(key, &length);
    return ParseHKStaticRecord(record, length, out);
}
