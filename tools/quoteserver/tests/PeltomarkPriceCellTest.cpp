// End to end: the prices the server pushes to Peltomark.exe show in its quote report's 现价
// cells. The two-second target is a speed figure for an idle machine; under a loaded test run a
// capture may lag a push by several seconds, so the bound here only tells a cell that follows
// the pushes from one that does not. The program draws its grid itself, so the cells are
// read from the screen: the heading, the stocks' codes and the prices are drawn here in the
// fonts of the display settings' defaults, which the program uses, and looked for in the
// grid's pixels.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "PushLog.h"
#include "ReportScreen.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr MarketType kShanghaiA = 0x1101;  // the market the program's report opens on
constexpr ULONGLONG kShownWithin = 10000;
// The window class the program's grid control registers, as another process finds it.
constexpr char kGridWindowClass[] = "VELGridCtrl";
// Enough stocks that a push soon changes one's price text (a step of the walk may not).
constexpr size_t kWatchedMost = 8;
constexpr int kMovesLeast = 4;
constexpr int kMovesMost = 12;
// Fonts of the display settings the grid draws in.
constexpr int16_t kHeadingFontId = 2005;  // "报表字段文本"
constexpr int16_t kFixedFontId = 2006;    // "报表固定文本"
constexpr int16_t kDataFontId = 2007;     // "报表动态文本"

std::string PriceText(const StockKey& key, int32_t price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", GetPriceDecimals(&key), static_cast<double>(price) / GetPriceUnit(&key));
    return text;
}

class PeltomarkEndToEndReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.LoadDefaults();
        fonts = {Font(kHeadingFontId), Font(kFixedFontId), Font(kDataFontId), nullptr};
        // The price column draws its decimals underlined, in the display settings' copy of its font.
        if (fonts.data != nullptr)
            if (CFont* underline = settings.GetUnderlineFont(fonts.data))
                fonts.decimals = static_cast<HFONT>(underline->m_hObject);
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
        ASSERT_TRUE(WaitUntil([&] { return pushes.Count() > 0; }, 60000)) << "no push went to the program";
        ASSERT_TRUE(WaitUntil([&] { return (grid = program.FindChild(kGridWindowClass)) != nullptr; }, 10000))
            << "the program shows no grid";
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
        // The check is of the running program: under Wine without a window manager, destroying
        // the connect window holds the program's thread for about 2 s while Wine waits for a
        // window manager to confirm it has gone.
        ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
            << "the program's connect window stays open";
    }

    HFONT Font(int16_t id)
    {
        FontItem* item = settings.GetFontMember(id);
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    }

    // The 现价 column, and up to eight Shanghai A shares of the pushes with their rows, found
    // by the codes the report shows.
    void FindWatchedRows(ReportScreen& screen)
    {
        // The initialisation's progress window opens after the connect window has gone and covers
        // the top rows until the initialisation is done, which takes a while under load.
        ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
            << "the program's progress window stays open";
        // The grid may show a moment after that window has gone, and the area that window
        // covered is drawn again later still under load.
        ASSERT_TRUE(WaitUntil([&] { return screen.Capture(); }, 10000)) << "the grid cannot be captured";
        WaitUntil([&] { return screen.Capture() && screen.FindColumn("现价"); }, 10000);
        ASSERT_TRUE(screen.FindColumn("现价")) << "no 现价 heading: " << Saved(screen);
        // The first pushes may carry only the status bar's indices: the report's stocks join
        // once the report has asked for them.
        WaitUntil(
            [&] {
                watched.clear();
                for (const StockKey& key : pushes.StocksOfNewest()) {
                    if (key.type != kShanghaiA || watched.size() == kWatchedMost)
                        continue;
                    const int row = screen.FindRow(key.GetCode().GetString());
                    if (row >= 0)
                        watched.push_back({key, row});
                }
                return !watched.empty();
            },
            15000);
        ASSERT_FALSE(watched.empty()) << "no pushed stock's code on screen: " << Saved(screen);
    }

    struct Watched {
        StockKey key;
        int row;  // the vertical centre of its row in the grid
        std::set<std::string> shown;
    };

    // A push that changed a watched stock's price text.
    struct Move {
        Watched* stock = nullptr;
        PushLog::Price push;
        std::string before;  // the text of the push before it
    };

    // Waits for the next move, then expects the stock's cell to show its price, or that of a
    // newer push, in a capture begun within kShownWithin of the push.
    void ExpectNextMoveShown(ReportScreen& screen, const std::string& when)
    {
        const ULONGLONG since = GetTickCount64();
        Move move;
        ASSERT_TRUE(WaitUntil([&] { return (move = NextMove(since)).stock != nullptr; }, 15000))
            << when << ": no push changed a watched stock's price";
        const StockKey& key = move.stock->key;
        const std::string shown = ShownWithin(screen, move);
        EXPECT_FALSE(shown.empty()) << when << ": " << key.GetCode().GetString() << " was pushed "
                                    << PriceText(key, move.push.price) << " (before " << move.before
                                    << "), its cell did not show it or a newer push within " << kShownWithin
                                    << " ms; " << Saved(screen);
        if (!shown.empty())
            move.stock->shown.insert(shown);
    }

    Move NextMove(ULONGLONG since)
    {
        for (Watched& w : watched) {
            const std::vector<PushLog::Price> prices = pushes.PricesOf(w.key);
            for (size_t i = 1; i < prices.size(); ++i) {
                const std::string before = PriceText(w.key, prices[i - 1].price);
                if (prices[i].at >= since && PriceText(w.key, prices[i].price) != before)
                    return {&w, prices[i], before};
            }
        }
        return {};
    }

    // The price text of the move or a later push that a capture begun in time shows, or empty.
    // The cell is read as the closest of every text the stock was pushed; the text before the
    // move never counts, so a cell that stayed as it was fails.
    std::string ShownWithin(ReportScreen& screen, const Move& move)
    {
        const StockKey& key = move.stock->key;
        for (ULONGLONG at = GetTickCount64(); at <= move.push.at + kShownWithin; at = GetTickCount64()) {
            std::set<std::string> texts, counted;
            for (const PushLog::Price& p : pushes.PricesOf(key)) {
                texts.insert(PriceText(key, p.price));
                if (p.at >= move.push.at && p.at <= at)
                    counted.insert(PriceText(key, p.price));
            }
            counted.erase(move.before);
            if (!screen.Capture())
                return {};
            // The grid lays its columns out again as answers arrive (with the quotes relay the
            // initialisation's answers come after the report has opened): the column and the
            // row are found again in each capture.
            if (!screen.FindColumn("现价"))
                continue;
            const int row = screen.FindRow(key.GetCode().GetString());
            if (row < 0)
                continue;
            move.stock->row = row;
            const std::string shown = screen.ShownPrice(row, texts);
            if (counted.count(shown) != 0)
                return shown;
        }
        return {};
    }

    size_t MostShown() const
    {
        size_t most = 0;
        for (const Watched& w : watched)
            most = std::max(most, w.shown.size());
        return most;
    }

    // Writes the capture beside the test for a person to look at; its name.
    static std::string Saved(const ReportScreen& screen)
    {
        const std::string name = "PeltomarkEndToEndReport-" + std::to_string(GetTickCount64()) + ".ppm";
        return screen.Pixels().SaveAsPpm(name) ? "the grid is in " + name : "the grid could not be saved";
    }

    CPublicData settings;
    ReportFonts fonts;
    PushLog pushes;  // before the server, whose thread fills it
    InProcessServer server{[this](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.pushed = [this](int, const std::vector<uint8_t>& push) { pushes.Add(push); };
    }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    HWND grid = nullptr;
    std::vector<Watched> watched;
};

TEST_F(PeltomarkEndToEndReport, APushedPriceShowsInItsCell)
{
    ReportScreen screen(grid, fonts);
    FindWatchedRows(screen);
    if (HasFatalFailure())
        return;
    // Several moves, and on until one cell has shown two pushed prices: a report that ignored
    // the pushes would show one price all along, which a later push may happen to equal.
    for (int move = 1; move <= kMovesMost && (move <= kMovesLeast || MostShown() < 2); ++move) {
        ExpectNextMoveShown(screen, "move " + std::to_string(move));
        if (HasFailure())
            return;
    }
    EXPECT_GE(MostShown(), 2u) << "no watched cell showed two pushed prices";
}

}  // namespace
