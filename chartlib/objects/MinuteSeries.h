// How a minute pane hands one day's minute data to its figures, the packed price point of a
// price series, the extra lines of a trend, the scale record panes share between figures and
// what the trend figures read of the pane that owns them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class CDC;
class CZqBase;
class CZqMinuteFigure;
struct ColorItem;

constexpr int32_t kMinuteInvalid = 2147483647;

// One day's minute arrays; the arrays belong to the pane and hold count elements each.
struct MinuteSeries {
    int32_t count = 0;
    int32_t first = 0;
    int32_t reference = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t entryCount = 0;
    void** entries = nullptr;

    // count below 0 reads as 0; first clamped to 0 ... count.
    int32_t Count() const { return count > 0 ? count : 0; }
    int32_t First() const { return first < 0 ? 0 : (first > Count() ? Count() : first); }
    // entries[i] when the series carries it (i below entryCount and below 4), else null.
    void* Entry(int i) const
    {
        return entries != nullptr && i >= 0 && i < entryCount && i < 4 ? entries[i] : nullptr;
    }
};

#pragma pack(push, 1)
// One point of a price series. Packed: the int32 fields are unaligned, so they are read and
// written through byte copies only.
struct MinutePricePoint {
    int32_t price;
    uint16_t flags;  // 0x0001: a mark at this point
    int32_t value;
};
#pragma pack(pop)
static_assert(sizeof(MinutePricePoint) == 10, "a price point is 10 bytes");
static_assert(offsetof(MinutePricePoint, price) == 0, "price at 0");
static_assert(offsetof(MinutePricePoint, flags) == 4, "flags at 4");
static_assert(offsetof(MinutePricePoint, value) == 6, "value at 6");

constexpr uint16_t kPricePointMark = 0x0001;

inline int32_t PointPrice(const MinutePricePoint* points, int index)
{
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(points) + static_cast<size_t>(index) * 10, 4);
    return v;
}
inline uint16_t PointFlags(const MinutePricePoint* points, int index)
{
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(points) + static_cast<size_t>(index) * 10 + 4, 2);
    return v;
}
inline void SetPointPrice(MinutePricePoint* points, int index, int32_t price, uint16_t flags = 0)
{
    auto* at = reinterpret_cast<unsigned char*>(points) + static_cast<size_t>(index) * 10;
    std::memcpy(at, &price, 4);
    std::memcpy(at + 4, &flags, 2);
}

// One extra line of a trend; a line without values is skipped.
struct ExtraLine {
    int32_t* values = nullptr;
    int32_t spare = 0;
    const ColorItem* colour = nullptr;
};
// Extra lines by key, drawn in the map's own order.
using ExtraLineMap = std::map<uintptr_t, ExtraLine*>;

// The scale panes give several figures alike; 2147483647 in a field leaves it alone.
struct ScaleSettings {
    double step = 2147483647.0;
    int32_t range = kMinuteInvalid;
    int32_t level = kMinuteInvalid;
};

enum TrendScaleMode : uint8_t {
    kTrendScaleAuto = 0,
    kTrendScalePercent = 1,
    kTrendScaleTenPercent = 2,
};

// The minute pane as its trend figures see it: its scale mode, its scale fraction and its
// overlay figures.
class MinuteTrendOwner {
public:
    virtual ~MinuteTrendOwner() = default;
    virtual uint8_t* GetPaneScaleMode() = 0;
    virtual double* GetPaneFraction() = 0;
    virtual std::vector<CZqBase*> GetOverlayFigures() const { return {}; }
};

// The owner pane's mode and fraction of a figure; null without an owner that keeps them.
uint8_t* GetPaneScaleMode(const CZqBase* figure);
double* GetPaneFraction(const CZqBase* figure);
MinuteTrendOwner* GetTrendOwner(const CZqBase* figure);

// What a figure hands to its owner pane's BuildTitleItems: the pane fills the figure's title
// strip and returns the width it used.
struct MinuteTitleRequest {
    CDC* dc = nullptr;
    CZqMinuteFigure* figure = nullptr;
};

// Toggles the pane's fixed ten percent scale (newMode 2) or sets a mode; a process-wide saved
// fraction brings a percentage scale back. Nothing when either pointer is null.
void SwitchTrendScaleMode(double* fraction, uint8_t* mode, int newMode);
// For the tests: forgets the saved fraction.
void ResetSavedTrendFraction();
