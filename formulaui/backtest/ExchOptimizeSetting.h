// The optimisation part of the back-test settings: a range and a mark for every parameter of the
// formula; the test runs once for every combination of the marked parameters' values.
#pragma once
#include <cstdint>
#include "formulaui/backtest/ExchOptimizeParam.h"
#include "formulaui/backtest/ExchSettingPart.h"

class ExchRunResult;

class ExchOptimizeSetting : public ExchSettingPart {
public:
    ExchOptimizeSetting();
    ~ExchOptimizeSetting() override;
    ExchOptimizeSetting(const ExchOptimizeSetting&) = delete;
    ExchOptimizeSetting& operator=(const ExchOptimizeSetting&) = delete;

    // n items and marks, contents not cleared; count 0. 0 with the set empty when memory runs out.
    int Allocate(int32_t n);
    void Free();
    void CopyFrom(const ExchOptimizeSetting& other);

    bool IsValid() const;
    int IsSelected(int index) const;
    int CountSelected() const;
    // The position of the k-th marked parameter, or -1.
    int GetSelectedIndex(int k) const;
    const ExchOptimizeParam* GetSelectedItem(int k) const;
    const ExchOptimizeParam* GetItem(int index) const;
    ExchOptimizeParam* GetItem(int index);
    // The product of the marked parameters' value counts, saturated at 2147483647; 0 when the set
    // is invalid or nothing is marked.
    int32_t GetRunCount() const;
    // The values of one run into the run's value list (mixed radix, the last marked parameter the
    // least significant digit); run 0 writes nothing. 0 for an invalid set, a run out of range or
    // a run result without values.
    int ApplyRun(int32_t run, ExchRunResult& result) const;
    // Rebuilds the set from the formula's parameters (marked with selectAll, which also narrows
    // the ranges to a window around the current values). 0 without a formula or parameters.
    int InitFromFormula(CExpression* formula, bool selectAll);
    // Count, capacity (stored as the count), count items and the marks string. A count or
    // capacity that the data cannot hold raises the archive's exception and leaves the set empty.
    void Serialize(CArchive& ar) override;

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ExchOptimizeParam* m_pItems = nullptr;
    char* m_pMarks = nullptr;  // 'y' optimise, 'n' keep
};
