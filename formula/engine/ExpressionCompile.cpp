#include "formula/engine/Expression.h"
#include "formula/engine/FormulaCompile.h"

// The compiler itself lives with the scanner and the parser.
int CExpression::Compile() { return CompileFormula(*this); }
