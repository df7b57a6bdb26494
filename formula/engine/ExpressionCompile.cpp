#include "formula/engine/Expression.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/NameBindings.h"

// The compiler itself lives with the scanner and the parser.
int CExpression::Compile() {
    const int result = CompileFormula(*this);
    InvalidateNameBindings();
    return result;
}
