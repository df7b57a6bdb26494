// Which data source a built-in routine works on, and the library's default data sources.
#pragma once

class CZqDataSource;
class FormulaSeries;

// The two data sources of the shared-objects array; the first is the library's default.
void SetDefaultDataSources(CZqDataSource* first, CZqDataSource* second);
CZqDataSource* GetDefaultDataSource();
CZqDataSource* GetSecondDefaultDataSource();

// The series' own data source, else the formula's active one (a data-source switch being
// evaluated), else the library's default.
CZqDataSource* ResolveDataSource(const FormulaSeries* series, CZqDataSource* activeOfFormula);

class CExpression;
// The same, with the formula's active data source taken from the formula.
CZqDataSource* ResolveDataSource(const FormulaSeries* series, CExpression* formula);

// The engine's process-wide evaluation context, which the main program hands to evaluation
// together with its formula maps.
struct EngineEvaluationContext {
    CZqDataSource* dataSource = nullptr;
};
// Makes source the data source of evaluation when a formula brings none; answers the context.
// It serves the threads that have no data source of their own (the charts' thread).
EngineEvaluationContext* SetEngineDataSource(CZqDataSource* source);

// The calling thread's own data source for evaluation while the scope lives (a background
// calculation), so that a worker never switches the source under the charts' series; the
// previous one is put back on every way out.
class ThreadDataSourceScope {
public:
    explicit ThreadDataSourceScope(CZqDataSource* source);
    ~ThreadDataSourceScope();
    ThreadDataSourceScope(const ThreadDataSourceScope&) = delete;
    ThreadDataSourceScope& operator=(const ThreadDataSourceScope&) = delete;

private:
    CZqDataSource* m_pSaved;
};
// The calling thread's own data source, or null.
CZqDataSource* GetThreadDataSource();
