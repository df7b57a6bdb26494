// ForecastSeries: one K-line series of a chart that the forecast dialog extends with
// hypothetical bars. The chart's side sets it; the dialog only reads bars and stores one.
#pragma once
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

class ForecastSeries {
public:
    virtual ~ForecastSeries() = default;
    virtual StockKey Key() const = 0;
    // The chart period: 1 to 5 minute periods, 6 day, 7 week, 8 month, 9 others.
    virtual int PeriodType() const = 0;
    virtual std::vector<BarRecord> Bars() const = 0;
    // The bar replaces the last one of the same date, else it is appended; the series is
    // calculated again and the chart repainted.
    virtual void StoreBar(const BarRecord& bar) = 0;
};
