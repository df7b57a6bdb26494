/*
 * Keeps one static array of colour items, fills it from a constant table and hands out pointers
 * into it by key. InitEtfColorItems has to run before GetEtfColorItem, which tests the range of
 * the key only. The pointers reach the shared items themselves, so a change made through one shows
 * in later look-ups.
 */
#include "chartlib/panes/EtfColorItems.h"

namespace {
struct DefaultColour {
    // The table holds each key from 0 to 28 once, so the filling leaves no item out.
    int key;
    const char* name;
    // A COLORREF is 0x00BBGGRR: 0xFF0000 in the table is pure blue, 0x0000FF pure red.
    COLORREF colour;
};

// In filling order.
constexpr DefaultColour kDefaults[kEtfColorItemCount] = {
    {2, "ETF买1", 0xFF00FF},     {3, "ETF买2", 0x00EAEA},      {4, "ETF买3", 0xAE00AE},
    {5, "ETF买4", 0xFFFF00},     {6, "ETF买5", 0xFF0000},      {23, "ETF买自动", 0x00FF00},
    {7, "ETF卖1", 0x808080},     {8, "ETF卖2", 0x008080},      {9, "ETF卖3", 0x000080},
    {10, "ETF卖4", 0x808000},    {11, "ETF卖5", 0x800000},     {22, "ETF卖自动", 0x008000},
    {12, "股份买1", 0xFF0000},   {13, "股份买2", 0xC07B7B},    {14, "股份买3", 0x666666},
    {15, "股份买4", 0x0000FF},   {16, "股份买5", 0x5BADFF},    {24, "股份买自动", 0x32CD32},
    {17, "股份卖1", 0x71B33C},   {18, "股份卖2", 0x00FFFF},    {19, "股份卖3", 0x00FF00},
    {20, "股份卖4", 0x8B8368},   {21, "股份卖5", 0xFFFFFF},    {25, "股份卖自动", 0x6C6C6C},
    {27, "成本线1", 0x6A6A6A},   {28, "成本线2", 0x6E6E6E},    {0, "成交价", 0xFFFFFF},
    {1, "成交量", 0xFFFF00},     {26, "IOPV", 0xD0C800},
};

ColorItem* Items()
{
    static ColorItem items[kEtfColorItemCount];
    return items;
}
}  // namespace

void InitEtfColorItems()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    for (const DefaultColour& entry : kDefaults) {
        ColorItem& item = Items()[entry.key];
        item.id = 0;
        item.color = entry.colour;
        item.name = entry.name;
        item.penStyle = 0;
        item.penWidth = 1;
    }
}

ColorItem* GetEtfColorItem(int key) { return key >= 0 && key < kEtfColorItemCount ? &Items()[key] : nullptr; }
