// Information is filed under the index codes of the exchanges' own lists: the program's
// composite index codes are mapped before an information request is built.
#pragma once
#include "shared/market/StockKey.h"

// A copy of the key whose code "1A0001" becomes "000001" and "2A01" becomes "399001".
StockKey MapIndexCodeForInfo(const StockKey& key);
