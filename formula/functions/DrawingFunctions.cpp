/*
 * Turns the arguments of a drawing formula into a series whose marked bars carry a draw record. A
 * routine opens a DrawingCall, returns its failure value when the call is not Ok, sizes the
 * result, and only then writes elements, since records are attached to elements of the sized
 * result. A record's kind goes in flags[0], its parameters in the other flags, the tag and
 * sometimes a text, while the element's value holds the bar's own price. Three routines share one
 * marking loop and two more share another; the rest have their own.
 */
#include "formula/functions/DrawingFunctions.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/DrawingCall.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/TextSoundFunctions.h"

namespace {

// The answer when the arguments cannot give a series or the result cannot be sized.
CalcValue Invalid() { return CalcValue(); }
// Tells the caller that the answer lies in the series and not in this scalar.
CalcValue Marker() { return CalcValue(kSeriesMarker); }

// printf into a string of any length.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
    // With a null buffer and size 0, snprintf only measures: the result is the length without the
    // terminating zero.
    const int n = std::snprintf(nullptr, 0, format, args...);
    // A negative length is a formatting error and 0 an empty text; both give an empty string.
    if (n <= 0) return std::string();
    // The extra character is room for the terminating zero, which the resize below drops again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<size_t>(n));
    return text;
}

// The value is written before the record is attached, so it stays even when no record comes back;
// callers must test the pointer before using it.
CalcAttachment* Mark(DrawingCall& call, int32_t bar, double value, uint8_t kind) {
    CalcValue& element = call.Element(bar);
    element.value = value;
    return AttachDrawRecord(element, kind);
}

// The condition-and-price combinations of DRAWICON, DRAWTEXT and DRAWNUMBER: fill(bar) makes the
// record of a marked bar, whose value is already set; wanted(bar) adds the routine's own test.
template <typename Truth, typename Wanted, typename Fill>
CalcValue MarkByConditionAndPrice(DrawingCall& call, Truth truth, Wanted wanted, Fill fill) {
    const bool conditionSeries = call.IsSeries(0), priceSeries = call.IsSeries(1);
    // At least one of the two must be a series, otherwise there are no bars to walk.
    if (!conditionSeries && !priceSeries) return Invalid();
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    for (int32_t i = 0; i < n; ++i) {
        const double condition = call.At(0, i), price = call.At(1, i);
        if (priceSeries) call.Element(i).value = price;
        else call.Element(i).value = condition;
        // A constant condition is not tested: every valid price is marked.
        const bool marked = conditionSeries ? truth(condition) : !IsInvalidValue(price);
        // The routine's own test runs only for bars that passed the first one. A bar rejected here
        // keeps the value set above.
        if (!marked || !wanted(i)) continue;
        // With a constant price the element still holds the condition. For conditions 0, 1 and
        // price 12, bar 0 keeps 0 and bar 1 becomes 12.
        if (!priceSeries) call.Element(i).value = price;
        // The record starts with kind 0, so fill has to set flags[0] itself, and must accept a
        // null record.
        fill(i, AttachDrawRecord(call.Element(i), 0));
    }
    return Marker();
}

// The first bar after each bar whose end test holds, up to n (n when none).
template <typename IsEnd>
std::vector<int32_t> NextEnds(int32_t n, IsEnd isEnd) {
    std::vector<int32_t> next(static_cast<size_t>(n), n);
    // Walking backwards lets each bar reuse the answer of the bar after it, in one pass. With n =
    // 5 and ends at bars 1 and 3 the result is 1, 3, 3, 5, 5; an end on the bar itself does not
    // count.
    for (int32_t i = n - 2; i >= 0; --i) next[i] = isEnd(i + 1) ? i + 1 : next[i + 1];
    return next;
}

// STICKLINE and FILLRGN: the value and number of a marked bar; false when it is not drawn.
bool TwoPrices(const DrawingCall& call, int32_t bar, double& value, double& number) {
    const bool first = call.IsSeries(1), second = call.IsSeries(2);
    const double a = call.At(1, bar), b = call.At(2, bar);
    if (first && second) {
        // Two series: the second argument is the value, the third the number, and both must be
        // valid.
        value = a, number = b;
        return !IsInvalidValue(a) && !IsInvalidValue(b);
    }
    if (first || second) {
        // The series always supplies the value and the constant the number, whichever order they
        // were given in. Validity is not tested here.
        value = first ? a : b, number = first ? b : a;
        return true;
    }
    // Two constants swap roles from bar to bar: with 10 and 12, even bars get value 12 and number
    // 10, odd bars value 10 and number 12.
    const bool odd = (bar & 1) != 0;
    value = odd ? a : b, number = odd ? b : a;
    return true;
}

// Shared body of STICKLINE and FILLRGN. They differ in the argument numbers given to DrawingCall,
// the record kind and the two extra flags of a stick.
CalcValue StickOrRegion(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool stick) {
    DrawingCall call(formula, args, series, status, 2, stick ? 5 : 3, stick ? 5 : 3, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    // Unlike in the shared marking loop, a constant condition is refused here even if a price is a
    // series.
    if (!call.IsSeries(0)) return Invalid();
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    for (int32_t i = 0; i < n; ++i) {
        double value, number;
        // TwoPrices sets value and number, which start uninitialised, so they may be read only
        // after it has run; the order of this test matters.
        if (!IsPlainTrue(call.At(0, i)) || !TwoPrices(call, i, value, number)) continue;
        CalcAttachment* record = Mark(call, i, value, stick ? kDrawStick : kDrawFillRegion);
        if (record == nullptr) continue;
        record->tag = number;
        // Arguments 3 and 4 are read for a stick only.
        if (!stick) continue;
        // Scaling by ten before the conversion carries one decimal of the argument: 1.5 is passed
        // on as 15.
        record->flags[1] = SmallParameter(call.Scalar(3) * 10);
        record->flags[2] = SmallParameter(call.Scalar(4));
    }
    return Marker();
}

}  // namespace

CalcValue DrawIconRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 3, 3, 4, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    return MarkByConditionAndPrice(call, &IsPlainTrue, [](int32_t) { return true; },
                                   [&](int32_t i, CalcAttachment* record) {
                                       if (record == nullptr) return;
                                       record->flags[0] = kDrawIcon;
                                       // The icon parameter is read per bar, so a series can
                                       // change it from one marked bar to the next.
                                       record->flags[1] = SmallParameter(call.At(2, i));
                                       record->tag = call.At(3, i);
                                   });
}

CalcValue DrawTextRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 3, 3, 4, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    return MarkByConditionAndPrice(call, &IsPlainTrue, [](int32_t) { return true; },
                                   [&](int32_t i, CalcAttachment* record) {
                                       if (record == nullptr) return;
                                       record->flags[0] = kDrawTextAt;
                                       record->tag = call.AtOrZero(3, i);
                                       // The text is a single one for the whole call, so every
                                       // marked bar gets the same.
                                       SetDrawRecordText(record, call.Text(2));
                                   });
}

// Formats a number per bar and stores it as a text record of the same kind that DRAWTEXT uses.
CalcValue DrawNumberRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 4, 4, 5, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    // Builds the format once for all bars: 2 decimals give "%.2f", with which 3.14159 becomes
    // 3.14. The doubled percent sign leaves one in the result.
    const std::string format = Printed("%%.%df", ClampTextDecimals(call.Scalar(3)));
    // A bar with an invalid number gets no record, though its condition holds.
    return MarkByConditionAndPrice(call, &IsIntegerTrue, [&](int32_t i) { return !IsInvalidValue(call.At(2, i)); },
                                   [&](int32_t i, CalcAttachment* record) {
                                       if (record == nullptr) return;
                                       record->flags[0] = kDrawTextAt;
                                       record->tag = call.AtOrZero(4, i);
                                       SetDrawRecordText(record, Printed(format.c_str(), call.At(2, i)).c_str());
                                   });
}

CalcValue PolyLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 1, 2, 2, kInvalidValue);
    if (!call.Ok()) return CalcValue(call.Failure());
    // The source is read only after Ok() has passed.
    if (call.Source()->m_barCount < 1) return Invalid();
    const bool conditionSeries = call.IsSeries(0), priceSeries = call.IsSeries(1);
    if (!conditionSeries && !priceSeries) return Invalid();
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    for (int32_t i = 0; i < n; ++i) {
        // The price must be valid even where the condition is a series, which the shared marking
        // loop does not ask for.
        const double price = call.At(1, i);
        if (IsPlainTrue(call.At(0, i)) && !IsInvalidValue(price)) Mark(call, i, price, kDrawPolyLine);
    }
    return Marker();
}

// Each start bar is paired with the nearest end bar after it, and the record of the start bar
// describes the whole line. Several starts may share one end: starts at 2 and 4 with an end at 7
// give two lines.
CalcValue DrawLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 2, 5, 5, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    // An end needs a nonzero end condition and a valid end price, so an end bar without a price is
    // passed over for the next one.
    const std::vector<int32_t> next =
        NextEnds(n, [&](int32_t k) { return call.At(2, k) != 0.0 && !IsInvalidValue(call.At(3, k)); });
    const uint8_t extend = SmallParameter(call.Scalar(4));
    for (int32_t i = 0; i < n; ++i) {
        const double start = call.At(1, i);
        if (!IsPlainTrue(call.At(0, i)) || IsInvalidValue(start)) continue;
        const int32_t k = next[i];
        if (k >= n) break;  // no later start can find an end either
        CalcAttachment* record = Mark(call, i, start, kDrawLine);
        if (record == nullptr) continue;
        // The end is stored as a distance in bars, not as an index: start 4 and end 9 give 5.
        record->flags[1] = static_cast<uint8_t>((k - i) & 0xFF);
        record->flags[3] = extend;
        // The tag is the price at the end bar k; the start price is already the element's value.
        record->tag = call.At(3, k);
    }
    return Marker();
}

CalcValue StickLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return StickOrRegion(formula, args, series, status, true);
}

CalcValue FillRgnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return StickOrRegion(formula, args, series, status, false);
}

CalcValue DrawGbkRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 2, 4, 4, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    // The condition must be a series, and arguments 1 and 2 must have valid scalars before any bar
    // is looked at.
    if (!call.IsSeries(0) || IsInvalidValue(call.Scalar(1)) || IsInvalidValue(call.Scalar(2))) return Invalid();
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    for (int32_t i = 0; i < n; ++i) {
        // The colour is read per bar, and a bar whose colour is invalid is left unmarked.
        const double colourValue = call.At(2, i);
        if (!IsPlainTrue(call.At(0, i)) || IsInvalidValue(colourValue)) continue;
        CalcAttachment* record = Mark(call, i, call.At(1, i), kDrawBackground);
        if (record == nullptr) continue;
        const int64_t colour = TruncateToInt64(colourValue);
        // Splits the low 24 bits into flags[1] to flags[3], lowest byte first: 0x112233 gives
        // 0x33, 0x22, 0x11.
        for (int b = 0; b < 3; ++b) record->flags[1 + b] = static_cast<uint8_t>((colour >> (8 * b)) & 0xFF);
        record->tag = call.At(3, i);
    }
    return Invalid();
}

CalcValue PartLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 2, 2, 2, kInvalidValue);
    if (!call.Ok()) return CalcValue(call.Failure());
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    for (int32_t i = 0; i < n; ++i) {
        const double price = call.At(1, i);
        if (!IsIntegerTrue(call.At(0, i)) || IsInvalidValue(price)) continue;
        CalcAttachment* record = Mark(call, i, price, kDrawPartLine);
        if (record == nullptr) continue;
        // Bar 0 has no bar before it, so it counts as having an invalid previous price.
        const double previous = i > 0 ? call.At(1, i - 1) : kInvalidValue;
        // Only the previous price decides this, not the previous condition. With prices 10 and 11,
        // a marked bar 1 gets flag 1 and tag 10.
        const bool continues = !IsInvalidValue(previous);
        record->flags[1] = continues ? 1 : 2;
        // The tag is set only along with flag 1; with flag 2 there is no previous price to give.
        if (continues) record->tag = previous;
    }
    return Marker();
}

// A record describes the piece of band between the bar before and its own. One edge travels as the
// value and the tag, the other edge and both colours as text.
CalcValue DrawBandRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 4, 4, 4, kInvalidValue);
    if (!call.Ok()) return CalcValue(call.Failure());
    if (!call.IsSeries(0) || !call.IsSeries(2)) return Invalid();
    const int32_t n = std::max(call.Count(0), call.Count(1));
    if (!call.SizeResult(n)) return Invalid();
    // Keeps 24 bits so that the colour fits the six hex digits printed below: 0x1FF00FF becomes
    // 0xFF00FF.
    const auto colour1 = static_cast<unsigned>(TruncateToInt64(call.Scalar(1)) & 0xFFFFFF);
    const auto colour2 = static_cast<unsigned>(TruncateToInt64(call.Scalar(3)) & 0xFFFFFF);
    // Bar 0 gets its value but no record, because a piece of band needs a bar before it.
    call.Element(0).value = call.At(0, 0);
    for (int32_t i = 1; i < n; ++i) {
        CalcAttachment* record = Mark(call, i, call.At(0, i), kDrawBand);
        if (record == nullptr) continue;
        // All four corners must be valid. Otherwise the record stays attached, but without text
        // and without flags[1] set.
        const bool both = !IsInvalidValue(call.At(0, i)) && !IsInvalidValue(call.At(2, i)) &&
                          !IsInvalidValue(call.At(0, i - 1)) && !IsInvalidValue(call.At(2, i - 1));
        if (!both) continue;
        // Order in the text: both colours, then the second edge at the previous and at this bar,
        // such as "0x0000FF 0x00FF00 10.500000 10.700000".
        SetDrawRecordText(record,
                          Printed("0x%06X 0x%06X %lf %lf", colour1, colour2, call.At(2, i - 1), call.At(2, i)).c_str());
        // flags[1] is set last, so it is 1 only for a record that has its text.
        if (record->text == nullptr) continue;
        record->flags[1] = 1;
        record->tag = call.At(0, i - 1);
    }
    return Marker();
}

CalcValue VertLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 1, 1, 1, kInvalidValue);
    if (!call.Ok()) return CalcValue(call.Failure());
    const CalcValue* close = call.Source()->LookupSeries(kSeriesClose);
    if (close == nullptr) return Invalid();
    // The close elements are indexed directly below, so the loop must not pass the number of
    // closes: 120 bars with 90 closes give at most 90.
    const int32_t bars = std::min(call.Source()->m_barCount, call.Source()->GetSeriesCount(kSeriesClose));
    const int32_t n = std::min(call.Count(0), bars);
    if (!call.SizeResult(n)) return Invalid();
    // The flag belongs to the series as a whole and is set even when no bar gets marked.
    series->AddFlags(kSeriesVerticalLine);
    for (int32_t i = 0; i < n; ++i)
        if (IsIntegerTrue(call.At(0, i))) Mark(call, i, close[i].value, kDrawVertLine);
    return Marker();
}

// Pairs each start with the next bar whose end condition holds, as DRAWLINE does, but the end
// needs no price because the line stays at the start price.
CalcValue HoriLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    DrawingCall call(formula, args, series, status, 4, 4, 4, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    if (!call.IsSeries(0) || !call.IsSeries(1) || !call.IsSeries(2)) return Invalid();
    const int32_t n = std::max({call.Count(0), call.Count(1), call.Count(2)});
    if (!call.SizeResult(n)) return Invalid();
    const std::vector<int32_t> next = NextEnds(n, [&](int32_t k) { return IsIntegerTrue(call.At(2, k)); });
    const uint8_t lineType = SmallParameter(call.Scalar(3));
    for (int32_t i = 0; i < n; ++i) {
        const double price = call.At(1, i);
        // Written before the tests, so unmarked bars reached by the loop carry their price too.
        call.Element(i).value = price;
        if (!IsIntegerTrue(call.At(0, i)) || IsInvalidValue(price)) continue;
        const int32_t k = next[i];
        if (k >= n) break;  // the bars after i keep the invalid value
        CalcAttachment* record = AttachDrawRecord(call.Element(i), kDrawHorizLine);
        if (record == nullptr) continue;
        record->flags[1] = static_cast<uint8_t>((k - i) & 0xFF);
        record->flags[3] = lineType;
        // Repeats the start price as the price at the end.
        record->tag = price;
    }
    return Marker();
}
