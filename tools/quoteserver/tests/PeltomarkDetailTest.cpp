// End to end: F1 on the first row of Peltomark.exe's quote report opens the detail page on
// that stock's trades; its table asks the server for the day's ticks (0x0601) and shows them,
// read from the screen as the program draws them.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "PushLog.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr int16_t kHeadingFontId = 2005;
constexpr int16_t kFixedFontId = 2006;
constexpr int16_t kDataFontId = 2007;

bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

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

    CPublicData settings;
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
};

TEST_F(PeltomarkEndToEndDetail, F1OnTheFirstRowAsksForTheStocksTicksAndShowsThem)
{
    settings.LoadDefaults();
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000))
        << "the program shows no grid";
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<uint16_t> types = RequestTypes();
        return std::find(types.begin(), types.end(), 0x0201) != types.end() ||
               std::find(types.begin(), types.end(), 0x0203) != types.end();
    }, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    // The first data row, then F1.
    const LPARAM point = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(report, WM_LBUTTONUP, 0, point);
    PostMessageA(report, WM_KEYDOWN, VK_F1, 1);
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<uint16_t> types = RequestTypes();
        return std::find(types.begin(), types.end(), 0x0601) != types.end();
    }, 20000)) << "no tick request reached the server";
    HWND detail = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND grid : GridsOf(program.ProcessId()))
            if (grid != report)
                detail = grid;
        return detail != nullptr;
    }, 10000)) << "no detail table shows";
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(detail));
    ReportFonts fonts{Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
    ReportScreen screen(detail, fonts);
    // The day's last page ends with the closing trade.
    const bool shown = WaitUntil([&] { return screen.Capture() && screen.FindColumn("成交价") && screen.FindRow("15:00") >= 0; },
                                 15000);
    if (!shown)
        screen.Pixels().SaveAsPpm("PeltomarkEndToEndDetail.ppm");
    EXPECT_TRUE(screen.FindColumn("成交价")) << "no 成交价 heading (see PeltomarkEndToEndDetail.ppm)";
    EXPECT_GE(screen.FindRow("15:00"), 0) << "the closing trade is not listed (see PeltomarkEndToEndDetail.ppm)";
}

}  // namespace
