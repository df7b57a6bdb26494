// What the minute-figure tests share: a memory canvas, fixed colour items, a trend pane owner
// and arrays that end at an inaccessible page, so that a read past them traps.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <vector>
#include "ChartTestHost.h"
#include "MemoryDC.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

// A black 32-bit canvas with a CDC on it.
using Canvas = MemoryDC;

// Colour items set to known values for the test's time.
class FixedColours {
public:
    explicit FixedColours(std::map<int16_t, COLORREF> colours)
    {
        if (GetPublicData()->FindColorItem(4) == nullptr)
            GetPublicData()->LoadDefaults();
        for (const auto& [id, colour] : colours)
            if (ColorItem* item = GetPublicData()->FindColorItem(id)) {
                saved[id] = item->color;
                item->color = colour;
            }
    }
    ~FixedColours()
    {
        for (const auto& [id, colour] : saved)
            GetPublicData()->FindColorItem(id)->color = colour;
    }
    std::map<int16_t, COLORREF> saved;
};

// A minute pane as the trend figures see it.
class TrendPane : public CCutBase, public MinuteTrendOwner {
public:
    TrendPane() : CCutBase(CRect(0, 0, 400, 300)) {}
    uint8_t* GetPaneScaleMode() override { return &mode; }
    double* GetPaneFraction() override { return &fraction; }
    std::vector<CZqBase*> GetOverlayFigures() const override { return overlays; }
    int BuildTitleItems(void*, int) override
    {
        ++titleCalls;
        return titleWidth;
    }
    uint8_t mode = kTrendScaleAuto;
    double fraction = 0;
    std::vector<CZqBase*> overlays;
    int titleCalls = 0;
    int titleWidth = 170;
};

// count elements that end where an inaccessible page begins.
template <typename T>
class GuardedArray {
public:
    explicit GuardedArray(size_t count) : n(count)
    {
        const size_t page = 4096;
        const size_t bytes = count * sizeof(T);
        const size_t pages = (bytes + page - 1) / page + 1;
        base = static_cast<unsigned char*>(::VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD was = 0;
        ::VirtualProtect(base + (pages - 1) * page, page, PAGE_NOACCESS, &was);
        data = reinterpret_cast<T*>(base + (pages - 1) * page - bytes);
    }
    ~GuardedArray() { ::VirtualFree(base, 0, MEM_RELEASE); }
    GuardedArray(const GuardedArray&) = delete;
    GuardedArray& operator=(const GuardedArray&) = delete;
    size_t n;
    unsigned char* base;
    T* data;
};

// Price points of the given prices (0x7FFFFFFF stays invalid).
inline std::vector<unsigned char> PricePoints(const std::vector<int32_t>& prices)
{
    std::vector<unsigned char> bytes(prices.size() * sizeof(MinutePricePoint));
    auto* points = reinterpret_cast<MinutePricePoint*>(bytes.data());
    for (size_t i = 0; i < prices.size(); ++i)
        SetPointPrice(points, static_cast<int>(i), prices[i]);
    return bytes;
}
