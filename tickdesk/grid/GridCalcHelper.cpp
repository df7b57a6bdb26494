/*
 * Evaluates the lines of one formula for stocks and passes each drawn line to OnLineValue, or
 * returns just the last values as text. SetFormula binds the lines to m_series, and CalculateStock
 * fills them for one step. RunStocks and RunFormulaNames loop over that step, and
 * StartStocksWorker puts the stock loop on a thread. The notice window hears of progress through
 * SendMessage and can answer the opening notice with the address of a flag that ends the run.
 * CalculateLastValues stands apart: it reads daily bars itself and computes under the evaluation
 * lock.
 */
#include "tickdesk/grid/GridCalcHelper.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/indicators/CalcItem.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/FormulaValueText.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/StockEvaluationLock.h"
#include "formula/engine/Value.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

// Exactly one type bit must be set; a combination such as 3 is refused.
bool IsFormulaType(int type) { return type == 1 || type == 2 || type == 4 || type == 8; }

// Among the public formulas, compiled or not.
bool IsPublicFormula(LPCSTR name, int type)
{
    CExpressionMap* map = GetPublicData()->m_formulaMaps[0];
    if (map == nullptr)
        return false;
    // MakeUpper changes the string in place, so it works on a copy; the case of the given name
    // does not matter.
    CString upper(name);
    upper.MakeUpper();
    CObject* stored = nullptr;
    return LookupFormula(map, upper, type, stored) != FALSE && stored != nullptr;
}

CExpression* LineFormula(CExpressionMap* body, int index)
{
    auto* entry = dynamic_cast<CValue*>(body->GetOrderAt(index));
    return entry != nullptr ? entry->GetExpression() : nullptr;
}

constexpr int kDailyPeriod = 6;

// The source lets go of the bars it reads in place before they go.
struct SourceBarsScope {
    explicit SourceBarsScope(CZqDataSource& source) : m_source(source) {}
    ~SourceBarsScope() { m_source.SetBars(nullptr, 0, 0, 0, -1, 0, -1, 0, false); }
    CZqDataSource& m_source;
};

// The line's last value; NaN without one.
double LastValue(const IndicatorLine& line)
{
    // With 250 elements this reads element 249, the newest bar. Invalid and infinite values also
    // become NaN, so callers need a single test.
    if (line.elements == nullptr || line.count <= 0)
        return std::nan("");
    const double value = line.elements[line.count - 1].value;
    return IsInvalidValue(value) || !std::isfinite(value) ? std::nan("") : value;
}

}  // namespace

// Windows gives the same id to every caller registering this string, so the receiving window can
// register it too; the static asks just once.
UINT GetCalcNoticeMessage()
{
    static const UINT id = ::RegisterWindowMessageA("VEL_DOWNLOADDATA_MSG");
    return id;
}

CGridCalcHelper::CGridCalcHelper(CWnd* noticeWindow)
    : m_notice(noticeWindow), m_source(std::make_unique<CZqDataSource>(nullptr, kSourceDefaultFlags)),
      m_series(std::make_unique<CTechAnalysisObj>())
{
}

// The worker holds this object as its parameter, so it must have ended before the members are
// destroyed.
CGridCalcHelper::~CGridCalcHelper() { CGridCalcHelper::StopThread(); }

// Returns once the worker has ended and does nothing without one. It must not be called on the
// worker itself, which would then wait for its own end.
void CGridCalcHelper::StopThread()
{
    if (m_thread == NULL)
        return;
    // The two signals act at different depths: the event is tested between stocks, the flag
    // between the lines of one stock as well.
    if (m_stopEvent != NULL)
        ::SetEvent(m_stopEvent);
    m_workerState = 3;
    if (m_continue != nullptr)
        *m_continue = 0;
    // No time limit, but the worker may be inside a SendMessage to this thread's windows:
    // the wait serves sent messages, so it never deadlocks.
    for (;;) {
        // With one handle, WAIT_OBJECT_0 + 1 means that a sent message is waiting, and any other
        // result ends the wait.
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            break;
        // The peek itself delivers the sent messages. PM_NOREMOVE and the filter leave posted
        // messages in the queue, so none is taken out of its normal loop.
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::CloseHandle(m_thread);
    m_thread = NULL;
    // Closed after the wait because ShouldStop on the worker tests this event until the run is
    // over.
    if (m_stopEvent != NULL)
        ::CloseHandle(m_stopEvent);
    m_stopEvent = NULL;
    m_continue = nullptr;
    m_workerState = 0;
}

const FormulaRef& CGridCalcHelper::GetFormulaRef() const { return m_series->m_formulaRef; }
int CGridCalcHelper::GetLineCount() const { return m_series->GetLineCount(); }
IndicatorLine* CGridCalcHelper::GetLine(int index) const { return m_series->GetLine(index); }
void CGridCalcHelper::TrimLines(int count) { m_series->TruncateLines(std::max(0, count)); }

// Replaces the whole series, so pointers from GetLine and the reference from GetFormulaRef are
// invalid afterwards and must be fetched again.
void CGridCalcHelper::ResetFormula()
{
    m_series = std::make_unique<CTechAnalysisObj>();
    m_formulaWidths.clear();
}

// Entries follow the line index, not the drawn columns: with the second of three lines undrawn,
// texts[1] stays empty, its value stays NaN and texts[2] holds the third. The outputs are cleared
// first, so a false return leaves them empty. True says the lines were calculated, not that each
// has a value.
bool CGridCalcHelper::CalculateLastValues(const StockEntry* stock, std::vector<CString>& texts, std::vector<double>* values)
{
    texts.clear();
    if (values != nullptr)
        values->clear();
    const FormulaRef& ref = m_series->m_formulaRef;
    if (stock == nullptr || ref.name.IsEmpty() || (ref.typeFlags & kFormulaRefNotCompiled) != 0)
        return false;
    CExpression* formula = FindExpressionByName(ref.name, ref.typeFlags & kFormulaRefTypeMask);
    CExpressionMap* body = formula != nullptr ? formula->GetVariableMap() : nullptr;
    if (body == nullptr || body->GetOrderCount() == 0)
        return false;
    CalcItem item(nullptr, false);
    item.SetPeriod(kDailyPeriod);
    item.SetStockKey(stock->key);
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    // The reader is made on first use and kept for later calls.
    if (m_barReader == nullptr)
        m_barReader = std::make_unique<LocalDataSource>();
    const BarBlock bars = m_barReader->ReadBars(packet, &item.body, kBarsWholeFile, 0);
    if (bars.empty())
        return false;
    // The stock's record is asked of the main window: before the lock, which no send may hold.
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    // The table's own source, so that the charts' series never see this stock's bars.
    ThreadDataSourceScope own(m_source.get());
    // Order matters here: bars is declared earlier and so outlives this scope, which detaches the
    // source from them on leaving. That happens while the lock, also taken earlier, is still held.
    SourceBarsScope release(*m_source);
    const StockKey key = stock->key;
    m_source->SetRequest(&item.periodBlock, 0);
    m_source->SetStockRecord(&key, record);
    m_source->SetBars(bars.data(), static_cast<int32_t>(bars.size()), item.volumeUnit, 0, 0, GetPriceUnit(&key),
                      static_cast<int16_t>(GetPriceDecimals(&key)), 0, false);
    m_source->ClearChainFlags(item.dataKind);
    m_source->SetChainFlags(item.dataKind);
    // The digits a chart of the stock shows the formula's values with.
    const int decimals = FormulaLineDecimals(ref.name, GetPriceDecimals(&key));
    texts.resize(static_cast<size_t>(GetLineCount()));
    if (values != nullptr)
        values->assign(static_cast<size_t>(GetLineCount()), std::nan(""));
    for (int i = 0; i < GetLineCount() && i < body->GetOrderCount(); ++i) {
        IndicatorLine* line = GetLine(i);
        if (line == nullptr)
            continue;
        // Released before and after: no elements of an earlier stock can be read as this one's,
        // and none stay behind between calls.
        line->ReleaseElements();
        CalculateFormulaLine(LineFormula(body, i), line, 0, 0, nullptr, nullptr);
        if (line->TestFlags(kLineDrawn)) {
            const double value = LastValue(*line);
            if (!std::isnan(value))
                texts[static_cast<size_t>(i)] = FormulaValueText(value, decimals);
            if (values != nullptr)
                (*values)[static_cast<size_t>(i)] = value;
        }
        line->ReleaseElements();
    }
    return true;
}

// Parameters 5 and 10 give "5.000,10.000"; a null formula or one without parameters gives an empty
// text.
CString CGridCalcHelper::FormatParameters(CExpression* formula)
{
    CString text;
    CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
    for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
        auto* param = dynamic_cast<CValue*>(params->GetOrderAt(i));
        if (param == nullptr)
            continue;
        CString one;
        one.Format("%.3f", param->GetNumber(nullptr));
        if (!text.IsEmpty())
            text += ",";
        text += one;
    }
    return text;
}

// Returns 0 when the name or type is refused or no line could be bound. A public formula without a
// compiled body still returns 1, marked kFormulaRefNotCompiled, and CalculateStock tries it again
// at the start of a run. OnLinesChanged gets null first and the new lines only on success.
int CGridCalcHelper::SetFormula(LPCSTR name, int type)
{
    OnLinesChanged(nullptr);
    // A copy of its own, because the name is needed after ref.name is emptied below.
    const CString text(name != nullptr ? name : "");
    if (text.IsEmpty() || !IsFormulaType(type))
        return 0;
    FormulaRef& ref = m_series->m_formulaRef;
    ref.typeFlags &= static_cast<uint16_t>(~kFormulaRefNotCompiled);
    if (!IsPublicFormula(text, type))
        return 0;
    // The series binds the lines: names, drawn flags, the five drawing parameters, colours.
    ref.name.Empty();
    // Replaces the type bits alone; the other flags in the word stay.
    ref.typeFlags = static_cast<uint16_t>((ref.typeFlags & ~kFormulaRefTypeMask) | type);
    const int bound = m_series->SetFormula(text, type);
    CExpression* formula = FindExpressionByName(text, type);
    if (formula != nullptr && formula->m_kind == 1)
        ref.typeFlags |= kFormulaRefOwnName;
    CExpressionMap* body = formula != nullptr ? formula->GetVariableMap() : nullptr;
    if (formula == nullptr || body == nullptr || body->GetOrderCount() == 0) {
        ref.typeFlags |= kFormulaRefNotCompiled;
    } else if (bound == 0) {
        TrimLines(0);
        ref.name = text;
        return 0;
    } else {
        const CString params = FormatParameters(formula);
        ref.paramText.Empty();
        // Parameters 5 and 10 end up as "(5.000,10.000)", while a formula without any keeps an
        // empty text rather than "()".
        if (!params.IsEmpty())
            ref.paramText.Format("(%s)", (LPCSTR)params);
        // Reference lines stay bound and are still calculated, but without the drawn flag they get
        // no column.
        for (int i = 0; i < GetLineCount(); ++i)
            if (IndicatorLine* line = GetLine(i); line != nullptr && line->name.CompareNoCase("REFLINE") == 0)
                line->RemoveFlags(kLineDrawn);
    }
    ref.name = text;
    std::vector<IndicatorLine*> lines;
    for (int i = 0; i < GetLineCount(); ++i)
        lines.push_back(GetLine(i));
    OnLinesChanged(&lines);
    return 1;
}

// In a worker run each call waits up to 20 ms for the event, which also paces the loop. Without a
// stop event it returns at once.
bool CGridCalcHelper::ShouldStop() const
{
    if (m_continue != nullptr && *m_continue == 0)
        return true;
    return m_stopEvent != NULL && ::WaitForSingleObject(m_stopEvent, 20) == WAIT_OBJECT_0;
}

// One step: calculates each line and reports the drawn ones. Calls of OnLineValue with column -1
// and no line bracket the work: the first step opens, the last step closes, and kCalcRestart does
// both for a single stock.
int CGridCalcHelper::CalculateStock(const StockEntry* stock, int row, int flags)
{
    if ((flags & kCalcRestart) && stock != nullptr)
        m_source->SetStock(&stock->key);
    FormulaRef& ref = m_series->m_formulaRef;
    const int type = ref.typeFlags & kFormulaRefTypeMask;
    if (flags & (kCalcRestart | kCalcFirstStep)) {
        OnLineValue(-1, nullptr, nullptr, nullptr, flags);
        if (ref.typeFlags & kFormulaRefNotCompiled) {
            // SetFormula calls OnLinesChanged before it copies its argument and later empties
            // ref.name, so it is given a string that does not live in the reference.
            const CString name = ref.name;
            SetFormula(name, type);
        }
    }
    CExpression* formula = FindExpressionByName(ref.name, ref.typeFlags & kFormulaRefTypeMask);
    CExpressionMap* body = formula != nullptr ? formula->GetVariableMap() : nullptr;
    if (body == nullptr || body->GetOrderCount() == 0) {
        TrimLines(0);
        return 0;
    }
    // The target outside a run is the stock alone; its row is made by the first line written.
    GridCalcRecord own;
    // Outside a run the target is a local that ends with this call, so OnLineValue must not keep
    // its address.
    GridCalcRecord* target = m_runRecord != nullptr ? m_runRecord : &own;
    if (m_runRecord == nullptr && stock != nullptr)
        own.key = stock->key;
    int targetRow = 0;
    int column = 0;
    for (int i = 0; i < GetLineCount() && i < body->GetOrderCount(); ++i) {
        // Only the flag is tested here, without the wait in ShouldStop, so a step can end between
        // lines at no cost. The closing call below is still made.
        if (m_continue != nullptr && *m_continue == 0)
            break;
        IndicatorLine* line = GetLine(i);
        if (line == nullptr)
            continue;
        line->ReleaseElements();
        line->int32_68 = row;
        CalculateFormulaLine(LineFormula(body, i), line, 0, 0, nullptr, nullptr);
        if (line->TestFlags(kLineDrawn))
            OnLineValue(column++, line, target, &targetRow, flags);
    }
    if (flags & (kCalcRestart | kCalcLastStep))
        OnLineValue(-1, nullptr, nullptr, nullptr, flags);
    return 1;
}

// SendMessage returns only after the window has handled the notice, so the notice can live on the
// stack; the receiver must copy what it wants to keep. On the worker thread this blocks until the
// window's thread answers, which is why StopThread serves sent messages.
void CGridCalcHelper::SendNotice(int kind, int total, int current, bool takeFlag)
{
    if (m_notice == nullptr || m_notice->m_hWnd == NULL || !::IsWindow(m_notice->m_hWnd))
        return;
    GridCalcNotice notice{kind, total, current, m_series->m_formulaRef.name};
    const LRESULT answer = ::SendMessageA(m_notice->m_hWnd, GetCalcNoticeMessage(), 2, reinterpret_cast<LPARAM>(&notice));
    if (!takeFlag)
        return;
    // The answer is an address: taken only from a window of this process, and never null.
    DWORD process = 0;
    ::GetWindowThreadProcessId(m_notice->m_hWnd, &process);
    if (answer != 0 && process == ::GetCurrentProcessId()) {
        // The flag belongs to the window's side and has to stay valid as long as the run reads it.
        m_continue = reinterpret_cast<int*>(answer);
        *m_continue = 1;
    }
}

// A name that fills the whole array has no terminator, so the length is bounded by the array size.
CString GridCalcRecord::GetName() const
{
    const void* end = std::memchr(name, 0, sizeof name);
    const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - name) : sizeof name;
    return CString(name, static_cast<int>(n));
}

namespace {
// The record a loop fills is the state of its steps, and only while it runs.
struct RunRecordScope {
    RunRecordScope(GridCalcRecord*& slot, GridCalcRecord* record) : m_slot(slot) { m_slot = record; }
    ~RunRecordScope() { m_slot = nullptr; }
    GridCalcRecord*& m_slot;
};
}  // namespace

// Three stocks give an opening notice with total -1, steps 0, 1 and 2 of 3, a closing notice with
// 3 and 2, and the result 3. An empty list sends nothing and returns 0.
int CGridCalcHelper::RunStocks(const std::vector<const StockEntry*>& stocks, GridCalcRecord* first)
{
    m_formulaWidths.clear();
    if (stocks.empty())
        return 0;
    // Drops the address from an earlier run; unless the window answers the opening notice with a
    // new one, this run has no flag.
    m_continue = nullptr;
    RunRecordScope scope(m_runRecord, first);
    SendNotice(kCalcNoticeBeginEnd, -1, 0, true);
    const int count = static_cast<int>(stocks.size());
    int reached = 0;
    for (int i = 0; i < count; ++i) {
        if (ShouldStop())
            break;
        if (first != nullptr && stocks[static_cast<size_t>(i)] != nullptr)
            first->key = stocks[static_cast<size_t>(i)]->key;
        // A list of one stock gets both the first and the last flag, so its single step opens and
        // closes the output.
        int flags = kCalcStep;
        if (i == 0)
            flags |= kCalcFirstStep;
        if (i == count - 1)
            flags |= kCalcLastStep;
        CalculateStock(stocks[static_cast<size_t>(i)], i, flags);
        reached = i;
        SendNotice(kCalcNoticeStep, count, i, false);
    }
    SendNotice(kCalcNoticeBeginEnd, count, reached, false);
    m_source->RemoveAllSeries();
    return reached + 1;
}

int CGridCalcHelper::RunFormulaNames(const std::vector<CString>& names, GridCalcRecord* first)
{
    m_formulaWidths.clear();
    if (names.empty())
        return 0;
    m_continue = nullptr;
    RunRecordScope scope(m_runRecord, first);
    SendNotice(kCalcNoticeBeginEnd, -1, 0, true);
    // Progress counts lines, not names: 4 names with 2 lines give a total of 8 and positions 0, 2,
    // 4 and 6. At least 1 keeps the total above zero without lines.
    const int lines = std::max(1, GetLineCount());
    const int count = static_cast<int>(names.size());
    int reached = 0;
    for (int i = 0; i < count; ++i) {
        if (ShouldStop())
            break;
        const CString& name = names[static_cast<size_t>(i)];
        if (name.IsEmpty())
            continue;
        if (first != nullptr) {
            // Cleared first so that a shorter name leaves no tail of the previous one; a longer
            // name is cut to the array.
            std::memset(first->name, 0, sizeof first->name);
            std::memcpy(first->name, name, std::min<size_t>(static_cast<size_t>(name.GetLength()), sizeof first->name));
        }
        int flags = kCalcStep;
        if (i == 0)
            flags |= kCalcFirstStep;
        if (i == count - 1)
            flags |= kCalcLastStep;
        CalculateStock(nullptr, i, flags);
        reached = i;
        SendNotice(kCalcNoticeStep, count * lines, i * lines, false);
    }
    SendNotice(kCalcNoticeBeginEnd, count * lines, reached * lines, false);
    m_source->RemoveAllSeries();
    return reached + 1;
}

// Returns FALSE while a thread handle is held. A finished run keeps its handle too, so StopThread
// must come before the next start.
BOOL CGridCalcHelper::StartStocksWorker(const std::vector<const StockEntry*>& stocks)
{
    if (m_thread != NULL)
        return FALSE;
    // The list is copied but the entries are not: the stocks must stay alive until the worker has
    // ended.
    m_workerStocks = stocks;
    // Manual reset, so once set the event stays set for every later test in the run.
    m_stopEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_workerState = -2;
    m_thread = ::CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* helper = static_cast<CGridCalcHelper*>(parameter);
            helper->RunStocks(helper->m_workerStocks, nullptr);
            return 0;
        },
        this, 0, nullptr);
    // Undoes the event and the state, so a failed start leaves the helper ready for another try.
    if (m_thread == NULL) {
        ::CloseHandle(m_stopEvent);
        m_stopEvent = NULL;
        m_workerState = 0;
        return FALSE;
    }
    return TRUE;
}
