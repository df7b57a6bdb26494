#include "tickdesk/reports/AnalysisCell.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "chartlib/settings/QuoteFormat.h"

namespace {
struct UnitStep {
    double scale;
    const char* unit;
};

UnitStep StepOf(double v)
{
    const double a = std::fabs(v);
    if (a >= 1e8)
        return {1e8, "亿"};
    if (a >= 1e4)
        return {1e4, "万"};
    if (a >= 1000)
        return {1e3, "千"};
    return {1, ""};
}

// Cut to whole hundredths; a value a hair below a whole one (a price carried as a float, 37.23
// as 37.2299995) is that whole one, not the hundredth below.
double CutToWhole(double value)
{
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) <= 1e-6 * std::max(1.0, std::fabs(value)))
        return nearest;
    return std::trunc(value);
}

CString FormatSigned(double value, int32_t reference, int32_t divisor, int16_t decimals)
{
    char text[64] = {};
    FormatSignedDouble(CutToWhole(value), reference, divisor, decimals, text, sizeof text, 0);
    return text;
}

int32_t ClampToInt32(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
}  // namespace

double AnalysisCell::GetNumber() const
{
    if (textOnly)
        return 0;
    const double number = std::atof(value);
    if (unit.IsEmpty())
        return number;
    if (unit == "亿")
        return number * 1e8;
    if (unit == "万")
        return number * 1e4;
    if (unit == "千")
        return number * 1e3;
    return 0;
}

AnalysisCell AnalysisCell::MakePrice(double v, int32_t previousClose, int priceUnit)
{
    const UnitStep step = StepOf(v);
    if (priceUnit < 1)
        priceUnit = 1;
    // The previous close in hundredths of the shown unit, whatever the category's price unit.
    const double reference = std::trunc(static_cast<double>(previousClose) * 100.0 / (priceUnit * step.scale));
    AnalysisCell cell;
    cell.value = FormatSigned(v / step.scale * 100.0, ClampToInt32(reference), 100, 2);
    cell.unit = step.unit;
    return cell;
}

AnalysisCell AnalysisCell::MakeScaled(double v)
{
    const UnitStep step = StepOf(v);
    AnalysisCell cell;
    cell.value = FormatSigned(v / step.scale * 100.0, 0, 100, 2);
    cell.unit = step.unit;
    return cell;
}

AnalysisCell AnalysisCell::MakePlain(double v)
{
    // A count or other plain figure: its whole part as it is, no "+" before it.
    AnalysisCell cell;
    if (std::isfinite(v))
        cell.value.Format("%.0f", CutToWhole(v) + 0.0);  // + 0.0: never "-0"
    return cell;
}

AnalysisCell AnalysisCell::MakeUnitNumber(double v)
{
    AnalysisCell cell;
    if (v == kAnalysisInvalidValue)
        return cell;
    const UnitStep step = StepOf(v);
    cell.value.Format("%.2f", v / step.scale);
    cell.unit = step.unit;
    return cell;
}

AnalysisCell AnalysisCell::MakeText(const CString& text)
{
    AnalysisCell cell;
    cell.textOnly = true;
    cell.value = text;
    return cell;
}

double AnalysisCell::GetSortNumber(const AnalysisCell* cell, int columnId)
{
    if (cell == nullptr)
        return 0;
    if (columnId == kAnalysisTimeColumn) {
        CString digits = cell->value;
        digits.Remove(':');
        return std::atof(digits);
    }
    return cell->GetNumber();
}
