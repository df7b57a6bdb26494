// STROUT, DATETOSTR and NUMTOSTR, which hang kind-0 text records on the bars of their result;
// PLAYSOUND, the alert sound of the last bar; POW with an integer exponent.
#pragma once
#include <cstdint>
#include <string>
#include "formula/engine/FunExpresion.h"

// Digits of NUMTOSTR's fraction and of DRAWNUMBER's decimals are kept to this range.
inline constexpr int kMaxTextDecimals = 15;
// A formula's count of decimals, truncated and clamped to 0..kMaxTextDecimals (NaN gives 0).
int ClampTextDecimals(double decimals);

// NUMTOSTR's text of a value: the sign once, the integer part, ".", and with decimals above 0 the
// fraction truncated to that many digits with leading zeros ("12.25", "12.", "0.05", "-1.25").
// False when the value is not finite or its integer part lies beyond 64 bits.
bool FormatNumberText(double value, int decimals, std::string& out);

// x raised to the integer n.
double PowInt(double x, int64_t n);

// STROUT(text, ...): one element per argument, a text record where the argument is a text.
CalcValue StrOutRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// DATETOSTR(DATE, FORMAT): from DATE's first valid bar, its value and its date as text.
CalcValue DateToStrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// NUMTOSTR(X, N): from X's first valid bar, its value and its text with N fraction digits.
CalcValue NumToStrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// PLAYSOUND(COND, FILE): when COND holds on the last bar, plays FILE from the Setting folder once
// per opening price, security and 12 hours. Always the invalid value.
CalcValue PlaySoundRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// POW(X, N): X to the power N truncated; results that are not finite are invalid.
CalcValue PowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
