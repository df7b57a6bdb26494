// The progress window of an analysis run: the page frame makes it when it starts the
// calculation, the table shows each stock in it and deletes it at the end of the run.
#pragma once
#include "platform/classlib/String.h"

class CDlgWaitProgress;

// The one window's pointer; the window clears it when it goes away.
CDlgWaitProgress*& AnalysisProgressPointer();
// Text and bar of the window, when there is one.
void ShowAnalysisProgress(const CString& text, double fraction);
// Destroys the window (it deletes itself and clears the pointer).
void CloseAnalysisProgress();
