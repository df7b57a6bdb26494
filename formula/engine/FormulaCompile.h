// The compile entries of a formula.
#pragma once
#include "platform/classlib/String.h"

class CExpression;

// Compiles the formula's current source: 0 for an empty source, -1 after success, else the
// scan position where parsing stopped. The error list is not cleared first.
int CompileFormula(CExpression& formula);
// Clears the error list, sets the source (the end marks appended), compiles; the error count.
int SetSourceAndCompile(CExpression& formula, LPCSTR text);
// Clears the error list and compiles the current source; the error count.
int CompileAndCountErrors(CExpression& formula);
