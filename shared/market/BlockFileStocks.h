// The members of a named block file as keys or as stock records.
#pragma once
#include "platform/classlib/PtrArray.h"
#include "shared/market/GlobalBuffer.h"

// The number of keys of the block (0 on any failure: a name that is no plain file name, a
// missing file, 4 bytes or fewer, another mark than 888; an old-layout file is not converted
// here). The keys are left as consecutive 8-byte records in a block that buffer owns.
int ReadBlockFileKeys(GlobalBuffer& buffer, const char* name);
// Appends to stocks (when given), in file order, the StockEntry* of each member as FindStock
// with the fallback gives it, and answers their number; an old-layout file goes through the
// block reader's conversion first.
int LoadBlockFileStocks(CPtrArray* stocks, const char* name);
