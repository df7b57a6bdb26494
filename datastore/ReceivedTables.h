// Finance and ex-rights tables that a server sends whole as downloaded files: the landed maps
// are rebuilt from the received bytes and written to their files in the Setting folder.
#pragma once

// For "curfinance.fin" and "exright.dat" (any case): rebuilds the map, saves it and records
// the Shanghai market's date under "LastUpdated" of Peltomark.ini; 1. Any other name: 0.
// The packed dates of a received ex-rights table are rewritten as yyyymmdd in data.
int InstallReceivedTable(void* data, int length, const char* fileName);
