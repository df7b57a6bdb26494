#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>
#include "MarketTempFolder.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { SetModuleFolder(temp.Path().c_str()); }
    void TearDown() override { SetModuleFolder(nullptr); }
    MarketTempFolder temp;
};

struct FolderCase {
    int id;
    MarketType market;
    const char* relative;  // under the module folder
};

TEST_F(ProgramFoldersTest, FolderTableGivesAndCreatesEachPath)
{
    const FolderCase cases[] = {
        {0, 0x1101, "HQBlock\\"},  {0, 0x2101, "GGBlock\\"},      {0, 0x4101, "QHBlock\\"},
        {0, 0x8101, "WHBlock\\"},  {0, 0x5101, "Block\\"},        {0, 0, "Block\\"},
        {27, 0x1200, "HQBlock\\"}, {32, 0x1101, "Block\\"},       {32, 0x2101, "Block\\"},
        {1, 0, "SaveDrawInfo\\"},  {4, 0x1101, "Setting\\"},      {9, 0, "Default\\"},
        {35, 0, "Default\\"},      {-1, 0, "Default\\"},          {19, 0, "InitDat\\"},
        {21, 0, "修改数据\\"},     {22, 0, "板块指数\\"},         {28, 0, "Face\\"},
        {31, 0, "blockdll\\"},     {33, 0, "noticeset\\"},        {34, 0, "data\\"},
        {12, 0, "QQBasePath\\"},   {8, 0, "DownloadDataTemp\\"},  {30, 0, "SplitStockPoolDir\\"},
    };
    for (const FolderCase& c : cases) {
        const std::string expected = temp.Path() + c.relative;
        EXPECT_STREQ(expected.c_str(), GetFolderPath(c.id, c.market)) << "id " << c.id << " market " << c.market;
        EXPECT_TRUE(MarketTempFolder::IsFolder(expected)) << expected;
    }
}

TEST_F(ProgramFoldersTest, UserDefineIndexIsAFilePathInACreatedFolder)
{
    const CString path = GetFolderPath(17);
    EXPECT_STREQ((temp.Path() + "UserDefineIndex\\UserDefineIndex.dat").c_str(), path);
    EXPECT_TRUE(MarketTempFolder::IsFolder(temp.Path() + "UserDefineIndex\\"));
    EXPECT_FALSE(MarketTempFolder::Exists(std::string(path)));
}

TEST_F(ProgramFoldersTest, ModuleFolderEndsInBackslashAndAdvanceFileIsInSetting)
{
    EXPECT_STREQ(temp.Path().c_str(), GetModuleFolder());
    EXPECT_EQ(0, InitModuleFolder());
    EXPECT_STREQ((temp.Path() + "Setting\\AdvanceFile.cfg").c_str(), GetAdvanceFilePath());
}

TEST(ProgramFolders, OwnModuleFolderIsTheFolderOfTheTestProgram)
{
    SetModuleFolder(nullptr);
    char name[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, name, MAX_PATH);
    std::string expected(name);
    expected.erase(expected.rfind('\\') + 1);
    EXPECT_STREQ(expected.c_str(), GetModuleFolder());
}

TEST(ProgramFolders, PrefixesAndArchiveNames)
{
    const std::pair<MarketType, const char*> prefixes[] = {
        {0x1000, "HQ"}, {0x1FFF, "HQ"}, {0x2000, "GG"}, {0x4FFF, "QH"}, {0x8000, "WH"},
        {0, ""},        {0x3000, ""},   {0x5000, ""},   {0x7FFF, ""},   {0x9000, ""}, {0xF000, ""},
    };
    for (const auto& [word, prefix] : prefixes)
        EXPECT_STREQ(prefix, GetMarketGroupPrefix(word)) << std::hex << word;
    const std::pair<int, const char*> archives[] = {
        {4, "_selfSetting.zip"},  {5, "_selfSelfDir.zip"},      {23, "_selfExternDll.zip"},
        {27, "selfBlock.zip"},    {28, "_selfFace.zip"},        {30, "_selfSplitStockPoolDir.zip"},
        {0, ""},                  {11, ""},                     {-1, ""},
    };
    for (const auto& [id, archive] : archives)
        EXPECT_STREQ(archive, GetSettingsArchiveName(id)) << id;
}

TEST(RunLog, LineFormatByteForByte)
{
    SYSTEMTIME moment{};
    moment.wYear = 2007;
    moment.wMonth = 3;
    moment.wDay = 5;
    moment.wHour = 9;
    moment.wMinute = 5;
    moment.wSecond = 3;
    EXPECT_EQ(std::string("2007-03-05 09:05:03\tabc\r\n"), std::string(FormatRunLogLine(moment, "abc")));
}

TEST(RunLog, ErrorLineFormat)
{
    EXPECT_EQ(std::string("模块：ReDadov  文件：WriteReadStandardConfig 行：12 \r\n\t\t\t描述：MemoryException"),
              std::string(FormatErrorLine("ReDadov", "WriteReadStandardConfig", 12, "MemoryException")));
}

class RunLogFileTest : public ProgramFoldersTest {
protected:
    std::string LogPath() const { return temp.Path() + "Setting\\runlog.dat"; }
    static bool IsOneLine(const std::string& bytes, const std::string& text)
    {
        return std::regex_match(bytes, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t" + text + "\r\n"));
    }
};

TEST_F(RunLogFileTest, AppendsLinesAndCreatesTheSettingFolder)
{
    EXPECT_STREQ(LogPath().c_str(), GetRunLogPath());
    WriteRunLog("first");
    WriteRunLog("second");
    const std::string bytes = MarketTempFolder::ReadBytes(LogPath());
    const size_t split = bytes.find("\r\n") + 2;
    EXPECT_TRUE(IsOneLine(bytes.substr(0, split), "first")) << bytes;
    EXPECT_TRUE(IsOneLine(bytes.substr(split), "second")) << bytes;
}

TEST_F(RunLogFileTest, KeepsALogOfExactlyTheLimitAndEmptiesOneByteMore)
{
    GetFolderPath(kFolderSetting);
    const std::string atLimit(static_cast<size_t>(kRunLogLimit), 'x');
    MarketTempFolder::WriteBytes(LogPath(), atLimit);
    WriteRunLog("kept");
    std::string bytes = MarketTempFolder::ReadBytes(LogPath());
    ASSERT_GT(bytes.size(), atLimit.size());
    EXPECT_EQ(atLimit, bytes.substr(0, atLimit.size()));
    EXPECT_TRUE(IsOneLine(bytes.substr(atLimit.size()), "kept"));

    MarketTempFolder::WriteBytes(LogPath(), atLimit + "y");
    WriteRunLog("emptied");
    EXPECT_TRUE(IsOneLine(MarketTempFolder::ReadBytes(LogPath()), "emptied"));
}

TEST_F(RunLogFileTest, LinesOfSeveralThreadsStayWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                WriteRunLog(CString(static_cast<char>('a' + t), 40));
        });
    for (auto& thread : threads)
        thread.join();
    const std::string bytes = MarketTempFolder::ReadBytes(LogPath());
    const std::regex line("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t(a{40}|b{40}|c{40}|d{40})\r\n");
    size_t lines = 0;
    for (size_t pos = 0; pos < bytes.size(); ++lines) {
        const size_t end = bytes.find("\r\n", pos) + 2;
        ASSERT_TRUE(std::regex_match(bytes.substr(pos, end - pos), line)) << bytes.substr(pos, end - pos);
        pos = end;
    }
    EXPECT_EQ(100u, lines);
}
}  // namespace

#include "platform/classlib/WinApp.h"

namespace {
TEST_F(ProgramFoldersTest, InformationDataPathComesFromTheProfileOnce)
{
    EXPECT_STREQ("", GetFolderPath(kFolderInfoDataPath));  // no application object yet
    const std::string profile = temp.File("Pelto.UIstate");
    {
        CWinApp app("test");
        app.SetProfileNameOnce(profile.c_str());
        EXPECT_STREQ("wsat\\", GetFolderPath(kFolderInfoDataPath));
        SetModuleFolder(temp.Path().c_str());  // forgets the cached path
        WritePrivateProfileStringA("数据读取路径", "当前缺省资讯数据路径", "D:\\Info", profile.c_str());
        EXPECT_STREQ("D:\\Info\\", GetFolderPath(kFolderInfoDataPath));
        WritePrivateProfileStringA("数据读取路径", "当前缺省资讯数据路径", "E:\\x\\", profile.c_str());
        EXPECT_STREQ("D:\\Info\\", GetFolderPath(kFolderInfoDataPath));  // cached
        SetModuleFolder(temp.Path().c_str());
        EXPECT_STREQ("E:\\x\\", GetFolderPath(kFolderInfoDataPath));
        SetModuleFolder(temp.Path().c_str());
        WritePrivateProfileStringA("数据读取路径", "当前缺省资讯数据路径", "", profile.c_str());
        EXPECT_STREQ("wsat\\", GetFolderPath(kFolderInfoDataPath));  // empty counts as the default
    }
    EXPECT_FALSE(MarketTempFolder::Exists(temp.Path() + "wsat"));
}
}  // namespace
