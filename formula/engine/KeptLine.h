// A line's result computed ahead, in the pass of the line it reads (FollowingLine), with what it
// was computed from: the line takes it only while all of that still holds.
#pragma once
#include <windows.h>
#include <cstdint>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/RecursiveChain.h"

class CExpValue;
struct IndicatorLine;
struct LastCalculation;

struct KeptLine {
    FormulaSeries series;  // owns the elements until the line takes them
    const CExpValue* leader = nullptr;
    const CalcValue* leaderElements = nullptr;
    int32_t leaderCount = 0;
    ChainConstants constants;
    uint64_t turn = 0;  // the thread's turn when it was kept
    DWORD thread = 0;

    // Into the fresh line of line's calculation of the given turn, as a full calculation would
    // leave it and *last; false (nothing changed) when anything it was computed from changed.
    bool TakeInto(CExpValue* line, uint64_t lineTurn, IndicatorLine* target, LastCalculation* last);
};
