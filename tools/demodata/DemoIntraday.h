// The demo market's last trading day as intraday data: each security's quote, minutes and
// recent ticks in the market's intraday file, and its ticks of the day in its tick file.
#pragma once
#include <memory>
#include <vector>
#include "shared/market/MarketInfo.h"

struct DemoSecurity;

// Writes the intraday file of the market (its block and stock list as the market file has
// them) and one tick file per security; returns the files written, or -1 on a failure.
// The market is registered in the stock tables only while the files are written; when the
// tables already hold a market of that group nothing is written (0).
int WriteDemoIntraday(std::unique_ptr<MarketInfo> market, const std::vector<const DemoSecurity*>& list);
