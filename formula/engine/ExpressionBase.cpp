#include "formula/engine/ExpressionBase.h"
#include "formula/engine/FormulaMarkers.h"

IMPLEMENT_DYNAMIC(CExpressionBase, CObject)

double CExpressionBase::Evaluate(ExprNode*, FormulaSeries*) { return kInvalidValue; }
CZqDataSource* CExpressionBase::GetActiveDataSource() { return nullptr; }
