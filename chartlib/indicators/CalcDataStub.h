// The expression a statistic column's routine is called with: its constant argument nodes give
// their numbers, every other node the invalid value, and its data source is the calculation's.
#pragma once
#include "formula/engine/Expression.h"

class CalcDataStub : public CExpression {
public:
    double Evaluate(ExprNode* node, FormulaSeries* series) override;
    CZqDataSource* GetActiveDataSource() override;
};

// The process's one stub, made on first use.
CalcDataStub* GetCalcDataStub();
