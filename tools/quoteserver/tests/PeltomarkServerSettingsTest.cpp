// End to end: the loopback server sends its settings block after the login; the program's
// worker files it: the 资讯 menu's items include the pushed section's, the pushed site is stored, the
// commentary source lands under the quote channel's kind. The block claims another server's
// kind, and is still filed as the quote channel's.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/CommSiteSettings.h"
#include "tools/demodata/DemoInformation.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kFirstInfoItemCommand = 28514;

std::string Profile(const std::string& file, const char* section, const char* key)
{
    char value[512] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
    return value;
}

TEST(PeltomarkEndToEndServerSettings, TheLoginsSettingsBlockIsFiledAndTheInfoMenuListsItsSection)
{
    MarketTempFolder serverFiles;
    const std::string settings = serverFiles.File("settings.ini");
    const std::string text = DemoServerSettingsText();
    MarketTempFolder::WriteBytes(settings, text);
    InProcessServer server([&](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.settingsFile = settings;
        c.settingsWord = 267;  // claims the outer-markets server on the quote channel
    });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000))
        << "the program shows no grid";
    const std::string setting = folder.File("Setting\\");
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount("settings block sent") >= 1; }, 30000));
    // The client folder names the demo commentary as "演示解盘;demo" before the first login; the
    // block replaces that section with its own value; the information path file is written last.
    ASSERT_TRUE(WaitUntil([&] {
        return Profile(setting + "serversetting.ini", "实时解盘-258", "1") == kDemoCommentaryCategory &&
               !Profile(setting + "infopath.ini", kDemoInfoProvider, "上证F10资讯路径").empty();
    }, 30000))
        << "the commentary source was not filed:\n"
        << MarketTempFolder::ReadBytes(setting + "serversetting.ini") << "\nrun log:\n"
        << MarketTempFolder::ReadBytes(setting + "runlog.dat") << "\nfiles:\n" << [&] {
               std::string names;
               for (const auto& f : folder.Files())
                   names += f.first + " " + std::to_string(f.second.size()) + "\n";
               return names;
           }();
    EXPECT_EQ(kDemoCommentaryCategory, Profile(setting + "serversetting.ini", "实时解盘-258", "1"));
    EXPECT_TRUE(Profile(setting + "serversetting.ini", "实时解盘-267", "1").empty());
    EXPECT_EQ("http://127.0.0.1/info/demonews.nws;;html", Profile(setting + "InfoTree.ini", kDemoPushedSection, "推送公司新闻"))
        << "the quote channel's tree file is rebuilt";
    EXPECT_FALSE(MarketTempFolder::Exists(setting + "baseinfotree.ini")) << "not the claimed sender's";
    EXPECT_NE("", Profile(setting + "infopath.ini", kDemoInfoProvider, "上证F10资讯路径"));

    CommSiteSettings sites;
    ConnectInfo site{};
    ASSERT_EQ(1, sites.ReadSiteRecord("行情-推送站点", &site, 1, (setting + "Communication.ini").c_str()))
        << "the pushed site is not stored";
    EXPECT_STREQ("127.0.0.1", site.host);
    EXPECT_EQ(server.Port(), site.port);

    // The pushed section's item is the third of the rebuilt InfoTree.ini: its 资讯 command
    // asks the server for the list the item names.
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kFirstInfoItemCommand + 2, 0));
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(std::string(";") + kDemoPushedSection + ";") >= 1; }, 30000))
        << "the pushed item asked for nothing";
}

}  // namespace
