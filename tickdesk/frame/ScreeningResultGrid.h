// The screening result table the formula library's screening window shows: one at a time, made by the
// frame inside a window the library names, and deleted with that window.
#pragma once
#include <windows.h>

class CPtrArray;
class CZqGridTable;

constexpr DWORD kScreeningGridStyle = 0x50810000;
constexpr UINT kScreeningGridId = 1001;

// A new grid in hParent filling the screening window's client area, receiving the answers of
// the program-wide list; the grid's window, or NULL when the screening window or hParent is
// not a window or the grid cannot be made.
HWND CreateScreeningResultGrid(HWND hParent, HWND hScreening);
// The screening window is going: its grid leaves the answer list.
void ForgetScreeningResultGrid();
// The grid while its window lives, else null.
CZqGridTable* FindScreeningResultGrid();
// The grid keeps its fixed rows only; 1 when there was a grid.
int ClearScreeningResultGrid();
// The stocks (StockEntry*) as the grid's rows in array order, their quotes asked for; null
// clears. 1 when there was a grid.
int ShowScreeningResultStocks(const CPtrArray* stocks);
