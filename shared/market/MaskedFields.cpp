#include "shared/market/MaskedFields.h"
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kFieldMaskBits = (1u << kMaskedFieldCount) - 1;
constexpr uint32_t kExtraMaskBits = (1u << kMaskedExtraCount) - 1;
constexpr uint32_t kBookMaskBit = 0x40;  // the whole order book
constexpr int kBookBytes = 256;

const uint8_t* ReadSelected(const uint8_t* p, uint32_t mask, int count, int32_t* out)
{
    for (int bit = 0; bit < count; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        if (out != nullptr)
            std::memcpy(&out[bit], p, sizeof(int32_t));
        p += sizeof(int32_t);
    }
    return p;
}

struct ColumnRange {
    int firstColumn;
    int lastColumn;
    int firstField;
};

const ColumnRange kColumns[] = {
    {10048, 10048, 0},  {10053, 10053, 1},  {10054, 10054, 2},  {10049, 10049, 3},  {10051, 10051, 4},
    {10067, 10067, 5},  {10055, 10055, 6},  {10061, 10061, 6},  {10102, 10102, 6},  {10062, 10062, 7},
    {10103, 10103, 7},  {10104, 10111, 8},  {10056, 10056, 16}, {10063, 10063, 16}, {10112, 10112, 16},
    {10064, 10064, 17}, {10113, 10113, 17}, {10114, 10121, 18}, {10126, 10126, 27}, {10127, 10127, 27},
};

}  // namespace

const uint8_t* UnpackMaskedFields(const void* record, size_t length, uint32_t fieldMask, uint32_t extraMask,
                                  int32_t* fields, int32_t* extras, StockKey* head)
{
    if (record == nullptr || fields == nullptr)
        return nullptr;
    fieldMask &= kFieldMaskBits;
    extraMask &= kExtraMaskBits;
    const size_t needed = sizeof(StockKey) +
                          sizeof(int32_t) * static_cast<size_t>(std::popcount(fieldMask) + std::popcount(extraMask));
    if (length < needed)
        return nullptr;
    const auto* p = static_cast<const uint8_t*>(record);
    if (head != nullptr)
        std::memcpy(head, p, sizeof(StockKey));
    p += sizeof(StockKey);
    p = ReadSelected(p, fieldMask, kMaskedFieldCount, fields);
    return ReadSelected(p, extraMask, kMaskedExtraCount, extras);
}

int MaskedFieldsSize(uint32_t mask)
{
    if (mask & kBookMaskBit)
        return kBookBytes;
    return 4 * std::popcount(mask);
}

int ReportColumnToFieldIndex(int columnId)
{
    for (const ColumnRange& range : kColumns)
        if (columnId >= range.firstColumn && columnId <= range.lastColumn)
            return range.firstField + (columnId - range.firstColumn);
    return -1;
}
