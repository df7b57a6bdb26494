// DRAWTEXTABS, DRAWTEXTREL, DRAWTEXTEX and SETWEBURL: texts placed at a position of the chart
// rather than at a price. Their marked bars take the low of the third bar from the end as their
// value, so that the painter's scale takes them in.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/DrawingCall.h"
#include "formula/functions/DrawingFunctions.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

enum class Placement { kAbsolute, kRelative, kComposed, kWebLink };

struct PlacementShape {
    uint8_t kind;
    int requiredNodes;
    double positionScale;  // x and y as stored: tenths for the absolute and composed texts
};

PlacementShape ShapeOf(Placement p) {
    switch (p) {
    case Placement::kAbsolute: return {kDrawTextAbs, 4, 0.1};
    case Placement::kRelative: return {kDrawTextRel, 4, 1.0};
    case Placement::kComposed: return {kDrawTextEx, 6, 0.1};
    case Placement::kWebLink: break;
    }
    return {kDrawWebUrl, 7, 1.0};
}

std::string TextOf(const DrawingCall& call, int i) {
    const char* text = call.Text(i);
    return text != nullptr ? text : "";
}

// DRAWTEXTEX's number: "-" for a negative number, the integer part, then hundredths rounded
// from truncated thousandths ("3.05", "3" for 2.999). False when the integer part has no exact
// 64-bit form or the number is not finite.
bool ComposedNumber(double number, std::string& out) {
    out.clear();
    if (IsInvalidValue(number)) number = 0;
    if (!std::isfinite(number) || std::fabs(number) >= 9.0e18) return false;
    const double magnitude = std::fabs(number);
    int64_t whole = static_cast<int64_t>(magnitude);
    int64_t hundredths = (static_cast<int64_t>((magnitude - static_cast<double>(whole)) * 1000) + 5) / 10;
    if (hundredths >= 100) {
        ++whole;
        hundredths -= 100;
    }
    char text[48];
    int n = std::snprintf(text, sizeof(text), "%s%" PRId64, number < 0 ? "-" : "", whole);
    if (hundredths >= 10) n += std::snprintf(text + n, sizeof(text) - n, ".%02" PRId64, hundredths);
    else if (hundredths > 0) n += std::snprintf(text + n, sizeof(text) - n, ".0%" PRId64, hundredths);
    out.assign(text, static_cast<size_t>(n));
    return true;
}

// The record text of a marked bar; false when it cannot be composed.
bool PlacedText(const DrawingCall& call, Placement p, std::string& text) {
    switch (p) {
    case Placement::kAbsolute:
    case Placement::kRelative: text = TextOf(call, 3); return true;
    case Placement::kComposed: {
        std::string number;
        if (!ComposedNumber(call.Last(4), number)) return false;
        text = TextOf(call, 3) + number + TextOf(call, 5);
        return true;
    }
    case Placement::kWebLink: text = TextOf(call, 3) + "@" + TextOf(call, 4) + "@" + TextOf(call, 6); return true;
    }
    return false;
}

CalcValue PlaceText(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, Placement p) {
    const PlacementShape shape = ShapeOf(p);
    DrawingCall call(formula, args, series, status, 2, shape.requiredNodes, shape.requiredNodes, 0.0);
    if (!call.Ok()) return CalcValue(call.Failure());
    const CalcValue* low = call.Source()->LookupSeries(kSeriesLow);
    const int32_t bars = std::min(call.Source()->m_barCount, call.Source()->GetSeriesCount(kSeriesLow));
    if (low == nullptr || bars < 1) return CalcValue(kInvalidValue);
    const double anchor = low[std::max(bars - 3, 0)].value;
    if (!call.IsSeries(0)) return CalcValue(kInvalidValue);  // a constant condition places nothing
    if (call.IsSeries(1)) {
        // Both series: texts at x's values, as DRAWTEXT places them.
        const int32_t n = std::max(call.Count(0), call.Count(1));
        if (!call.SizeResult(n)) return CalcValue(kInvalidValue);
        const char* text = p == Placement::kComposed ? (call.Text(2) != nullptr ? call.Text(3) : nullptr) : call.Text(2);
        for (int32_t i = 0; i < n; ++i) {
            call.Element(i).value = call.At(1, i);
            if (IsPlainTrue(call.At(0, i))) SetDrawRecordText(AttachDrawRecord(call.Element(i), kDrawTextAt), text);
        }
        return CalcValue(kSeriesMarker);
    }
    const int32_t n = call.Count(0);
    if (!call.SizeResult(n)) return CalcValue(kInvalidValue);
    call.Element(std::min(1, n - 1)).value = anchor;
    call.Element(n - 1).value = anchor;
    std::string text;
    const bool composed = PlacedText(call, p, text);
    for (int32_t i = 0; i < n; ++i) {
        if (!IsPlainTrue(call.At(0, i))) continue;
        CalcAttachment* record = AttachDrawRecord(call.Element(i), shape.kind);
        if (record == nullptr) continue;
        record->flags[2] = SmallParameter(call.Scalar(1) * shape.positionScale);
        record->flags[3] = SmallParameter(call.Scalar(2) * shape.positionScale);
        if (p == Placement::kWebLink) record->tag = call.Scalar(5) * 10;
        if (composed) SetDrawRecordText(record, text.c_str());
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue DrawTextAbsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return PlaceText(formula, args, series, status, Placement::kAbsolute);
}
CalcValue DrawTextRelRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return PlaceText(formula, args, series, status, Placement::kRelative);
}
CalcValue DrawTextExRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return PlaceText(formula, args, series, status, Placement::kComposed);
}
CalcValue SetWebUrlRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return PlaceText(formula, args, series, status, Placement::kWebLink);
}
