// The frame every drawing routine shares: the count and node checks with their failure scalar,
// the data source, each argument evaluated into a scratch series of its own (released on every
// way out), and the result sized and flagged as a drawing series.
#pragma once
#include <cstdint>
#include <deque>
#include "formula/functions/RoutineArgument.h"

class CExpression;
class CZqDataSource;
class FormulaArgs;

// Truth of a condition value: valid and not 0; integer truth also needs the truncated value to
// be non-zero (so 0.5 is false).
bool IsPlainTrue(double v);
bool IsIntegerTrue(double v);

class DrawingCall {
public:
    // Fewer than minimumCount arguments: status 0 and failure. A null node among the first
    // requiredNodes: failure. No data source: the invalid value. Else the arguments (up to
    // maximumArguments) are evaluated in order; quoted texts are not evaluated.
    DrawingCall(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status, int minimumCount,
                int requiredNodes, int maximumArguments, double failure);
    DrawingCall(const DrawingCall&) = delete;
    DrawingCall& operator=(const DrawingCall&) = delete;

    bool Ok() const { return ok_; }
    // What the routine answers when Ok is false.
    double Failure() const { return failure_; }
    CZqDataSource* Source() const { return source_; }
    FormulaSeries* Result() const { return result_; }

    bool IsSeries(int i) const { return i < static_cast<int>(args_.size()) && args_[i].HasSeries(); }
    bool IsPresent(int i) const { return i < static_cast<int>(args_.size()) && args_[i].IsPresent(); }
    int32_t Count(int i) const { return IsSeries(i) ? args_[i].Count() : 0; }
    // The argument's number (its constant, or the series marker); invalid when absent.
    double Scalar(int i) const { return i < static_cast<int>(args_.size()) ? args_[i].Value() : kInvalidValue; }
    // The scalar, or 0 for an absent argument.
    double ScalarOrZero(int i) const { return IsPresent(i) ? Scalar(i) : 0.0; }
    // The series element at the bar (invalid outside it), or the constant.
    double At(int i, int32_t bar) const { return IsSeries(i) ? args_[i].At(bar) : Scalar(i); }
    // At, or 0 for an absent argument.
    double AtOrZero(int i, int32_t bar) const { return IsPresent(i) ? At(i, bar) : 0.0; }
    // The argument's quoted text, or null.
    const char* Text(int i) const;
    // The last element of a series argument, else the constant.
    double Last(int i) const { return IsSeries(i) ? args_[i].At(Count(i) - 1) : Scalar(i); }

    // Sizes the result to count elements, all invalid and without record, and sets the drawing
    // flag. False when count is below 1 or no array came of it.
    bool SizeResult(int32_t count);
    CalcValue& Element(int32_t bar) { return result_->elements[bar]; }

private:
    FormulaArgs* list_;
    FormulaSeries* result_;
    CZqDataSource* source_ = nullptr;
    std::deque<RoutineArgument> args_;
    double failure_;
    bool ok_ = false;
};
