// The start-up load of the market tables and reference files (run once, on the application
// thread, when the first page frame is created) and their release at shut-down.
#pragma once

// The pinyin table, the placeholder markets, the market files of the InitDat folder, then
// the finance, ex-rights and negative-index files.
void LoadMarketStartupData();
// Stops the initialisation worker, then frees the markets and the reference tables.
void ReleaseMarketData();
