// The daily bars a small page asks the server for and mirrors into "LMEDATA\%d-%s.dat": the
// 44-byte request, the answer's bars and the file's 28-byte records, newest day first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct DayBarRequest {
    uint16_t type;
    uint8_t sequence;
    uint8_t zero3;
    uint32_t requester;  // the page's id in the live-requester table
    StockKey stock;
    uint16_t three;
    uint8_t zero18[10];
    uint16_t count;
    uint16_t dayUnit;
    StockKey stockAgain;
    uint32_t zero40;
};
struct DayBarAnswerBar {
    int32_t date;
    int32_t open, high, low, close;
    int32_t amount;
    uint32_t volume;
    int32_t reserved;
};
struct DayBarFileRecord {
    int32_t date;
    float open, high, low, close;
    float volume;
    float amount;
};
#pragma pack(pop)
static_assert(sizeof(DayBarRequest) == 44);
static_assert(offsetof(DayBarRequest, requester) == 4);
static_assert(offsetof(DayBarRequest, stock) == 8);
static_assert(offsetof(DayBarRequest, three) == 16);
static_assert(offsetof(DayBarRequest, count) == 28);
static_assert(offsetof(DayBarRequest, dayUnit) == 30);
static_assert(offsetof(DayBarRequest, stockAgain) == 32);
static_assert(sizeof(DayBarAnswerBar) == 32);
static_assert(sizeof(DayBarFileRecord) == 28);

constexpr uint16_t kDayBarRequestType = 0x0402;
constexpr uint16_t kDayBarAnswerType = 0x0400;
constexpr uint16_t kDayBarMaxCount = 32000;
constexpr size_t kDayBarAnswerHead = 20;
constexpr size_t kDayBarAnswerCountOffset = 16;
// More records than any market has days: such a file is not ours.
constexpr size_t kDayBarFileMaxRecords = 1u << 20;

// The bar count asked for: 32000 from no start date, else the whole days since its local
// midnight (10 at least, 32000 past 0x7FFF).
uint16_t DayBarCount(int32_t startDate, int64_t now);
DayBarRequest BuildDayBarRequest(const StockKey& key, uint8_t sequence, uint32_t requester, uint16_t count);

// The answer's bars, bounded by the bytes received; false for a short or lying answer.
bool ReadDayBarAnswer(const uint8_t* packet, size_t length, std::vector<DayBarAnswerBar>* bars);
DayBarFileRecord ToFileRecord(const DayBarAnswerBar& bar, int priceUnit);
// The file's name: "%d-%s.dat" (1 for a Shanghai-Shenzhen share market, else 0); empty when
// the code is not six plain characters.
CString DayBarFileName(const StockKey& key);
// The file's records; a file that is not whole records, or absurdly large, reads as none.
std::vector<DayBarFileRecord> ReadDayBarFile(const char* path);
// The answer's bars, last first, merged with the file's (newest first): a later file record
// comes first, a file record of a bar's date is replaced by the bar.
std::vector<DayBarFileRecord> MergeDayBars(const std::vector<DayBarAnswerBar>& bars,
                                           const std::vector<DayBarFileRecord>& file, int priceUnit);
