// The calling sequence the indicator family shares: the argument list, the data source and its
// bars, each argument evaluated once as a constant, the price series read in place.
#pragma once
#include <cstdint>
#include <vector>
#include "formula/engine/FunExpresion.h"
#include "formula/functions/Bars.h"

class IndicatorCall {
public:
    // Steps up to the arguments: ok() is false (and the status 0 for a short list) when the
    // list, the data source, its bars, the formula or an argument node is missing.
    IndicatorCall(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status, int argCount);

    bool ok() const { return ok_; }
    int32_t bars() const { return bars_; }
    // The argument's number as the formula gave it.
    double Arg(int k) const { return args_[static_cast<size_t>(k)]; }
    // The half-length (N - 1) / 2 truncated toward zero; no 32-bit limit.
    int64_t HalfArg(int k) const;
    // The argument truncated toward zero (selectors and levels).
    int64_t TruncArg(int k) const;
    // The source series by key, one value per bar (invalid past its end), lent when it has
    // every bar; false when missing.
    bool Load(uint16_t key, Bars* out) const;
    // Sizes the result to the bars, all invalid; false when no array came of it.
    bool SizeResult() const;
    // Sizes the result to the bars for writing every one; false when no array came of it.
    bool SizeForWriting() const;
    // The result's array sized to the bars, for the caller to write every one; null when no
    // array came of it (the call then answers IndicatorMarker all the same).
    CalcValue* Output() const;
    // The result's bars from the values (invalid past their end), the series marker answered.
    CalcValue Finish(const Bars& values) const;
    FormulaSeries* result() const { return result_; }

private:
    bool ok_ = false;
    int32_t bars_ = 0;
    class CZqDataSource* source_ = nullptr;
    FormulaSeries* result_ = nullptr;
    std::vector<double> args_;
};

// The result of the call: the series marker after Write, else the invalid value.
CalcValue IndicatorMarker();
CalcValue IndicatorInvalid();
