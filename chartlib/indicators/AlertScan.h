// The formula alert scan: its own worker thread and state word (as the calculation's), its own
// group list, and pass after pass over every enabled alert's stocks until it is stopped.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>
#include "chartlib/indicators/FormulaCalc.h"
#include "platform/classlib/PtrArray.h"

constexpr WPARAM kAlertHitMessage = 27;

struct AlertScanState {
    HWND window = nullptr;           // the alert window; null sends nothing
    CPtrArray* alerts = nullptr;     // AlertRecord*, the alert manager's; read while the state is not 0
    std::atomic<int> state{kCalcIdle};
    DWORD threadId = static_cast<DWORD>(-1);
    CPtrArray groups;                // CalcGroup*, the scan's own
};

AlertScanState& GetAlertScanState();

// 1 when the scan runs already, -1 when no thread could be made (the state is idle again), 0
// once the worker has left the starting state (-1 when it could not start).
int StartAlertScanThread();
// A running scan is asked to stop; 100 ms are given to it.
void RequestAlertScanStop();
// Every alert turned into its groups: 1, or 0 when an alert or its condition is missing.
int LoadAlertGroups();
void FreeAlertGroups();
DWORD WINAPI AlertScanThread(LPVOID stateWord);

// The scan's clock and sleep (milliseconds); tests put their own in. Null gives the system's.
using AlertClock = int64_t (*)();
using AlertSleep = void (*)(DWORD ms);
void SetAlertScanClock(AlertClock clock, AlertSleep sleep);
// The thread maker of the scan (CreateThread by default; null gives it back).
void SetAlertThreadCreator(CalcThreadCreator creator);
