// Waits, dispatching this thread's messages, until a selection run reports its end or the
// bound passes: a dialog that closes during a run keeps the request and conditions the run
// reads alive until then.
#pragma once
#include <windows.h>

// True when the flag was cleared within the bound.
bool WaitForRunEnd(const bool& running, ULONGLONG boundMs);
