// End to end: Peltomark.exe, started on a folder that holds the market already (as the run
// command's folder does), logs in to the server; the server then goes and comes back on its
// port over the same data, once with the same market check words and once with new ones.
// After the new login the quote report shows the same rows again, with the prices the new
// server pushes, and the frame's bars and page tabs stand as they stood before.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "PushLog.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr MarketType kShanghaiA = 0x1101;  // the market the report opens on
constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr size_t kWatchedMost = 6;
constexpr int16_t kHeadingFontId = 2005;
constexpr int16_t kFixedFontId = 2006;
constexpr int16_t kDataFontId = 2007;
// The default settings the program ships in its Setting folder: the title strip's buttons,
// the page tabs and the report tabs.
const char* const kShippedSettings[] = {"AdvanceFile.cfg", "TopTitleButton.cfg", "WindowTab.ini", "title_LeftRight.bmp",
                                        "title_Mid.bmp"};

std::string PriceText(const StockKey& key, int32_t price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", GetPriceDecimals(&key), static_cast<double>(price) / GetPriceUnit(&key));
    return text;
}

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// The frame's own windows: the main window's children and the MDI client's children that
// are not pages, each with its class, place and visibility. The bars, the title strip and
// the page tabs are among them.
using FrameWindow = std::tuple<std::string, LONG, LONG, LONG, LONG, bool>;

void AddChildren(HWND parent, HWND main, std::set<FrameWindow>& out, HWND* client)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
            continue;
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        RECT rect = {};
        GetWindowRect(w, &rect);
        POINT at = {rect.left, rect.top};
        ScreenToClient(main, &at);
        out.insert({name, at.x, at.y, rect.right - rect.left, rect.bottom - rect.top, IsWindowVisible(w) != 0});
        if (client != nullptr && lstrcmpiA(name, "MDIClient") == 0)
            *client = w;
    }
}

std::set<FrameWindow> FrameWindows(HWND main)
{
    std::set<FrameWindow> out;
    HWND client = nullptr;
    AddChildren(main, main, out, &client);
    if (client != nullptr)
        AddChildren(client, main, out, nullptr);
    return out;
}

std::string Describe(const std::set<FrameWindow>& windows)
{
    std::string text;
    for (const auto& [name, x, y, w, h, shown] : windows)
        text += name + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                std::to_string(h) + (shown ? "" : " hidden") + "\n";
    return text;
}

class PeltomarkEndToEndRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.LoadDefaults();
        fonts = {Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
        if (fonts.data != nullptr)
            if (CFont* underline = settings.GetUnderlineFont(fonts.data))
                fonts.decimals = static_cast<HFONT>(underline->m_hObject);
        // The program's folder holds the server's market before the first login.
        PeltomarkProgram::CopyTree(DemoFolder() + "InitDat\\", folder.File("InitDat\\"));
        StartServer(0, 0);
        ASSERT_TRUE(server->Started());
        std::string error;
        ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server->Port(), error)) << error;
        for (const char* name : kShippedSettings)
            ASSERT_TRUE(CopyFileA((BinFolder() + "Setting\\" + name).c_str(), folder.File(std::string("Setting\\") + name).c_str(),
                                  FALSE))
                << name;
        ASSERT_TRUE(program.Start(folder.Path()));
    }

    void TearDown() override { server.reset(); }

    HFONT Font(int16_t id)
    {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    }

    void StartServer(uint16_t port, uint32_t checkWordChange)
    {
        server = std::make_unique<InProcessServer>([this, port, checkWordChange](QuoteServerConfig& c) {
            c.acceptAny = true;
            c.port = port;
            c.checkWordChange = checkWordChange;
            c.pushed = [this](int, const std::vector<uint8_t>& push) { pushes.Add(push); };
        });
    }

    bool AskedForQuotes()
    {
        for (const QuoteServer::SessionInfo& s : server->Server().Sessions())
            if (s.loggedIn)
                for (uint16_t type : s.requestTypes)
                    if (type == 0x0201 || type == 0x0203)
                        return true;
        return false;
    }

    // Once the program has logged in and its report asked: its grid, main window and bars.
    void AwaitReport(const char* when)
    {
        ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(); }, 60000)) << when << ": the report asked for no quotes";
        ASSERT_TRUE(WaitUntil([&] { return (grid = program.FindChild(kGridWindowClass)) != nullptr; }, 10000))
            << when << ": the program shows no grid";
        ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
            << when << ": the program's connect or progress window stays open";
        main = GetAncestor(grid, GA_ROOT);
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    }

    // The Shanghai A shares the server pushes whose codes the report shows, with their rows.
    std::vector<std::pair<StockKey, int>> ShownStocks(ReportScreen& screen)
    {
        std::vector<std::pair<StockKey, int>> shown;
        if (!screen.Capture() || !screen.FindColumn("现价"))
            return shown;
        for (const StockKey& key : pushes.StocksOfNewest()) {
            if (key.type != kShanghaiA || shown.size() == kWatchedMost)
                continue;
            const int row = screen.FindRow(key.GetCode().GetString());
            if (row >= 0)
                shown.push_back({key, row});
        }
        return shown;
    }

    // Whether a shown stock's 现价 cell holds a price the server pushed after the time.
    bool ShowsPushedPrice(ReportScreen& screen, const std::vector<std::pair<StockKey, int>>& stocks, ULONGLONG since)
    {
        if (!screen.Capture())
            return false;
        for (const auto& [key, row] : stocks) {
            std::set<std::string> texts, after;
            for (const PushLog::Price& p : pushes.PricesOf(key)) {
                texts.insert(PriceText(key, p.price));
                if (p.at >= since)
                    after.insert(PriceText(key, p.price));
            }
            const std::string cell = screen.ShownPrice(row, texts);
            if (!cell.empty() && after.count(cell) != 0)
                return true;
        }
        return false;
    }

    static std::string Saved(const ReportScreen& screen, const char* when)
    {
        const std::string name = std::string("PeltomarkEndToEndRestart-") + when + "-" + std::to_string(GetTickCount64()) + ".ppm";
        return screen.Pixels().SaveAsPpm(name) ? "the grid is in " + name : "the grid could not be saved";
    }

    void RestartKeepsTheReportAndTheBars(uint32_t checkWordChange)
    {
        AwaitReport("first login");
        if (HasFatalFailure())
            return;
        ReportScreen screen(grid, fonts);
        std::vector<std::pair<StockKey, int>> before;
        ASSERT_TRUE(WaitUntil([&] { return !(before = ShownStocks(screen)).empty(); }, 20000))
            << "no pushed stock's code on the report: " << Saved(screen, "before");
        // The initialisation's windows have gone and the page has settled.
        WaitUntil([] { return false; }, 1500);
        const std::set<FrameWindow> bars = FrameWindows(main);

        const uint16_t port = server->Port();
        server.reset();  // the sessions end as when the server dies
        WaitUntil([] { return false; }, 2000);
        StartServer(port, checkWordChange);
        ASSERT_TRUE(server->Started()) << "the server starts again on its port";
        const ULONGLONG restarted = GetTickCount64();
        AwaitReport("after the restart");
        if (HasFatalFailure())
            return;
        EXPECT_EQ(grid, program.FindChild(kGridWindowClass));

        // The same rows, with the new server's prices.
        std::vector<std::pair<StockKey, int>> after;
        WaitUntil([&] { return (after = ShownStocks(screen)).size() >= before.size(); }, 20000);
        ASSERT_FALSE(after.empty()) << "the report shows none of its stocks after the new login: " << Saved(screen, "after");
        for (const auto& [key, row] : before) {
            bool found = false;
            for (const auto& shown : after)
                found = found || (shown.first == key && shown.second == row);
            EXPECT_TRUE(found) << key.GetCode().GetString() << " is no longer in its row";
        }
        EXPECT_TRUE(WaitUntil([&] { return ShowsPushedPrice(screen, after, restarted); }, 20000))
            << "no row shows a price the new server pushed: " << Saved(screen, "prices");
        // One row of each bar, the page tabs in place: the frame stands as before.
        WaitUntil([&] { return FrameWindows(main) == bars; }, 5000);
        EXPECT_EQ(Describe(bars), Describe(FrameWindows(main)));
    }

    CPublicData settings;
    ReportFonts fonts;
    PushLog pushes;  // before the server, whose thread fills it
    MarketTempFolder folder;
    std::unique_ptr<InProcessServer> server;
    PeltomarkProgram program;
    HWND grid = nullptr;
    HWND main = nullptr;
};

TEST_F(PeltomarkEndToEndRestart, AfterTheServerComesBackTheReportListsItsRowsWithTheNewPricesAndTheBarsStay)
{
    RestartKeepsTheReportAndTheBars(0);
}

TEST_F(PeltomarkEndToEndRestart, AServerThatComesBackWithNewMarketCheckWordsLeavesTheReportAndTheBarsAsTheyWere)
{
    RestartKeepsTheReportAndTheBars(0x5A5A);
}

}  // namespace
