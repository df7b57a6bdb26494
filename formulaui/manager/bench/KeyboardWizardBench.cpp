// The keyboard wizard's search: "6", "YS" and "600" over 5,000 securities, the 100 built-in
// commands and 300 formulas, from the change of the input field to the rows in the list (the
// search thread's rows posted and shown). Prints the medians with their target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/KeyboardListBox.h"
#include "formulaui/manager/WndKeyboard.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kSecurities = 5000;
constexpr int kFormulas = 300;
constexpr int kRuns = 21;
constexpr double kTargetMs = 50.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void PumpUntilShown(CKeyboardListBox* list)
{
    while (!list->IsSearchShown()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

}  // namespace

int main()
{
    const HWND main = ::CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, nullptr);
    SetFormulaMainWindow(main);
    InitSharedObjects();
    CExpressionMap* map = GetManagerFormulaMap();
    for (int i = 0; i < kFormulas; ++i) {
        auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        char name[16];
        std::snprintf(name, sizeof name, "%c%cF%d", 'A' + i % 26, 'A' + (i / 26) % 26, i);
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(1 << (i % 4));
        formula->SetDescription("测试指标");
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map->SetAt(formula->GetKey(), holder);
    }
    std::vector<std::unique_ptr<StockEntry>> stocks;
    CPtrArray array;
    for (int i = 0; i < kSecurities; ++i) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = i % 2 == 0 ? 0x1101 : 0x1201;
        char code[8];
        std::snprintf(code, sizeof code, "%06d", i % 2 == 0 ? 600000 + i : i);
        stock->key.SetCode(code);
        std::strncpy(stock->name, "演示股份", sizeof stock->name);
        std::strncpy(stock->pinyin, i % 7 == 0 ? "YSGF" : "CSGF", sizeof stock->pinyin);
        array.Add(stock.get());
        stocks.push_back(std::move(stock));
    }
    CWndKeyboard* wizard = EnsureKeyboardWizard(main);
    if (wizard == nullptr) {
        std::printf("no wizard\n");
        return 1;
    }
    KeyboardCategoryEntry all{0, kSecurities, CString(), 0x1101, &array};
    KeyboardCategoryEntry* entries[] = {&all};
    KeyboardCategoryList ranges{entries, 1};
    wizard->ReplaceRanges(&ranges);
    CKeyboardListBox* list = wizard->GetListBox();
    bool met = true;
    for (const char* text : {"6", "YS", "600"}) {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            ::SetWindowTextA(wizard->GetEdit(), "Q");  // another text first: each run searches anew
            PumpUntilShown(list);
            const auto start = std::chrono::steady_clock::now();
            ::SetWindowTextA(wizard->GetEdit(), text);
            PumpUntilShown(list);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const double median = Median(times);
        met = met && median < kTargetMs;
        std::printf("keyboard wizard \"%s\": %d rows, median %.2f ms (target under %.0f ms)\n", text, list->GetCount(),
                    median, kTargetMs);
    }
    DestroyKeyboardWizard();
    ::DestroyWindow(main);
    return met ? 0 : 2;
}
