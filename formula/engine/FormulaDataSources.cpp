#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/Expression.h"

namespace {
// Written once when the shared objects arrive, before any evaluation.
CZqDataSource* g_defaultSource = nullptr;
CZqDataSource* g_secondSource = nullptr;
}  // namespace

void SetDefaultDataSources(CZqDataSource* first, CZqDataSource* second) {
    g_defaultSource = first;
    g_secondSource = second;
}

CZqDataSource* GetDefaultDataSource() { return g_defaultSource; }
CZqDataSource* GetSecondDefaultDataSource() { return g_secondSource; }

CZqDataSource* ResolveDataSource(const FormulaSeries* series, CZqDataSource* activeOfFormula) {
    if (series != nullptr && series->dataSource != nullptr) return series->dataSource;
    if (activeOfFormula != nullptr) return activeOfFormula;
    return g_defaultSource;
}

CZqDataSource* ResolveDataSource(const FormulaSeries* series, CExpression* formula) {
    return ResolveDataSource(series, formula != nullptr ? formula->GetActiveDataSource() : nullptr);
}

EngineEvaluationContext* SetEngineDataSource(CZqDataSource* source) {
    static EngineEvaluationContext context;
    context.dataSource = source;
    g_defaultSource = source;
    return &context;
}
