// The eleven layer colours of the cost distribution, stepped from one base colour item by the
// layer mode of the display flags.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/settings/DisplayItems.h"

// Layer modes and placement among the display flags.
enum CostDisplayFlag : uint32_t {
    kCostOverKLine = 0x200000,
    kCostFiveLayers = 0x800000,
    kCostOlderLayers = 0x1000000,
    kCostRecentLayers = 0x2000000,
};

inline constexpr int kColourStepCount = 11;

class ColourStep {
public:
    uint8_t index = 0;
    COLORREF colour = 0;
    // The step's colour from the base colour for the layer mode of the display flags; other
    // modes leave it unchanged.
    void Update(COLORREF base, uint32_t displayFlags, COLORREF fixedLast);
};

struct ColourStepTable {
    ColorItem base;
    ColourStep steps[kColourStepCount];
    bool built = false;
};

// The program's table, empty until the first BuildColourSteps.
ColourStepTable& GetColourStepTable();
// (Re)builds the table from the display settings' current flags and base items.
void BuildColourSteps();
// The same into a table of the caller's, for the given display flags.
void BuildColourSteps(ColourStepTable& table, uint32_t displayFlags);
