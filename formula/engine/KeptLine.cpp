#include "formula/engine/KeptLine.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/IndicatorLine.h"

bool KeptLine::TakeInto(CExpValue* line, uint64_t lineTurn, IndicatorLine* target, LastCalculation* last) {
    if (series.elements == nullptr || target == nullptr || target->elements != nullptr) return false;
    if (turn + 1 != lineTurn || thread != GetCurrentThreadId()) return false;
    // The binding is compared first: only a leader that the line still reads is looked at.
    if (!FollowingLine::StillFollows(line, leader, constants)) return false;
    const LastCalculation* read = const_cast<CExpValue*>(leader)->GetLastCalculation();
    if (read->elements != leaderElements || read->firstBar != 0 || read->endBar != leaderCount) return false;
    return TakeCalculatedLine(target, series, last) == 1;
}
