/*
 * Passes each prompt to the installed handler and returns its answer; without a handler the system
 * message box answers.
 */
#include "formulaui/manager/FormulaPrompt.h"

namespace {
FormulaPromptFn g_handler = nullptr;
}

int ShowFormulaPrompt(HWND owner, const char* text, const char* caption, UINT type) {
    if (g_handler != nullptr) return g_handler(owner, text, caption, type);
    return ::MessageBoxA(owner, text, caption, type);
}

void SetFormulaPromptHandler(FormulaPromptFn handler) { g_handler = handler; }
