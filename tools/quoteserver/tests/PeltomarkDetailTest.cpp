// End to end: F1 on the first row of Peltomark.exe's quote report opens the detail page on
// that stock's trades; its table asks the server for the day's ticks (0x0601) and shows them,
// read from the screen as the program draws them. F2 shows the price distribution table with
// its bars, which the server's pushes keep moving.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "PushLog.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr int16_t kHeadingFontId = 2005;
constexpr int16_t kFixedFontId = 2006;
constexpr int16_t kDataFontId = 2007;

// Every visible grid window of the process.
std::vector<HWND> GridsOf(DWORD process)
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND top, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            if (owner != s->process)
                return TRUE;
            EnumChildWindows(
                top,
                [](HWND child, LPARAM lp2) -> BOOL {
                    char name[64] = {};
                    GetClassNameA(child, name, sizeof name);
                    if (std::string(name) == kGridWindowClass && IsWindowVisible(child))
                        reinterpret_cast<Search*>(lp2)->found.push_back(child);
                    return TRUE;
                },
                lp);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class PeltomarkEndToEndDetail : public ::testing::Test {
protected:
    HFONT Font(int16_t id)
    {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    }
    std::vector<uint16_t> RequestTypes()
    {
        std::vector<uint16_t> types;
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                types.insert(types.end(), s.requestTypes.begin(), s.requestTypes.end());
        return types;
    }

    // Starts the program on the server, presses key on the quote report's first data row and
    // answers the detail table's grid window once it shows; null when something failed.
    HWND OpenDetail(WPARAM key)
    {
        settings.LoadDefaults();
        EXPECT_TRUE(server.Started());
        std::string error;
        EXPECT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
        if (!program.Start(folder.Path()))
            return nullptr;
        HWND report = nullptr;
        if (!WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000)) {
            ADD_FAILURE() << "the program shows no grid";
            return nullptr;
        }
        if (!WaitUntil([&] {
                const std::vector<uint16_t> types = RequestTypes();
                return std::find(types.begin(), types.end(), 0x0201) != types.end() ||
                       std::find(types.begin(), types.end(), 0x0203) != types.end();
            }, 30000)) {
            ADD_FAILURE() << "the quote report asked for nothing";
            return nullptr;
        }
        if (!WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
            return nullptr;
        const LPARAM point = MAKELPARAM(40, 27 + 10);
        PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageA(report, WM_LBUTTONUP, 0, point);
        PostMessageA(report, WM_KEYDOWN, key, 1);
        if (!WaitUntil([&] {
                const std::vector<uint16_t> types = RequestTypes();
                return std::find(types.begin(), types.end(), 0x0601) != types.end();
            }, 30000)) {
            ADD_FAILURE() << "no tick request reached the server";
            return nullptr;
        }
        HWND detail = nullptr;
        if (!WaitUntil([&] {
                for (HWND grid : GridsOf(program.ProcessId()))
                    if (grid != report)
                        detail = grid;
                return detail != nullptr;
            }, 30000)) {
            ADD_FAILURE() << "no detail table shows";
            return nullptr;
        }
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(detail));
        return detail;
    }

    CPublicData settings;
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
};

TEST_F(PeltomarkEndToEndDetail, F1OnTheFirstRowAsksForTheStocksTicksAndShowsThem)
{
    HWND detail = OpenDetail(VK_F1);
    ASSERT_NE(nullptr, detail);
    ReportFonts fonts{Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
    ReportScreen screen(detail, fonts);
    // The day's last page ends with the closing trade.
    const bool shown = WaitUntil([&] { return Uncovered(detail) && screen.Capture() && screen.FindColumn("成交价") && screen.FindRow("15:00") >= 0; },
                                 30000);
    if (!shown)
        screen.Pixels().SaveAsPpm("PeltomarkEndToEndDetail.ppm");
    EXPECT_TRUE(screen.FindColumn("成交价")) << "no 成交价 heading (see PeltomarkEndToEndDetail.ppm)";
    EXPECT_GE(screen.FindRow("15:00"), 0) << "the closing trade is not listed (see PeltomarkEndToEndDetail.ppm)";
}

// Pixels of a strong red or green in the band, as the bars' gradients keep them.
int CountBarPixels(const ScreenPixels& pixels, int left, int right, int top, bool red)
{
    int count = 0;
    for (int y = top; y < pixels.Height(); ++y)
        for (int x = std::max(0, left); x < std::min(right, pixels.Width()); ++x) {
            const uint32_t c = pixels.At(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (red ? (r > 150 && g < 110 && b < 110) : (g > 150 && r < 110 && b < 110))
                ++count;
        }
    return count;
}

TEST_F(PeltomarkEndToEndDetail, F2ShowsThePriceTableWithBarsThatThePushesMove)
{
    HWND detail = OpenDetail(VK_F2);
    ASSERT_NE(nullptr, detail);
    ReportFonts fonts{Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
    ReportScreen screen(detail, fonts);
    const bool shown = WaitUntil([&] {
        return Uncovered(detail) && screen.Capture() && screen.FindColumn("外 盘") &&
               CountBarPixels(screen.Pixels(), screen.ColumnLeft(), screen.Pixels().Width(), 30, true) > 50;
    }, 30000);
    if (!shown)
        screen.Pixels().SaveAsPpm("PeltomarkEndToEndPriceTable.ppm");
    ASSERT_TRUE(shown) << "no 外 盘 column with bars (see PeltomarkEndToEndPriceTable.ppm)";
    EXPECT_TRUE(screen.FindColumn("分手"));
    // The levels change as the server's pushes come in: once the table has settled, what it
    // shows after two more pushes differs.
    Sleep(1500);
    ASSERT_TRUE(WaitUntil([&] { return Uncovered(detail) && screen.Capture(); }, 30000));
    const std::vector<uint32_t> before = AllPixels(screen.Pixels());
    const int pushesBefore = server.Server().Pushes();
    ASSERT_TRUE(WaitUntil([&] { return server.Server().Pushes() >= pushesBefore + 2; }, 30000))
        << "the server pushed nothing meanwhile";
    // The pushes cross two processes and a repaint: a loaded machine may take a while.
    const bool moved = WaitUntil([&] { return Uncovered(detail) && screen.Capture() && AllPixels(screen.Pixels()) != before; }, 30000);
    if (!moved)
        screen.Pixels().SaveAsPpm("PeltomarkEndToEndPriceTable.ppm");
    EXPECT_TRUE(moved) << "the price table did not change with the pushes";
}

}  // namespace
