// Arrays of fixed-size records in one block, sorted and searched by one key field.
#pragma once
#include <cstdint>

// Key types: 1 to 32767 a byte string of at most that many bytes; -1 and -3 int32, -2 and
// -4 uint32, -5 int16, -6 uint16, -7 float, -8 double; any other value makes all keys equal.
enum RecordKeyType : int16_t {
    kKeyInt32 = -1,
    kKeyUInt32 = -2,
    kKeyInt32B = -3,
    kKeyUInt32B = -4,
    kKeyInt16 = -5,
    kKeyUInt16 = -6,
    kKeyFloat = -7,
    kKeyDouble = -8,
};

struct RecordSortSpec {
    void* data;         // record 0 of the block
    int16_t recordSize; // bytes per record
    int16_t keyOffset;  // of the key inside each record
    int16_t keyType;
    int32_t first;      // absolute index of the first record of the range
    int32_t last;       // absolute index of the last record (inclusive)
};

// -1, 0 or 1 as a is less than, equal to or greater than b.
int CompareRecordKeys(const void* a, const void* b, int keyType);
// Index of a record in the range whose key equals the probe, or -1. ascending: the range's order.
int BinarySearchRecords(const RecordSortSpec* spec, const void* probe, int ascending);

// In-place, non-recursive sorts of the range. Each returns the largest number of ranges its
// range stack held (a full stack leaves the rest to the closing insertion pass).
int QuickSortRecords(const RecordSortSpec* spec);
int QuickSortRecordsDesc(const RecordSortSpec* spec);

constexpr int kAscendingSortStackSize = 1000;
constexpr int kDescendingSortStackSize = 100;
