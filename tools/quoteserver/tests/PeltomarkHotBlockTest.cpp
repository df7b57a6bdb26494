// End to end: the menu command 热门板块分析 of Peltomark.exe opens the hot-block report, whose
// refresh asks the loopback server for its member stocks' quotes in one 0x0202 request; the
// answer is filed and starts the block calculation, which ends in the saved snapshot, and the
// rows list the hot blocks. Opened again
// within the hour, the report shows its saved snapshot without asking again.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kHotBlockCommand = 30106;
constexpr int16_t kHeadingFontId = 2005;
constexpr int16_t kFixedFontId = 2006;
constexpr int16_t kDataFontId = 2007;
// The demo's first hot block.
constexpr char kFirstHotBlock[] = "演示钢铁";
constexpr char kAnswerLog[] = "block members";

bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

bool FileHasBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > 0;
}

class PeltomarkEndToEndHotBlock : public ::testing::Test {
protected:
    HFONT Font(int16_t id)
    {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    }

    bool AskedForQuotes()
    {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                for (uint16_t type : s.requestTypes)
                    if (type == 0x0201 || type == 0x0203)
                        return true;
        return false;
    }

    // Whether the report lists the first hot block under its statistic headings.
    bool ShowsHotBlockRow(ReportScreen& screen)
    {
        return screen.Capture() && screen.FindColumn("成交量") && screen.FindRow(kFirstHotBlock) >= 0;
    }

    CPublicData settings;
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
};

TEST_F(PeltomarkEndToEndHotBlock, TheMenuCommandAsksOnceComputesTheRowsAndReopensFromTheSnapshot)
{
    settings.LoadDefaults();
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The program folder's block files, as the demo market writes them beside the program.
    PeltomarkProgram::CopyTree(std::string(GetFolderPath(kFolderBlock)), folder.Path() + "Block\\");
    ASSERT_TRUE(FileHasBytes(folder.Path() + "Block\\UsrDefHot.def"));
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(); }, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(0u, server.LogCount(kAnswerLog));

    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kHotBlockCommand, 0));
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(kAnswerLog) >= 1; }, 30000))
        << "no 0x0202 request reached the server";
    for (const std::string& line : server.Log())
        if (line.find(kAnswerLog) != std::string::npos)
            std::printf("server: %s\n", line.c_str());
    const std::string setting = folder.Path() + "Setting\\";
    ASSERT_TRUE(WaitUntil([&] { return FileHasBytes(setting + "TextHq.dat"); }, 15000))
        << "the answer was not filed";
    ASSERT_TRUE(WaitUntil([&] { return FileHasBytes(setting + "BlockReport.dat"); }, 30000))
        << "the calculation did not end in a snapshot";

    HWND grid = program.FindChild(kGridWindowClass);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    ReportFonts fonts{Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
    ReportScreen screen(grid, fonts);
    const bool listed = WaitUntil([&] { return ShowsHotBlockRow(screen); }, 15000);
    if (!listed)
        screen.Pixels().SaveAsPpm("PeltomarkEndToEndHotBlock.ppm");
    EXPECT_TRUE(listed) << "the first hot block is not listed (see PeltomarkEndToEndHotBlock.ppm)";

    // Within the hour the snapshot is shown: no second request.
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kHotBlockCommand, 0));
    Sleep(5000);
    EXPECT_EQ(1u, server.LogCount(kAnswerLog)) << "the second opening asked the server again";
    grid = program.FindChild(kGridWindowClass);
    ASSERT_NE(grid, nullptr);
    ReportScreen again(grid, fonts);
    const bool shown = WaitUntil([&] { return ShowsHotBlockRow(again); }, 10000);
    if (!shown)
        again.Pixels().SaveAsPpm("PeltomarkEndToEndHotBlockSnapshot.ppm");
    EXPECT_TRUE(shown) << "the snapshot's rows are not shown (see PeltomarkEndToEndHotBlockSnapshot.ppm)";
}

}  // namespace
