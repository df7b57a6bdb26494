// One instrument of the stock tables.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CArchive;

constexpr int kStockNameSize = 16;
constexpr int kStockPinyinSize = 16;
constexpr int kLongStockNameSize = 32;

class StockEntry {
public:
    StockEntry();
    virtual ~StockEntry();

    // At most 16 bytes of the name, white space cut on both sides (double-byte aware).
    virtual CString GetName() const;
    // Key, name, pinyin, previous close and average volume; nothing for null.
    virtual void CopyFrom(const StockEntry* other);
    // Archive form: word, code, name, pinyin, previous close, average volume.
    virtual void Serialize(CArchive& ar);

    CString GetCode() const { return key.GetCode(); }
    // Every data field zero (the object itself stays).
    void ClearFields();

    StockKey key;
    char name[kStockNameSize];
    char pinyin[kStockPinyinSize];  // pinyin initials for keyboard lookup
    int32_t previousClose;          // in price units of the category
    int32_t averageVolume;          // 5-day average volume, base of the volume ratio

    StockEntry(const StockEntry&) = delete;
    StockEntry& operator=(const StockEntry&) = delete;

protected:
    void SerializeBase(CArchive& ar);
};
