/*
 * Runs the checks and evaluates the arguments once, in the constructor, so a drawing routine tests
 * Ok first, then reads arguments by index and calls SizeResult before writing elements.
 */
#include "formula/functions/DrawingCall.h"
#include <algorithm>
#include "formula/engine/FormulaArgs.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/RoutinePatterns.h"

bool IsPlainTrue(double v) { return !IsInvalidValue(v) && v != 0.0; }
bool IsIntegerTrue(double v) { return !IsInvalidValue(v) && TruncateToInt64(v) != 0; }

DrawingCall::DrawingCall(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                         int minimumCount, int requiredNodes, int maximumArguments, double failure)
    : list_(args), result_(result), failure_(failure) {
    if (!CheckRoutineArguments(args, minimumCount, status)) return;
    for (int i = 0; i < requiredNodes; ++i)
        if (args->GetAt(i) == nullptr) return;
    // The caller's failure value covers only the count and node checks above; later exits answer
    // the invalid value.
    failure_ = kInvalidValue;
    if (formula == nullptr || result == nullptr) return;
    source_ = RoutineDataSource(result, formula);
    if (source_ == nullptr) return;
    const int count = std::min(args->GetCount(), maximumArguments);
    for (int i = 0; i < count; ++i) {
        ExprNode* node = args->GetAt(i);
        // A quoted text still takes a slot, with a null node, so args_ keeps the indexes of the
        // list that Text reads.
        args_.emplace_back(formula, ArgumentText(node) != nullptr ? nullptr : node, result);
    }
    ok_ = true;
}

const char* DrawingCall::Text(int i) const { return list_ != nullptr ? ArgumentText(list_->GetAt(i)) : nullptr; }

bool DrawingCall::SizeResult(int32_t count) {
    if (count < 1 || !SizeResultSeries(result_, count)) return false;
    result_->AddFlags(kSeriesDrawing);
    return true;
}
