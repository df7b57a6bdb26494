// The demo folder's 智能选股 catalogue: one group naming the demo's 条件选股 formulas, written
// when missing and never over a file that is there.
#include <windows.h>
#include <fstream>
#include <iterator>
#include <string>
#include <gtest/gtest.h>
#include "tools/demodata/DemoIntelligentGroups.h"

namespace {

// Reads the file in binary, so its \r\n line ends reach the comparison unchanged. A missing file
// gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DemoIntelligentGroups, WrittenWhenMissingAndKeptWhenThere) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::string folder = std::string(temp) + "zq_demogroups_" + std::to_string(::GetCurrentProcessId()) + "\\";
    const std::string file = folder + "Setting\\IntelligentGroup.ini";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // The test makes the outer folder alone; the Setting folder has to come from the call.
    ASSERT_TRUE(WriteDemoIntelligentGroups(folder));
    EXPECT_EQ(Bytes(file), "[技术选股]\r\n均线多头=\r\n阳线=\r\n放量上涨=\r\n");
    char keys[256] = {};
    // With a null key name Windows returns the section's key names, each closed by a zero byte: 8
    // + 1 + 4 + 1 + 8 + 1 = 23 bytes in GBK.
    const DWORD length = ::GetPrivateProfileStringA("技术选股", nullptr, "", keys, sizeof keys, file.c_str());
    EXPECT_EQ(std::string(keys, length), std::string("均线多头\0阳线\0放量上涨\0", 23));

    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "[我的]\r\nX=\r\n"; }
    ASSERT_TRUE(WriteDemoIntelligentGroups(folder));
    EXPECT_EQ(Bytes(file), "[我的]\r\nX=\r\n") << "the user's catalogue stays";
    ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA((folder + "Setting").c_str());
    ::RemoveDirectoryA(folder.c_str());
}
