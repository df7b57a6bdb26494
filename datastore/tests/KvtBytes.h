// Builders of day-data files for the reader, export and install tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "datastore/KvtFileReader.h"
#include "shared/market/BarRecord.h"

// Copies the value's memory as it lies, padding included, so T must be trivially copyable. The
// type decides the number of bytes, hence the explicit uint32_t for a zero word.
template <typename T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Four 32-bit words, 16 bytes. Magic and file count can be changed to build headers a reader
// should refuse.
inline std::string KvtHeader(int32_t magic = kKvtMagic, int32_t files = 1)
{
    std::string out;
    for (int32_t v : {magic, 1100000000, files, 4000})
        AppendBytes(out, v);
    return out;
}

// The 30-byte records of the bars: their first 30 bytes.
inline std::string KvtRecords(const std::vector<BarRecord>& bars)
{
    std::string out;
    for (const BarRecord& bar : bars)
        out.append(reinterpret_cast<const char*>(&bar), kKvtRecordSize);
    return out;
}

// The length is that of the records passed, so a string cut inside a record gives a block with a
// matching but uneven length.
inline std::string KvtBlock(const StockKey& key, const std::string& records)
{
    KvtBlockHeader header{};
    header.marker = kDayDataMarker;
    header.key = key;
    header.length = static_cast<int32_t>(records.size());
    std::string out;
    AppendBytes(out, header);
    return out + records;
}

// A marker followed by a zero word, with no records behind it.
inline std::string KvtEnd()
{
    std::string out;
    AppendBytes(out, kDayDataMarker);
    AppendBytes(out, uint32_t{0});
    return out;
}

// Seven 4-byte fields make 28 bytes; DadBlock adds 4 zeros to reach 32.
struct DadBar {
    int32_t time;
    float open, high, low, close, volume, amount;
};

// A ".dad" block: marker, 8 characters of prefixed code, 20 unread bytes, 32-byte records.
inline std::string DadBlock(const char* code, const std::vector<DadBar>& bars)
{
    std::string out;
    AppendBytes(out, kDayDataMarker);
    char text[8];
    std::memset(text, ' ', 8);
    // Shorter codes keep trailing spaces, longer ones are cut at 8, and no terminating zero is
    // written.
    std::memcpy(text, code, std::strlen(code) < 8 ? std::strlen(code) : 8);
    out.append(text, 8);
    out.append(20, '\0');
    for (const DadBar& bar : bars) {
        AppendBytes(out, bar);
        out.append(4, '\0');
    }
    return out;
}
