// End to end: the menu command 热门板块分析 of Peltomark.exe opens the hot-block report, whose
// refresh asks the loopback server for its member stocks' quotes in one 0x0202 request; the
// answer is filed and starts the block calculation, which ends in the saved snapshot, and the
// rows list the hot blocks. Opened again
// within the hour, the report shows its saved snapshot without asking again.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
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

bool FileHasBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > 0;
}

// Whether a row of the grid shows ink between two columns' edges (a value drawn).
bool InkBetween(const ScreenPixels& pixels, int left, int right, int rowCentre)
{
    const uint32_t back = pixels.At(std::max(1, left), pixels.Height() - 20);
    for (int y = std::max(0, rowCentre - 5); y < std::min(pixels.Height(), rowCentre + 6); ++y)
        for (int x = std::max(0, left); x < std::min(pixels.Width(), right); ++x)
            if (pixels.At(x, y) != back)
                return true;
    return false;
}

// The members of a block file: a 4-byte head, then 8-byte keys.
int BlockMemberCount(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) || data.nFileSizeLow < 4)
        return 0;
    return static_cast<int>((data.nFileSizeLow - 4) / 8);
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

    // The statistic headings the report draws from its left: empty when each is there, right
    // of the one before ("涨幅(%)" is also inside "权涨幅(%)"), else the first missing one.
    static std::string MissingHeading(ReportScreen& screen, std::initializer_list<const char*> headings)
    {
        if (!screen.Capture())
            return "(no capture)";
        int left = -1;
        for (const char* heading : headings) {
            if (!screen.FindColumn(heading) || screen.ColumnLeft() <= left)
                return heading;
            left = screen.ColumnRight();
        }
        return std::string();
    }

    // The count the first hot block's 股票数 cell shows, the grid scrolled to its right end:
    // the count when it is clearly drawn, without a sign; else empty.
    static std::string ShownCount(HWND grid, ReportScreen& screen, const std::string& count)
    {
        SendMessageA(grid, WM_HSCROLL, SB_RIGHT, 0);
        UpdateWindow(grid);
        std::string shown;
        if (screen.Capture() && screen.FindColumn("股票数")) {
            const int row = screen.FindRow(kFirstHotBlock);
            // A shorter count would match inside the longer one: the signed form is the rival.
            if (row >= 0)
                shown = screen.ShownPrice(row, {count, "+" + count});
        }
        SendMessageA(grid, WM_HSCROLL, SB_LEFT, 0);
        UpdateWindow(grid);
        return shown;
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
    EXPECT_TRUE(listed) << "the first hot block is not listed (see PeltomarkEndToEndHotBlock.ppm)";
    // The block's count is the members the server quoted: all of its block file's.
    const std::string expected = std::to_string(BlockMemberCount(folder.Path() + "Block\\" + kFirstHotBlock + ".blk"));
    const auto headings = {"涨幅(%)", "权涨幅(%)", "成交量", "成交金额"};
    std::string missing, shown;
    WaitUntil([&] { return (missing = MissingHeading(screen, headings)).empty(); }, 5000);
    screen.Pixels().SaveAsPpm("PeltomarkEndToEndHotBlock.ppm");
    EXPECT_EQ("", missing) << "a statistic heading is not drawn (see PeltomarkEndToEndHotBlock.ppm)";
    WaitUntil([&] { return (shown = ShownCount(grid, screen, expected)) == expected; }, 15000);
    screen.Pixels().SaveAsPpm("PeltomarkEndToEndHotBlockRight.ppm");
    EXPECT_EQ(expected, shown) << "the first hot block's 股票数 cell (see PeltomarkEndToEndHotBlockRight.ppm)";

    // Within the hour the snapshot is shown: no second request.
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kHotBlockCommand, 0));
    Sleep(5000);
    EXPECT_EQ(1u, server.LogCount(kAnswerLog)) << "the second opening asked the server again";
    grid = program.FindChild(kGridWindowClass);
    ASSERT_NE(grid, nullptr);
    ReportScreen again(grid, fonts);
    bool valued = false;
    WaitUntil([&] {
        if (!MissingHeading(again, headings).empty() || !again.FindColumn("成交量"))
            return false;
        const int row = again.FindRow(kFirstHotBlock);
        return valued = row >= 0 && InkBetween(again.Pixels(), again.ColumnLeft() - 20, again.ColumnRight(), row);
    }, 10000);
    again.Pixels().SaveAsPpm("PeltomarkEndToEndHotBlockSnapshot.ppm");
    EXPECT_EQ("", MissingHeading(again, headings)) << "the snapshot's headings";
    EXPECT_TRUE(valued) << "the snapshot's 成交量 cell is empty (see PeltomarkEndToEndHotBlockSnapshot.ppm)";
}

}  // namespace

namespace {

constexpr UINT kStrengthCommand = 30107;

// The menu command 强弱分析报表 opens the strength report and runs it over the program's
// day bars: its 17 columns are drawn and the demo's first share gets its values.
TEST_F(PeltomarkEndToEndHotBlock, TheStrengthCommandRunsAndShowsItsColumnsAndRows)
{
    settings.LoadDefaults();
    ASSERT_TRUE(server.Started());
    // The program folder holds the demo market's day bars.
    PeltomarkProgram::CopyTree(DemoFolder(), folder.Path());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The history warning was told not to come again.
    ASSERT_TRUE(WritePrivateProfileStringA("强弱排序报价分析", "33554432", "0", (folder.Path() + "Setting\\again.ini").c_str()));
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return program.FindChild(kGridWindowClass) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const HWND quoteGrid = program.FindChild(kGridWindowClass);

    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, kStrengthCommand, 0));
    HWND grid = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        grid = program.FindChild(kGridWindowClass);
        return grid != nullptr && grid != quoteGrid && IsWindowVisible(grid);
    }, 30000)) << "no strength report";
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    ReportFonts fonts{Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
    ReportScreen screen(grid, fonts);
    const auto headings = {"3日强度(%)", "5日强度(%)", "10日强度(%)", "20日强度(%)"};
    std::string missing;
    int row = -1;
    bool valued = false;
    WaitUntil([&] {
        missing = MissingHeading(screen, headings);
        if (!missing.empty() || !screen.FindColumn("3日强度(%)"))
            return false;
        row = screen.FindRow("600000");
        valued = row >= 0 && InkBetween(screen.Pixels(), screen.ColumnLeft() - 40, screen.ColumnRight(), row);
        return valued;
    }, 60000);
    screen.Pixels().SaveAsPpm("PeltomarkEndToEndStrength.ppm");
    EXPECT_EQ("", missing) << "a strength heading is not drawn (see PeltomarkEndToEndStrength.ppm)";
    EXPECT_GE(row, 0) << "the share 600000 is not listed (see PeltomarkEndToEndStrength.ppm)";
    EXPECT_TRUE(valued) << "its 3日强度(%) cell is empty (see PeltomarkEndToEndStrength.ppm)";
}

}  // namespace
