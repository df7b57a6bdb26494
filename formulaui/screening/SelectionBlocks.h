// The result blocks of a selection run: "条件选股.blk" in the result folder and, for a block
// named by the user or a combination, "<name>.blk" beside it. Block-file bytes: the 32-bit mark
// 888 and each selected stock's 8-byte key in report order.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

inline constexpr char kSelectionBlockName[] = "条件选股";

struct SelectionBlockFiles {
    CString folder;      // ends with a backslash
    CString namedBlock;  // empty: no second file
};

std::vector<uint8_t> BuildSelectionBlockBytes(const std::vector<StockKey>& keys);
// Each file is written aside and moved in place once complete. When 条件选股.blk cannot be
// written nothing is written and -1 is returned (the old files stay); a second name that is not
// a plain block name inside the folder, or a second file that fails, is skipped with a run-log
// line. The number of keys written, 0 for none (nothing written then).
int WriteSelectionBlocks(const SelectionBlockFiles& files, const std::vector<StockKey>& keys);
