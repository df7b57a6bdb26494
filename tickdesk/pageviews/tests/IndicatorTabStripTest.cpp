// The indicator strip's items from list texts, menus, common indicators and template names,
// the group texts and the template names it refuses.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

// "text/kind/style/data" per item: the button list first, then the items.
std::string Describe(const CVelCoolTab& strip)
{
    std::vector<const TabItem*> items(strip.GetCategoryTabs().begin(), strip.GetCategoryTabs().end());
    for (int i = 0; i < strip.GetItemCount(); ++i)
        items.push_back(strip.GetItemPtr(i));
    std::string out;
    for (const TabItem* item : items) {
        char line[160];
        // The data is printed as a number for command items only, where it holds the command id;
        // the other kinds print 0 whatever they carry.
        std::snprintf(line, sizeof line, "%s%s/%d/%X/%d", out.empty() ? "" : " ", static_cast<LPCSTR>(item->text),
                      item->key, item->flags,
                      item->key == kIndicatorTabCommand ? static_cast<int>(reinterpret_cast<INT_PTR>(item->data)) : 0);
        out += line;
    }
    return out;
}

TEST(IndicatorTabStripTest, ListTextMakesButtonsIndicatorsCommandsAndMore)
{
    // The first entry becomes the button, with or without ",0", so "指标" is a button at the start
    // and an indicator when it comes again. ",1" with an id makes a command, while "c,1" without
    // an id is dropped. A trailing "^" stays in the text and turns 200B into 300B in the style.
    // "更多..." follows when the text held an entry; otherwise the result is -1 and the strip stays
    // empty.
    struct Case {
        const char* text;
        int result;
        const char* items;
    } cases[] = {
        {"常用,0;MACD;KDJ;换手,1,30072", 1,
         "常用/4096/1000200B/0 MACD/-3/200B/0 KDJ/-3/200B/0 换手/-2/200B/30072 更多.../-2/200B/30072"},
        {"指标;KDJ;指标", 1, "指标/4096/1000200B/0 KDJ/-3/200B/0 指标/-3/200B/0 更多.../-2/200B/30072"},
        {"BOLL^;CCI,5", 1, "BOLL^/4096/1000300B/0 CCI/-3/200B/0 更多.../-2/200B/30072"},
        {"a,0;b^,2;c,1", 1, "a/4096/1000200B/0 b^/-3/300B/0 更多.../-2/200B/30072"},
        {";;", -1, ""},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        CVelCoolTab strip;
        EXPECT_EQ(FillTabFromSpec(c.text, &strip), c.result) << c.text;
        EXPECT_EQ(Describe(strip), c.items) << c.text;
    }
    EXPECT_EQ(FillTabFromSpec("MACD", nullptr), 1) << "no strip: nothing added, no crash";
}

TEST(IndicatorTabStripTest, CommonIndicatorsAreCutAtFifteen)
{
    std::vector<CString> names;
    for (int i = 0; i < 20; ++i) {
        CString name;
        // The fourth name is empty, to show that it uses up one of the fifteen places without
        // making an item.
        name.Format(i == 3 ? "" : "F%d", i);
        names.push_back(name);
    }
    CVelCoolTab strip;
    ASSERT_EQ(AddIndicatorItems(names, &strip), 1);
    // F0 to F14 are taken and the empty one skipped, which leaves 14 items at 0 to 13; the closing
    // command is the fifteenth, at 14.
    ASSERT_EQ(strip.GetItemCount(), 15) << "15 entries, one empty, then 其他指标...";
    EXPECT_EQ(std::string(strip.GetItemPtr(13)->text), "F14");
    EXPECT_EQ(std::string(strip.GetItemPtr(14)->text), "其他指标...");
    EXPECT_EQ(reinterpret_cast<INT_PTR>(strip.GetItemPtr(14)->data), 30072);
    EXPECT_EQ(AddIndicatorItems({}, &strip), 0);
}

TEST(IndicatorTabStripTest, MenuItemsByIdKind)
{
    // The top ids are the item kinds as 16-bit numbers: 0xFFFD is -3, 0xFFFC is -4 and 0xFFFB is
    // -5. Other ids become commands of kind -2 with the id as data, and the separator makes no
    // item.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 0xFFFD, "MACD");
    ::AppendMenuA(menu, MF_STRING, 0xFFFC, "组一");
    ::AppendMenuA(menu, MF_STRING, 0xFFFB, "组二^");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 28696, "网上F10");
    ::AppendMenuA(menu, MF_STRING, 28403, "分时走势");
    CVelCoolTab offline;
    EXPECT_EQ(FillTabFromMenu(menu, &offline, FALSE), 1);
    EXPECT_EQ(Describe(offline), "MACD/-3/200B/0 组一/-4/200B/0 组二^/-5/300B/0 分时走势/-2/200B/28403");
    CVelCoolTab online;
    FillTabFromMenu(menu, &online, TRUE);
    // The four items of the offline strip plus 28696, which is left out without online sources.
    EXPECT_EQ(online.GetItemCount(), 5) << "28696 with online sources";
    ::DestroyMenu(menu);
    EXPECT_EQ(FillTabFromMenu(NULL, &online, TRUE), 0);
}

TEST(IndicatorTabStripTest, TemplatesSaveListAndDelete)
{
    MarketTempFolder folder;
    const std::string file = folder.Path() + "AdvanceFile.cfg";
    const char* section = TemplateSectionOf(36);
    ASSERT_STREQ(section, "技术-Tab公式分组");
    EXPECT_STREQ(TemplateSectionOf(96), "分时-Tab公式分组");
    EXPECT_EQ(TemplateSectionOf(130), nullptr) << "no template section: saving writes nothing";

    CVelCoolTab strip;
    // The result is 0 because no template exists, yet the save item is still added.
    EXPECT_EQ(FillTemplateTab(section, file.c_str(), &strip, TRUE), 0);
    EXPECT_EQ(Describe(strip), "另存模板.../-7/200B/0");

    EXPECT_TRUE(SaveTemplate(section, file.c_str(), "我的", "主图,MA;副图,MACD,KDJ"));
    EXPECT_TRUE(SaveTemplate(section, file.c_str(), "二", "X,VOL"));
    // "=", a leading "[" and line breaks would change how the settings file reads back, and ";"
    // and "," are the separators of the list texts.
    for (const char* bad : {"", "a=b", "a;b", "a,b", "[x", "a\nb", "a\rb"})
        EXPECT_FALSE(SaveTemplate(section, file.c_str(), bad, "X,VOL")) << bad;
    // The break would end the value and start a new section in the file.
    EXPECT_FALSE(SaveTemplate(section, file.c_str(), "三", "X,VOL\r\n[其他]")) << "value with a line break";
    EXPECT_FALSE(SaveTemplate(nullptr, file.c_str(), "四", "X,VOL"));

    // TRUE replaces what the strip held: the save item of the first fill is not doubled. The
    // result tells that templates were found, not how many, as two are listed here.
    EXPECT_EQ(FillTemplateTab(section, file.c_str(), &strip, TRUE), 1);
    EXPECT_EQ(Describe(strip), "我的/-6/200B/0 二/-6/200B/0 另存模板.../-7/200B/0");

    std::vector<NamedStringList> groups;
    // Each group starts with its name: "副图,MACD,KDJ" is the group 副图 with two items.
    ASSERT_EQ(LoadTabGroups("我的", groups, section, file.c_str()), 2);
    EXPECT_EQ(std::string(groups[1].name), "副图");
    ASSERT_EQ(groups[1].items.size(), 2u);
    EXPECT_EQ(std::string(groups[1].items[1]), "KDJ");
    std::vector<NamedStringList> none;
    EXPECT_EQ(LoadTabGroups("无", none, section, file.c_str()), 0);
    EXPECT_EQ(LoadTabGroups("我的", none, section, (folder.Path() + "missing.cfg").c_str()), 0);

    // A null value removes the key, which is how a template is deleted.
    WriteProfileString(section, "我的", nullptr, file.c_str());
    WriteProfileString(section, "二", nullptr, file.c_str());
    FillTemplateTab(section, file.c_str(), &strip, TRUE);
    EXPECT_EQ(Describe(strip), "另存模板.../-7/200B/0") << "the last template deleted";
    EXPECT_EQ(std::string(DeleteTemplateMenuText("我的")), "删除 \"我的\" 模板");
}

TEST(IndicatorTabStripTest, RandomListAndGroupTextsStayBounded)
{
    // The fixed seed repeats the same texts on every run, so a failing round can be reproduced.
    std::mt19937 random(106);
    // The two high bytes are drawn one at a time, so half characters and reversed pairs occur as
    // well. The terminating zero is left out of the draw below.
    const char alphabet[] = ";,^0123-a\xC4\xE3";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % (sizeof alphabet - 1)];
        CVelCoolTab strip;
        const int result = FillTabFromSpec(text.c_str(), &strip);
        ASSERT_TRUE(result == 1 || result == -1);
        if (result == 1) {
            ASSERT_GE(strip.GetItemCount(), 1);
            ASSERT_EQ(std::string(strip.GetItemPtr(strip.GetItemCount() - 1)->text), "更多...");
        } else {
            ASSERT_EQ(strip.GetItemCount(), 0);
        }
        for (int i = 0; i < strip.GetItemCount(); ++i) {
            const TabItem* item = strip.GetItemPtr(i);
            ASSERT_EQ(item->text.Find(';'), -1);
            ASSERT_EQ(item->text.Find(','), -1);
        }
        std::vector<NamedStringList> groups;
        const int count = ParseTabGroups(text.c_str(), groups);
        // Counts each group's name and its items. A text of n characters has at most n separators
        // and so at most n + 1 pieces: "a,1;b" has 5 characters and 3 pieces.
        int items = 0;
        for (const NamedStringList& g : groups)
            items += static_cast<int>(g.items.size()) + 1;
        ASSERT_EQ(count, static_cast<int>(groups.size()));
        ASSERT_LE(items, length + 1);
    }
}

// A window that records the commands and drag data it is sent.
class RecordingWindow : public CFrameWnd {
public:
    RecordingWindow() { Create(NULL, "tabs", WS_POPUP, CRect(0, 0, 50, 50)); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            // Returning here keeps the command from the frame's own handling, so it is recorded
            // but not run.
            heard.push_back("command " + std::to_string(wParam));
            return 0;
        }
        // The id is obtained at run time, so it can't be a case label.
        if (message == GetRegisteredMessageId(kMsgCompileDragData)) {
            std::string line = "drag " + std::to_string(wParam);
            // Only a template's lParam is read as a list of groups. It is turned into text at
            // once, because the sender's list need not outlive the call. For other kinds just null
            // or not null is noted.
            if (wParam == kDragTemplate) {
                for (const NamedStringList& g : *reinterpret_cast<std::vector<NamedStringList>*>(lParam))
                    line += " " + std::string(g.name) + ":" + std::to_string(g.items.size());
            } else {
                line += lParam != 0 ? " data" : " null";
            }
            heard.push_back(line);
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // An MFC frame window deletes itself here; these windows live on the stack, so that must not
    // happen.
    void PostNcDestroy() override {}
    std::vector<std::string> heard;
};

TEST(IndicatorTabStripTest, ClickedItemsReachFrameAndPage)
{
    MarketTempFolder folder;
    const std::string file = folder.Path() + "AdvanceFile.cfg";
    ASSERT_TRUE(SaveTemplate("分时-Tab公式分组", file.c_str(), "T", "主,MA,VOL;副,MACD"));
    RecordingWindow frame;
    RecordingWindow page;
    CVelCoolTab strip;
    FillTabFromSpec("常用,0;MACD;换手,1,30072;下拉^,1,31907", &strip);
    // FALSE appends, so the template items follow the four from the list text.
    FillTemplateTab("分时-Tab公式分组", file.c_str(), &strip, FALSE);
    // MACD, 换手, 下拉^, 更多..., T, 另存模板...
    ASSERT_EQ(strip.GetItemCount(), 6);
    std::vector<int> results;
    for (int i = 0; i < strip.GetItemCount(); ++i)
        results.push_back(RunIndicatorTab(*strip.GetItemPtr(i), &frame, &page, 96, file.c_str()));
    // MACD goes to the frame as drag data, 换手 and 更多... as commands, and T to the page with its
    // groups. The drop-down 下拉^ and the save item send nothing and return 0.
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(frame.heard, (std::vector<std::string>{"drag 4098 null", "command 30072", "command 30072"}))
        << "an indicator without a formula sends no expression";
    EXPECT_EQ(page.heard, std::vector<std::string>{"drag 4103 主:2 副:1"});
    // The page kind picks the section: T was saved for 96, so 36 looks in another section and 130
    // has none at all. Neither sends anything.
    EXPECT_EQ(RunIndicatorTab(*strip.GetItemPtr(4), &frame, &page, 36, file.c_str()), 0)
        << "the technical section has no such template";
    EXPECT_EQ(RunIndicatorTab(*strip.GetItemPtr(4), &frame, &page, 130, file.c_str()), 0);
    // An indicator needs the frame as its receiver; having only the page gives 0.
    EXPECT_EQ(RunIndicatorTab(*strip.GetItemPtr(0), nullptr, &page, 96, file.c_str()), 0);
    frame.DestroyWindow();
    page.DestroyWindow();
}

}  // namespace
