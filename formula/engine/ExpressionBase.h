// The evaluation interface every formula object offers: the evaluator and the built-in routines
// reach a formula through it.
#pragma once
#include "platform/classlib/Object.h"

class CZqDataSource;
class FormulaSeries;
struct ExprNode;

class CExpressionBase : public CObject {
    DECLARE_DYNAMIC(CExpressionBase)
public:
    // The number of the node evaluated into the series; here always the invalid value.
    virtual double Evaluate(ExprNode* node, FormulaSeries* series);
    // The data source of a data-source switch being evaluated; here none.
    virtual CZqDataSource* GetActiveDataSource();
};
