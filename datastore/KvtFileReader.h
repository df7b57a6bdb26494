// Reader of the ".kvt" day-data containers that the export writes: a 16-byte header, then
// blocks of a 28-byte header and 30-byte records.
#pragma once
#include "datastore/DadFileReader.h"

constexpr int32_t kKvtMagic = 12344321;
constexpr int kKvtHeaderSize = 16;
constexpr int kKvtBlockHeaderSize = 28;
constexpr int kKvtRecordSize = 30;

#pragma pack(push, 1)
struct KvtBlockHeader {
    uint32_t marker;
    StockKey key;
    int32_t reserved[3];
    int32_t length;
};
struct KvtRecord {
    int32_t fields[7];  // the first seven fields of the 40-byte bar
    uint16_t extraLow;  // the low 16 bits of the eighth
};
#pragma pack(pop)
static_assert(sizeof(KvtBlockHeader) == kKvtBlockHeaderSize);
static_assert(offsetof(KvtBlockHeader, length) == 24);
static_assert(sizeof(KvtRecord) == kKvtRecordSize);

class CKvtFileReader : public CDadFileReader {
public:
    int Open(CString path, const int32_t* goOn) override;
    const ReadBlock* GetBars(const void* packet, int priceUnit) override;
    const ReadBlock* GetRawRecords(const StockKey& key) override;
    bool ReadBlockKey(int64_t offset, StockKey& key) override;
    int32_t NextBlock(int64_t& offset) override;
};
