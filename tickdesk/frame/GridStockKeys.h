// The report grid's keys for its selected stock: F1 and F2 open the stock's trade detail and
// price table through the active page, F9 to F11 the user's stock-menu items bound to it.
#pragma once
#include <windows.h>

class CWnd;
class StockEntry;

void HandleGridStockKey(CWnd* pGrid, UINT nKey, const StockEntry* pStock);
