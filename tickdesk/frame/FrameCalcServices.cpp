#include "tickdesk/frame/FrameCalcServices.h"
#include <algorithm>
#include "chartlib/indicators/AlertScan.h"
#include "chartlib/indicators/ExchangeCalc.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// The table codes: the frame forwards them to the report-analysis table and starts what it
// hands back, with that table as the requesting window.
bool IsTableCode(WPARAM code)
{
    return code == 30080 || code == 30081 || code == 30106 || code == 30107 || (code >= 30123 && code <= 30127);
}

}  // namespace

void EnsureMainFunctionMap()
{
    // The getter stands in an empty map until one is handed over: ask whether one was.
    if (HasSharedFunctionMap())
        return;
    static CExpressionMap* functions = [] {
        auto* map = new CExpressionMap;
        RegisterBuiltinFunctions(map);
        return map;
    }();
    SetSharedNameMaps(nullptr, functions);
}

void FrameRangeStocks(const RangeItem& item, CPtrArray& stocks)
{
    if (item.code == kRangeItemStockCode)
        return;
    if (item.code == kRangeItemBlock) {
        // The block reader reads plain block names only.
        if (CPublicData* data = GetPublicData())
            data->ReadBlockFile(&stocks, item.name, FALSE, nullptr, nullptr, nullptr);
        return;
    }
    const auto word = static_cast<MarketType>(item.code & 0xFFFF);
    MarketInfo* market = GetMarketInfo(word);
    if (market == nullptr)
        return;
    const int first = GetCategoryFirstIndex(word);
    const int count = GetCategoryStockCount(word);
    const int end = std::min(first + std::max(count, 0), market->GetStockCount());
    for (int i = std::max(first, 0); i < end; ++i)
        if (StockEntry* stock = market->GetStock(i))
            stocks.Add(stock);
}

void InstallFrameRangeSource() { SetRangeStockSource(&FrameRangeStocks); }

// The calculations find formulas by name in the program's maps.
static void ShareFormulaMaps()
{
    EnsureMainFunctionMap();
    CalcState& calc = GetCalcState();
    if (CPublicData* data = GetPublicData())
        for (int i = 0; i < 3; ++i)
            calc.formulaMaps[i] = data->m_formulaMaps[i];
}

int StartCalcFor(CalcRequest* request, HWND window)
{
    if (request == nullptr)
        return -1;
    CalcState& calc = GetCalcState();
    // The running calculation still reads the shared state: it is asked to stop first.
    if (IsCalcActive())
        RequestCalcStop();
    if (IsCalcActive())
        return -1;
    ShareFormulaMaps();
    if (request->range != nullptr && (request->flags & kCalcBlockReport) == 0) {
        CollectBlockStocks(static_cast<const CPtrArray*>(request->range));
        calc.range.RemoveAll();
        calc.range.Append(RangeStockArray());
    }
    calc.request = request;
    calc.window = window;
    return StartFormulaCalc();
}

bool HandleFrameCalcService(CWnd* frame, CWnd* table, WPARAM code, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    if (code == kFrameCalcStop || code == kFrameAnalysisStop) {
        RequestCalcStop();
        answer = 1;
    } else if (code == kFrameCalcStart) {
        answer = StartCalcFor(reinterpret_cast<CalcRequest*>(lParam), frame != nullptr ? frame->GetSafeHwnd() : nullptr);
    } else if (code == kFrameAlertStart) {
        AlertScanState& scan = GetAlertScanState();
        // The list is replaced only while no scan reads it.
        if (scan.state.load() != kCalcIdle)
            return *result = 0, true;
        scan.alerts = reinterpret_cast<CPtrArray*>(lParam);
        scan.window = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
        // The alerts' conditions are found in the program's formula maps, as a screening's are;
        // a running screening shares them already.
        if (!IsCalcActive())
            ShareFormulaMaps();
        answer = StartAlertScanThread();
    } else if (code == kFrameAlertStop) {
        if (lParam == 0)
            RequestAlertScanStop();
        answer = 1;
    } else if (code == kFrameExchangeCalc) {
        // A back-test may come before any screening: without the maps no formula is found and
        // every security answers 103, leaving the test's figures all 0. A running screening
        // shares them already and is not written under.
        if (!IsCalcActive())
            ShareFormulaMaps();
        answer = ExchangeCalcForStock(reinterpret_cast<ExchCalcRequest*>(lParam));
    } else if (IsTableCode(code)) {
        if (table == nullptr || table->GetSafeHwnd() == nullptr)
            return *result = 0, true;
        const HWND window = table->GetSafeHwnd();
        const UINT message = g_msgCompileData;
        auto* request = reinterpret_cast<CalcRequest*>(AfxSendInProcess(window, message, code, 0));
        answer = request != nullptr ? StartCalcFor(request, window) : 0;
    } else {
        return false;
    }
    *result = answer;
    return true;
}
