// A stock's memo index: "<Memo folder><code>\<code>.idx", 335-byte records.
#pragma once
#include "platform/classlib/PtrArray.h"
#include "shared/market/MemoRecord.h"
#include "shared/market/StockKey.h"

constexpr int kMemoRecordSize = static_cast<int>(sizeof(MemoRecord));

// Frees the list's blocks (new uint8_t[335] each) and empties it.
void FreeStockMemoBlocks(CPtrArray& list);
// Frees list's blocks and refills it with the file's whole records; the number read. A
// null key or an empty code (or one that is not a plain file name) leaves list untouched.
int ReadStockMemoIndex(const StockKey* key, CPtrArray& list);
