// How a formula line's value is written wherever it is shown as text: a chart's indicator title,
// a report's formula column. One rule, so that a user reads the same digits in both.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// The decimals of the values of a formula's lines over a security: its price decimals, none for
// the volume formula (whose values are counts of shares or hands).
int FormulaLineDecimals(LPCSTR formulaName, int priceDecimals);
// The value with 0 to 6 decimals; empty for the invalid value and for one that is not finite.
CString FormulaValueText(double value, int decimals);
