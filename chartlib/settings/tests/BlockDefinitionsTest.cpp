/*
 * Runs RebuildBlockDefinitions on real files in the test block folder and checks block.def, its
 * copy block.def.def and the staging names afterwards. The fixture deletes these files before and
 * after each test. Each test then writes its own definitions, rebuilds them and reads the result
 * back.
 */
#include <gtest/gtest.h>
#include "chartlib/settings/BlockDefinitions.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "TestProgramFolder.h"

namespace {

class BlockDefinitionsTest : public ::testing::Test {
protected:
    // Also run as TearDown. block.def.new is removed as a directory too, because one test makes a
    // directory of that name.
    void SetUp() override
    {
        TestProgramFolder();
        folder_ = std::string(GetFolderPath(kFolderBlock));
        for (const char* name : {"block.def", "block.def.def", "block.def.new", "block.def.def.new", "UsrDefblock.def",
                                 "UsrblockInfo.dat"})
            ::DeleteFileA((folder_ + name).c_str());
        ::RemoveDirectoryA((folder_ + "block.def.new").c_str());
    }
    void TearDown() override { SetUp(); }
    std::string Path(const char* name) const { return folder_ + name; }
    // Joins the names with bars, so one comparison checks content, order and count; a null section
    // lists the sections.
    std::string Names(const char* file, const char* section) const
    {
        CStringArray list;
        CPublicData::ReadIniSectionNames(section, list, Path(file).c_str(), nullptr);
        std::string joined;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            joined += std::string(list[i]) + "|";
        return joined;
    }
    static FILETIME Written(const std::string& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    }
    std::string folder_;
};

TEST_F(BlockDefinitionsTest, RebuildMergesTheUserGroupAndRunsOnce)
{
    WriteTextFile(Path("block.def"), "[行业]\n钢铁=1,2\n银行=x\n[地区]\n上海=\n");
    WriteTextFile(Path("UsrDefblock.def"), "[自定义板块]\n自选板块=-\n我的=\n[行业]\n煤炭=\n");
    EXPECT_EQ(RebuildBlockDefinitions(), 1);
    // A group that exists in both files keeps its place and gains the user's names at its end; a
    // new group goes last.
    EXPECT_EQ(Names("block.def", nullptr), "行业|地区|自定义板块|");
    EXPECT_EQ(Names("block.def", "行业"), "钢铁|银行|煤炭|");
    EXPECT_EQ(ReadIniValue(Path("block.def"), "行业", "钢铁"), "");  // names only
    EXPECT_EQ(Names("block.def", "自定义板块"), "自选板块|我的|");
    EXPECT_EQ(ReadIniValue(Path("block.def.def"), "行业", "钢铁"), "1,2");  // the last block.def
    EXPECT_EQ(::GetFileAttributesA(Path("block.def.new").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesA(Path("block.def.def.new").c_str()), INVALID_FILE_ATTRIBUTES);

    // A second start leaves both files alone.
    WriteTextFile(Path("UsrblockInfo.dat"), "kept");
    // The pause that follows makes a rewrite show up as a later write time.
    FILETIME before = Written(Path("block.def"));
    ::Sleep(20);
    EXPECT_EQ(RebuildBlockDefinitions(), 1);
    FILETIME after = Written(Path("block.def"));
    EXPECT_EQ(::CompareFileTime(&before, &after), 0);
    EXPECT_EQ(Names("block.def", "行业"), "钢铁|银行|煤炭|");
    FILE* info = std::fopen(Path("UsrblockInfo.dat").c_str(), "rb");
    ASSERT_NE(info, nullptr);
    char text[8] = {};
    // The buffer is longer than the 4 bytes written, so added content would be noticed as well.
    EXPECT_EQ(std::fread(text, 1, sizeof text, info), 4u);
    std::fclose(info);
}

TEST_F(BlockDefinitionsTest, ANewBlockDefIsRebuiltAndAFailedStageKeepsTheOld)
{
    WriteTextFile(Path("block.def"), "[行业]\n钢铁=1\n");
    RebuildBlockDefinitions();
    // A block.def replaced by a new file (another creation time) is rebuilt.
    ::DeleteFileA(Path("block.def").c_str());
    ::Sleep(20);
    WriteTextFile(Path("block.def"), "[概念]\n新能源=9\n");
    // Windows can give a file recreated under the same name its old creation time, so the test
    // sets the time itself.
    FILETIME made{};
    HANDLE file = ::CreateFileA(Path("block.def").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ::GetSystemTimeAsFileTime(&made);
    // One step of the high word is 2^32 units of 100 ns, about 7 minutes.
    made.dwHighDateTime += 1;  // surely not the shadow's time
    ::SetFileTime(file, &made, nullptr, &made);
    ::CloseHandle(file);
    RebuildBlockDefinitions();
    EXPECT_EQ(Names("block.def", nullptr), "概念|");
    EXPECT_EQ(ReadIniValue(Path("block.def"), "概念", "新能源"), "");

    // The staging name cannot be made: block.def stays whole.
    WriteTextFile(Path("block.def"), "[概念]\n新能源=9\n");
    ::DeleteFileA(Path("block.def.def").c_str());
    // A directory of that name blocks the staging file. The value 9 must survive, since a finished
    // rebuild keeps names only.
    ASSERT_TRUE(::CreateDirectoryA(Path("block.def.new").c_str(), nullptr));
    RebuildBlockDefinitions();
    EXPECT_EQ(ReadIniValue(Path("block.def"), "概念", "新能源"), "9");
    ::RemoveDirectoryA(Path("block.def.new").c_str());
}

// A block.def lost mid-way is rebuilt from its last copy.
TEST_F(BlockDefinitionsTest, MissingBlockDefComesFromTheShadow)
{
    // Only the copy exists here, so the names found in block.def must have come from it.
    WriteTextFile(Path("block.def.def"), "[行业]\n钢铁=1\n");
    RebuildBlockDefinitions();
    EXPECT_EQ(Names("block.def", "行业"), "钢铁|");
    EXPECT_EQ(RebuildBlockDefinitions(), 1);
    EXPECT_EQ(Names("block.def", "行业"), "钢铁|");
}

}  // namespace
