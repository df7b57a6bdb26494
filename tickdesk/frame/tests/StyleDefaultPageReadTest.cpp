// The page frame's page-style seam reads the current style of windowstyle.ini by default.
#include <gtest/gtest.h>
#include <windows.h>
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/StyleDefaultPage.h"

TEST(StyleDefaultPageRead, TheDefaultServicesReadWindowStyleIni)
{
    const CString file = GetFolderPath(kFolderSetting) + "windowstyle.ini";
    const CString saved = file + ".saved";
    const bool had = ::MoveFileExA(file, saved, MOVEFILE_REPLACE_EXISTING) != FALSE;
    // No current style: nothing to open.
    PageStyleRecord record;
    EXPECT_FALSE(GetStyleDefaultPageServices().ReadPageStyle(record));

    StockKey key{};
    key.type = 0x1201;
    key.SetCode("000001");
    ::WritePrivateProfileStringA("页面风格", "当前风格", "读取测试", file);
    ::WritePrivateProfileStringA("页面风格", "配色模板", "黑底", file);
    ::WritePrivateProfileStringA("读取测试", "默认页面", "分析页", file);
    ::WritePrivateProfileStringA("读取测试", "默认股票", EncodeLetterPairsUnsigned(reinterpret_cast<const uint8_t*>(&key), 8), file);
    ASSERT_TRUE(GetStyleDefaultPageServices().ReadPageStyle(record));
    EXPECT_STREQ(record.styleName, "读取测试");
    EXPECT_STREQ(record.colorTemplate, "黑底");
    EXPECT_STREQ(record.defaultPage, "分析页");
    EXPECT_TRUE(record.defaultStock == key);
    ::WritePrivateProfileStringA("读取测试", "默认页面", "", file);
    EXPECT_FALSE(GetStyleDefaultPageServices().ReadPageStyle(record)) << "an empty default page";

    ::DeleteFileA(file);
    if (had)
        ::MoveFileExA(saved, file, MOVEFILE_REPLACE_EXISTING);
}
