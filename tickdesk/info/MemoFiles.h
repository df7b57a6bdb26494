// Where a stock's memos lie: "<Memo folder><code>\<code>.idx" and one "<creation time>.cnt"
// per memo. A key whose code is empty, or is no plain name of letters and digits, files its
// memos in the folder "default" (index "default.idx"), so no code reaches a path as it is.
#pragma once
#include <cstdint>
#include <functional>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr char kMemoDefaultFolder[] = "default";

// True for one to six ASCII letters and digits: a name that can stand for a stock's folder.
bool IsMemoCodeName(const char* name);
// The folder name of the key: its code, or "default".
CString MemoFolderName(const StockKey& key);
// "<Memo folder><name>\".
CString MemoFolderPath(const StockKey& key);
CString MemoIndexPath(const StockKey& key);
CString MemoTextPath(const StockKey& key, int32_t created);
// The first second from `from` on whose text file is not in the key's folder and that taken
// does not claim (memos made but not saved yet).
int32_t FreshMemoTime(const StockKey& key, int32_t from, const std::function<bool(int32_t)>& taken);
// The whole file as text; empty when it cannot be read.
CString ReadMemoText(const CString& path);
