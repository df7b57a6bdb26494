// Where the two bar columns of the price distribution table put a bar: inner bars grow from
// the cell's left edge, outer bars from its right edge, each in 70% of the cell beside the
// value.
#pragma once
#include <windows.h>

// The bar of a value in a cell of the scale [low, high]; false when no bar is drawn (a value
// above the scale, an empty scale, or a cell too narrow for a bar).
bool SpreadBarRect(const RECT& cell, double value, double low, double high, bool inner, RECT* bar);
// Each bar column's width when the others take used pixels of a section width.
int SpreadBarColumnWidth(int sectionWidth, int used);
