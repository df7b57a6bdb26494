#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/InfoPathResolve.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/PageStyleSettings.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"

namespace {

StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

InfoItem ItemWithPath(const char* path)
{
    InfoItem item{};
    std::strncpy(item.path, path, sizeof item.path);
    return item;
}

class InfoResolveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp_.Path().c_str());
        SetInfoProvider("", false);
        setting_ = std::string(GetFolderPath(kFolderSetting));
        Ini("Communication.ini", "行情站点信息", "Socket/Http/Https_Cur_Server", "主站");
    }
    void TearDown() override
    {
        SetInfoProvider("", false);
        SetModuleFolder(nullptr);
    }
    void Ini(const char* file, const char* section, const char* key, const char* value)
    {
        ::WritePrivateProfileStringA(section, key, value, (setting_ + file).c_str());
    }
    std::string Read(const std::string& file, const char* section, const char* key)
    {
        char text[512] = "";
        ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, file.c_str());
        return text;
    }
    std::string Profile() { return std::string(GetApplicationProfilePath()); }
    MarketTempFolder temp_;
    std::string setting_;
};

TEST_F(InfoResolveTest, ProviderFromProfileOrFirstSection)
{
    // No profile entry: the first section, stored under the current server.
    Ini("infopath.ini", "巨潮资讯", "上证F10资讯路径", "x");
    Ini("infopath.ini", "其他资讯", "上证F10资讯路径", "y");
    EXPECT_STREQ(GetInfoProvider(), "巨潮资讯");
    EXPECT_EQ(Read(Profile(), "资讯商配置", "主站"), "巨潮资讯");

    // A known profile provider (without case) stays; an unknown one is replaced and stored.
    SetInfoProvider("", false);
    ::WritePrivateProfileStringA("资讯商配置", "主站", "其他资讯", Profile().c_str());
    EXPECT_STREQ(GetInfoProvider(), "其他资讯");
    SetInfoProvider("", false);
    ::WritePrivateProfileStringA("资讯商配置", "主站", "未知商", Profile().c_str());
    EXPECT_STREQ(GetInfoProvider(), "巨潮资讯");
    EXPECT_EQ(Read(Profile(), "资讯商配置", "主站"), "巨潮资讯");

    // Kept once resolved; SetInfoProvider with save stores it.
    ::WritePrivateProfileStringA("资讯商配置", "主站", "其他资讯", Profile().c_str());
    EXPECT_STREQ(GetInfoProvider(), "巨潮资讯");
    SetInfoProvider("其他资讯", true);
    EXPECT_EQ(Read(Profile(), "资讯商配置", "主站"), "其他资讯");

    // An infopath.ini without sections keeps the profile's provider.
    ::DeleteFileA((setting_ + "infopath.ini").c_str());
    SetInfoProvider("", false);
    ::WritePrivateProfileStringA("资讯商配置", "主站", "未知商", Profile().c_str());
    EXPECT_STREQ(GetInfoProvider(), "未知商");
}

TEST_F(InfoResolveTest, UrlVariables)
{
    const StockKey sz = Key(0x1201, "000001");
    EXPECT_STREQ(SubstituteUrlVariables("HTTP://X/$JYS/$Code.HTM", &sz), "http://x/sznse/000001.htm");
    EXPECT_STREQ(SubstituteUrlVariables("HTTP://X/$JYS", nullptr), "HTTP://X/$JYS");
    const struct {
        MarketType type;
        const char* word;
        const char* source;
    } cases[] = {{0x1101, "shase", "上证"}, {0x1200, "sznse", "深证"}, {0x1500, "", "股票"},
                 {0x4100, "future", "期货"}, {0x8100, "exchange", "外汇"}, {0x2100, "", "港股"}};
    for (const auto& c : cases) {
        const StockKey key = Key(c.type, "AB1  ");
        EXPECT_STREQ(SubstituteUrlVariables("$jys|$code|$jys", &key), (std::string(c.word) + "|AB1|" + c.word).c_str())
            << std::hex << c.type;
        EXPECT_STREQ(GetInfoSourceName(c.type, "其他"), c.source);
    }
}

TEST_F(InfoResolveTest, TextPathsAreNeverFormatStrings)
{
    const StockKey pufa = Key(0x1101, "600000");
    Ini("infopath.ini", "巨潮资讯", "上证F10资讯路径", "http://h/%s%2F%n.htm;x;html");
    CString path, folder, type;
    ASSERT_EQ(ResolveInfoTextPath(&pufa, "%sF10资讯路径", &path, &folder, "巨潮资讯", "", "infopath.ini", &type), 1);
    EXPECT_STREQ(path, "http://h/600000%2f%n.htm");  // lower-cased whole, only the first "%s" filled
    EXPECT_STREQ(type, "html");
    EXPECT_STREQ(folder, GetFolderPath(kFolderInfoData) + "巨潮资讯\\上证F10资讯路径\\");
    EXPECT_TRUE(MarketTempFolder::IsFolder(std::string(folder)));

    // Without a stock the pattern stays as it is; the provider stands in for an empty section.
    SetInfoProvider("巨潮资讯", false);
    ASSERT_EQ(ResolveInfoTextPath(nullptr, "", &path, nullptr, "", "上证F10资讯路径", "infopath.ini", nullptr), 1);
    EXPECT_STREQ(path, "http://h/%s%2F%n.htm");

    // A missing key is written empty and answers 0; no ini file answers 0 for texts.
    EXPECT_EQ(ResolveInfoTextPath(&pufa, "%s盘后资讯路径", &path, nullptr, "巨潮资讯", "", "infopath.ini", nullptr), 0);
    EXPECT_EQ(Read(setting_ + "infopath.ini", "巨潮资讯", "上证盘后资讯路径"), "");
    EXPECT_EQ(ResolveInfoTextPath(&pufa, "%sF10资讯路径", &path, nullptr, "巨潮资讯", "", "", nullptr), 0);
    // Neither path nor type asked: only the folder.
    EXPECT_EQ(ResolveInfoTextPath(&pufa, "%s新资讯", nullptr, &folder, "巨潮资讯", "", "", nullptr), 1);
}

TEST_F(InfoResolveTest, NamesAndPathsStayInsideTheirFolders)
{
    const StockKey pufa = Key(0x1101, "600000");
    Ini("infopath.ini", "巨潮资讯", "k", "..\\..\\outside\\%s.txt;%s;txt");
    Ini("infopath.ini", "巨潮资讯", "local", "InfoData\\%s.txt;C:\\windows\\%s;txt");
    CString path, folder;
    const struct {
        const char* section;
        const char* key;
        const char* ini;
    } refused[] = {{"..", "k", "infopath.ini"},  {"巨潮资讯", "..", "infopath.ini"},
                   {"巨潮资讯", "k", "..\\infopath.ini"}, {"巨潮资讯", "k", "infopath.ini"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.ini);
        EXPECT_EQ(ResolveInfoTextPath(&pufa, "", &path, &folder, c.section, c.key, c.ini, nullptr), 0);
    }
    EXPECT_FALSE(MarketTempFolder::Exists(std::string(GetFolderPath(kFolderInfoData)) + "..\\k"));
    EXPECT_EQ(ResolveInfoTextPath(&pufa, "", &path, nullptr, "巨潮资讯", "local", "infopath.ini", nullptr), 1);
    EXPECT_STREQ(path, "infodata\\600000.txt");
    const InfoItem item = ItemWithPath("news\\a.htm");
    EXPECT_EQ(ResolveInfoItemPath(&pufa, &item, "", &path, nullptr, "巨潮资讯", "local", "infopath.ini", nullptr), 0);
}

TEST_F(InfoResolveTest, ItemPaths)
{
    const StockKey pufa = Key(0x1101, "600000");
    const InfoItem item = ItemWithPath("news\\2026\\a.htm");
    CString path, type;
    // Without an ini file: the default value with the item's whole path.
    ASSERT_EQ(ResolveInfoItemPath(&pufa, &item, "", &path, nullptr, "巨潮资讯", "实时解盘", "", &type), 1);
    EXPECT_STREQ(path, "news\\2026\\a.htm");
    EXPECT_STREQ(type, "html");
    // With one: only the item's file name.
    Ini("infopath.ini", "巨潮资讯", "上证特色资讯路径", "x;http://h/$code/%s;htm");
    ASSERT_EQ(ResolveInfoItemPath(&pufa, &item, "%s特色资讯路径", &path, nullptr, "巨潮资讯", "", "infopath.ini", &type), 1);
    EXPECT_STREQ(path, "http://h/600000/a.htm");
    EXPECT_STREQ(type, "htm");
    // A value of one field has no item pattern.
    Ini("infopath.ini", "巨潮资讯", "one", "x");
    EXPECT_EQ(ResolveInfoItemPath(&pufa, &item, "", &path, nullptr, "巨潮资讯", "one", "infopath.ini", nullptr), 0);
}

TEST_F(InfoResolveTest, RandomValuesNeverCrash)
{
    std::mt19937 random(137);
    const StockKey pufa = Key(0x1101, "600000");
    const char alphabet[] = "%sdnx$jyscode;:\\/.hHtTpP\x95\x5C";
    for (int round = 0; round < 1500; ++round) {
        std::string value;
        for (int n = random() % 40; n > 0; --n)
            value += alphabet[random() % (sizeof alphabet - 1)];
        Ini("infopath.ini", "巨潮资讯", "r", value.c_str());
        InfoItem item{};
        for (char& c : item.path)
            c = alphabet[random() % (sizeof alphabet - 1)];  // no NUL inside its 80 bytes
        CString path, type;
        ResolveInfoTextPath(&pufa, "", &path, nullptr, "巨潮资讯", "r", "infopath.ini", &type);
        ResolveInfoItemPath(&pufa, &item, "", &path, nullptr, "巨潮资讯", "r", round % 2 ? "infopath.ini" : "", &type);
    }
}

TEST_F(InfoResolveTest, KeyTextsAndFolders)
{
    const CString joined = JoinInfoFields("%sF10资讯路径", "", "k", "");
    EXPECT_STREQ(joined, "%sF10资讯路径; ;k; ");
    CString fields[4];
    ReadInfoPath(joined, fields[0], fields[1], fields[2], fields[3]);
    EXPECT_STREQ(fields[1], "");
    EXPECT_STREQ(fields[3], "");
    ReadInfoPath("a;b;c", fields[0], fields[1], fields[2], fields[3]);
    EXPECT_STREQ(fields[3], "infopath.ini");
    EXPECT_STREQ(GetUserDefInfoFolder(), GetFolderPath(kFolderInfoData) + "UsrDefInfo\\");
    EXPECT_TRUE(MarketTempFolder::IsFolder(std::string(GetInfoSearchFolder())));
    EXPECT_STREQ(GetFavoritesFolder(""), GetFolderPath(kFolderInfoData) + "Favorites\\");
    for (const char* text : {"添加主菜单x", "添加资料子菜单", "_系统信息_1", "$$$$$$a"})
        EXPECT_EQ(IsSpecialInfoMenuItem(text), 1) << text;
    for (const char* text : {"添加", "$$$$$", "x添加主菜单", ""})
        EXPECT_EQ(IsSpecialInfoMenuItem(text), 0) << text;
}

TEST_F(InfoResolveTest, PageStyles)
{
    const std::string file = setting_ + "windowstyle.ini";
    ::WritePrivateProfileStringA("页面风格", "当前风格", "经典", file.c_str());
    ::WritePrivateProfileStringA("页面风格", "配色模板", "黑色", file.c_str());
    ::WritePrivateProfileStringA("经典", "快键模板", "默认", file.c_str());
    ::WritePrivateProfileStringA("经典", "指数条", "70000", file.c_str());
    const StockKey pufa = Key(0x1101, "600000");
    ::WritePrivateProfileStringA("经典", "默认股票",
                                 EncodeLetterPairsUnsigned(reinterpret_cast<const uint8_t*>(&pufa), 7), file.c_str());
    PageStyleInfo style;
    style.defaultStock = Key(0x1201, "000001");
    ASSERT_EQ(ReadCurrentPageStyle(style), 1);
    EXPECT_STREQ(style.name, "经典");
    EXPECT_STREQ(style.colorTemplate, "黑色");
    EXPECT_STREQ(style.hotKeyTemplate, "默认");
    EXPECT_STREQ(style.defaultPage, "动态显示牌");
    EXPECT_EQ(style.indexBar, static_cast<int16_t>(70000));
    EXPECT_EQ(style.defaultStock, Key(0x1201, "000001"));  // 7 bytes: kept
    ::WritePrivateProfileStringA("经典", "默认股票",
                                 EncodeLetterPairsUnsigned(reinterpret_cast<const uint8_t*>(&pufa), 8), file.c_str());
    ASSERT_EQ(ReadPageStyle("经典", style), 1);
    EXPECT_EQ(style.defaultStock, pufa);
    ::WritePrivateProfileStringA("空", "默认页面", "", file.c_str());
    EXPECT_EQ(ReadPageStyle("空", style), 0);
    EXPECT_EQ(ReadPageStyle("", style), 0);
    EXPECT_EQ(&GetPageStyleSettings(), &GetPageStyleSettings());
}

}  // namespace
