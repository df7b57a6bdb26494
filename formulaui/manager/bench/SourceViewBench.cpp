// The formula source view's colouring: a 400-line formula in the view, then one character typed
// in the middle line (only the touched line is recoloured) and a recolouring of the whole text,
// each repeated. Prints the medians with their targets.
#include <windows.h>
#include <richedit.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/ScriptEditViewFormula.h"

namespace {

// Source() cycles through eight sample lines, so 400 lines hold each sample 50 times, and kLines /
// 2 = 200 is the line the keystroke run edits.
constexpr int kLines = 400;
constexpr int kKeystrokes = 60;
constexpr int kWholeRuns = 15;

std::string Source() {
    const char* lines[] = {
        "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);  // the fast line",
        "DEA:EMA(DIF,9), COLORRED;",
        "{ a comment of its own line }",
        "MACD:(DIF-DEA)*2.5, COLORSTICK;",
        "TXT:=\"中文的说明\";",
        "K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;",
        "VAR1:=REF(HIGH,1)+LLV(LOW,9)/HHV(HIGH,9)*100;",
        "X:IF(CROSS(MA(C,5),MA(C,10)),1,0);",
    };
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        text += lines[i % 8];
        // The last line gets no break; with one the control would hold an empty 401st line.
        if (i + 1 < kLines) text += "\r\n";
    }
    return text;
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper
// middle value: 60 keystrokes give index 30, the 31st smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    CWnd host;
    if (!host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL)) return 1;
    auto* view = new CScriptEditViewFormula();
    if (!view->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 580), &host, kSourceViewId)) return 1;
    view->m_pFunctionMap = &functions;
    view->AddKeywords1(BuildFunctionKeywords(&functions));
    // The flag is up while the bench changes the text itself and down again before ColorizeAll();
    // the floor runs and the reset to black below use the same bracket.
    view->m_colouring = 1;
    view->SetWindowText(Source().c_str());
    view->m_colouring = 0;
    view->ColorizeAll();

    // One character typed in the middle line, then taken back (both recolour the line).
    const long middle = static_cast<long>(view->SendMessage(EM_LINEINDEX, kLines / 2, 0)) + 4;
    std::vector<double> keys;
    for (int i = 0; i < kKeystrokes; ++i) {
        view->GetRichEditCtrl().SetSel(middle, middle);
        const auto start = std::chrono::steady_clock::now();
        view->SendMessage(WM_CHAR, 'x', 0);
        // SendMessage returns after the view has handled the character, so the reading covers the
        // work done inside that call. The backspace falls outside the reading and restores the
        // line for the next pass.
        keys.push_back(Milliseconds(start));
        view->SendMessage(WM_CHAR, VK_BACK, 0);
    }
    // The floor: what the control itself takes for one selection and one format change.
    const long lineStart = static_cast<long>(view->SendMessage(EM_LINEINDEX, kLines / 2, 0));
    view->HideCompletion();
    view->m_colouring = 1;
    // With events and redrawing off, the loops time the control's own work and not the view's
    // handlers or painting; both are switched on again after the loops.
    view->SendMessage(EM_SETEVENTMASK, 0, 0);
    view->SendMessage(WM_SETREDRAW, FALSE, 0);
    std::vector<double> selections, formats;
    for (int i = 0; i < 20; ++i) {
        auto start = std::chrono::steady_clock::now();
        // One call is too short to time well, so 50 share a reading. k % 20 shifts the
        // two-character range on each call, so no call asks for the selection already there.
        for (int k = 0; k < 50; ++k) view->GetRichEditCtrl().SetSel(lineStart + k % 20, lineStart + k % 20 + 2);
        selections.push_back(Milliseconds(start) / 50);
        start = std::chrono::steady_clock::now();
        for (int k = 0; k < 50; ++k) {
            CHARFORMATA format = {};
            format.cbSize = sizeof(format);
            format.dwMask = CFM_COLOR;
            format.crTextColor = RGB(k, 0, 0);
            view->GetRichEditCtrl().SetSelectionCharFormat(format);
        }
        formats.push_back(Milliseconds(start) / 50);
    }
    view->SendMessage(WM_SETREDRAW, TRUE, 0);
    view->SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    view->m_colouring = 0;
    // The whole text from plain black each time, so every range is formatted.
    std::vector<double> wholes;
    for (int i = 0; i < kWholeRuns; ++i) {
        CHARFORMATA plain = {};
        plain.cbSize = sizeof(plain);
        // Bold is in the mask while dwEffects stays 0, which clears bold along with the colour.
        plain.dwMask = CFM_COLOR | CFM_BOLD;
        plain.crTextColor = RGB(0, 0, 0);
        view->m_colouring = 1;
        view->SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&plain));
        view->m_colouring = 0;
        const auto start = std::chrono::steady_clock::now();
        view->ColorizeAll();
        wholes.push_back(Milliseconds(start));
    }
    // The targets are only printed: a slow run still returns 0, and 1 is returned just when a
    // window could not be created.
    std::printf("source view, %d lines: keystroke median %.2f ms (target < 10 ms)\n", kLines, Median(keys));
    std::printf("source view, %d lines: whole recolour median %.1f ms (target < 200 ms)\n", kLines, Median(wholes));
    std::printf("floor, the rich edit control alone: one selection %.3f ms, one format change %.3f ms\n",
                Median(selections), Median(formats));
    // The window goes while the function map still exists, since the view points at it; then the
    // shared pointer to the local map is dropped, and only then are its entries destroyed.
    host.DestroyWindow();
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
    return 0;
}
