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
    // A line the result was computed from, as its calculation left it.
    struct Read {
        const CExpValue* line = nullptr;
        const CalcValue* elements = nullptr;
        int32_t count = 0;
        // When not 0, the line must have taken its own kept result at this turn: the same
        // elements alone may be an array the pool handed back to a calculation of other values.
        uint64_t takenAt = 0;
    };

    FormulaSeries series;  // owns the elements until the line takes them
    Read reads[2];         // an average reads the first; operators read both
    bool average = true;   // an average with constants, else operators (OperatorLine)
    ChainConstants constants;
    uint64_t turn = 0;  // the thread's turn before the line's calculation
    DWORD thread = 0;

    // Takes over the array of from (count elements).
    void Hold(FormulaSeries& from);
    // Into the fresh line of line's calculation of the given turn, as a full calculation would
    // leave it and *last; false (nothing changed) when anything it was computed from changed.
    bool TakeInto(CExpValue* line, uint64_t lineTurn, IndicatorLine* target, LastCalculation* last);
};
