// What a minute-trend pane tells the tables beside it: the trading day it shows. In history
// mode a table takes a trend answer only for that day.
#pragma once
#include <cstdint>

class ZqTrendDayPane {
public:
    virtual ~ZqTrendDayPane() = default;
    virtual int32_t GetShownDay() const = 0;
};
