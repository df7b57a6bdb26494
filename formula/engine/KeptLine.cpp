#include "formula/engine/KeptLine.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/IndicatorLine.h"

void KeptLine::Hold(FormulaSeries& from) {
    series.Release();
    const int32_t count = from.count;
    series.elements = from.TakeArray();
    series.count = series.elements != nullptr ? count : 0;
}

bool KeptLine::TakeInto(CExpValue* line, uint64_t lineTurn, IndicatorLine* target, LastCalculation* last) {
    if (series.elements == nullptr || target == nullptr || target->elements != nullptr) return false;
    if (turn + 1 != lineTurn || thread != GetCurrentThreadId()) return false;
    // The bindings are compared first: only lines that the line still reads are looked at.
    const bool reading = average ? FollowingLine::StillFollows(line, reads[0].line, constants)
                                 : FollowingLine::StillOperates(line, reads[0].line, reads[1].line);
    if (!reading) return false;
    for (const Read& r : reads) {
        if (r.line == nullptr) continue;
        const LastCalculation* now = const_cast<CExpValue*>(r.line)->GetLastCalculation();
        if (now->elements != r.elements || now->firstBar != 0 || now->endBar != r.count) return false;
        if (r.takenAt != 0 && r.line->KeptTakenAt() != r.takenAt) return false;
    }
    return TakeCalculatedLine(target, series, last) == 1;
}
