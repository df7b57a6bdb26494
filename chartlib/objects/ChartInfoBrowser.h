// The information browser a chart opens for a bar's information title. The information pages
// set the opener; without one nothing opens.
#pragma once
#include <windows.h>
#include "shared/market/StockKey.h"

// Opens the browser for title of the security; 1 when it opened. iniFile and keyFormat name
// the information path setting ("infopath.ini", "%s盘后资讯路径").
using ChartInfoOpener = int (*)(const StockKey& key, HWND window, LPCSTR title, LPCSTR iniFile, LPCSTR keyFormat);
void SetChartInfoOpener(ChartInfoOpener opener);
ChartInfoOpener GetChartInfoOpener();
