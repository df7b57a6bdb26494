// The report tables' one-shot 50 ms timer and the fall-back value of a cell that has none.
#pragma once
#include <windows.h>

class CZqGridTable;

constexpr UINT kGridDelayedTimerDelay = 50;
// Above every fixed timer id of the tables: the low 32 bits are the table's requester id.
constexpr UINT_PTR kGridDelayedTimerTag = UINT_PTR{1} << 32;

// The timer id of the table's delayed timer.
UINT_PTR GridDelayedTimerId(const CZqGridTable* table);

// The timer's callback. Its id names the table that set it by its requester id: the timer is
// killed, then that table, when it still lives on this window, runs its delayed work (0, 0).
void CALLBACK GridTimerProc(HWND hWnd, UINT message, UINT_PTR id, DWORD time);
// Sets the table's one-shot timer on its window; false without a window.
bool StartGridDelayedTimer(CZqGridTable* table);

// The value kept in one int of the program, and that int's address.
int* TempIntPtr(int value);
