/*
 * Checks the paths built for a security's files and the roots they stand on, by comparing whole
 * path texts and by looking on the disk for the folders made along the way. The first two tests
 * take a ready data folder from StoreFolders and ask GetLocalDataFileName for one path after
 * another. The last sets up its own program folder and INI file and reads the roots back. Those
 * roots are state of the process, so it calls ResetDataFolders before InitDataFolders and once
 * more at its end.
 */
#include <string>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/LocalDataFolders.h"

namespace {

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first
    // comparison a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The kind chooses sub-folder and extension, and for kinds 16 and 48 the period refines the
// choice: 48 with 6 gives min30\600000.30. Without a period these two fall back to the result of
// period 1. Kind 999 has no entry of its own and yields the bare code in the market folder.
TEST(DataFolders, FileNamesOfEveryKindAndPeriod)
{
    StoreFolders folders;
    const std::string sh = folders.Data() + "国内股票-上证证券\\";
    const StockKey key = MakeKey(0x1101, "600000");
    const struct {
        int16_t kind;
        int period;  // -1: none given
        const char* sub;
        const char* extension;
    } cases[] = {
        {16, 7, "week\\", ".week"},      {16, 30, "month\\", ".month"}, {16, 90, "season\\", ".season"},
        {16, 360, "year\\", ".year"},    {16, 1, "day\\", ".day"},      {16, -1, "day\\", ".day"},
        {48, 3, "min15\\", ".15"},       {48, 6, "min30\\", ".30"},     {48, 12, "min60\\", ".60"},
        {48, 24, "min120\\", ".120"},    {48, 1, "min\\", ".nmn"},      {48, -1, "min\\", ".nmn"},
        {192, -1, "min1\\", ".nmn"},     {772, -1, "tend\\", ".ten"},   {777, -1, "tend\\", ".ten"},
        {773, -1, "TICK\\", ".tik"},     {1538, -1, "tend\\", ".bso"},  {2050, -1, "FINANCE\\", ".fin"},
        {2821, -1, "BASE\\", ".txt"},    {999, -1, "", ""},
    };
    for (const auto& c : cases) {
        // The function takes the period by pointer and a null pointer means none, so the -1 of the
        // table is never passed on.
        const int16_t period = static_cast<int16_t>(c.period);
        CString path;
        GetLocalDataFileName(path, &key, c.kind, 0, "", c.period < 0 ? nullptr : &period);
        EXPECT_EQ(sh + c.sub + "600000" + c.extension, std::string(path)) << c.kind << " " << c.period;
        // Asking for a name also creates the sub-folder; the row with an empty sub-folder has none
        // to look for.
        if (*c.sub != '\0') {
            EXPECT_TRUE(IsFolder(sh + c.sub)) << c.sub;
        }
    }
    const struct {
        int16_t kind;
        const char* name;
    } fixed[] = {{1285, "notice.txt"}, {2817, "shNew.txt"}, {2818, "szNew.txt"},
                 {2819, "qlNew.txt"},  {2820, "qsNew.txt"}, {2822, "qtNew.txt"}};
    // These names depend on the kind alone: neither the code nor the folder passed in shows up in
    // the result, which stays directly below the data root.
    for (const auto& c : fixed) {
        CString path;
        GetLocalDataFileName(path, &key, c.kind, 0, "C:\\elsewhere\\", nullptr);
        EXPECT_EQ(folders.Data() + c.name, std::string(path)) << c.kind;
    }
    // Kinds 517 and 2305 yield a folder with its trailing backslash and no file name, in form 0 as
    // in form 1.
    CString other;
    EXPECT_EQ(sh + "OTHER\\", std::string(GetLocalDataFileName(other, &key, 517, 0, "", nullptr)));
    EXPECT_EQ(sh + "OTHER\\", std::string(GetLocalDataFileName(other, &key, 2305, 1, "", nullptr)));
}

TEST(DataFolders, FormsFoldersAndCodes)
{
    StoreFolders folders;
    const std::string given = folders.Data() + "given\\";
    const StockKey key = MakeKey(0x1101, "600000");
    CString path;
    // A folder of the caller's with form 0: no sub-folder and no extension for bar kinds.
    EXPECT_EQ(given + "600000", std::string(GetLocalDataFileName(path, &key, 16, 0, given.c_str(), nullptr)));
    // Kind 772 keeps its extension in form 0, where kind 16 has just lost it.
    EXPECT_EQ(given + "600000.ten", std::string(GetLocalDataFileName(path, &key, 772, 0, given.c_str(), nullptr)));
    // Has to stand before the next call, which creates this folder.
    EXPECT_FALSE(IsFolder(given + "day\\"));
    // Form 2 adds sub-folder and extension below the caller's folder, but no market folder.
    EXPECT_EQ(given + "day\\600000.day", std::string(GetLocalDataFileName(path, &key, 16, 2, given.c_str(), nullptr)));
    EXPECT_TRUE(IsFolder(given + "day\\"));

    // Shenzhen's short code is its third to sixth characters; padded codes lose the blanks.
    const StockKey sz = MakeKey(0x1201, "000001");
    EXPECT_EQ(folders.Data() + "国内股票-深证证券\\day\\0001.day",
              std::string(GetLocalDataFileName(path, &sz, 16, 1, "", nullptr)));
    const StockKey padded = MakeKey(0x1100, "1A01  ");
    EXPECT_EQ(folders.Data() + "国内股票-上证证券\\day\\1A01.day",
              std::string(GetLocalDataFileName(path, &padded, 16, 0, "", nullptr)));
    // A code from a packet cannot name a file outside the market folder.
    const StockKey hostile = MakeKey(0x1101, "..\\..\\");
    // Each backslash of the code becomes an underscore, so the six characters turn into .._.._ and
    // remain part of one file name.
    EXPECT_EQ(folders.Data() + "国内股票-上证证券\\day\\.._.._.day",
              std::string(GetLocalDataFileName(path, &hostile, 16, 0, "", nullptr)));
    // A market without a name is named by its word in hexadecimal.
    const StockKey unknown = MakeKey(0x7001, "X1");
    EXPECT_EQ(folders.Data() + "7001\\day\\X1.day", std::string(GetLocalDataFileName(path, &unknown, 16, 0, "", nullptr)));
}

TEST(DataFolders, RootsFromCalcforgeIni)
{
    TempFolder program;
    TempFolder data;
    SetModuleFolder(program.Path().c_str());
    // WritePrivateProfileStringA creates a missing file but not a missing folder.
    CreateDirectoryA((program.Path() + "Setting").c_str(), nullptr);
    const std::string ini = program.Path() + "Setting\\Calcforge.INI";
    std::string root = data.Path();
    root.pop_back();  // no trailing backslash
    WritePrivateProfileStringA("数据读取路径", "盘后数据", root.c_str(), ini.c_str());
    ResetDataFolders();
    InitDataFolders();
    // The root was written without its last backslash and comes back with one, so file names can
    // be appended directly.
    EXPECT_EQ(data.Path(), std::string(GetAfterHoursRoot()));
    EXPECT_TRUE(IsFolder(data.Path() + "qsinfo"));
    EXPECT_TRUE(IsFolder(data.Path() + "OTHER"));
    // The intraday key was missing: written back empty, the default used.
    char value[16] = "unset";
    // The default "absent" tells the two cases apart: a missing key would return it, a key present
    // with no value returns an empty text.
    GetPrivateProfileStringA("数据读取路径", "盘中数据", "absent", value, sizeof(value), ini.c_str());
    EXPECT_STREQ("", value);
    EXPECT_EQ(program.Path() + "LOND\\dat\\", std::string(GetIntradayRoot()));
    EXPECT_TRUE(IsFolder(program.Path() + "LOND\\dat"));
    const std::string info = std::string(GetInfoDataFolder());
    EXPECT_EQ(program.Path() + "InfoData\\wsat\\", info);
    for (const char* sub : {"SHASE\\INFO2", "SHASE\\F10", "SZNSE\\INFO1", "spec"})
        EXPECT_TRUE(IsFolder(info + sub)) << sub;

    // Once per run: a changed setting is read only after a reset.
    WritePrivateProfileStringA("数据读取路径", "盘后数据", "", ini.c_str());
    InitDataFolders();
    EXPECT_EQ(data.Path(), std::string(GetAfterHoursRoot()));
    ResetDataFolders();
    InitDataFolders();
    EXPECT_EQ(program.Path() + "data\\", std::string(GetAfterHoursRoot()));
    ResetDataFolders();
}

}  // namespace
