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

// While a background calculation reads the shared formula maps, formulas of those maps are not
// compiled by others: the calculation installs the query, and compile paths ask it first.
using SharedCompileGate = bool (*)();
void SetSharedCompileGate(SharedCompileGate refuses);
// True while the installed query refuses compiling into the shared maps.
bool IsSharedCompileRefused();
