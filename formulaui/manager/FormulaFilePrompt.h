// The file dialog of the formula import and export: "引入公式" (open) or "输出公式" (save) over
// the formula file types, the default extension EXP.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// 1 when the user chose a file (its path in name), 0 when cancelled. name's text is the
// dialog's initial name.
int PromptFormulaFile(bool open, CString& name, HWND owner = NULL);

// What the file dialog is replaced by (tests answer it); null restores the dialog.
using FormulaFilePrompter = int (*)(bool open, CString& name);
void SetFormulaFilePrompter(FormulaFilePrompter prompter);
