// Block files: one ".blk" file per block in the Block folder, the magic 888 followed by the
// eight-byte StockKey of each member in the order added. An older layout (header 165,
// twelve-byte members holding only a code) is converted when first read.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr int32_t kBlockFileMagic = 888;
constexpr uint16_t kOldBlockFileMark = 165;
constexpr int kBlockMemberSize = 8;
constexpr int kOldBlockMemberSize = 12;

// The Block folder (created when missing).
CString GetBlockFolder();
// The one step from a block name (from a file, a dialog or the server) to a path: the block
// folder + the trimmed name + ".blk". Empty when the trimmed name is not one plain file name
// (separators, a drive colon, wildcards, "..", control characters, device names); callers
// take an empty path as a missing block.
CString GetBlockFilePath(const char* name);

// The whole members of the block file at path, an old-layout file converted first (rewritten
// aside: it stays as it was when the rewrite fails, its converted members still answered).
// False for a file that cannot be read, is empty or has another header.
bool ReadBlockMembers(const CString& path, std::vector<StockKey>& members);
// The members in a stored file's bytes; false for a header other than 888.
bool ParseBlockMembers(const char* bytes, size_t size, std::vector<StockKey>& members);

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
