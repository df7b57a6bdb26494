/*
 * Picks the shares out of the demo securities and writes block files of their keys, then the three
 * definition files that list the blocks by name, and last the analysis items if that file is
 * missing. The first write that fails ends the work with -1 and leaves the files already written
 * in place; a full run returns 7, or 8 with the items file.
 */
#include "tools/demodata/DemoBlocks.h"
#include <windows.h>
#include <cstring>
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "tools/demodata/DemoMarket.h"

namespace {
// Block names, each with every third demo share from its offset.
const char* const kBlocks[] = {"演示钢铁", "演示银行", "演示科技", "演示地产"};
constexpr int kBlockCount = static_cast<int>(sizeof kBlocks / sizeof kBlocks[0]);
constexpr int kMembersPerBlock = 12;

// Passes the length along, so the zero bytes inside a block file are written too.
bool WriteText(const std::string& path, const std::string& text)
{
    return WriteFileAside(path.c_str(), text.data(), text.size());
}
}  // namespace

int WriteDemoBlocks(const std::vector<DemoSecurity>& securities)
{
    const std::string folder(GetFolderPath(kFolderBlock));
    std::vector<const DemoSecurity*> shares;
    for (const DemoSecurity& s : securities)
        if (s.kind == DemoKind::Share)
            shares.push_back(&s);
    int written = 0;
    for (int b = 0; b < kBlockCount; ++b) {
        std::string bytes(4, '\0');
        const int32_t magic = 888;
        std::memcpy(bytes.data(), &magic, 4);
        // A block takes up to 12 shares, three apart, from twice its index: block 0 takes 0, 3 to
        // 33 and block 1 takes 2, 5 to 35. Block 3 starts at 6 and so has 6 to 33 in common with
        // block 0. With too few shares a block is shorter or empty.
        int members = 0;
        // Neighbouring blocks share some members.
        for (size_t i = static_cast<size_t>(b) * 2; i < shares.size() && members < kMembersPerBlock; i += 3, ++members)
            bytes.append(reinterpret_cast<const char*>(&shares[i]->key), sizeof(StockKey));
        if (!WriteText(folder + kBlocks[b] + ".blk", bytes))
            return -1;
        ++written;
    }
    std::string blockDef = "[行业]\n";
    for (const char* name : kBlocks)
        blockDef += std::string(name) + "=\n";
    const std::string userDef = std::string("[演示概念]\n") + kBlocks[2] + "=\n" + kBlocks[0] + "=\n";
    std::string hotDef = "[热门板块定义]\n";
    for (int b = 0; b < 3; ++b)
        hotDef += std::string(kBlocks[b]) + "=\n";
    if (!WriteText(folder + "block.def", blockDef) || !WriteText(folder + "UsrDefblock.def", userDef) ||
        !WriteText(folder + "UsrDefHot.def", hotDef))
        return -1;
    written += 3;
    // 板块分析's first item, the last MA5 averaged over each block, unless the user has items.
    const std::string items = std::string(GetFolderPath(kFolderSetting)) + "blockanalyse.def";
    if (::GetFileAttributesA(items.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!WriteText(items, kDemoBlockAnalysisItems))
            return -1;
        ++written;
    }
    return written;
}
