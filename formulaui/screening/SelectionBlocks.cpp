/*
 * Builds the block's bytes once and writes the same bytes to the fixed result block and then to
 * the named one.
 */
#include "formulaui/screening/SelectionBlocks.h"
#include <cstring>
#include "formula/engine/RecordBuffer.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/RunLog.h"

namespace {

void LogSkipped(const CString& name, const char* why) {
    // __LINE__ is the same in each entry written here; only the reason and the name tell them
    // apart.
    CString text;
    text.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s %s", "FormulaManDll", "SelectionBlocks", __LINE__, why,
                name.GetString());
    WriteRunLog(text);
}

}  // namespace

std::vector<uint8_t> BuildSelectionBlockBytes(const std::vector<StockKey>& keys) {
    // Three keys give 4 + 3 * 8 = 28 bytes.
    std::vector<uint8_t> bytes(sizeof(int32_t) + keys.size() * sizeof(StockKey));
    const int32_t mark = kBlockFileMagic;
    std::memcpy(bytes.data(), &mark, sizeof mark);
    if (!keys.empty()) std::memcpy(bytes.data() + sizeof mark, keys.data(), keys.size() * sizeof(StockKey));
    return bytes;
}

int WriteSelectionBlocks(const SelectionBlockFiles& files, const std::vector<StockKey>& keys) {
    // An empty selection leaves the blocks of an earlier run as they are.
    if (keys.empty()) return 0;
    const std::vector<uint8_t> bytes = BuildSelectionBlockBytes(keys);
    const CString main = files.folder + kSelectionBlockName + ".blk";
    if (!WriteFileAside(main, bytes.data(), bytes.size())) {
        LogSkipped(main, "选股结果不能写入");
        return -1;
    }
    if (files.namedBlock.IsEmpty()) return static_cast<int>(keys.size());
    // Both the name check and the path check must pass; an empty path stands for a refusal by
    // either.
    const CString named = IsValidBlockName(files.namedBlock) ? MakePathInside(files.folder, files.namedBlock + ".blk") : CString();
    if (named.IsEmpty())
        LogSkipped(files.namedBlock, "板块名不合法,未写入");
    else if (!WriteFileAside(named, bytes.data(), bytes.size()))
        LogSkipped(named, "选股结果不能写入");
    return static_cast<int>(keys.size());
}
