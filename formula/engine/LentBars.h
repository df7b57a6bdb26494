// A data source reading a caller's bar records in place for as long as this lives: the records
// must stay unchanged until then. A screening lends each security's records for its evaluation
// instead of having every bar copied before the condition reads a few of them.
#pragma once
#include <cstdint>
#include "formula/engine/ZqDataSource.h"

class LentBars {
public:
    LentBars(CZqDataSource& source, const void* records, int32_t count, int32_t volumeUnit, int32_t amountUnit,
             int16_t spare, int32_t priceUnit, int16_t priceDecimals)
        : source_(source) {
        source_.SetBars(records, count, volumeUnit, amountUnit, spare, priceUnit, priceDecimals, 0, false, true);
    }
    LentBars(const LentBars&) = delete;
    LentBars& operator=(const LentBars&) = delete;
    ~LentBars() { source_.ReturnLentBars(); }

private:
    CZqDataSource& source_;
};
