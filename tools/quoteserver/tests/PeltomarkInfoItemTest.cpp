// End to end: the first item of the demo InfoTree.ini, chosen from Peltomark.exe's 资讯 menu
// (command 28514), runs through ExecuteInfoItem; the program sends the loopback server a
// 0x0502 whose path at 228 is the address infopath.ini's tree entry resolves to, and files
// the news list of three items the server answers under InfoData\巨潮资讯\<key>\.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "shared/market/InfoItem.h"
#include "shared/market/InfoListAnswer.h"
#include "tools/demodata/DemoInformation.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kFirstInfoItemCommand = 28514;
// The tree item's news list as InfoTree.ini names it.
constexpr char kTreeNewsFile[] = "demonews.nws";

bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

std::string AllLines(InProcessServer& server)
{
    std::string lines;
    for (const std::string& line : server.Log())
        lines += line + "\n";
    return lines;
}

// The files below a folder with their sizes, one a line.
std::string Listing(const std::string& root)
{
    std::map<std::string, std::string> files;
    MarketTempFolder::Collect(root, "", files);
    std::string lines;
    for (const auto& file : files)
        lines += file.first + " " + std::to_string(file.second.size()) + "\n";
    return lines;
}

TEST(PeltomarkEndToEndInfo, TheInfoMenuItemSendsTheResolvedAddressAndFilesTheThreeNewsItems)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The client's information settings, as the demo market writes them beside the program.
    for (const std::string file : {"InfoTree.ini", "infopath.ini"})
        ASSERT_TRUE(CopyFileA((DemoFolder() + "Setting\\" + file).c_str(), folder.File("Setting\\" + file).c_str(), FALSE))
            << file;
    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    // The tree item's address: field 0 of its InfoTree.ini value, as infopath.ini's provider names it.
    char value[256] = {};
    GetPrivateProfileStringA(kDemoInfoProvider, kDemoInfoTreeKey, "", value, sizeof value,
                             folder.File("Setting\\InfoTree.ini").c_str());
    const std::string address = std::string(value).substr(0, std::string(value).find(';'));
    ASSERT_EQ("http://127.0.0.1/info/" + std::string(kTreeNewsFile), address);
    const std::string keyText = std::string("%s特色资讯路径;") + kDemoInfoProvider + ";" + kDemoInfoTreeKey + ";InfoTree.ini";
    const std::string sent = "information 0x0502 " + keyText + " path " + address + ": 1 answer(s)";
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kFirstInfoItemCommand, 0));
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount("information 0x0502") >= 1; }, 30000))
        << "no 0x0502 reached the server:\n" << AllLines(server);
    EXPECT_EQ(1u, server.LogCount(sent)) << "the request's key text or path at 228, or its answer:\n" << AllLines(server);

    // The answer is filed under the provider's folder of the item's key, byte for byte the
    // server's news list: a head and the three demo items.
    const std::string filed = folder.File(std::string("InfoData\\") + kDemoInfoProvider + "\\" + kDemoInfoTreeKey + "\\" +
                                          kTreeNewsFile);
    const std::string held = MarketTempFolder::ReadBytes(DemoFolder() + "InfoData\\" + kDemoInfoProvider + "\\" +
                                                         kDemoInfoTreeKey + "\\" + kTreeNewsFile);
    ASSERT_EQ(16u + kDemoNewsItems * sizeof(InfoItem), held.size());
    ASSERT_TRUE(WaitUntil([&] { return MarketTempFolder::ReadBytes(filed).size() == held.size(); }, 30000))
        << "the answer was not filed:\n" << Listing(folder.File("InfoData\\")) << "run log:\n"
        << MarketTempFolder::ReadBytes(folder.File("Setting\\runlog.dat"));
    const std::string bytes = MarketTempFolder::ReadBytes(filed);
    EXPECT_EQ(held, bytes);
    int count = 0;
    const uint8_t* first =
        ReadNewsHeader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), &count);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(kDemoNewsItems, count);
    for (int i = 0; i < count; ++i) {
        InfoItem item;
        std::memcpy(&item, first + i * sizeof item, sizeof item);
        const int32_t date = item.date;  // a packed field: no reference to it
        EXPECT_NE(0, date) << "item " << i;
    }
}

}  // namespace
