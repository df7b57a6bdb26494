/*
 * Lets a column routine read its arguments from bare nodes, since a number is taken from the node
 * itself and nothing is calculated.
 */
#include "chartlib/indicators/CalcDataStub.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"

double CalcDataStub::Evaluate(ExprNode* node, FormulaSeries*) {
    // The columns' parameters (a day count, say) are number nodes.
    if (node != nullptr && node->operation == kOpConstant && (node->flags & kNodeStringLiteral) == 0)
        return node->number;
    // String literals, operators and null end here too.
    return kInvalidValue;
}

CZqDataSource* CalcDataStub::GetActiveDataSource() { return GetCalcDataSource(); }

CalcDataStub* GetCalcDataStub() {
    static CalcDataStub stub;
    return &stub;
}
