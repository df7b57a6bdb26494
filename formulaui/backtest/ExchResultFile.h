// The result file ".exh" (评测文件): the settings and the newest run result of a back-test. The
// system only writes it; tools/exhdump reads it back through ReadExchResult.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CArchive;
class ExchRunResult;
struct ExchSettings;

// The formula part's head, the model, buy and close parts, the whole-market record, the
// securities' records, the books and the optimisation set.
void WriteExchResult(CArchive& ar, ExchSettings& settings, ExchRunResult& result);
// The same blocks in the same order; archive exceptions go to the caller.
void ReadExchResult(CArchive& ar, ExchSettings& settings, ExchRunResult& result);

// Writes the file aside and moves it in place. 0 when written from the result; 1 without a
// result (the file is then empty) or when it could not be written (the old file kept).
int SaveExchResultFile(const char* path, ExchSettings& settings, ExchRunResult* newest);
// Reads a whole result file; false when it is missing or damaged.
bool LoadExchResultFile(const char* path, ExchSettings& settings, ExchRunResult& result);

// Asks for the file name in the save-file dialog (owner, else the engine's notify window).
using ExhPathChooser = bool (*)(HWND owner, CString& path);
bool ChooseExhPathWithDialog(HWND owner, CString& path);
// Tests: replaces the dialog; null puts it back.
void SetExhPathChooser(ExhPathChooser chooser);
// The result dialog's "保存结果": 1 when cancelled, not written or without a result.
int SaveExchResultWithDialog(HWND owner, HWND notifyWindow, ExchSettings& settings, ExchRunResult* newest);
