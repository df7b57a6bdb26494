// A real, hidden window that answers the library's "Compile Data" data services the way the
// main program's page frame does, from tables the test fills.
#pragma once
#include <windows.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockSummary.h"

inline BarRecord Bar(int32_t date, int32_t close) {
    return BarRecord{date, close - 10, close + 20, close - 20, close, 1000, 500, 0, 0, 0, 0};
}

class FakeMainWindow {
public:
    struct Security {
        std::unique_ptr<StockEntry> entry;
        std::vector<BarRecord> bars;
        int32_t priceUnit = 1;
        int16_t decimals = 2;
        bool hasFinance = false;
        float finance[40] = {};
        std::unique_ptr<CPtrArray> exRights;
        StockSummary quote;
    };

    FakeMainWindow() {
        s_current = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqFakeMainWindow";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
        SetFormulaMainWindow(hwnd);
    }
    ~FakeMainWindow() {
        if (hwnd != nullptr) DestroyWindow(hwnd);
        SetFormulaMainWindow(nullptr);
        s_current = nullptr;
    }
    FakeMainWindow(const FakeMainWindow&) = delete;
    FakeMainWindow& operator=(const FakeMainWindow&) = delete;

    void Destroy() {
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }

    Security& Add(const char* code, MarketType market) {
        auto& s = securities[code];
        s.entry = std::make_unique<StockEntry>();
        s.entry->key.type = market;
        s.entry->key.SetCode(code);
        s.quote.key = s.entry->key;
        return s;
    }

    HWND hwnd = nullptr;
    std::map<std::string, Security> securities;
    std::map<WPARAM, int> calls;
    BarRecordsAnswer barsAnswer{};

private:
    Security* Find(const StockKey* key) {
        if (key == nullptr) return nullptr;
        auto it = securities.find(std::string(key->GetCode()));
        return it == securities.end() ? nullptr : &it->second;
    }

    LRESULT Answer(WPARAM code, LPARAM argument) {
        calls[code]++;
        switch (code) {
            case kServiceFindByCode: {
                const char* const* text = reinterpret_cast<const char* const*>(argument);
                auto it = text != nullptr && *text != nullptr ? securities.find(*text) : securities.end();
                return it == securities.end() ? 0 : reinterpret_cast<LRESULT>(it->second.entry.get());
            }
            case kServiceStockEntry: {
                Security* s = Find(reinterpret_cast<const StockKey*>(argument));
                return s != nullptr ? reinterpret_cast<LRESULT>(s->entry.get()) : 0;
            }
            case kServiceBars: {
                const auto* request = reinterpret_cast<const SourceRequest*>(argument);
                Security* s = Find(&request->key);
                if (s == nullptr || s->bars.empty()) return 0;
                barsAnswer = BarRecordsAnswer{s->bars.data(), static_cast<int32_t>(s->bars.size())};
                return reinterpret_cast<LRESULT>(&barsAnswer);
            }
            case kServicePriceUnit: {
                Security* s = Find(reinterpret_cast<const StockKey*>(argument));
                return s != nullptr ? s->priceUnit : 1;
            }
            case kServicePriceDecimals: {
                Security* s = Find(reinterpret_cast<const StockKey*>(argument));
                return s != nullptr ? s->decimals : 0;
            }
            case kServiceFinance: {
                Security* s = Find(reinterpret_cast<const StockKey*>(argument));
                return (s != nullptr && s->hasFinance) ? reinterpret_cast<LRESULT>(s->finance) : 0;
            }
            case kServiceExRights: {
                Security* s = Find(reinterpret_cast<const StockKey*>(argument));
                return (s != nullptr && s->exRights) ? reinterpret_cast<LRESULT>(s->exRights.get()) : 0;
            }
            case kServiceQuote: {
                auto it = securities.find(reinterpret_cast<const char*>(argument));
                return it == securities.end() ? 0 : reinterpret_cast<LRESULT>(&it->second.quote);
            }
            default: return 0;
        }
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == g_msgCompileData && s_current != nullptr) return s_current->Answer(wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    static inline FakeMainWindow* s_current = nullptr;
};
