// The user stock-menu items of STockMenu.ini: listed, run by position and opened for a stock
// by their bound number, with a recording browser.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

class RecordingHost : public UserStockMenuHost {
public:
    void OpenInfoAddress(LPCSTR lpszAddress) override { opened.push_back(lpszAddress); }
    std::vector<std::string> opened;
};

class UserStockMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        previous = SetUserStockMenuHost(&host);
    }
    void TearDown() override
    {
        SetUserStockMenuHost(previous);
        SetModuleFolder("");
    }
    void WriteMenu(const std::string& body)
    {
        WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "STockMenu.ini", "[新增菜单]\r\n" + body);
    }
    MarketTempFolder folder;
    RecordingHost host;
    UserStockMenuHost* previous = nullptr;
};

TEST_F(UserStockMenuTest, BoundItemsOpenForTheCode)
{
    WriteMenu("a=资料,30128,http://f10.example/s\r\n"
              "b=新闻,30129,https://n.example/x\r\n"
              "c=,30129,http://empty.example\r\n"
              "d=少,30129\r\n"
              "e=本地,30129,c:\\pages\r\n");
    EXPECT_EQ(ExecUserStockMenuCommand("600000"), kUserStockMenuHandled);
    ASSERT_EQ(host.opened, std::vector<std::string>{"http://f10.example/s/600000.html?;urlnotbar"});
    host.opened.clear();
    EXPECT_EQ(ExecUserStockMenuItem("000001"), kUserStockMenuHandled);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"https://n.example/x/000001.html?;urlnotbar",
                                                     "http://empty.example/000001.html?;urlnotbar",
                                                     "c:\\pages/000001.html?;urlnotbar"}))
        << "every bound item, also one without a text; two fields are no item";
}

TEST_F(UserStockMenuTest, ProgramsAndForgedCodesOpenNothing)
{
    WriteMenu("a=程序,30128,c:\\x.exe\r\nb=网,30128,http://ok.example\r\nc=引号,30128,http://a\"b\r\n");
    EXPECT_EQ(OpenBoundUserStockItems(30128, "../a"), 0);
    EXPECT_EQ(OpenBoundUserStockItems(30128, "6000001"), 0) << "more than six characters";
    EXPECT_EQ(OpenBoundUserStockItems(30128, ""), 0);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(OpenBoundUserStockItems(30128, "600000"), 1);
    EXPECT_EQ(host.opened, std::vector<std::string>{"http://ok.example/600000.html?;urlnotbar"});

    host.opened.clear();
    EXPECT_EQ(RunUserStockMenuItem(0), 0) << "a program is never started";
    EXPECT_EQ(RunUserStockMenuItem(1), 1);
    EXPECT_EQ(RunUserStockMenuItem(9), 0);
    EXPECT_EQ(host.opened, std::vector<std::string>{"http://ok.example"});
    for (const char* good : {"http://x", "HTTPS://x/y?z", "c:\\a\\b.html", "file:c:/a.htm?x", "d:\\p.mht;urlnotbar"})
        EXPECT_TRUE(IsUserStockMenuAddress(good)) << good;
    for (const char* bad : {"", "c:\\x.exe", "cmd /c calc", "c:\\a.html.exe", "ftp://x", "\\\\srv\\x.bat"})
        EXPECT_FALSE(IsUserStockMenuAddress(bad)) << bad;
}

TEST_F(UserStockMenuTest, ListingStopsAtTheRunnableIds)
{
    std::string body;
    for (int i = 0; i < 45; ++i)
        body += "k" + std::to_string(i) + "=项" + std::to_string(i) + ",0,http://x\r\n";
    WriteMenu(body);
    CVelMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(AppendUserStockMenuItems(menu, 0x1000, TRUE, 0, FALSE), 1);
    const int count = ::GetMenuItemCount(menu.m_hMenu);
    ASSERT_GT(count, 0);
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, count - 1), 28953u + 38) << "39 items listed at most";
    EXPECT_NE(DescribeMenu(menu.m_hMenu).find("项38:28991"), std::string::npos);
    EXPECT_EQ(DescribeMenu(menu.m_hMenu).find("项39"), std::string::npos);
}

TEST_F(UserStockMenuTest, MissingFileDoesNothing)
{
    EXPECT_EQ(ExecUserStockMenuCommand("600000"), kUserStockMenuHandled);
    EXPECT_EQ(RunUserStockMenuItem(0), 0);
    EXPECT_TRUE(ReadUserStockMenuEntries().empty());
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(UserStockMenuTest, RandomFilesOpenOnlyCheckedAddresses)
{
    std::mt19937 random(10608);
    const char alphabet[] = ",=\r\n[]3012895htp:/.xe\\\xC4\xE3";
    for (int round = 0; round < 300; ++round) {
        std::string body;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            body += alphabet[random() % (sizeof alphabet - 1)];
        WriteMenu(body);
        host.opened.clear();
        ExecUserStockMenuCommand("600000");
        ExecUserStockMenuItem("600000");
        for (int i = 0; i < 5; ++i)
            RunUserStockMenuItem(i);
        for (const std::string& address : host.opened)
            ASSERT_TRUE(IsUserStockMenuAddress(address.c_str())) << address;
        for (const UserStockMenuEntry& entry : ReadUserStockMenuEntries())
            ASSERT_GE(entry.fields.size(), 1u);
    }
}

TEST_F(UserStockMenuTest, PageKeysOpenTheBoundItemsForThePagesStock)
{
    WriteMenu("a=资料,30128,http://f10.example/s\r\n"
              "b=新闻,30129,https://n.example/x\r\n");
    CFrameWnd frame;
    frame.Create(NULL, "user stock keys", WS_POPUP, CRect(0, 0, 100, 100));
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 100, 100), &frame, 0xE900, nullptr));
    ChartOpenRequest request;
    request.stock.type = 0x1101;
    request.stock.SetCode("600000");
    page->SetOpenRequest(request);
    EXPECT_EQ(RunUserStockKey(page, VK_F9), kUserStockMenuHandled);
    EXPECT_EQ(RunUserStockKey(page, VK_F10), kUserStockMenuHandled);
    EXPECT_EQ(RunUserStockKey(page, VK_F11), kUserStockMenuHandled);
    EXPECT_EQ(RunUserStockKey(page, VK_F8), 0);
    EXPECT_EQ(OpenPageUserStockItems("000001"), kUserStockMenuHandled);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"http://f10.example/s/600000.html?;urlnotbar",
                                                     "https://n.example/x/600000.html?;urlnotbar",
                                                     "https://n.example/x/600000.html?;urlnotbar",
                                                     "https://n.example/x/000001.html?;urlnotbar"}));
    frame.DestroyWindow();
}

}  // namespace
