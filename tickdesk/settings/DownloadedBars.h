// What the download window does with received bars: writes them as a stock's file, merges
// them into it, reverses their byte order for another platform and cuts the big form of
// historical trend records. Files are always written beside their target and moved over it,
// so a failed or stopped write leaves the old file byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Merges new 40-byte records (keys k1..k2, the first 32-bit field read unsigned) into old
// ones: every old record below k1, the new ones, every old record above k2. False (result
// untouched) when k2 < k1, either side is not whole records or new is empty.
bool MergeBarRecords(const uint8_t* oldData, size_t oldSize, const uint8_t* newData, size_t newSize,
                     std::vector<uint8_t>* result);
// Reverses the bytes within each of the first eight 32-bit fields of every whole 40-byte
// record; the last 8 bytes of each record are left.
void SwapBarByteOrder(uint8_t* data, size_t size);
// Historical trend records of 170 + 20m bytes (m the u16 at 168): with bBig each becomes
// bytes 0..119, m, then the m items; without it the data is copied. False for a record that
// runs past the data.
bool WriteTrendRecords(const uint8_t* data, size_t size, bool bBig, std::vector<uint8_t>* out);
// True when every record of the trend data is whole.
bool TrendRecordsWhole(const uint8_t* data, size_t size);

// Replaces the file with the data.
bool WriteBarFile(const char* path, const uint8_t* data, size_t size);
// Merges the data into the file: a missing, empty or ragged (not whole records) file is
// replaced by it; false leaves the file as it was.
bool MergeBarFile(const char* path, const uint8_t* data, size_t size);
