/*
 * Fills a money-flow record from a day file, a live file or a data block, and builds the day
 * file's path. Both file readers pass their bytes through LoadMoneyFlowClasses, which reverses the
 * class order and scales the amounts; the block search copies records that already have the
 * struct's layout. The readers write to the record they are given and leave the live flag alone,
 * so the caller has to keep the two in step.
 */
#include "tickdesk/pageviews/MoneyFlowDay.h"
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "shared/market/RecordSort.h"

namespace {
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

MoneyFlowDayRecord& GetMoneyFlowDayRecord()
{
    static MoneyFlowDayRecord record{};
    return record;
}

int& MoneyFlowLiveFlag()
{
    static int live = 0;
    return live;
}

void LoadMoneyFlowClasses(const uint8_t* classes, MoneyFlowDayRecord* record)
{
    // Groups are 30 bytes apart from +10; the last one is read up to 10 + 90 + 16 = 116, inside
    // both record sizes.
    for (int c = 0; c < 4; ++c) {
        const uint8_t* group = classes + 10 + 30 * c;
        const int k = 3 - c;  // the file has super-large first, the record small first
        record->volumeA[k] = static_cast<float>(ValueAt<int32_t>(group, 0));
        record->volumeB[k] = static_cast<float>(ValueAt<int32_t>(group, 4));
        record->amountA[k] = Finite(ValueAt<float>(group, 8)) * 0.01f;
        record->amountB[k] = Finite(ValueAt<float>(group, 12)) * 0.01f;
    }
}

CString MoneyFlowDayPath(const char* code, int codeLength, const CString& folder)
{
    if (code == nullptr || codeLength < 6)
        return CString();
    // Letters and digits alone keep separators and dots out of the path; the cast is needed
    // because isalnum is undefined for negative values.
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(code[i])))
            return CString();
    if (codeLength > 6 && code[6] != '\0')
        return CString();
    char buffer[260];
    // No separator is added, so folder must end with one. %.6s stops after six characters, so code
    // needs no terminator.
    const int n = std::snprintf(buffer, sizeof buffer, "%szjlxday\\%.6s.zjlx", static_cast<LPCSTR>(folder), code);
    // snprintf returns the length it needed, so a value of 260 or more means a truncated path.
    if (n <= 0 || n >= static_cast<int>(sizeof buffer))
        return CString();
    return CString(buffer);
}

DayFileResult ReadMoneyFlowDay(const CString& path, int32_t date, MoneyFlowDayRecord* record)
{
    if (path.IsEmpty())
        return DayFileResult::kNoFile;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return DayFileResult::kNoFile;
    DayFileResult result = DayFileResult::kEmpty;
    uint8_t bytes[kMoneyFlowDayRecordSize];
    // A short read ends the loop; without one whole record the result stays kEmpty and record is
    // untouched.
    while (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
        // No date order is assumed: the scan runs on past later dates too.
        if (ValueAt<int32_t>(bytes, 0) != date) {
            std::memset(record, 0, sizeof *record);
            result = DayFileResult::kCleared;
            continue;
        }
        std::memset(record, 0, sizeof *record);
        LoadMoneyFlowClasses(bytes + 4, record);
        record->date = date;
        result = DayFileResult::kFound;
        break;
    }
    std::fclose(file);
    return result;
}

bool ReadMoneyFlowLive(const CString& path, int32_t today, MoneyFlowDayRecord* record)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    uint8_t bytes[kMoneyFlowLiveRecordSize];
    const bool whole = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    if (!whole)
        return false;
    std::memset(record, 0, sizeof *record);
    LoadMoneyFlowClasses(bytes, record);
    record->date = today;
    return true;
}

bool FindMoneyFlowInBlock(const uint8_t* data, int length, int32_t date, MoneyFlowDayRecord* record)
{
    constexpr int kSize = static_cast<int>(sizeof(MoneyFlowDayRecord));
    if (data == nullptr || length <= 0 || length % kSize != 0)
        return false;
    // The last index is inclusive: 360 bytes give records 0 to 2.
    RecordSortSpec spec{const_cast<uint8_t*>(data), kSize, 0, kKeyInt32, 0, length / kSize - 1};
    const int k = BinarySearchRecords(&spec, &date, 1);
    if (k < 0 || k >= length / kSize)
        return false;
    // No scaling or reordering here, unlike the files.
    std::memcpy(record, data + static_cast<size_t>(k) * kSize, sizeof *record);
    for (float* values : {record->volumeA, record->volumeB, record->amountA, record->amountB})
        for (int c = 0; c < 4; ++c)
            values[c] = Finite(values[c]);
    return true;
}
