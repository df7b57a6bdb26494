// The period record a report hands the period and stock-list dialog: the exact ex-rights bit,
// the last day and the number of days before it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t kPeriodExactExRights = 0x20;

#pragma pack(push, 1)
struct ReportPeriodSettings {
    uint8_t flags = 0;         // kPeriodExactExRights
    uint8_t reserved[17] = {};
    uint32_t lastDay = 0;      // yyyymmdd; 0 for none
    uint32_t dayCount = 0;     // days before the last day; 0 for a single day
};
#pragma pack(pop)
static_assert(offsetof(ReportPeriodSettings, lastDay) == 18, "last day at 18");
static_assert(offsetof(ReportPeriodSettings, dayCount) == 22, "day count at 22");
static_assert(sizeof(ReportPeriodSettings) == 26, "26 bytes");
