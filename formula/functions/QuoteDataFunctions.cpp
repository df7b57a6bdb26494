/*
 * Computes single figures for a security: its capital, quote and finance items, record fields, and
 * the change, amplitude and turnover of an interval. The interval figures call the Between
 * routines of the range statistics through Interval and combine the numbers they return. Inputs of
 * those ratios pass IsFigure, and divisors also NearZero, so a missing input or a vanishing
 * divisor ends as the invalid value. The item lookups instead truncate their first argument and
 * ask the data source directly.
 */
#include "formula/functions/QuoteDataFunctions.h"
#include <cmath>
#include <cstring>
#include <string>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/SeriesSecurityContext.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/RangeStatisticsFunctions.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// Divisors are held to this bound, so a figure such as 0.00005 counts as zero and yields no ratio
// instead of a huge one.
bool NearZero(double x) { return std::fabs(x) < 0.0001; }

// A figure the routine can divide by or report: neither marker and finite.
bool IsFigure(double x) { return std::isfinite(x) && !IsInvalidValue(x) && x != kLowSentinel; }

// The first argument's number, truncated; false without one.
bool FirstArgumentInteger(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int64_t& out) {
    if (args == nullptr || args->GetAt(0) == nullptr || formula == nullptr) return false;
    RoutineArgument argument(formula, args->GetAt(0), series);
    // Tested before truncation, since an infinity, a NaN or the invalid marker has no meaningful
    // integer. On false, out keeps the caller's value.
    if (!std::isfinite(argument.Value()) || IsInvalidValue(argument.Value())) return false;
    out = TruncateToInt64(argument.Value());
    return true;
}

// An interval routine's number: no series is touched.
double Interval(FormulaRoutine routine, CExpression* formula, FormulaArgs* args) {
    // The routine signature demands a series and a status, so throwaway ones are passed; the
    // caller's own series and status stay unchanged.
    FormulaSeries scratch;
    int status = -1;
    return routine(formula, args, &scratch, &status).value;
}

// Volume sum over the capital, in per cent.
double TurnoverPerCent(CExpression* formula, FormulaArgs* args, FormulaSeries* series) {
    // The capital comes from the source RoutineDataSource picks, while the volume comes from the
    // formula's active source inside BetweenVolRoutine. A volume of 500,000 over a capital of
    // 10,000,000 gives 5.
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return kInvalidValue;
    const double capital = CapitalOf(source);
    // CapitalOf answers 0 without a current security; this test turns that into the invalid value
    // before the division.
    if (!IsFigure(capital) || NearZero(capital)) return kInvalidValue;
    const double volume = Interval(&BetweenVolRoutine, formula, args);
    if (!IsFigure(volume)) return kInvalidValue;
    return FiniteOrInvalid(volume / capital * 100);
}

}  // namespace

double CapitalOf(CZqDataSource* source) {
    const SourceRequest* request = source != nullptr ? source->GetRequest() : nullptr;
    if (request == nullptr || request->key.GetCode().IsEmpty()) return 0.0;
    return source->GetCirculatingShares().value;
}

CalcValue CapitalRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    // A source without a current security gives 0 here, whereas no source at all gives the invalid
    // value.
    return CalcValue(CapitalOf(source));
}

CalcValue DynaInfoRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    int64_t item = 0;
    if (!FirstArgumentInteger(formula, args, series, item)) return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    // The range is checked while the item is still 64 bits wide, so the cast below cannot change
    // the field asked for.
    if (source == nullptr || item < 0 || item > 0x7FFFFFFF) return CalcValue(kInvalidValue);
    const double v = source->RequestDataFromMain(static_cast<int>(item), 0.0, nullptr).value;
    return CalcValue(IsFigure(v) ? v : kInvalidValue);
}

CalcValue FinanceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    int64_t item = 0;
    if (!FirstArgumentInteger(formula, args, series, item)) return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    // An item outside -1 to 37 gets the low sentinel, not the invalid value kept for a missing
    // argument or source. Truncation comes first, so 37.8 still reads item 37 while 38 is refused.
    if (item < -1 || item > 37) return CalcValue(kLowSentinel);
    return CalcValue(source->GetFinanceItemByIndex(static_cast<int>(item)).value);
}

// The arguments are, in order, the item text, the two range ends, an index series, an offset and a
// name. When the result series carries a security context, its values replace the range ends and
// the name, and it supplies the code that decides which reader is used.
CalcValue ProfFinOnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (args == nullptr || args->GetCount() < 1 || formula == nullptr) return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    const char* itemText = ArgumentText(args->GetAt(0));
    const std::string item = itemText != nullptr ? itemText : "";
    RoutineArgument a(formula, args->GetAt(1), series);
    RoutineArgument b(formula, args->GetAt(2), series);
    RoutineArgument index(formula, args->GetAt(3), series);
    RoutineArgument c(formula, args->GetAt(4), series);
    const SeriesSecurityContext* context = series != nullptr ? SecurityContextOf(series->context) : nullptr;
    int32_t from = static_cast<int32_t>(TruncateToInt64(a.Value()));
    int32_t to = static_cast<int32_t>(TruncateToInt64(b.Value()));
    std::string name, code;
    if (context != nullptr) {
        from = context->values[0], to = context->values[1];
        name = context->name != nullptr ? context->name : "";
        // The code is read up to 32 characters at most, so it need not end in a zero byte.
        code.assign(context->code, strnlen(context->code, 32));
    } else if (const char* text = ArgumentText(args->GetAt(5))) {
        name = text;
    }
    const auto offset = static_cast<int32_t>(TruncateToInt64(c.Value()));
    // A code selects the stock record reader. Without one, which includes a context whose code is
    // empty, the record is looked up by name.
    const CalcValue v = !code.empty()
                            ? source->ReadStockRecordField(item.c_str(), code.c_str(), from, to, &index.Series(), offset, series)
                            : source->ReadRecordField(item.c_str(), name.c_str(), from, to, &index.Series(), offset, series);
    return CalcValue(v.value);
}

// Compares the open of the interval's first bar with the close of the last bar: 10 and 11 give 10.
// A count larger than the number of bars leaves no open and so no change, although the high and
// low of ZhengDangFuDuRoutine are still found for that count.
CalcValue ZhangDieFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    const double open = Interval(&BetweenOpenRoutine, formula, args);
    const double close = Interval(&BetweenCloseRoutine, formula, args);
    if (!IsFigure(open) || !IsFigure(close) || NearZero(open)) return CalcValue(kInvalidValue);
    return CalcValue(FiniteOrInvalid((close - open) / open * 100));
}

// The span is measured against the low, so a high of 12 and a low of 10 give 20.
CalcValue ZhengDangFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    const double high = Interval(&BetweenHighRoutine, formula, args);
    const double low = Interval(&BetweenLowRoutine, formula, args);
    if (!IsFigure(high) || !IsFigure(low) || NearZero(low)) return CalcValue(kInvalidValue);
    return CalcValue(FiniteOrInvalid((high - low) / low * 100));
}

CalcValue HuanShouLvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    return CalcValue(TurnoverPerCent(formula, args, series));
}

CalcValue BetweenShiChangBiLiRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    return CalcValue(TurnoverPerCent(formula, args, series));
}
