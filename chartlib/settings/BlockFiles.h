// The writers of block files; the reader and the name-to-path rule are the market core's
// (shared/market/BlockFileReader.h).
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/StockKey.h"

// Result of AppendBlockMembers.
enum class BlockAppend { kWritten, kCannotOpen, kNotABlockFile };
// Appends each key not yet a member (nor earlier in keys) at 4 + 8 x whole members, so a
// fragment that a failed write left behind is overwritten. An empty file gets the magic
// first; create makes a missing file.
BlockAppend AppendBlockMembers(const CString& path, const std::vector<StockKey>& keys, bool create);
// Replaces the file with 888 and the keys (each once, in order) through a temporary file
// that takes the old one's place only when whole; false leaves the old file as it was.
bool WriteBlockMembers(const CString& path, const std::vector<StockKey>& keys);
// Replaces the file with an empty one (0 bytes) the same way.
bool EmptyBlockFile(const CString& path);

// Block kinds of CPublicData::GetBlockNames (only the low four bits are looked at).
enum BlockKind : int {
    kBlockKindHot = 240,     // UsrDefHot.def [热门板块定义]
    kBlockKindUser = 241,    // 自选板块 and UsrDefblock.def [自定义板块]
    kBlockKindSystem = 242,  // every block.def group but 自定义板块
    kBlockKindFiles = 243,   // 自选板块 and every block file
};

// Operations of CPublicData::AddStocksToBlock.
enum BlockOperation : int {
    kBlockAddStock = 0,      // data: one StockEntry*, or null for the active stock list
    kBlockAddStocks = 1,     // data: a CPtrArray of StockEntry*; the file made when missing
    kBlockCreate = 2,        // the definition entry and a new empty block file
    kBlockDelete = 3,        // the file, and its entry in every UsrDefblock.def group
    kBlockRemoveEntry = 4,   // the entry of [group]
    kBlockAddEntry = 5,      // an entry under [group]
};

// The image of block rows in list controls.
constexpr int kBlockRowImage = 9;
