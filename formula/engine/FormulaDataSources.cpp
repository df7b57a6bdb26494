#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ThreadSlot.h"

namespace {
// Written once when the shared objects arrive, before any evaluation.
CZqDataSource* g_defaultSource = nullptr;
CZqDataSource* g_secondSource = nullptr;

struct ThreadEvaluation {
    CZqDataSource* source;
};

ThreadSlot<ThreadEvaluation>& ThreadEvaluations() {
    static ThreadSlot<ThreadEvaluation> slot;
    return slot;
}
}  // namespace

CZqDataSource* GetThreadDataSource() {
    const ThreadEvaluation* own = ThreadEvaluations().Find();
    return own != nullptr ? own->source : nullptr;
}

ThreadDataSourceScope::ThreadDataSourceScope(CZqDataSource* source) {
    ThreadEvaluation& own = ThreadEvaluations().Get();
    m_pSaved = own.source;
    own.source = source;
}

ThreadDataSourceScope::~ThreadDataSourceScope() { ThreadEvaluations().Get().source = m_pSaved; }

void SetDefaultDataSources(CZqDataSource* first, CZqDataSource* second) {
    g_defaultSource = first;
    g_secondSource = second;
}

CZqDataSource* GetDefaultDataSource() {
    CZqDataSource* own = GetThreadDataSource();
    return own != nullptr ? own : g_defaultSource;
}
CZqDataSource* GetSecondDefaultDataSource() { return g_secondSource; }

CZqDataSource* ResolveDataSource(const FormulaSeries* series, CZqDataSource* activeOfFormula) {
    if (series != nullptr && series->dataSource != nullptr) return series->dataSource;
    if (activeOfFormula != nullptr) return activeOfFormula;
    return GetDefaultDataSource();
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
