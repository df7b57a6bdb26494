// The sizes of the right-hand bars by market group (market word AND 0xF000), one store for
// the program: read once from section "右小图宽度" of the settings file, written once at the
// close. Every right-hand bar keeps its own defaults; none overwrites another's sizes.
#pragma once
#include <cstdint>
#include <map>
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"

#pragma pack(push, 1)
struct BarSizeRecord {
    int32_t width;
    int32_t height;
};
#pragma pack(pop)
static_assert(sizeof(BarSizeRecord) == 8, "a size record is two 32-bit values");

class RightBarSizes {
public:
    // A record is taken only with both values in this range.
    static constexpr int kMaxExtent = 10000;

    // Reads the section of the file the first time (later calls do nothing): keys are
    // group words in decimal (keys with zero low 16 bits skipped), values 8 letter-encoded
    // bytes; anything else is skipped.
    void LoadOnce(const char* file);
    // Writes every record under its key "%d".
    void Save(const char* file) const;
    bool Lookup(uint16_t group, CSize& size) const;
    void Set(uint16_t group, CSize size);
    bool IsLoaded() const { return m_bLoaded; }
    // Forgets everything (tests).
    void Reset();
    const std::map<uint16_t, BarSizeRecord>& Records() const { return m_records; }

private:
    bool m_bLoaded = false;
    std::map<uint16_t, BarSizeRecord> m_records;
};

RightBarSizes& GetRightBarSizes();
// The settings file of the sizes: the application's profile, or Setting\PeltoStrat.ini
// without an application object.
CString GetRightBarSizesFile();
// The close writes the store once (when it was read).
void SaveRightBarSizes();
