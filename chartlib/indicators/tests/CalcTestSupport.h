// What the calculation's tests share: a requesting window that records what the worker sends,
// formulas compiled into the calculation's formula map, bars loaded into its data source, and
// the demo market written by the demo data program into a folder of the test's own.
#pragma once
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/AlertHit.h"
#include "formula/engine/BarSnapshot.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/BarRecord.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

// One message the window got.
struct SeenMessage {
    WPARAM code = 0;
    bool inProcess = false;  // a sender of this process entered it
    int index = -1;
    int count = 0;
    int matchedSoFar = 0;
    StockEntry* stock = nullptr;
    StockEntry* item = nullptr;
    float snapshotDate = 0;
    BarSnapshot snapshot;            // the match's bar, when the result has one
    double value = 0;
    bool hasDetail = false;
    int matchedStocks = -1;          // the result's matched-stocks array, when the detail names it
    int firstId = 0, endId = 0;
    std::vector<CString> columnNames;
    // A result's column tables as they stood during the handler.
    std::vector<std::map<int32_t, double>> tableValues;
    std::vector<std::map<int32_t, CString>> tableTexts;
    bool hasTables = false;
    std::vector<double> values;  // 15: the stock's values
    int alertIndex = -1;         // 27
    int32_t hitTime = 0;
    CString description;
    StockKey hitStock{};
    bool endMark = false;        // 27 with lParam 0
};

class CalcWindow {
public:
    CalcWindow() {
        static const char* kClass = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &CalcWindow::Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "CalcTestWindow";
            RegisterClassA(&wc);
            return "CalcTestWindow";
        }();
        hwnd_ = CreateWindowA(kClass, "calc", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CalcWindow() {
        if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }
    HWND Handle() const { return hwnd_; }
    std::vector<SeenMessage> messages;
    // Destroys itself when it gets this many results (4 or 99); 0: never.
    int destroyAfter = 0;
    int results = 0;
    // What a hit (27) is answered with; called on every message after it was recorded.
    LRESULT hitAnswer = 1;
    std::function<void(const SeenMessage&)> onMessage;

    int Count(WPARAM code) const {
        int n = 0;
        for (const SeenMessage& m : messages) n += m.code == code;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CalcWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg != g_msgCompileData || self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        SeenMessage seen;
        seen.code = wParam;
        seen.inProcess = AfxCameFromThisProcess(hwnd, msg, wParam, lParam);
        if (!seen.inProcess) {
            self->messages.push_back(seen);
            return 0;  // lParam of another process is never read
        }
        if ((wParam == 4 || wParam == 99) && lParam != 0) {
            const auto* result = reinterpret_cast<const CalcResult*>(lParam);
            seen.index = result->index;
            seen.count = result->count;
            seen.matchedSoFar = result->matchedSoFar;
            seen.stock = result->stock;
            if (result->detail != nullptr) {
                seen.hasDetail = true;
                if (const CPtrArray* tables = result->detail->columnTables) {
                    seen.hasTables = true;
                    for (INT_PTR t = 0; t < tables->GetSize(); ++t) {
                        const auto* table = static_cast<const ColumnTable*>(tables->GetAt(t));
                        seen.tableValues.push_back(table->Values());
                        seen.tableTexts.push_back(table->Texts());
                    }
                }
                seen.item = result->detail->item;
                seen.value = result->detail->value;
                if (result->detail->snapshot != nullptr) {
                    seen.snapshotDate = result->detail->snapshot->date;
                    seen.snapshot = *result->detail->snapshot;
                }
                if (result->detail->matchedStocks == &result->matchedStocks)
                    seen.matchedStocks = static_cast<int>(result->matchedStocks.GetSize());
            }
        } else if (wParam == 15 && lParam != 0) {
            const auto* result = reinterpret_cast<const UserBlockResult*>(lParam);
            seen.index = result->index;
            seen.values.assign(result->values, result->values + result->count);
        } else if (wParam == 27) {
            seen.endMark = lParam == 0;
            if (const auto* hit = reinterpret_cast<const AlertHit*>(lParam)) {
                seen.alertIndex = hit->alertIndex;
                seen.hitTime = hit->time;
                seen.description = hit->description;
                seen.hitStock = hit->stock;
            }
        } else if (wParam == 30 && lParam != 0) {
            const auto* record = reinterpret_cast<const ColumnNamingRecord*>(lParam);
            seen.firstId = record->firstId;
            seen.endId = record->endId;
            if (record->table != nullptr)
                for (const ColumnName& name : record->table->Names()) seen.columnNames.push_back(name.name);
        }
        self->messages.push_back(seen);
        if (self->onMessage) self->onMessage(seen);
        if (wParam == 27) return self->hitAnswer;
        if (wParam == 4 || wParam == 99) {
            ++self->results;
            if (self->destroyAfter > 0 && self->results == self->destroyAfter) {
                DestroyWindow(hwnd);
                self->hwnd_ = nullptr;
            }
        }
        return 1;
    }

    HWND hwnd_ = nullptr;
};

// Handles this thread's messages until the state word is idle; false after the timeout.
inline bool WaitForStateIdle(const std::atomic<int>& state, DWORD timeoutMs = 60000) {
    const DWORD start = GetTickCount();
    while (state.load() != kCalcIdle) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return true;
}

// The same for the calculation.
inline bool WaitForCalcIdle(DWORD timeoutMs = 60000) { return WaitForStateIdle(GetCalcState().state, timeoutMs); }

// A demo stock's day bars as the local store holds them.
inline BarBlock DemoDayBars(const StockEntry* stock) {
    static LocalDataSource source;
    uint8_t packet[28] = {};
    std::memcpy(packet + 20, &stock->key, sizeof(StockKey));
    return LoadHistoryRecords(source, packet);
}

// The run-log text written after it was made.
class RunLogWatch {
public:
    RunLogWatch() : start_(Size()) {}
    std::string Since() const {
        std::string all;
        if (FILE* f = std::fopen(GetRunLogPath(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
            std::fclose(f);
        }
        return all.size() > start_ ? all.substr(start_) : std::string();
    }
    int Count(const char* text) const {
        const std::string since = Since();
        int n = 0;
        for (size_t at = since.find(text); at != std::string::npos; at = since.find(text, at + 1)) ++n;
        return n;
    }

private:
    static size_t Size() {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(GetRunLogPath(), GetFileExInfoStandard, &data)) return 0;
        return data.nFileSizeLow;
    }
    size_t start_;
};

// Formulas compiled into a map of their own, which the calculation reads as its formula map.
class FormulaBook {
public:
    FormulaBook() {
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
        GetCalcState().formulaMaps[0] = &formulas_;
    }
    ~FormulaBook() {
        GetCalcState().formulaMaps[0] = nullptr;
        DestroyMap(&formulas_, false);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
    }
    // The compiled formula, or null when it does not compile.
    CExpression* Add(const char* name, int kind, const char* source) {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        formula->SetSource(source);
        auto* value = new CExpValue;
        value->SetFormula(formula);
        formulas_.SetAt(MakeFormulaKey(name, kind), value);
        return formula->Compile() == -1 ? formula : nullptr;
    }
    CExpressionMap& Map() { return formulas_; }

private:
    CExpressionMap functions_;
    CExpressionMap formulas_;
};

// Bars with the given closes (open = close, high = close + 10, low = close - 10) on
// consecutive days from 2026-01-05.
inline std::vector<BarRecord> MakeBars(const std::vector<int>& closes, int firstDate = 20260105) {
    std::vector<BarRecord> bars(closes.size());
    for (size_t i = 0; i < closes.size(); ++i) {
        BarRecord& b = bars[i];
        std::memset(&b, 0, sizeof b);
        b.date = PackedDateLessDays(firstDate, -static_cast<int32_t>(i));
        b.open = closes[i];
        b.high = closes[i] + 10;
        b.low = closes[i] - 10;
        b.close = closes[i];
        b.amount = 1000 + static_cast<int>(i);
        b.volume = 500 + static_cast<uint32_t>(i);
    }
    return bars;
}

// The calculation data source holding the bars (price unit 1000).
inline void LoadCalcBars(const std::vector<BarRecord>& bars) {
    EnsureCalcDataSources();
    GetCalcDataSource()->SetBars(bars.data(), static_cast<int>(bars.size()), 1, 1, 0, 1000, 2, 0, false);
}

// A request and its range set as the shared state of the next start.
struct RequestScope {
    explicit RequestScope(CalcRequest* request, HWND window) {
        GetCalcState().request = request;
        GetCalcState().window = window;
    }
    ~RequestScope() {
        RequestCalcStop();
        WaitForCalcIdle();
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
        GetCalcState().range.RemoveAll();
    }
};

// The demo market (its default size) written once by the demo data program into a folder of
// its own, its markets registered; every security of it in market order.
class DemoEnvironment {
public:
    static DemoEnvironment& Get();
    const std::vector<StockEntry*>& Stocks() const { return stocks_; }
    int EndDate() const { return endDate_; }
    const std::string& Folder() const { return folder_; }
    bool Ready() const { return !stocks_.empty(); }

private:
    DemoEnvironment();
    std::string folder_;
    std::vector<StockEntry*> stocks_;
    int endDate_ = 20261216;
};
