/*
 * Gives formulas their text output, a sound trigger and an integer power. The text routines size
 * the result series, attach a text record to its elements and return the series marker, so the
 * caller finds the result in the series and not in the returned number. PlaySoundRoutine works by
 * its effect alone and returns the invalid value on every path. Arguments are checked before they
 * are evaluated, and a failed check also answers the invalid value.
 */
#include "formula/functions/TextSoundFunctions.h"
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/SeriesSecurityContext.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/SafeDateFormat.h"
#include "formula/functions/SoundAlert.h"
#include "shared/market/Dates.h"

namespace {

// Beyond this the integer part has no exact 64-bit form.
constexpr double kLargestPrintable = 9.0e18;

// The calendar time of a date number by the system's date rule; false when none can be formed.
bool DateNumberToTime(double value, std::tm& out) {
    if (!std::isfinite(value)) return false;
    // Keeps the last eight digits of the whole part: 120240115 becomes 20240115. The result then
    // fits the int cast below.
    const int64_t whole = TruncateToInt64(value) % 100000000;
    if (whole <= 0) return false;
    const time_t t = PackedDateToTime(static_cast<int>(whole), 0);
    // Times at or before the epoch count as no date.
    if (t <= 0) return false;
    // Formulas are evaluated on several threads: the shared result of localtime is not used.
    return localtime_s(&out, &t) == 0;
}

// The entry checks of NUMTOSTR and DATETOSTR: a formula, a result, two nodes and a data source.
bool HasTwoNodesAndSource(CExpression* formula, FormulaArgs* args, FormulaSeries* series) {
    return formula != nullptr && series != nullptr && args != nullptr && args->GetAt(0) != nullptr &&
           args->GetAt(1) != nullptr && RoutineDataSource(series, formula) != nullptr;
}

// From the first valid bar of x on, each bar takes x's value and a text record; text(value, out)
// gives the text, false for none (an invalid bar has none).
template <typename Text>
CalcValue WriteTexts(FormulaSeries* series, const RoutineArgument& x, Text text) {
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kInvalidValue);
    std::string out;
    // Bars ahead of the first valid one are not touched here and stay as SizeResultSeries left
    // them.
    for (int32_t i = FirstValidIndex(x.Elements(), x.Count()); i < x.Count(); ++i) {
        const double v = x.At(i);
        series->elements[i].value = v;
        // The text callback never sees an invalid value. The string is reused from bar to bar, so
        // its pointer holds only until the next text is formed.
        AttachTextRecord(series->elements[i], !IsInvalidValue(v) && text(v, out) ? out.c_str() : nullptr);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

// NaN must be caught first, since it fails both comparisons and its cast to int is undefined.
// Large values and infinity are capped before the cast; 2.9 gives 2.
int ClampTextDecimals(double decimals) {
    if (std::isnan(decimals) || decimals < 0) return 0;
    if (decimals > kMaxTextDecimals) return kMaxTextDecimals;
    return static_cast<int>(decimals);
}

// Prints the whole part and the decimals as two integers, cutting off further digits instead of
// rounding: 2.75 with one decimal gives "2.7". The point is written even with no decimals, so 3
// gives "3.". On false for a value out of range, out is empty.
bool FormatNumberText(double value, int decimals, std::string& out) {
    out.clear();
    if (!std::isfinite(value) || std::fabs(value) >= kLargestPrintable) return false;
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    int64_t digits = 0;
    if (decimals > 0) digits = static_cast<int64_t>((magnitude - whole) * std::pow(10.0, decimals));
    char text[64];
    // The sign is dropped when all printed digits are zero: -0.004 with two decimals gives "0.00",
    // not "-0.00".
    const bool negative = value < 0 && (whole != 0 || digits != 0);
    int n = std::snprintf(text, sizeof(text), "%s%" PRId64 ".", negative ? "-" : "", static_cast<int64_t>(whole));
    // The zero padding keeps the place of the decimals: 1.0625 with three has digits = 62 and must
    // print "062".
    if (decimals > 0 && n > 0)
        n += std::snprintf(text + n, sizeof(text) - n, "%0*" PRId64, decimals, digits);
    // snprintf returns the length it wanted to write, so a value of 64 or more means the text was
    // cut.
    if (n <= 0 || n >= static_cast<int>(sizeof(text))) return false;
    out.assign(text, static_cast<size_t>(n));
    return true;
}

// The exponent passes through double, so one beyond 2^53 may be rounded.
double PowInt(double x, int64_t n) { return std::pow(x, static_cast<double>(n)); }

CalcValue StrOutRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (formula == nullptr || series == nullptr || args == nullptr || args->GetCount() < 1)
        return CalcValue(kInvalidValue);
    const int32_t count = args->GetCount();
    // The result has one element per argument, not per bar: element i carries the text of argument
    // i, and an argument without text gets no record.
    if (!SizeResultSeries(series, count)) return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < count; ++i)
        if (const char* text = ArgumentText(args->GetAt(i))) AttachTextRecord(series->elements[i], text);
    return CalcValue(kSeriesMarker);
}

CalcValue NumToStrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (!HasTwoNodesAndSource(formula, args, series)) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, args->GetAt(0), series);
    RoutineArgument n(formula, args->GetAt(1), series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    // The decimals are read once and hold for every bar.
    const int decimals = ClampTextDecimals(n.Value());
    return WriteTexts(series, x, [&](double v, std::string& out) { return FormatNumberText(v, decimals, out); });
}

CalcValue DateToStrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (!HasTwoNodesAndSource(formula, args, series)) return CalcValue(kInvalidValue);
    RoutineArgument date(formula, args->GetAt(0), series);
    const char* format = ArgumentText(args->GetAt(1));
    if (format == nullptr || !date.HasSeries()) return CalcValue(kInvalidValue);
    std::tm time{};
    return WriteTexts(series, date, [&](double v, std::string& out) {
        // time is shared by all bars, so formatting may run only after a successful conversion;
        // otherwise it would print an earlier bar's date.
        return DateNumberToTime(v, time) && FormatDateSafely(time, format, out);
    });
}

CalcValue PlaySoundRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (args == nullptr || args->GetAt(0) == nullptr || args->GetAt(1) == nullptr || formula == nullptr)
        return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument condition(formula, args->GetAt(0), series);
    const char* file = ArgumentText(args->GetAt(1));
    if (file == nullptr) {
        // A second argument that is not text is still evaluated, for whatever its evaluation does;
        // the value is dropped and file stays null.
        RoutineArgument evaluatedForNothing(formula, args->GetAt(1), series);
    }
    const CalcValue* open = source->LookupSeries(kSeriesOpen);
    const int32_t n = condition.Count();
    if (open == nullptr || n < 1) return CalcValue(kInvalidValue);
    const double last = condition.At(n - 1);
    // Only the last bar decides, by its whole part: 0.4 truncates to 0 and does not fire.
    if (IsInvalidValue(last) || TruncateToInt64(last) == 0) return CalcValue(kInvalidValue);
    if (series != nullptr) SizeResultSeries(series, n);
    const SeriesSecurityContext* context = series != nullptr ? SecurityContextOf(series->context) : nullptr;
    // The open series may be shorter than the condition; the opening price is then the invalid
    // value instead of a read past the end.
    const double opening = n - 1 < source->GetSeriesCount(kSeriesOpen) ? open[n - 1].value : kInvalidValue;
    StockKey security{};
    if (const SourceRequest* request = source->GetRequest()) security = request->key;
    // Evaluating the same bar again passes the same price, security and name, which FireSoundAlert
    // keeps silent for up to 12 hours.
    FireSoundAlert(opening, security, context != nullptr ? context->name : nullptr, file);
    return CalcValue(kInvalidValue);
}

CalcValue PowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    if (!CheckRoutineArguments(args, 1, status) || args->GetAt(0) == nullptr) return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (formula == nullptr || source == nullptr || source->m_barCount < 1) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, args->GetAt(0), series);
    RoutineArgument exponentArgument(formula, args->GetAt(1), series);
    const double exponentValue = exponentArgument.Value();
    const bool exponentValid = std::isfinite(exponentValue) && !IsInvalidValue(exponentValue);
    // Fractions of the exponent are cut, so POW(4, 0.5) is 4 to the power 0, or 1. An exponent
    // that is not valid is never used: power tests exponentValid first.
    const int64_t exponent = TruncateToInt64(exponentValue);
    auto power = [&](double v) {
        // A result that is not finite, such as 0 to the power -1, becomes the invalid value.
        return exponentValid && !IsInvalidValue(v) ? FiniteOrInvalid(PowInt(v, exponent)) : kInvalidValue;
    };
    // A plain number gives a plain number. A series marker without a series behind it is no number
    // to raise, so it gives the invalid value.
    if (!x.HasSeries()) return CalcValue(IsSeriesMarker(x.Value()) ? kInvalidValue : power(x.Value()));
    if (!SizeResultSeries(series, x.Count())) return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < x.Count(); ++i) series->elements[i].value = power(x.At(i));
    return CalcValue(kSeriesMarker);
}
