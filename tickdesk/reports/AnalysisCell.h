// One result cell of an analysis table: a value text with its unit ("亿", "万", "千" or none),
// or a text only.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// The calculation's "no value".
constexpr double kAnalysisInvalidValue = 2147483647.0;
// The 时间 column, whose "10:31:05" sorts as 103105.
constexpr int kAnalysisTimeColumn = 11000;

// Display kinds of a column.
enum AnalysisColumnKind : int { kKindOther = 0, kKindPrice = 1, kKindPercent = 2, kKindPlain = 3 };

struct AnalysisCell {
    bool textOnly = false;
    CString value;
    CString unit;

    // What the cell shows: the value text followed by the unit.
    CString GetText() const { return value + unit; }
    // The number for sorting: 0 for a text; the value times its unit (1.5 "万" is 15000); 0
    // for a unit it does not know.
    double GetNumber() const;

    // A price against the previous close (in price units of priceUnit): scaled to 亿, 万 or 千
    // with the reference scaled alike, two decimals, the colour marker from the comparison.
    static AnalysisCell MakePrice(double v, int32_t previousClose, int priceUnit);
    // A percent or an amount: the same steps against 0.
    static AnalysisCell MakeScaled(double v);
    // A whole number, no unit.
    static AnalysisCell MakePlain(double v);
    // "%.2f" of the scaled value with its unit; empty for the invalid value.
    static AnalysisCell MakeUnitNumber(double v);
    static AnalysisCell MakeText(const CString& text);
    // The number of the column for sorting: no cell 0; the 时间 column without its colons.
    static double GetSortNumber(const AnalysisCell* cell, int columnId);
};
