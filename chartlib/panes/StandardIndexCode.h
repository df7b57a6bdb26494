// The server's codes of the two composite indices mapped to the exchanges' own index codes,
// which the information files and money-flow files are named by.
#pragma once
#include "shared/market/StockKey.h"

// Copies source into destination; for a Shanghai or Shenzhen index key, "1A0001" (any case)
// becomes "000001" and "2A01" becomes "399001". 1 when the code was mapped, else 0 (a null
// argument copies nothing). The market word is never changed.
int ToStandardIndexCode(const StockKey* source, StockKey* destination);
