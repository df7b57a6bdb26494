// The one reader of block files: one ".blk" file per block in the Block folder, the mark 888
// followed by the eight-byte StockKey of each member in the order added (a trailing fragment
// is ignored). An older layout (first word 165, twelve-byte members holding a code at
// member offset 2) is converted when first read, but only when every code is known.
#pragma once
#include <cstddef>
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

// The whole file, opened for reading only; false for a missing, empty or oversized file.
bool ReadBlockFileBytes(const CString& path, std::vector<char>& bytes);
// The members in a stored file's bytes; false for a header other than 888.
bool ParseBlockMembers(const char* bytes, size_t size, std::vector<StockKey>& members);
// The codes of an old-layout file's bytes as keys of market 0; false without the 165 mark.
bool ParseOldBlockMembers(const char* bytes, size_t size, std::vector<StockKey>& members);

// The whole members of the block file at path. An old-layout file whose codes all resolve
// (in any market, without the default entry) is rewritten aside in the current form and its
// keys answered; one with an unknown code is left as it is and answers the known codes' keys
// and the unknown codes as keys of market 0, so no member is lost or becomes the default stock. False for a file that cannot
// be read, is empty or has another header.
bool ReadBlockMembers(const CString& path, std::vector<StockKey>& members);
