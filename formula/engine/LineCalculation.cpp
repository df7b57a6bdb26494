#include <cmath>
#include <cstring>
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FollowingLine.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/SharedCalls.h"

namespace {

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

void FillNumber(IndicatorLine* line, int firstBar, int endBar, double number) {
    double integral = std::trunc(number);
    if (integral == kInvalidValue) return;
    for (int32_t i = firstBar; i < Smaller(endBar, line->count); ++i) {
        line->elements[i].ReleaseAttachment();
        line->elements[i].value = number;
    }
}

void CopyRange(IndicatorLine* line, const FormulaSeries& result, int firstBar, int endBar) {
    int32_t end = Smaller(Smaller(endBar, result.count), line->count);
    for (int32_t i = firstBar; i < end; ++i)
        if (!IsInvalidValue(result.elements[i].value)) line->elements[i].CopyFrom(&result.elements[i]);
}

void FullCalculation(IndicatorLine* line, FormulaSeries& result, FormulaSeries* series, LastCalculation* last) {
    if (series != nullptr) series->SetSize(result.count, CalcValue());
    if (last != nullptr) {
        last->firstBar = 0;
        last->endBar = result.count;
    }
    if (series == nullptr && !result.TestFlags(kSeriesNotOwned)) {
        // The line takes the result's own array instead of a copy; its invalid elements carry
        // nothing, as those of a fresh line.
        line->ReleaseElements();
        const int32_t count = result.count;
        line->elements = result.TakeArray();
        line->count = line->elements != nullptr ? count : 0;
        if (!AnyElementAttachmentLive()) return;
        for (int32_t i = 0; i < line->count; ++i) {
            CalcValue& e = line->elements[i];
            if (e.attachment != nullptr && IsInvalidValue(e.value)) e.ReleaseAttachment();
        }
        return;
    }
    if (series == nullptr && result.count > 0 && !AnyElementAttachmentLive()) {
        // A lent array (a data series): with no attachment anywhere the copy is the elements'
        // bits, invalid ones too, which are those of a fresh line's.
        line->ReleaseElements();
        line->elements = TakeElementArray(result.count);
        line->count = line->elements != nullptr ? result.count : 0;
        if (line->count > 0)
            std::memcpy(static_cast<void*>(line->elements), result.elements,
                        static_cast<size_t>(line->count) * sizeof(CalcValue));
        return;
    }
    line->SetElements(result.count, 0);
    for (int32_t i = 0; i < Smaller(result.count, line->count); ++i) {
        if (IsInvalidValue(result.elements[i].value)) continue;
        line->elements[i].CopyFrom(&result.elements[i]);
        if (series != nullptr && i < series->count) series->elements[i].CopyFrom(&result.elements[i]);
    }
}

// The last bars of what a fresh line would take from the result: none when it is a number.
int32_t CopyLastBars(const FormulaSeries& result, int32_t bars, double* values) {
    if (!result.HasElements() || result.count <= 0) return 0;
    const int32_t m = Smaller(bars, result.count);
    for (int32_t j = 0; j < m; ++j) values[j] = result.elements[result.count - m + j].value;
    return result.count;
}

}  // namespace

int CalculateFormulaLastBars(CExpression* formula, int32_t bars, double* values, int32_t* lineCount,
                             bool plannedLines) {
    if (lineCount != nullptr) *lineCount = 0;
    if (formula == nullptr || formula->GetTree() == nullptr || bars <= 0 || values == nullptr || lineCount == nullptr)
        return 0;
    ElementPoolScope pool;
    ExprNode* tree = formula->GetTree();
    {
        SharedCallScope shared(tree);
        LastBarsPlan plan(tree, bars, &shared, plannedLines ? formula : nullptr);
        if (plan.IsUsable()) {
            FormulaSeries result(0u);
            formula->Evaluate(tree, &result);
            if (!plan.Abandoned()) {
                *lineCount = CopyLastBars(result, bars, values);
                return 1;
            }
            // The earlier lines hold only the bars this plan asked of them.
            if (plannedLines) return -1;
        }
    }
    // Over every bar, with shared results of its own.
    SharedCallScope shared(tree);
    FormulaSeries result(0u);
    formula->Evaluate(tree, &result);
    *lineCount = CopyLastBars(result, bars, values);
    return 1;
}

int CalculateFormulaLineLastBars(CExpression* formula, int32_t tail, IndicatorLine* line, LastCalculation* last) {
    if (line == nullptr || line->elements != nullptr || formula == nullptr || formula->GetTree() == nullptr ||
        tail <= 0)
        return 0;
    ElementPoolScope pool;
    ExprNode* tree = formula->GetTree();
    SharedCallScope shared(tree);
    LastBarsPlan plan(tree, tail, &shared, formula);
    if (!plan.IsUsable()) return -1;
    FormulaSeries result(0u);
    formula->Evaluate(tree, &result);
    if (plan.Abandoned()) return -1;
    // As a full calculation into a fresh line; the bars before the planned ones are whatever the
    // arrays held, and no reader reads them.
    line->flags |= result.TestFlags(kSeriesDrawing);
    if (result.HasElements()) FullCalculation(line, result, nullptr, last);
    return 1;
}

int TakeCalculatedLine(IndicatorLine* line, FormulaSeries& result, LastCalculation* last) {
    if (line == nullptr || line->elements != nullptr || !result.HasElements()) return 0;
    line->flags |= result.TestFlags(kSeriesDrawing);
    FullCalculation(line, result, nullptr, last);
    return 1;
}

int CalculateFormulaLine(CExpression* formula, IndicatorLine* line, int firstBar, int endBar, FormulaSeries* series,
                         LastCalculation* last, FollowingLine* follow) {
    if (line == nullptr || firstBar < 0 || formula == nullptr || formula->GetTree() == nullptr) return 0;
    ElementPoolScope pool;
    SharedCallScope shared(formula->GetTree());
    FormulaSeries result(0u);
    if (follow != nullptr) follow->Arm(&result);
    double number = formula->Evaluate(formula->GetTree(), &result);
    if (follow != nullptr) follow->Arm(nullptr);
    line->flags |= result.TestFlags(kSeriesDrawing);
    bool update = line->elements != nullptr || firstBar != 0 || endBar != 0;
    if (!result.HasElements()) {
        if (update) FillNumber(line, firstBar, endBar, number);
    } else if (update) {
        CopyRange(line, result, firstBar, endBar);
    } else {
        FullCalculation(line, result, series, last);
    }
    return 1;
}
