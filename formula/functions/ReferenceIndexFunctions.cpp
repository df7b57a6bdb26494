// INDEXO, INDEXH, INDEXL, INDEXC, INDEXV and INDEXA: the market's reference index, loaded into a
// data source of its own for the call and aligned with the formula's bars by date.
#include <algorithm>
#include <memory>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BlockFunctions.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

constexpr MarketType kReferenceIndexMarket = 0x0412;
constexpr char kReferenceIndexCode[] = "1A0001";
constexpr int32_t kReferenceSourceFlags = 0x120000;

// Shared body of the six index routines, which differ only in the key they pass. The answer is the
// series marker once the whole result is written, a plain number in single-bar mode, or the
// invalid value with the result left unwritten.
CalcValue IndexSeries(CExpression* formula, FormulaSeries* series, WORD key) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || series == nullptr) return CalcValue(kInvalidValue);
    SourceRequest request{};
    // Only the key is replaced: the header follows the formula's own request, or stays zeroed when
    // that source has none.
    if (const SourceRequest* own = source->GetRequest()) request.header = own->header;
    request.key.type = kReferenceIndexMarket;
    request.key.SetCode(kReferenceIndexCode);
    // Destroyed on every way out, an exception included.
    auto index = std::make_unique<CZqDataSource>(&request, kReferenceSourceFlags);
    // Gives the load the formula's bars to align with, so it has to come first.
    index->SetReferenceSource(source);
    if (index->LoadAlignedBars(nullptr) != 1) return CalcValue(kInvalidValue);
    const CalcValue* values = index->LookupSeries(key);
    // Neither bound alone is enough: with 250 bars but 240 values under the key, count is 240 and
    // no read passes the array.
    const int32_t count = std::min(index->m_barCount, index->GetSeriesCount(key));
    if (values == nullptr || count < 1) return CalcValue(kInvalidValue);
    if (IsSingleBarMode(series)) {
        // Checked against the trimmed count, so with 240 values bar 239 is answered and bar 240
        // gives the invalid value.
        const int32_t bar = SingleBarIndex(series, count);
        return CalcValue(bar >= 0 ? values[bar].value : kInvalidValue);
    }
    if (!SizeResultSeries(series, count)) return CalcValue(kInvalidValue);
    // Copied, not lent as LendSourceSeries does: the index source is destroyed on return, and the
    // result must not point into it.
    for (int32_t i = 0; i < count; ++i) series->elements[i].value = values[i].value;
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue IndexOpenRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesOpen);
}
CalcValue IndexHighRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesHigh);
}
CalcValue IndexLowRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesLow);
}
CalcValue IndexCloseRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesClose);
}
CalcValue IndexVolumeRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesVolume);
}
CalcValue IndexAmountRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    return IndexSeries(formula, series, kSeriesAmount);
}
