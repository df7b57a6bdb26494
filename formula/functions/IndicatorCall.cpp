/*
 * Carries an indicator routine from its raw call to a written result. The constructor checks the
 * inputs in turn and evaluates each argument once into args_; ok_ turns true only after the last
 * step. A routine must test ok() first, because Load, the argument readers and the sizing methods
 * use what the constructor stored without checking it. It then computes and hands its bars to
 * Finish, or fills Output itself.
 */
#include "formula/functions/IndicatorCall.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

IndicatorCall::IndicatorCall(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                             int argCount)
    : result_(result) {
    if (argCount > 0 && (args == nullptr || args->GetCount() < argCount)) {
        if (status != nullptr) *status = 0;
        return;
    }
    if (result == nullptr) return;
    source_ = RoutineDataSource(result, formula);
    if (source_ == nullptr || formula == nullptr) return;
    bars_ = source_->m_barCount;
    if (bars_ <= 0) return;
    // All nodes are checked before the first evaluation, so a missing one ends the call with
    // nothing evaluated.
    for (int k = 0; k < argCount; ++k)
        if (args->GetAt(k) == nullptr) return;
    // Arguments are constants: evaluated without the caller's series.
    for (int k = 0; k < argCount; ++k) {
        FormulaSeries scratch = FormulaSeries::CopyShape(result);
        args_.push_back(formula->Evaluate(args->GetAt(k), &scratch));
    }
    ok_ = true;
}

// N = 10 gives 4.5 and so 4, N = 0 gives -0.5 and so 0, and N = -1 gives -1, so callers must
// expect negative lengths.
int64_t IndicatorCall::HalfArg(int k) const {
    const double x = Arg(k);
    if (!std::isfinite(x)) return 0;
    return TruncateToInt64((x - 1.0) * 0.5);
}

int64_t IndicatorCall::TruncArg(int k) const {
    const double x = Arg(k);
    return std::isfinite(x) ? TruncateToInt64(x) : 0;
}

bool IndicatorCall::Load(uint16_t key, Bars* out) const {
    const CalcValue* values = source_->LookupSeries(key);
    if (values == nullptr) return false;
    const int32_t count = source_->GetSeriesCount(key);
    if (count >= bars_) {
        *out = Bars::Lent(values, static_cast<size_t>(bars_));
        return true;
    }
    *out = Bars(static_cast<size_t>(bars_), kInvalidValue);
    for (int32_t i = 0; i < count; ++i) (*out)[static_cast<size_t>(i)] = values[i].value;
    return true;
}

bool IndicatorCall::SizeResult() const { return SizeResultSeries(result_, bars_); }

bool IndicatorCall::SizeForWriting() const { return result_->SizeForWriting(bars_) && bars_ > 0; }

CalcValue* IndicatorCall::Output() const { return SizeForWriting() ? result_->elements : nullptr; }

CalcValue IndicatorCall::Finish(const Bars& values) const {
    if (!SizeForWriting()) return IndicatorMarker();
    const int32_t written = std::min<int32_t>(result_->count, static_cast<int32_t>(values.size()));
    CalcValue* out = result_->elements;
    for (int32_t i = 0; i < written; ++i) out[i].value = values[static_cast<size_t>(i)];
    // SizeForWriting leaves the filling to its caller: with 80 values for 100 bars, bars 80 to 99
    // are made invalid here.
    WriteInvalid(out, written, result_->count);
    return IndicatorMarker();
}

CalcValue IndicatorMarker() { return CalcValue(kSeriesMarker); }
CalcValue IndicatorInvalid() { return CalcValue(kInvalidValue); }
