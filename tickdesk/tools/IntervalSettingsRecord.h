// What the stage-sort dialog hands the page frame by address ("Compile Data" 70, in process):
// the interval report reads it during the call only.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"

class CExpression;

struct IntervalSettingsRecord {
    int32_t endDate;          // yyyymmdd, -1 from the market
    int32_t dayCount;         // whole days from the begin to the end date
    int32_t kind;             // 30123-30127
    int32_t exactExRights;    // 精确除权
    const CPtrArray* range;   // RangeItem*
    CExpression* formula;     // or null
};
