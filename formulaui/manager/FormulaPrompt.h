// The library's message boxes go through one place, so that a test can answer them.
#pragma once
#include <windows.h>

using FormulaPromptFn = int (*)(HWND owner, const char* text, const char* caption, UINT type);

int ShowFormulaPrompt(HWND owner, const char* text, const char* caption, UINT type = MB_OK);
// Null restores the system message box.
void SetFormulaPromptHandler(FormulaPromptFn handler);
