// 智能选股's batch (service 48): the library's catalogue run as a history scan over the Shanghai
// and Shenzhen A shares, whose hits the scan writes to IntelligentSelect.ini; at its end the
// requesting dialog hears "Compile Data" 4.
#pragma once
#include <windows.h>

struct CalcRequest;

// Starts the scan for the requester, the calculation's answers going to the frame's window. The
// condition is copied: the scan never reads the dialog's. 1 when it runs.
LRESULT StartIntelligentBatch(const CalcRequest* request, HWND requester, HWND frame);
// The calculation's "Compile Data" 4 (one stock) and 5 (the end) while a batch runs: true when
// the batch took it (the end is told to the requester).
bool TakeIntelligentBatchAnswer(WPARAM code);
// True while a batch's answers are awaited.
bool IsIntelligentBatchRunning();
