// The status bar's index tickers: which stock each of the four tickers shows on each of the
// six rotation pages, the rotation interval and the two show flags. The file
// UserDefineIndex.dat keeps the interval and the 24 stocks; the flags live in the profile.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/Object.h"
#include "shared/market/StockEntry.h"

constexpr int kTickerCount = 4;
constexpr int kTickerPages = 6;
constexpr int kIndexAnswerValues = 24;  // bytes 8..31 of a pushed answer entry
constexpr int kDefaultRotationMs = 5000;

// A ticker slot: the stock (all zero when empty) and the last values pushed for it.
struct IndexSlot {
    StockEntry entry;
    uint8_t values[kIndexAnswerValues] = {};

    bool IsSet() const { return entry.key.type != 0 || entry.key.code[0] != '\0'; }
    void Clear();
    void CopyFrom(const IndexSlot& other);
};

class IndexBarSettings : public CObject {
public:
    IndexBarSettings();

    // The file's form: rotation interval (32-bit), then 24 stocks page by page (tickers
    // 1..4 of each page). Loading reads all 24 or throws.
    void Serialize(CArchive& ar) override;
    // Interval, slots and page of another record (the show flags too).
    void CopyFrom(const IndexBarSettings& other);

    // Reads the file into this record; a file that cannot be read whole is set aside as
    // "<file>.bad" and the defaults stay. The show flags come from the profile either way.
    bool Load(const char* path);
    // Writes the file (replaced only once complete) and the show flags to the profile.
    bool Save(const char* path) const;

    // Page 0 gets the default indices when its first slot is empty.
    void FillDefaultsWhenEmpty();
    // Every set slot, pages 0..5, tickers 1..4 within a page.
    std::vector<StockKey> CollectStocks() const;
    // The first slot (pages in order, tickers within a page) that holds the stock, or null.
    IndexSlot* FindSlot(const StockKey& key, int* pTicker = nullptr);

    IndexSlot slots[kTickerPages][kTickerCount];
    uint32_t currentPage = 0;
    int32_t rotationMs = kDefaultRotationMs;
    uint8_t showThird = 0;
    uint8_t showFourth = 0;
};

// The four default index stocks: 1A0001 and 1B0007 of Shanghai, 2A01 of Shenzhen twice.
void GetDefaultIndexKey(int ticker, StockKey& key);
