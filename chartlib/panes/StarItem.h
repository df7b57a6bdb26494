// StarItem: one stock of the star field, a point whose horizontal and vertical values are two
// report columns of the stock. The pane keeps them sorted by x.
#pragma once
#include <cstdint>

class StockEntry;

// The price against the previous close picks the star's picture.
enum StarColourClass : uint8_t {
    kStarRise = 0,  // above the previous close, or no quote
    kStarFall = 1,
    kStarLevel = 2,
};
constexpr uint16_t kStarSelected = 0x100;

struct StarItem {
    double x = 0;  // first: the items sort on it
    double y = 0;
    int32_t reserved = 0;
    uint8_t colourClass = kStarRise;
    uint16_t flags = 0;
    StockEntry* stock = nullptr;  // the market data's
};

// A value that is not drawn (the chart's invalid markers).
inline bool IsStarValueValid(double v)
{
    return v == v && v != 2147483647.0 && v != -2147483648.0 && v < 1e300 && v > -1e300;
}
