// The cell texts of formula output values in the formula columns of report grids.
#pragma once
#include "platform/classlib/String.h"

struct CalcValue;
struct IndicatorLine;

// One value of an output line: the element's own text when it has one; empty for the invalid
// value; else the value through the line's format text (one numeric conversion), or "%.3f".
CString FormatOutputValue(const CalcValue& element, const IndicatorLine& line);
// The texts of a text output line's elements, in order, without separator.
CString JoinOutputTexts(const IndicatorLine& line);
// The value through a format text as a formula writes it: the first conversion with flags,
// width and precision and one of d, i (the value truncated to 64 bits) or f, F, e, E, g, G (the
// double) takes the value; "%%" is a percent sign; everything else, other conversions too, is
// copied as it stands. The text never acts as a C format.
CString FormatWithOutputFormat(const CString& format, double value);
