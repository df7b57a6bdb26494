/*
 * Fills the items with a ramp seeded by the numeric code, then overwrites those that need other
 * values.
 */
#include "tools/demodata/DemoFinanceFigures.h"
#include <cstdlib>

void DemoFinanceItems(const StockKey& key, float* items)
{
    const int seed = std::atoi(key.GetCode()) % 997;
    for (int k = 0; k < kFinanceItemCount; ++k)
        items[k] = static_cast<float>(seed + 10 * k) / 10.0f;
    items[6] = 0;                                        // no B shares
    // Code 600000 gives seed 803, so 60150 here and 75187.5 in items[2].
    items[8] = static_cast<float>(20000 + seed * 50);    // circulating A
    items[2] = items[8] * 1.25f;                         // total shares: 80% circulate
    items[34] = 0.05f + static_cast<float>(seed % 97) / 100.0f;
}
