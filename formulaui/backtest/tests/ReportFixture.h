// A back-test engine over fixture securities for the report's window tests: a main window
// answering 19, 66 and 68 from fixture bars and lines, an owner collecting the notices, and a
// trading system "均线" with the parameters 5 and 20.
#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"

namespace report_fixture {

inline std::string KeyText(const StockKey& key) { return std::to_string(key.type) + key.GetCode().GetString(); }

struct Services {
    std::map<std::string, std::unique_ptr<FixtureRecord>> records;
    std::vector<WPARAM> notices;
};
inline Services*& CurrentServices() {
    static Services* services = nullptr;
    return services;
}
inline const UINT kOwnerMessage = RegisterWindowMessageA("Compile Data");

inline LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Services* s = CurrentServices();
    if (msg != g_msgCompileData || s == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (wParam == 68) return 1;
    if (wParam != 66) return 0;
    auto* request = reinterpret_cast<ExchCalcRequest*>(lParam);
    auto it = s->records.find(KeyText(*request->stock));
    if (it == s->records.end()) return 100;
    FixtureRecord& f = *it->second;
    request->firstBar = f.bars.data();
    for (int k = 0; k < 3; ++k) {
        OutputLine& line = request->outputs->lines[k];
        if (f.counts[k] > line.capacity) return 1;
        for (int32_t i = 0; i < f.counts[k]; ++i) line.elements[i] = CalcValue(f.lines[k][i].value);
        *line.count = f.counts[k];
    }
    return 0;
}

inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kOwnerMessage && CurrentServices() != nullptr) {
        CurrentServices()->notices.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline HWND MakeMessageWindow(const char* cls, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowA(cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until the condition holds, at most 20 s.
template <class Condition>
bool PumpUntil(Condition done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 20000) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

class EngineFixture {
public:
    EngineFixture() {
        ResetRunWide();
        CurrentServices() = &services;
        main = MakeMessageWindow("ExchReportMain", MainProc);
        owner = MakeMessageWindow("ExchReportOwner", OwnerProc);
        SetFormulaMainWindow(main);
        engine = std::make_unique<CExchCalcMain>();
        engine->SetNotifyTarget(owner, kOwnerMessage);
        ExchSettings& s = engine->Settings();
        ExchSettings defaults;
        s.formula.CopyFrom(defaults.formula);
        s.model.CopyFrom(defaults.model);
        s.model.m_stocks.clear();
        s.buy.CopyFrom(defaults.buy);
        s.close.CopyFrom(defaults.close);
        s.optimize.Free();
        s.buy.m_testDays = 60;
        s.buy.m_conditionOp = 9;
        s.model.m_capitalPerStock = 100000.0;
        GetExchRunWide().initialCapital = GetExchRunWide().poolCash = 100000.0;
        formula = formulas.Add("均线", 4);
        formula->AddParameter("SHORT", MakeParam(5, 1, 100, 1));
        formula->AddParameter("LONG", MakeParam(20, 1, 100, 1));
        engine->SetFormula(formula);
    }
    // The engine writes exchsetting.cfg as it goes: with the shared dates as every test leaves them.
    ~EngineFixture() {
        ResetRunWide();
        engine.reset();
        SetFormulaMainWindow(nullptr);
        DestroyWindow(main);
        DestroyWindow(owner);
        CurrentServices() = nullptr;
    }
    // 40 rising closes from base; buys on the bars of buys, sells on those of sells.
    void AddStock(const char* code, const char* name, double base, std::vector<int> buys, std::vector<int> sells) {
        const StockKey key = Key(0x1101, code);
        std::vector<double> closes, buy(40, 0), sell(40, 0);
        for (int i = 0; i < 40; ++i) closes.push_back(base + i);
        for (int b : buys) buy[static_cast<size_t>(b)] = 1;
        for (int s : sells) sell[static_cast<size_t>(s)] = 1;
        auto record = std::make_unique<FixtureRecord>(closes);
        record->SetLine(0, buy);
        record->SetLine(1, sell);
        services.records[KeyText(key)] = std::move(record);
        StockEntry* entry = FixtureEntry(key);
        std::memset(entry->name, 0, sizeof entry->name);
        std::memcpy(entry->name, name, std::strlen(name) < 16 ? std::strlen(name) : 16);
        engine->Settings().model.m_stocks.push_back(entry);
    }
    // One run to its end; true when it finished (7774).
    bool Run() {
        services.notices.clear();
        if (engine->StartCalc() != 0) return false;
        const bool ended = PumpUntil([&] {
            for (WPARAM n : services.notices)
                if (n == kExchNotifyFinished || n == kExchNotifyFailed) return true;
            return false;
        });
        PumpUntil([&] { return !engine->IsWorkerAlive(); });
        return ended && services.notices.back() == kExchNotifyFinished;
    }

    Services services;
    HWND main = nullptr;
    HWND owner = nullptr;
    FixtureFormulas formulas;
    CExpression* formula = nullptr;
    std::unique_ptr<CExchCalcMain> engine;
};

}  // namespace report_fixture
