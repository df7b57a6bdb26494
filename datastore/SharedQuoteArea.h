// The shared-memory quote area that another process publishes: a 280-byte header and a data
// part of bar slots. This program only opens it. One lock guards the mapping and the code
// map, so a close on one thread never unmaps the view under another's read or write.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

class LocalDataSource;

constexpr char kSharedQuoteAreaName[] = "IPMTLJH_IDZJVI_KHBH_Z1GY59HG7H5Q";
constexpr int32_t kSharedAreaSize = 20971520;
constexpr int32_t kSharedHeaderSize = 280;
constexpr int32_t kSharedDataSize = kSharedAreaSize - kSharedHeaderSize;
constexpr int32_t kSharedSlotSize = 4044;
constexpr int kSharedMaxSlot = 3000;
constexpr int kSharedMaxBars = 101;
constexpr int kCodeListRecordSize = 11;

class SharedQuoteArea {
public:
    // Opens the named mapping (never creates it) and maps it whole; 0 when it does not exist
    // or is smaller than the area.
    static int Open(const char* name = kSharedQuoteAreaName);
    // Live screening makes the area when the other program has not: a new mapping of the
    // area's size (an existing one is opened as Open does). 0 when it cannot be made.
    static int Create(const char* name = kSharedQuoteAreaName);
    // The formula library's mapping: created (for the current user only) or opened, mapped
    // for reading and writing, both counters zeroed and the name stored at 12. 1 once mapped.
    static int Map(const char* name = kSharedQuoteAreaName);
    static int IsOpen();
    // The receiver of the progress notices, at 8; 0 when not mapped.
    static int SetNotifyWindow(HWND window);
    // The code at 272 (six characters, cut at a zero byte); empty when not mapped.
    static std::string LastCode();
    static void Close();
    static int SetCounter(int32_t value);
    static int32_t GetCounter();
    static HWND GetNotifyWindow();
    static int SetLastStock(const void* key8);
    // Zeroes the whole area when the counter is not 0; 0 when not mapped.
    static int ResetIfCounted();
    // origin 0 sets, 1 adds to the position, 2 adds to the high-water mark; a position outside
    // the data part stands at its end (no modulo: nothing wraps over earlier slots). 0 and no
    // change for another origin.
    static int32_t SetPosition(int32_t offset, int origin);
    // Copies length bytes to the position (cut at the end of the data part), advances it and
    // raises the high-water mark. 0 for nothing to write or no view.
    static int Write(const void* bytes, int32_t length);
    // Copies size bytes from the data part at offset; false when not mapped or outside it.
    static bool Read(int32_t offset, void* out, int32_t size);
    static int32_t Position();
    static int32_t HighWaterMark();
};

// Loads CodeList\CodeList.css of the download staging folder into the code map.
bool LoadCodeList(LocalDataSource& source);
// The slot of a code (its first six characters); false when absent or outside 0 to 3000.
bool FindCodeSlot(const std::string& code, int& slot);
// The number of codes in the code map.
int CountCodeSlots();
