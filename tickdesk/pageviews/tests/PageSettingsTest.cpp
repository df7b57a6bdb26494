// Page definitions of 页面设置.cfg in a temporary SelfDir: the key table and its defaults, what
// a read reports (and that it never deletes), writing, deleting, renaming, the lookup for a
// stock, names refused before any file is touched, and random files and names.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "tickdesk/pageviews/ViewRight.h"

namespace {

std::vector<std::string> g_messages;
// Takes the place of the message box: it keeps the text and answers IDOK at once, so a refused
// rename never waits for a user.
int RecordMessage(LPCSTR text, LPCSTR, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

class PageSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder must be set before selfDir and cfg are worked out, since both come
        // from GetFolderPath.
        SetModuleFolder(folder.Path().c_str());
        selfDir = std::string(GetFolderPath(kFolderSelfDir));
        cfg = selfDir + "页面设置.cfg";
        g_messages.clear();
        SetPageMessageSink(RecordMessage);
        // The member was constructed before SetUp pointed the program at the temporary folder.
        // This replaces it with one constructed afterwards.
        settings = CPageSettings();
    }
    void TearDown() override
    {
        SetPageMessageSink(nullptr);
        SetModuleFolder("");
    }
    // The Windows call creates the file and the section when they are missing, so a test's first
    // Write also makes the cfg file.
    void Write(const char* section, const char* key, const char* value)
    {
        ::WritePrivateProfileStringA(section, key, value, cfg.c_str());
    }
    // A user page: its section with the page id and its page file.
    void UserPage(const char* name, const char* code = "ABC")
    {
        Write(name, "页面ID", "26043");
        Write(name, "快键", code);
        // The content holds the name the page was made with, so the rename test can see that the
        // bytes moved: 新页.qte still says "page 旧页".
        MarketTempFolder::WriteBytes(PageFile(name), std::string("page ") + name);
    }
    std::string PageFile(const char* name) const { return selfDir + name + ".qte"; }
    std::string Key(const char* section, const char* key) const
    {
        char text[256] = "";
        ::GetPrivateProfileStringA(section, key, "<none>", text, sizeof text, cfg.c_str());
        return text;
    }
    // Every file of SelfDir with its bytes.
    std::vector<std::pair<std::string, std::string>> Snapshot() const
    {
        // Two snapshots are equal only if no file was added, removed or changed. Subfolders are
        // left out.
        std::vector<std::pair<std::string, std::string>> files;
        WIN32_FIND_DATAA data;
        HANDLE find = ::FindFirstFileA((selfDir + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return files;
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                files.emplace_back(data.cFileName, MarketTempFolder::ReadBytes(selfDir + data.cFileName));
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
        // The search promises no order, so the list is sorted before it is compared.
        std::sort(files.begin(), files.end());
        return files;
    }

    MarketTempFolder folder;
    std::string selfDir;
    std::string cfg;
    CPageSettings settings;
};

TEST_F(PageSettingsTest, EveryKeyIsReadWithItsDefault)
{
    // The section has only the page id and an empty code, so the other fields checked below must
    // come from the defaults.
    UserPage("默认页", "");
    PageDefinition d;
    ASSERT_EQ(settings.ReadPageDefinition("默认页", d), 1);
    EXPECT_STREQ(d.name, "默认页");
    EXPECT_EQ(d.pageId, 26043);
    EXPECT_STREQ(d.wizardCode, "");
    EXPECT_STREQ(d.description, "");
    EXPECT_EQ(d.menuId, 0);
    EXPECT_EQ(d.mainMenuId, 0);
    EXPECT_EQ(d.toolBarId, 0);
    EXPECT_EQ(d.showInMainMenu, 1);
    EXPECT_TRUE(d.openTypes.empty());
    EXPECT_STREQ(d.openCode, "");
    EXPECT_EQ(d.noResize, 0);
    EXPECT_EQ(d.group, 0);
    EXPECT_EQ(d.notOverwritable, 0);
    EXPECT_STREQ(d.tabName, "");
    EXPECT_EQ(d.styleMask, 0xffff);
    EXPECT_EQ(d.autoScale, 1);
    EXPECT_EQ(d.minWidth, 600);
    EXPECT_EQ(d.minHeight, 400);

    // Each value differs from its default above, so a key that is not read shows up as a failed
    // check. The same object is read into again, so old values must be replaced too.
    const char* keys[][2] = {{"快键", "XYZ"},         {"描述", "说明"},     {"菜单ID", "11"},
                             {"主菜单ID", "12"},      {"工具条ID", "13"},   {"在主菜单里显示", "0"},
                             {"打开类型", "4096,4353"}, {"打开代码", "600000,000001"}, {"不允许改变窗口大小", "1"},
                             {"所属组别", "7"},       {"不可覆盖", "1"},    {"固定分类页签名称", "沪深"},
                             {"适用风格", "6"},       {"自动缩放", "0"},    {"最小宽度", "700"},
                             {"最小高度", "500"}};
    for (const auto& k : keys)
        Write("默认页", k[0], k[1]);
    ASSERT_EQ(settings.ReadPageDefinition("默认页", d), 1);
    EXPECT_STREQ(d.wizardCode, "XYZ");
    EXPECT_STREQ(d.description, "说明");
    EXPECT_EQ(d.menuId, 11);
    EXPECT_EQ(d.mainMenuId, 12);
    EXPECT_EQ(d.toolBarId, 13);
    EXPECT_EQ(d.showInMainMenu, 0);
    EXPECT_EQ(d.openTypes, (std::vector<int>{4096, 4353}));
    EXPECT_STREQ(d.openCode, "600000,000001");
    EXPECT_EQ(d.noResize, 1);
    EXPECT_EQ(d.group, 7);
    EXPECT_EQ(d.notOverwritable, 1);
    EXPECT_STREQ(d.tabName, "沪深");
    EXPECT_EQ(d.styleMask, 6);
    EXPECT_EQ(d.autoScale, 0);
    EXPECT_EQ(d.minWidth, 700);
    EXPECT_EQ(d.minHeight, 500);

    // The constructor agrees with the read on these defaults. The write test relies on it: it
    // never sets pageId, yet finds 26043 in the file.
    const PageDefinition constructed;
    EXPECT_EQ(constructed.pageId, 26043);
    EXPECT_EQ(constructed.showInMainMenu, 1);
    EXPECT_EQ(constructed.autoScale, 1);
}

TEST_F(PageSettingsTest, ASystemNameIsReportedWithoutReadingAndAReadNeverDeletes)
{
    Write("技术分析", "页面ID", "5");
    PageDefinition d;
    // The section says 5, but the id comes back as -1: a system name is settled before its section
    // counts.
    EXPECT_EQ(settings.ReadPageDefinition("技术分析", d), -1);
    EXPECT_EQ(d.pageId, -1);
    EXPECT_EQ(d.showInMainMenu, 0);

    // A stray page file without a section, and a section without its page file: both are
    // "not valid", and both stay.
    MarketTempFolder::WriteBytes(PageFile("x"), "stray");
    // The three results are 1 for a valid page, 0 for one that is not valid and -1 for a system
    // name.
    EXPECT_EQ(settings.ReadPageDefinition("x", d), 0);
    EXPECT_TRUE(MarketTempFolder::Exists(PageFile("x")));
    Write("无文件", "页面ID", "26043");
    EXPECT_EQ(settings.ReadPageDefinition("无文件", d), 0);
    EXPECT_EQ(Key("无文件", "页面ID"), "26043");
    // Page id 0 is not valid either, whatever files exist.
    Write("零", "快键", "L");
    MarketTempFolder::WriteBytes(PageFile("零"), "zero");
    EXPECT_EQ(settings.ReadPageDefinition("零", d), 0);
    EXPECT_TRUE(MarketTempFolder::Exists(PageFile("零")));
    // A system page of its own id needs no page file.
    Write("报价", "页面ID", "26201");
    // 26201 is valid with the section alone, while 26043 without its page file gave 0 above.
    EXPECT_EQ(settings.ReadPageDefinition("报价", d), 1);
}

TEST(PageDefinitionTest, OpenTypesMatchMarketWords)
{
    struct Case {
        const char* list;
        int word;
        bool matches;
    };
    // The lists are decimal and the words hex. 4096 is 0x1000 and takes the tested words with top
    // digit 1. 4353 is 0x1101 and takes only that one of the words tried. 257 is 0x0101 and takes
    // 0x1101 and 0x2101, so its top digit 0 leaves the market open. An empty list takes the word
    // tried, and in "8192,4353" one matching entry is enough: 0x2301 passes through 8192, which is
    // 0x2000.
    const Case cases[] = {
        {"", 0x2301, true},        {"4096", 0x1101, true},    {"4096", 0x1E22, true},   {"4096", 0x2101, false},
        {"4353", 0x1101, true},    {"4353", 0x1201, false},   {"4353", 0x1102, false},  {"4353", 0x2101, false},
        {"257", 0x1101, true},     {"257", 0x2101, true},     {"257", 0x1201, false},   {"257", 0x1102, false},
        {"8192,4353", 0x1101, true}, {"8192,4353", 0x2301, true}, {"8192,4353", 0x4101, false},
    };
    for (const Case& c : cases) {
        PageDefinition d;
        d.SetOpenTypes(c.list);
        EXPECT_EQ(d.MatchesMarketType(c.word), c.matches) << c.list << " " << std::hex << c.word;
    }
    PageDefinition d;
    // The result counts the pieces between commas. An empty piece and one that is no number both
    // become 0 and keep their place, and a negative number is kept.
    EXPECT_EQ(d.SetOpenTypes("1,,x,-3"), 4);
    EXPECT_EQ(d.openTypes, (std::vector<int>{1, 0, 0, -3}));
    // An empty text has no pieces at all, not one empty piece.
    EXPECT_EQ(d.SetOpenTypes(""), 0);
}

TEST_F(PageSettingsTest, WritingAProtectedPageNeedsTheForce)
{
    PageDefinition d;
    d.name = "保护页";
    d.wizardCode = "BHY";
    d.description = "说明";
    d.notOverwritable = 1;
    d.tabName = "分类";
    d.noResize = 1;
    // Set only to show that the group does not reach the file.
    d.group = 9;
    EXPECT_FALSE(settings.WritePageDefinition(d, 0));
    EXPECT_EQ(settings.PageExists(&d), 0);
    // The refusal comes before any writing: the cfg file has not even been created.
    EXPECT_FALSE(MarketTempFolder::Exists(cfg));
    EXPECT_TRUE(settings.WritePageDefinition(d, 1));
    EXPECT_EQ(settings.PageExists(&d), 1);
    EXPECT_EQ(Key("保护页", "快键"), "BHY");
    EXPECT_EQ(Key("保护页", "描述"), "说明");
    EXPECT_EQ(Key("保护页", "页面ID"), "26043");
    EXPECT_EQ(Key("保护页", "不可覆盖"), "1");
    EXPECT_EQ(Key("保护页", "固定分类页签名称"), "分类");
    EXPECT_EQ(Key("保护页", "不允许改变窗口大小"), "1");
    EXPECT_EQ(Key("保护页", "所属组别"), "<none>") << "only the six keys are written";
    PageDefinition system;
    system.name = "主菜单";
    // PageExists also has three results: 1 for a page with a section, 0 for none and -1 for a
    // system name.
    EXPECT_EQ(settings.PageExists(&system), -1);
    EXPECT_EQ(settings.PageExists(nullptr), 0);
}

TEST_F(PageSettingsTest, DeletingKeepsTheGroupsOneToTwenty)
{
    // 5 lies inside the kept range, 0 and 21 lie just outside its two ends.
    for (int group : {5, 0, 21}) {
        const std::string name = "组" + std::to_string(group);
        UserPage(name.c_str());
        Write(name.c_str(), "所属组别", std::to_string(group).c_str());
        PageDefinition d;
        // The read fills in the group just written, and the delete gets this same definition.
        ASSERT_EQ(settings.ReadPageDefinition(name.c_str(), d), 1);
        const bool kept = group == 5;
        EXPECT_EQ(settings.DeletePage(&d) != 0, !kept) << group;
        // Page file and section share one fate: both stay for group 5 and both go for 0 and 21.
        EXPECT_EQ(MarketTempFolder::Exists(PageFile(name.c_str())), kept) << group;
        EXPECT_EQ(settings.PageExists(&d), kept ? 1 : 0) << group;
    }
    UserPage("按名");
    // No group was written for this page, so it reads as group 0 and may be deleted.
    EXPECT_TRUE(settings.DeletePageByName("按名"));
    EXPECT_FALSE(settings.DeletePageByName("按名")) << "gone: the read gives 0";
    EXPECT_FALSE(settings.DeletePageByName(""));
    EXPECT_FALSE(settings.DeletePage(nullptr));
}

TEST_F(PageSettingsTest, RenameRefusesBadNamesAndTakenTargetsAndMovesThePage)
{
    UserPage("旧页", "JY");
    Write("旧页", "描述", "旧的");
    // Group 30 is outside the range that DeletePage keeps.
    Write("旧页", "所属组别", "30");
    const auto before = Snapshot();
    for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a\"b", "a<b", "a>b", "a|b"}) {
        // Cleared for each name, so a size of 1 means exactly one message for this name.
        g_messages.clear();
        EXPECT_FALSE(settings.RenamePage("旧页", bad)) << bad;
        ASSERT_EQ(g_messages.size(), 1u) << bad;
        EXPECT_EQ(g_messages[0], "页面名称不能包含下列任何字符之一:\r\\/:*\"<>|");
    }
    // These names have no forbidden character. They fail because the target is the source itself,
    // the target is empty, or the source does not exist.
    EXPECT_FALSE(settings.RenamePage("旧页", "旧页"));
    EXPECT_FALSE(settings.RenamePage("旧页", ""));
    EXPECT_FALSE(settings.RenamePage("无此页", "新页"));
    // An existing target page.
    UserPage("已有");
    const auto withTarget = Snapshot();
    g_messages.clear();
    EXPECT_FALSE(settings.RenamePage("旧页", "已有"));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "页面 [已有] 已经存在,请换个名称。");
    EXPECT_EQ(Snapshot(), withTarget);
    // A page file in the way without a section: the move fails, nothing changes.
    MarketTempFolder::WriteBytes(PageFile("挡路"), "other page bytes");
    // With no section the target does not count as an existing page, so it is the file move that
    // fails. The checks below show that no new section stays behind and the old one keeps its
    // keys.
    const auto blocked = Snapshot();
    EXPECT_FALSE(settings.RenamePage("旧页", "挡路"));
    EXPECT_EQ(Snapshot(), blocked);
    EXPECT_EQ(Key("挡路", "页面ID"), "<none>");
    EXPECT_EQ(Key("旧页", "快键"), "JY");
    // Success.
    EXPECT_TRUE(settings.RenamePage("旧页", "新页"));
    EXPECT_FALSE(MarketTempFolder::Exists(PageFile("旧页")));
    EXPECT_EQ(MarketTempFolder::ReadBytes(PageFile("新页")), "page 旧页");
    EXPECT_EQ(Key("新页", "快键"), "JY");
    EXPECT_EQ(Key("新页", "描述"), "旧的");
    EXPECT_EQ(Key("新页", "页面ID"), "26043");
    // UserPage never wrote this key or the two below. The rename writes them with their defaults,
    // 0 and an empty text.
    EXPECT_EQ(Key("新页", "不可覆盖"), "0");
    EXPECT_EQ(Key("新页", "固定分类页签名称"), "");
    EXPECT_EQ(Key("新页", "不允许改变窗口大小"), "0");
    PageDefinition old;
    old.name = "旧页";
    EXPECT_EQ(settings.PageExists(&old), 0) << "the old section is gone";
    EXPECT_EQ(MarketTempFolder::ReadBytes(PageFile("挡路")), "other page bytes");
}

TEST_F(PageSettingsTest, APageIsFoundForAStockByCodeThenByMarket)
{
    StockKey stock{};
    stock.type = 0x1101;
    stock.SetCode("600000");
    PageDefinition found;
    EXPECT_FALSE(settings.FindPageForStock(&stock, found, nullptr)) << "no file";
    UserPage("港股页");
    Write("港股页", "所属组别", "1");
    Write("港股页", "打开类型", "8192");
    UserPage("代码页");
    Write("代码页", "所属组别", "1");
    Write("代码页", "打开类型", "8192");
    // This page's market list, 8192 or 0x2000, does not take 0x1101. Only the code list can find
    // it for 600000, and it wins although 沪市页 fits the market.
    Write("代码页", "打开代码", "000002,600000");
    UserPage("沪市页");
    Write("沪市页", "所属组别", "1");
    Write("沪市页", "打开类型", "4353");
    UserPage("三组");
    Write("三组", "所属组别", "3");
    ASSERT_TRUE(settings.FindPageForStock(&stock, found, nullptr));
    EXPECT_STREQ(found.name, "代码页");
    // No code list has 600001, so the market decides: 4353 is 0x1101 and fits 沪市页.
    stock.SetCode("600001");
    ASSERT_TRUE(settings.FindPageForStock(&stock, found, nullptr));
    EXPECT_STREQ(found.name, "沪市页");
    PageDefinition current;
    current.group = 2;
    ASSERT_TRUE(settings.FindPageForStock(&stock, found, &current)) << "group 2 is searched as 1";
    EXPECT_STREQ(found.name, "沪市页");
    // 三组 has no open types and so takes any market, yet it is found only when the current page is
    // in group 3.
    current.group = 3;
    ASSERT_TRUE(settings.FindPageForStock(&stock, found, &current));
    EXPECT_STREQ(found.name, "三组");
    // 0x4101 fits neither 8192 nor 4353, the only types listed in group 1.
    stock.type = 0x4101;
    current.group = 1;
    EXPECT_FALSE(settings.FindPageForStock(&stock, found, &current));
}

TEST_F(PageSettingsTest, PageListsAndStringsGoToTheDefinitionsSection)
{
    UserPage("列页");
    PageDefinition d;
    d.name = "列页";
    // The comma at the end adds no fourth value: the list reads back as 1, 5 and 7.
    EXPECT_TRUE(settings.WritePageString("10041", "1,5,7,", &d));
    CStringArray values;
    // Put in beforehand to show that a read empties the array first. A missing key empties it as
    // well.
    values.Add("old");
    EXPECT_EQ(settings.ReadPageList("10041", values, &d), 3);
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_STREQ(values[0], "1");
    EXPECT_STREQ(values[2], "7");
    EXPECT_EQ(settings.ReadPageList("99", values, &d), 0);
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_FALSE(settings.WritePageString("1", "x", nullptr)) << "no active page frame";
    EXPECT_EQ(settings.ReadPageList("1", values, nullptr), 0);
}

TEST_F(PageSettingsTest, NamesThatAreNoPlainFileOrSectionNameTouchNothing)
{
    UserPage("x");
    ::CreateDirectoryA((folder.Path() + "outside").c_str(), nullptr);
    const auto before = Snapshot();
    const std::string cfgBefore = MarketTempFolder::ReadBytes(cfg);
    // Some names would lead to another folder, and CON is a Windows device name. The brackets and
    // the line break would damage a section header: "a]b" would end it early and "a\r\nb" would
    // split it in two.
    for (const char* bad : {"..\\x", "a/b", "CON", "a]b", "a\r\nb", "[x", "..", "a\\..\\..\\outside\\y"}) {
        PageDefinition d;
        EXPECT_EQ(settings.ReadPageDefinition(bad, d), 0) << bad;
        // Name and id are set by hand because the read refused the name. With 26043 and the force
        // of 1, only the name is left as a reason to refuse.
        d.name = bad;
        d.pageId = 26043;
        EXPECT_FALSE(settings.WritePageDefinition(d, 1)) << bad;
        EXPECT_EQ(settings.PageExists(&d), 0) << bad;
        EXPECT_FALSE(settings.DeletePage(&d)) << bad;
        EXPECT_FALSE(settings.DeletePageByName(bad)) << bad;
        // The page x exists, so this fails because of the new name. The next line tries the bad
        // name as the source.
        EXPECT_FALSE(settings.RenamePage("x", bad)) << bad;
        EXPECT_FALSE(settings.RenamePage(bad, "y")) << bad;
        // Without a path there is nothing that a file operation could be aimed at.
        EXPECT_TRUE(d.GetFilePath().IsEmpty()) << bad;
        EXPECT_FALSE(settings.WritePageString("k", "v", &d)) << bad;
        CStringArray values;
        EXPECT_EQ(settings.ReadPageList("k", values, &d), 0) << bad;
        EXPECT_EQ(ClosePageBeforeDelete(bad), 0) << bad;
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(MarketTempFolder::ReadBytes(cfg), cfgBefore);
}

TEST_F(PageSettingsTest, RandomFilesAndNamesAreReadWithoutChangingAFile)
{
    // The fixed seed gives the same files and names on every run, so a failing round can be
    // repeated.
    std::mt19937 random(78);
    // The pieces mix section and key syntax with real key names, single high bytes that can break
    // a two-byte character, and a number too large for a 32-bit int.
    const char* const pieces[] = {"[", "]", "\r\n", "=", "页面ID", "26043", "0", "快键", "打开类型", ",",
                                  "4096", "-", "x", "页", ";", " ", "\x81", "\xff", "所属组别", "99999999999"};
    const char alphabet[] = "ab.\\/[]=\r\n\x81\xfe页x";
    // Short random names can hit "x" or "a". These stray page files are there to be missed if a
    // read ever deleted one.
    MarketTempFolder::WriteBytes(PageFile("x"), "stray");
    MarketTempFolder::WriteBytes(PageFile("a"), "stray");
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const int count = 20 + static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        MarketTempFolder::WriteBytes(cfg, text);
        // Taken after the random cfg is written, so a later difference can only come from the
        // calls in this round.
        const auto before = Snapshot();
        for (int n = 0; n < 60; ++n) {
            std::string name;
            // Lengths run from 0 to 5, so the empty name is tried too.
            const int length = static_cast<int>(random() % 6);
            // Single bytes are picked, so the Chinese character in the alphabet may be cut apart.
            // The size less 1 leaves out the closing zero.
            for (int k = 0; k < length; ++k)
                name += alphabet[random() % (sizeof(alphabet) - 1)];
            PageDefinition d;
            const int result = settings.ReadPageDefinition(name.c_str(), d);
            ASSERT_TRUE(result >= -1 && result <= 1);
            settings.PageExists(&d);
            StockKey stock{};
            stock.type = static_cast<MarketType>(random());
            stock.SetCode("600000");
            settings.FindPageForStock(&stock, d, nullptr);
            CStringArray values;
            settings.ReadPageList("打开类型", values, &d);
        }
        ASSERT_EQ(Snapshot(), before) << "round " << round;
    }
}

// Three lists that grow together, one place for each call. Flag and code are copied during the
// call because the request only points to its entry, which may be gone afterwards.
std::vector<OpenExpressRequest> g_wizardCalls;
std::vector<int> g_wizardFlags;
std::vector<std::string> g_wizardCodes;
void RecordWizard(int first, OpenExpressRequest* request)
{
    EXPECT_EQ(first, 0);
    g_wizardCalls.push_back(*request);
    // The flag travels as an int at the start of the request's text, so it is read back from there
    // as an int.
    g_wizardFlags.push_back(*reinterpret_cast<const int*>(request->text));
    g_wizardCodes.push_back(static_cast<const char*>(static_cast<PageWizardEntry*>(request->argument)->code));
}

TEST_F(PageSettingsTest, WizardEntriesGoOutAsPopupListRequests)
{
    g_wizardCalls.clear();
    g_wizardFlags.clear();
    g_wizardCodes.clear();
    SetKeyboardWizardSink(RecordWizard);
    PageWizardEntry entry;
    entry.name = "页";
    EXPECT_EQ(UpdateKeyboardWizardEntry(nullptr, 0), 0);
    EXPECT_EQ(UpdateKeyboardWizardEntry(&entry, 0), 0) << "empty code";
    entry.code = "Y";
    EXPECT_EQ(UpdateKeyboardWizardEntry(&entry, 1), 1);
    ASSERT_EQ(g_wizardCalls.size(), 1u);
    EXPECT_EQ(g_wizardCalls[0].type, kRequestPopupList);
    EXPECT_EQ(g_wizardCalls[0].argument, &entry);
    // The second argument of the update arrives unchanged as the flag.
    EXPECT_EQ(g_wizardFlags[0], 1);

    EXPECT_EQ(LoadPageDefinitions(nullptr), 0) << "no sections";
    UserPage("甲", "JIA");
    // This section has an id and a code but no page file, so it is not a valid page and its code
    // YI must not be sent.
    Write("乙无文件", "页面ID", "26043");
    Write("乙无文件", "快键", "YI");
    UserPage("丙", "BING");
    // The result is 1 although two pages are sent, so it is not a count.
    EXPECT_EQ(LoadPageDefinitions(nullptr), 1);
    // Y comes from the direct call above. The loaded pages follow in the order of their sections.
    EXPECT_EQ(g_wizardCodes, (std::vector<std::string>{"Y", "JIA", "BING"}));
    SetKeyboardWizardSink(nullptr);
}

TEST(SystemPages, NamesIdsListTextAndViewClasses)
{
    CString list;
    EXPECT_TRUE(IsSystemPageName("明细表", &list));
    // Find gives 0 only when the list begins with this text. Numbers are padded to two places, as
    // in "( 1)" and "(20)".
    EXPECT_TRUE(list.Find("以下为系统页面名称:\r\n   ( 1)、套利分析\r\n") == 0) << static_cast<LPCSTR>(list);
    EXPECT_GE(list.Find("   (20)、技术分析\r\n"), 0);
    EXPECT_FALSE(IsSystemPageName("我的页面"));
    PageDefinition d;
    d.name = "浏览器";
    EXPECT_TRUE(IsSystemPageDefinition(&d));
    EXPECT_FALSE(IsSystemPageDefinition(nullptr));
    // The .qte ending does not hinder the lookup. -1 stands for a system page without an id of its
    // own, 0 for a name that is no system page.
    EXPECT_EQ(GetSystemPageId("技术分析.qte"), -1);
    EXPECT_EQ(GetSystemPageId("LEVEL2走势"), 30112);
    EXPECT_EQ(GetSystemPageId("我的"), 0);
    EXPECT_STREQ(GetSystemPageName(26043), "拆分页面");
    // An unknown id gives an empty text, not a null pointer.
    EXPECT_STREQ(GetSystemPageName(1), "");
    // The classes are reached by name only; the test names them so that the link keeps them.
    ASSERT_EQ(FindPageViewClass("CViewQuote"), RUNTIME_CLASS(CViewQuote));
    EXPECT_STREQ(FindPageViewClass("CViewQuote")->m_lpszClassName, "CViewQuote");
    EXPECT_EQ(FindPageViewClass("CViewRight"), RUNTIME_CLASS(CViewRight));
    EXPECT_EQ(FindPageViewClass("CViewInfoIndex"), nullptr) << "a class of the table the program does not have";
    EXPECT_EQ(FindPageViewClass("CViewCutPage"), nullptr) << "not a page view class of the table";
    EXPECT_EQ(FindPageViewClass(nullptr), nullptr);
}

}  // namespace
