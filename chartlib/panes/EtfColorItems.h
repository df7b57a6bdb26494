// The default colours of the extra series of the minute chart (ETF and share order-book
// levels, automatic levels, cost lines, IOPV, price and volume); a series' key is its
// item's position. They are not part of the display settings' colour list.
#pragma once
#include "chartlib/settings/DisplayItems.h"

constexpr int kEtfColorItemCount = 29;

// Fills the items on the first call; later calls change nothing.
void InitEtfColorItems();
// The item of a key 0 to 28, else null.
ColorItem* GetEtfColorItem(int key);
