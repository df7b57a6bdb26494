// The money flow the top pages show: one record for the whole program (one stock, one day,
// four order classes, small first), read from the stock's day file, from today's live record
// or from the K-line pane's money-flow data block.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

#pragma pack(push, 1)
struct MoneyFlowDayRecord {
    int32_t date;  // yyyymmdd; 0: nothing shown
    uint8_t unused1[20];
    float volumeB[4];
    float amountA[4];
    uint8_t unused2[24];
    float volumeA[4];
    float amountB[4];
    uint8_t unused3[8];
};
#pragma pack(pop)
static_assert(offsetof(MoneyFlowDayRecord, volumeB) == 24 && offsetof(MoneyFlowDayRecord, amountA) == 40);
static_assert(offsetof(MoneyFlowDayRecord, volumeA) == 80 && offsetof(MoneyFlowDayRecord, amountB) == 96);
static_assert(sizeof(MoneyFlowDayRecord) == 120);

constexpr int kMoneyFlowDayRecordSize = 160;
constexpr int kMoneyFlowLiveRecordSize = 156;
constexpr uint16_t kMoneyFlowDataBlock = 103;

MoneyFlowDayRecord& GetMoneyFlowDayRecord();
// 1 while the record shown is today's live record.
int& MoneyFlowLiveFlag();

// The four classes of a day-file record less its date (classes from +10, super-large first)
// into the record, small first; amounts in units of 0.01. Values that are not finite count 0.
void LoadMoneyFlowClasses(const uint8_t* classes, MoneyFlowDayRecord* record);

// The day file of a plain six-character code (letters and digits) in folder; empty otherwise.
CString MoneyFlowDayPath(const char* code, int codeLength, const CString& folder);

enum class DayFileResult { kNoFile, kEmpty, kFound, kCleared };
// Reads the day file for date: the first record of that date is loaded; records of other
// dates read before it clear the record (so a missing date leaves it cleared).
DayFileResult ReadMoneyFlowDay(const CString& path, int32_t date, MoneyFlowDayRecord* record);
// Today's live record (156 bytes at the file's start) with today's date; false, the record
// untouched, when the file is missing or shorter.
bool ReadMoneyFlowLive(const CString& path, int32_t today, MoneyFlowDayRecord* record);
// The 120-byte record of date from a data block of whole 120-byte records in date order.
bool FindMoneyFlowInBlock(const uint8_t* data, int length, int32_t date, MoneyFlowDayRecord* record);
