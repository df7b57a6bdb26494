// Evaluation of a compiled formula tree, node by node (CExpression::Evaluate): the operation
// table, the operations the evaluator computes itself and its error rule.
#pragma once
#include <cstdint>
#include "formula/engine/CompileErrorCodes.h"

class CExpression;
class CZqDataSource;
class FormulaSeries;
struct ExprNode;

// The codes evaluation reports, by their evaluation names (defined in the one table).
enum EvaluationErrorCode : int32_t {
    kEvalNoNode = kErrorNoTree,
    kEvalDivideByZero = kErrorDivideByZero,
    kEvalUndefinedName = kErrorUndefinedVariable,
    kEvalDomain = kErrorLogArgument,
    kEvalCopyFailed = kErrorCopyFailed,
    kEvalNoFunction = kErrorNoFunction,
    kEvalNoName = kErrorNoName,
    kEvalNoReference = kErrorReference,
};

// The error rule: without a result series, or with its error-report flag, the error is recorded
// as a compile error (positions -1, no texts); otherwise nothing is recorded. Either way the
// operation's number is the invalid value, which this returns.
double ReportEvaluationError(int32_t code, const FormulaSeries* series);

// A name node (operation 96 or 255, or a code without an operation): the number of what the
// name stands for, or the series marker with a variable's elements lent to the series.
double EvaluateName(CExpression* formula, ExprNode* node, FormulaSeries* series);

// Points the formula's data-source cell at a cell for the life of the object and puts the
// previous one back on every way out, an exception included.
class DataSourceCellScope {
public:
    DataSourceCellScope(CExpression* formula, CZqDataSource** cell);
    ~DataSourceCellScope();
    DataSourceCellScope(const DataSourceCellScope&) = delete;
    DataSourceCellScope& operator=(const DataSourceCellScope&) = delete;

private:
    CExpression* m_pFormula;
    CZqDataSource** m_ppSaved;
};
