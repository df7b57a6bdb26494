// A history base file: one block of fixed-size records per trading day of one security,
// behind a 24-byte header and a directory of the day blocks sorted by date.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/File.h"
#include "platform/classlib/String.h"

constexpr int32_t kHisTrendType = 20031002;      // minute trends, 124 bytes of caller data a day
constexpr int32_t kHisTickType = 20031003;       // ticks
constexpr int32_t kHisTickRecordType = 20031004; // 16-byte tick records
constexpr int32_t kHisDayBaseType = 20031001;    // day-history base
constexpr int32_t kHisSmallType = 20031006;
constexpr int32_t kHisVersion = 2003;
constexpr int kHisHeaderSize = 24;

#pragma pack(push, 1)
struct HisFileHeader {
    int32_t type;
    int32_t created;      // seconds since 1970, when the header was first written
    int32_t version;
    int32_t inUse;        // directory entries in use
    uint16_t recordSize;
    uint16_t entrySize;
    int32_t capacity;     // directory entries
};
// The standard first 16 bytes of a directory entry; caller data follows to the entry size.
struct HisDayEntry {
    int32_t reserved;
    int32_t key;          // yyyymmdd
    int32_t blockOffset;
    uint16_t count;
    uint16_t room;
};
#pragma pack(pop)
static_assert(sizeof(HisFileHeader) == kHisHeaderSize && sizeof(HisDayEntry) == 16);
static_assert(offsetof(HisFileHeader, recordSize) == 16 && offsetof(HisFileHeader, capacity) == 20);

class CHisDataBaseFile {
public:
    enum class Access {
        ReadOnly,   // an existing file, never created or changed
        ReadWrite,  // created when missing; another layout is emptied by Load
    };

    CHisDataBaseFile(const CString& path, int32_t type, Access access = Access::ReadWrite);
    ~CHisDataBaseFile();
    CHisDataBaseFile(const CHisDataBaseFile&) = delete;
    CHisDataBaseFile& operator=(const CHisDataBaseFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Reads and checks the header and reads the directory. A file of another type or layout
    // fails read-only; read-write it is emptied, keeping only a fresh header.
    bool Load();
    // The day of key (0: the trading date; below 0: counting stored days back from the
    // trading date), its newest wanted records before the last skip ones (skip -1: the whole
    // day) into records, and its directory entry into entry. False for a missing day, a
    // wanted count below 0 or a skip below -1, or a day whose block does not fit the file.
    bool ReadBlock(std::vector<uint8_t>* records, void* entry, int32_t key, int16_t skip, int16_t wanted,
                   int32_t tradingDate);
    // Stores count records as the day of key, with the caller data of entry (entry-size
    // bytes, may be null). The file is written aside and replaced whole, so a write cut short
    // leaves the old file; replaced days leave no unused room behind.
    bool WriteBlock(const void* records, int count, const void* entry, int32_t key);

    const HisFileHeader& Header() const { return header_; }
    // The creation time a new header gets (before Load), for files that must come out the
    // same each time they are written.
    void StampCreation(int32_t seconds) { header_.created = seconds; }
    static bool IsUsableKey(int32_t key) { return key > 0 && (key & 0xFFFF) != 0; }

private:
    struct Day {
        std::vector<uint8_t> entry;    // entry-size bytes
        std::vector<uint8_t> records;  // count x record size
    };
    bool Reopen();
    uint64_t Length() const;
    bool ReadAt(uint64_t offset, void* bytes, size_t size);
    HisDayEntry EntryAt(int index) const;
    bool EntryFits(const HisDayEntry& entry) const;
    int RoomHeld(const HisDayEntry& entry) const;
    int FindEntry(int32_t key, int32_t tradingDate) const;
    bool ReadDays(int32_t replacedKey, bool dropOldest, std::vector<Day>& days);
    bool Replace(const std::vector<uint8_t>& bytes);
    void LogFileError(const CString& file, int cause, long osError) const;

    CString path_;
    Access access_;
    std::unique_ptr<CFile> file_;
    std::vector<uint8_t> directory_;
    HisFileHeader header_{};
};
