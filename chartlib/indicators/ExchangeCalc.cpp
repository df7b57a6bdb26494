/*
 * Evaluates one formula over the bars of one stock and copies up to three result lines into the
 * caller's buffers. ExchangeCalcForStock turns a null request or an exception into a return code
 * and leaves the work to Calculate. That reads the bars into a static block, narrows them to the
 * requested dates, binds the operands, loads the stock and evaluates, in that order.
 * CopyOutputLine then receives the lines from the begin bar on, so output element 0 belongs to the
 * bar at request.firstBar.
 */
#include "chartlib/indicators/ExchangeCalc.h"
#include <mutex>
#include <new>
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcItem.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/StockEvaluationLock.h"
#include "shared/market/Periods.h"

namespace {

// The bars the request's first-bar pointer points into (the application thread's only).
BarBlock& ExchangeBars() {
    static BarBlock bars;
    return bars;
}

int Calculate(ExchCalcRequest& request) {
    int16_t multiplier = 1, base = 0;
    if (request.stock == nullptr || request.formula == nullptr ||
        GetPeriodInfo(request.period, &multiplier, &base, nullptr) != 1)
        return kExchCalcBadRequest;
    // A local item: the running calculation's groups are not touched.
    CalcItem item(nullptr, false);
    item.SetPeriod(request.period);
    item.SetStockKey(*request.stock);
    item.volumeUnit = request.volumeUnit;
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    BarBlock& bars = ExchangeBars();
    bars = GetCalcLocalSource()->ReadBars(packet, &item.body, kBarsWholeFile, request.readOption);
    if (bars.empty()) return kExchCalcNoBars;
    const int n = static_cast<int>(bars.size());
    // With 500 bars, an end index of 300 and a begin index of 250, used becomes 301 so that the
    // end bar is included. An end index of 0 counts as no bars, and a begin that is negative or
    // past the end falls back to bar 0.
    const int end = FindBarAtOrAfter(request.endDate, request.searchWord, bars.data(), n);
    int begin = FindBarByDate(request.beginDate, request.searchWord, bars.data(), n, 1);
    if (begin < 0 || begin > end) begin = 0;
    if (end <= 0) return kExchCalcNoBars;
    const int used = end < n ? end + 1 : n;
    if (begin >= used) begin = 0;
    request.firstBar = &bars[static_cast<size_t>(begin)];

    const CString name = request.formula->GetName();
    const int kind = request.formula->m_kind;
    const char* t1 = request.texts[0] != nullptr ? request.texts[0] : "";
    const char* t2 = request.texts[1] != nullptr ? request.texts[1] : "";
    const char* t3 = request.texts[2] != nullptr ? request.texts[2] : "";
    if (!BindCalcItemOperands(&item, name, kind, t1, t2, t3)) return kExchCalcNoFirstLine;
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(request.stock, record);
    ElementPoolScope pool;
    ThreadDataSourceScope own(GetCalcDataSource());
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    LoadStockIntoSource(item, *request.stock, record, bars.data(), used);
    // Evaluation starts at bar 0 rather than at begin, so a look-back from the first requested bar
    // still finds the earlier history.
    if (EvaluateCalcItem(name, kind, t1, t2, t3, &item, 0, used, 0) < 0 || item.line[0].elements == nullptr)
        return kExchCalcNoFirstLine;
    int code = kExchCalcDone;
    for (int k = 0; k < 3; ++k) {
        const LineView& line = item.line[k];
        if (k > 0 && (item.bound[k] == nullptr || line.elements == nullptr)) continue;
        // A line of 301 elements with begin at 250 yields 51. A line shorter than begin sets the
        // failure code, but the remaining lines are still tried.
        const int32_t available = line.count - begin;
        if (available < 0 || CopyOutputLine(request.outputs, line.elements + begin, available, k) != 1)
            code = kExchCalcCopyFailed;
    }
    return code;
}

}  // namespace

int CopyOutputLine(OutputLineSet* set, const CalcValue* source, int32_t n, int line) {
    if (set == nullptr || line < 0 || line > 2) return 0;
    OutputLine& out = set->lines[line];
    // These refusals leave the count as it was. A null source is accepted only with n of 0, which
    // stores a count of 0.
    if (out.count == nullptr || out.elements == nullptr || (source == nullptr && n > 0) || n < 0) return 0;
    const int32_t copied = n <= out.capacity ? n : (out.capacity > 0 ? out.capacity : 0);
    for (int32_t i = 0; i < copied; ++i) out.elements[i].value = source[i].value;
    *out.count = copied;
    return copied == n ? 1 : 0;
}

int ExchangeCalcForStock(ExchCalcRequest* request) {
    if (request == nullptr) return kExchCalcBadRequest;
    try {
        EnsureCalcDataSources();
        return Calculate(*request);
    } catch (...) {
        // Leaving Calculate has already released its lock and scopes when this is written.
        WriteCalcExceptionLog(__LINE__, "QmrExchCalc other Exception: %s");
        return kExchCalcCopyFailed;
    }
}
