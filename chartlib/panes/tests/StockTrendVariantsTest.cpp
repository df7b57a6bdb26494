// The minute pane's variants: overlaid securities, the past-day and multi-day charts, the tick
// chart and the information mines, with mutated answers of each.
#include <gtest/gtest.h>
#include <random>
#include "StockTrendFixture.h"
#include "StockTrendPackets.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/PacketBytes.h"

namespace {

struct Box {
    std::string text, caption;
};
// The list is a function-local static because the message box hook set in SetUp is a lambda
// without captures and can reach nothing but globals. It outlives a test, so SetUp clears it.
std::vector<Box>& Boxes()
{
    static std::vector<Box> boxes;
    return boxes;
}

struct DayMinute {
    int32_t price;
    uint32_t volume;
    float average = 0;
};

// A history answer: the day head from +16 (date, previous close, open), n records from +140.
std::vector<uint8_t> History(int32_t requester, const StockKey& key, int32_t date, int32_t close, int32_t open,
                             const std::vector<DayMinute>& minutes, uint16_t type = 0x304)
{
    // Each record takes 20 bytes, of which price, volume and average fill the first 12; ten
    // minutes give 140 + 200 = 340 bytes. The count at +136 is a 16-bit value.
    auto p = Head(type, requester, key, 0, 140 + 20 * minutes.size());
    Put(p, 16, date);
    Put(p, 20, close);
    Put(p, 24, open);
    Put(p, 136, static_cast<int16_t>(minutes.size()));
    for (size_t i = 0; i < minutes.size(); ++i) {
        Put(p, 140 + 20 * i, minutes[i].price);
        Put(p, 144 + 20 * i, minutes[i].volume);
        Put(p, 148 + 20 * i, minutes[i].average);
    }
    return p;
}

// The volumes are running totals, 100, 200, 300 and so on, so a pane that takes differences gets
// 100 for each later minute.
std::vector<DayMinute> Flat(int n, int32_t price)
{
    std::vector<DayMinute> out;
    for (int i = 0; i < n; ++i)
        out.push_back({price, static_cast<uint32_t>(100 * (i + 1))});
    return out;
}

// A tick answer: open at +40, n trades of {minute, price, cumulative volume} from +156.
std::vector<uint8_t> Ticks(int32_t requester, const StockKey& key, int n)
{
    // Trade j belongs to minute j / 10 and brings the total to 10 * (j + 1), so each trade is
    // worth 10. For n = 500 the last total is 5000, the base for the pushed trade in
    // TickAnswerAndPushedTrades.
    auto p = Head(0x305, requester, key, 1, 156 + 24 * static_cast<size_t>(n));
    Put(p, 40, int32_t{1000});
    Put(p, 152, int32_t{n});
    for (int j = 0; j < n; ++j) {
        Put(p, 156 + 24 * static_cast<size_t>(j), int32_t{j / 10});
        Put(p, 160 + 24 * static_cast<size_t>(j), int32_t{1000 + j % 7});
        Put(p, 164 + 24 * static_cast<size_t>(j), static_cast<uint32_t>(10 * (j + 1)));
    }
    return p;
}

// Copies request i out of the batch with its recorded length, so that a test can check the size
// before it reads single fields.
std::vector<uint8_t> Request(const DispatchArgs& batch, size_t i)
{
    return std::vector<uint8_t>(batch.packets[i], batch.packets[i] + batch.lengths[i]);
}

// A host that records instead of showing anything: the first item's text of each popup menu, and
// the command and hint of each ChartCommand. Tests preset the menu's answer in chosen.
class MenuHost : public PlainHost {
public:
    using PlainHost::PlainHost;
    int ShowPopupMenu(HMENU menu, int, int, HWND, UINT, int, int) override
    {
        // The text is read during the call, while the menu handle is still valid, and kept as a
        // copy.
        char text[128] = {};
        ::GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
        menuTexts.push_back(text);
        return chosen;
    }
    int ChartCommand(int command, LPARAM param) override
    {
        // The parameter is taken as an InfoMineHint for whatever command arrives, so a pane under
        // this host may send no command with another kind of parameter. Title and text are copied
        // and joined with a bar, which lets one comparison check both.
        const auto* hint = reinterpret_cast<const InfoMineHint*>(param);
        commands.push_back(command);
        hints.push_back(std::string(hint->title) + "|" + hint->text);
        return 1;
    }
    // Returned as the picked command; 0 stands until a test sets another value.
    int chosen = 0;
    std::vector<std::string> menuTexts, hints;
    std::vector<int> commands;
};

// Adds to the base fixture a message box recorder, a second market and the recording host. The
// hooks and the overlay selection are shared by the whole process, so SetUp and TearDown have to
// put them back around each test.
class StockTrendVariantsTest : public StockTrendTest {
protected:
    void SetUp() override
    {
        StockTrendTest::SetUp();
        Boxes().clear();
        SetPaneMessageBox([](HWND, const char* text, const char* caption, UINT) {
            // A null caption is stored as an empty string, since a std::string must not be built
            // from a null pointer.
            Boxes().push_back({text, caption != nullptr ? caption : ""});
            return IDOK;
        });
        // A security of another market with the code of a Shanghai one.
        RegisterMarketInfo(BuildMarket(0x2100, 20240305, {{"港股", 0x2101, 1000, 3, {{"600000", "同码港股", "TMGG", 100}}}}));
        menuHost.SetDataObject(&data);
        // Overlays are numbered from 0, so -1 selects none. Without this the Select(0) of one test
        // would carry over into the next.
        CDrawTOverlayTrend::Select(-1);
    }
    void TearDown() override
    {
        // The hooks are withdrawn before the base class tears down, so that nothing in its
        // teardown or in a later test calls into this test's replacements.
        SetPaneMessageBox(nullptr);
        SetInfoMinePluginSource(nullptr);
        SetInfoServiceSequence(-1);
        StockTrendTest::TearDown();
    }
    StockEntry* SameCode() { return Find(0x2101, "600000"); }
    // Compares addresses and reads nothing through the pointer, because one test asks about an
    // overlay that has just been removed.
    static int FigureListHas(const CCutStockTrend& pane, const CZqBase* figure)
    {
        for (INT_PTR i = 0; i < pane.figures.GetSize(); ++i)
            if (pane.figures.GetAt(i) == figure)
                return 1;
        return 0;
    }
    MenuHost menuHost{CRect(0, 0, 400, 200)};
};

// --- overlays

// The colour item of overlay n: item n + 7, else the default one.
const ColorItem* OverlayItem(int n)
{
    // The expected item is worked out with the same fallback as the rule under test, so the checks
    // hold whether or not the colour table has the items. Overlay 0 takes item 7 and overlay 2
    // takes item 9.
    const ColorItem* item = GetPublicData()->FindColorItem(static_cast<int16_t>(n + 7));
    return item != nullptr ? item : GetPublicData()->FindColorItem(30);
}

TEST_F(StockTrendVariantsTest, OverlaysAreLimitedButTheCompareSecurityPasses)
{
    auto pane = MakePane(Stock());
    EXPECT_EQ(nullptr, pane->AddOverlay(Stock(), &host)) << "the own security";
    EXPECT_TRUE(Boxes().empty()) << "refused silently";

    // Set before the first overlay, because a compare security changes the limit: two others are
    // admitted beside it, and the third place stays free for the security itself.
    // RemovingRenumbersAndDeleteClearsEverything sets none and gets three overlays in.
    pane->compareStock = Index();
    CDrawTOverlayTrend* first = pane->AddOverlay(Find(0x1101, "600004"), &host);
    ASSERT_NE(nullptr, first);
    // A repeated security returns the existing figure and uses up no place; the futures security
    // still fits as the second.
    EXPECT_EQ(first, pane->AddOverlay(Find(0x1101, "600004"), &host)) << "one figure per security";
    CDrawTOverlayTrend* second = pane->AddOverlay(Futures(), &host);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, pane->AddOverlay(Forex(), &host)) << "two besides a compare security";
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("超出最大叠加支数，不能再叠加！", Boxes()[0].text);
    EXPECT_EQ("叠加提示", Boxes()[0].caption);
    CDrawTOverlayTrend* compare = pane->AddOverlay(Index(), &host);
    ASSERT_NE(nullptr, compare) << "the compare security itself is not limited";
    EXPECT_EQ(3u, pane->overlays.size());
    // The order of adding gives the numbers 0, 1 and 2, and the number in turn picks the line
    // colour.
    const CDrawTOverlayTrend* all[] = {first, second, compare};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(n, all[n]->overlayNumber);
        EXPECT_EQ(OverlayItem(n), all[n]->lineColour);
        EXPECT_EQ(1, FigureListHas(*pane, all[n]));
        EXPECT_NE(0u, all[n]->GetStyle() & 0x40000);
    }
}

TEST_F(StockTrendVariantsTest, RemovingRenumbersAndDeleteClearsEverything)
{
    auto pane = MakePane(Stock());
    // Must be set before the first AddOverlay, since that call is what switches the scale.
    pane->scaleMode = kTrendScaleTenPercent;
    CDrawTOverlayTrend* a = pane->AddOverlay(Find(0x1101, "600004"), &host);
    EXPECT_EQ(kTrendScaleAuto, pane->scaleMode) << "the first overlay leaves the fixed ten percent";
    CDrawTOverlayTrend* b = pane->AddOverlay(Futures(), &host);
    CDrawTOverlayTrend* c = pane->AddOverlay(Forex(), &host);
    ASSERT_TRUE(a && b && c);
    // With 0 and a security the call removes that security's overlay, whatever is selected.
    // Overlay c then moves from number 2 to 1 and has to change its colour with it.
    pane->RemoveOverlays(0, Futures(), 0);
    ASSERT_EQ(2u, pane->overlays.size());
    EXPECT_EQ(nullptr, pane->FindOverlay(Futures()->key));
    EXPECT_EQ(1, c->overlayNumber);
    EXPECT_EQ(OverlayItem(1), c->lineColour);
    EXPECT_EQ(0, FigureListHas(*pane, b)) << "out of the figure list and deleted";

    // The menu over the selected overlay's title removes that one only.
    pane->titleEnd = 390;
    // Selects a, which has number 0. The call with 1 and no security goes by this selection, so c
    // is left and moves from number 1 to 0.
    CDrawTOverlayTrend::Select(0);
    pane->RemoveOverlays(1, nullptr, 0);
    ASSERT_EQ(1u, pane->overlays.size());
    EXPECT_EQ(c, pane->overlays[0].second);
    EXPECT_EQ(0, c->overlayNumber);

    // The index has no overlay here, which shows that the key also drops a compare security that
    // is merely remembered.
    pane->compareStock = Index();
    EXPECT_EQ(1, pane->OnKeyDown(VK_DELETE, 1, 0, &host));
    EXPECT_TRUE(pane->overlays.empty());
    EXPECT_EQ(nullptr, pane->compareStock);
}

TEST_F(StockTrendVariantsTest, TheRightClickMenuRemovesTheOverlayUnderIt)
{
    // Built directly instead of through MakePane, because the pane has to talk to menuHost for the
    // menu to be recorded and answered.
    auto pane = std::make_unique<CCutStockTrend>(nullptr, CRect(0, 0, 400, 200), &menuHost, 0, Stock());
    CDrawTOverlayTrend* a = pane->AddOverlay(Find(0x1101, "600004"), &menuHost);
    CDrawTOverlayTrend* b = pane->AddOverlay(Futures(), &menuHost);
    ASSERT_TRUE(a && b);
    // The layout comes first because the click position is derived from the plot rectangle of the
    // overlay's painter.
    pane->Layout(&menuHost.drawRect, &menuHost, 0);
    const RECT plot = b->GetPainter() != nullptr ? b->GetPainter()->GetPlotRect() : RECT{};
    pane->titleEnd = static_cast<int16_t>(plot.right - 2);
    // The command the fake menu reports as picked; the pane answers it by removing the overlay
    // under the click.
    menuHost.chosen = 28722;
    // The last overlay's item ends at the title end.
    ASSERT_EQ(1, pane->OnRButtonUp(0, pane->titleEnd - 3, plot.top + 5, 0, 0));
    ASSERT_EQ(1u, menuHost.menuTexts.size());
    EXPECT_EQ("删除叠加\t(Del键删除所有叠加)", menuHost.menuTexts[0]);
    ASSERT_EQ(1u, pane->overlays.size());
    // The click three pixels left of the title end falls on b, the last one added, so a remains.
    EXPECT_EQ(a, pane->overlays[0].second);
}

TEST_F(StockTrendVariantsTest, OverlayAnswersGoByRequesterAndFullKey)
{
    // The pane shows a third security, because both securities with the code 600000 are to be
    // overlaid and a pane refuses its own.
    auto pane = MakePane(Find(0x1101, "600004"));
    // Gives the overlay a previous close that differs from every price in the answer, so the value
    // at minute 0 shows where it came from.
    SameCode()->previousClose = 500;
    CDrawTOverlayTrend* shanghai = pane->AddOverlay(Stock(), &host);
    CDrawTOverlayTrend* other = pane->AddOverlay(SameCode(), &host);
    ASSERT_TRUE(shanghai && other);
    EXPECT_NE(shanghai, other) << "one code in two markets: two overlays";
    EXPECT_EQ(other, pane->FindOverlay(SameCode()->key));

    // The overlay's own answer: a falling cumulative volume counts nothing.
    auto answer = DayChart(other->id, SameCode()->key, 0, {{0, 0}, {510, 100}, {520, 50}, {0, 0}}, 0, 0x302);
    // Four minutes are traced: minute 0 has no price and takes 500, minutes 1 and 2 take 510 and
    // 520, and minute 3 has no price and repeats 520. At minute 2 the total falls from 100 to 50,
    // so its volume is 0 and the average stays at 510, although the price is 520.
    ASSERT_EQ(1, Deliver(*pane, answer));
    ASSERT_EQ(4, other->overlayCount);
    EXPECT_EQ(500, PointPrice(other->overlayPrices, 0)) << "no open: the previous close";
    EXPECT_EQ(510, PointPrice(other->overlayPrices, 1));
    EXPECT_EQ(520, PointPrice(other->overlayPrices, 2));
    EXPECT_EQ(520, PointPrice(other->overlayPrices, 3));
    EXPECT_EQ(0, other->overlayVolumes[2]);
    EXPECT_EQ(510, other->overlayAverages[2]);
    // The Shanghai overlay has the same code but another market in its key, so it must stay empty.
    EXPECT_EQ(0, shanghai->overlayCount);

    // The same answer from another requester is no overlay's: the pane has no use for it either.
    answer = DayChart(shanghai->id, SameCode()->key, 0, {{600, 10}}, 0, 0x302);
    EXPECT_EQ(0, Deliver(*pane, answer));
    EXPECT_EQ(4, other->overlayCount);
    // A 0x302 the pane asked for is its own day chart.
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, pane->stock->key, 0, {{800, 10}, {810, 20}}, 0, 0x302)));
    EXPECT_EQ(2, pane->pointCount);

    // A pushed quote for minute 6 while 4 are filled: 4 and 5 copy minute 3.
    // Overlays without a day chart yet end the pass: the Shanghai one goes first.
    pane->RemoveOverlays(0, Stock(), 0);
    // The pane goes on with the quote (not its own security's: nothing for it).
    EXPECT_EQ(0, Deliver(*pane, PushedQuote(SameCode()->key, 6, 530, 160)));
    EXPECT_EQ(7, other->overlayCount);
    EXPECT_EQ(520, PointPrice(other->overlayPrices, 5));
    EXPECT_EQ(0, other->overlayVolumes[5]);
    EXPECT_EQ(530, PointPrice(other->overlayPrices, 6));
    EXPECT_EQ(60, other->overlayVolumes[6]);
}

TEST_F(StockTrendVariantsTest, CompareSecurityIsKeptAcrossAChangeOfSecurity)
{
    auto pane = MakePane(Stock());
    ASSERT_NE(nullptr, pane->AddOverlay(Futures(), &host));
    // Called before the change of security: the overlay goes, but its security stays in
    // compareStock. AddCompareStock turns it back into an overlay after SetStock and empties the
    // field, so a second call would have nothing left to add.
    pane->KeepCompareStock(Futures());
    EXPECT_EQ(Futures(), pane->compareStock);
    EXPECT_TRUE(pane->overlays.empty());
    pane->SetStock(Find(0x1101, "600004"));
    pane->AddCompareStock(nullptr);
    ASSERT_EQ(1u, pane->overlays.size());
    EXPECT_EQ(Futures()->key, pane->overlays[0].first);
    EXPECT_EQ(nullptr, pane->compareStock);
}

// --- past days and the multi-day chart

TEST_F(StockTrendVariantsTest, ThreeDaysRequestTwoPastDaysAndStitchThem)
{
    auto pane = MakePane(Stock(), 48, kTrendTickChart);
    // The command for three days sets pastDays to 2, since the current day is not counted, and
    // replaces the tick chart style with the multi-day one.
    pane->OnChartCommand(30148);
    EXPECT_EQ(2, pane->pastDays);
    EXPECT_EQ(0u, pane->style & kTrendTickChart);
    ASSERT_NE(0u, pane->style & kTrendMultiDay);
    DispatchArgs batch(4);
    ASSERT_EQ(3, pane->AppendHistoryRequests(&batch, 4));
    // The days are sent as offsets from the current one and not as dates.
    const int32_t days[] = {0, -1, -2};  // the current day first: it came from the tick chart
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<uint8_t> r = Request(batch, i);
        ASSERT_EQ(40u, r.size());
        EXPECT_EQ(0x304, ValueAt<uint16_t>(r.data(), 0));
        EXPECT_EQ(pane->id, ValueAt<int32_t>(r.data(), 4));
        EXPECT_EQ(2, ValueAt<int16_t>(r.data(), 16));
        EXPECT_EQ(Stock()->key, ValueAt<StockKey>(r.data(), 20));
        EXPECT_EQ(days[i], ValueAt<int32_t>(r.data(), 28));
        // The base is moved by 32 and the offset is 4, so this reads bytes 36 to 39, the last four
        // of the request.
        EXPECT_EQ(0, ValueAt<int32_t>(r.data() + 32, 4));
    }
    // One day's share of the slots. With p slots a day, 1 March fills 0 to p - 1, 4 March fills p
    // to 2p - 1, and the current day starts at 2p.
    const int p = pane->pointsPerDay;
    // The newer past day is delivered first, yet the records end up with the oldest at index 0:
    // the position follows the date and not the order of arrival.
    ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, 20240304, 990, 995, Flat(p, 1004))));
    ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, 20240301, 980, 985, Flat(p, 1001))));
    ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, 0, 1000, 1000, Flat(10, 1005))));
    EXPECT_EQ(3 * p, pane->pointCapacity);
    ASSERT_EQ(2, pane->pastDayRecords.GetSize());
    EXPECT_EQ(20240301, pane->pastDayRecords.GetAt(0)->date);
    EXPECT_EQ(20240304, pane->pastDayRecords.GetAt(1)->date);
    EXPECT_EQ(1001, PointPrice(pane->Points(), 0));
    EXPECT_EQ(1004, PointPrice(pane->Points(), p));
    EXPECT_EQ(1005, PointPrice(pane->Points(), 2 * p)) << "the current day after the past days";
    const int32_t today = pane->dayRecord.date;  // a packed record: read by value
    EXPECT_EQ(20240305, today) << "date 0 is the market's date";
    // The second minute of 4 March: the running totals 100 and 200 give 100.
    EXPECT_EQ(100, pane->volumes[static_cast<size_t>(p) + 1]);
    // Both past days count in full, while the current day adds the ten minutes it has so far.
    EXPECT_EQ(2 * p + 10, pane->pointCount);

    // Nothing more to ask: all days held (and no tick chart left).
    pane->leftTickMode = 0;
    DispatchArgs again(5);
    EXPECT_EQ(0, pane->AppendHistoryRequests(&again, 5));
}

TEST_F(StockTrendVariantsTest, FewerDaysDropTheOldestAndHeldDaysRefreshInPlace)
{
    auto pane = MakePane(Stock(), 48, kTrendMultiDay);
    pane->OnChartCommand(30150);  // five days: four past ones
    const int p = pane->pointsPerDay;
    // Newest first, with the prices 1010, 1011, 1012 and 1013 in that order. The oldest day, 28
    // February, therefore puts 1013 into slot 0.
    const int32_t dates[] = {20240304, 20240301, 20240229, 20240228};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, dates[i], 1000, 1000, Flat(p, 1010 + i))));
    ASSERT_EQ(5 * p, pane->pointCapacity);
    EXPECT_EQ(1013, PointPrice(pane->Points(), 0));

    // Dropping the days of 28 and 29 February moves the kept points to the front: 1 March with
    // 1011 now starts at slot 0 and 4 March with 1010 at slot p.
    pane->OnChartCommand(30148);  // three days: the two oldest go
    ASSERT_EQ(2, pane->pastDayRecords.GetSize());
    EXPECT_EQ(3 * p, pane->pointCapacity);
    EXPECT_EQ(20240301, pane->pastDayRecords.GetAt(0)->date);
    EXPECT_EQ(1011, PointPrice(pane->Points(), 0));
    EXPECT_EQ(1010, PointPrice(pane->Points(), p));

    // A held day is refreshed where it stands.
    ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, 20240304, 1000, 1000, Flat(p, 1020))));
    EXPECT_EQ(2, pane->pastDayRecords.GetSize());
    EXPECT_EQ(1020, PointPrice(pane->Points(), p));
    EXPECT_EQ(1011, PointPrice(pane->Points(), 0));
    // An earlier day with every record present takes the oldest one's place.
    ASSERT_EQ(1, Deliver(*pane, History(pane->id, Stock()->key, 20240226, 1000, 1000, Flat(p, 1030))));
    ASSERT_EQ(2, pane->pastDayRecords.GetSize());
    EXPECT_EQ(20240226, pane->pastDayRecords.GetAt(0)->date);
    EXPECT_EQ(20240304, pane->pastDayRecords.GetAt(1)->date);
    EXPECT_EQ(3 * p, pane->pointCapacity);
    EXPECT_EQ(1030, PointPrice(pane->Points(), 0));
    EXPECT_EQ(1020, PointPrice(pane->Points(), p));

    // Back to the day chart.
    pane->OnChartCommand(30068);
    EXPECT_EQ(0, pane->pastDayRecords.GetSize());
    EXPECT_EQ(0u, pane->style & kTrendMultiDay);
    EXPECT_EQ(0, pane->pastDays);
}

TEST_F(StockTrendVariantsTest, UpAndDownStepTheDays)
{
    auto pane = MakePane(Stock());
    // From the plain day chart, Down switches to the multi-day style and adds one past day.
    pane->OnKeyDown(VK_DOWN, 1, 0, &host);
    EXPECT_NE(0u, pane->style & kTrendMultiDay);
    EXPECT_EQ(1, pane->pastDays) << "two days";
    // One past day plus twelve presses would give 13; the count stops at 9, which is ten days with
    // the current one.
    for (int i = 0; i < 12; ++i)
        pane->OnKeyDown(VK_DOWN, 1, 0, &host);
    EXPECT_EQ(9, pane->pastDays) << "the keys stop at ten days";
    pane->OnKeyDown(VK_UP, 1, 0, &host);
    EXPECT_EQ(8, pane->pastDays);
    // Eight presses take pastDays from 8 to 0, and reaching 0 also removes the multi-day style.
    for (int i = 0; i < 8; ++i)
        pane->OnKeyDown(VK_UP, 1, 0, &host);
    EXPECT_EQ(0u, pane->style & kTrendMultiDay) << "one day is the day chart";
    EXPECT_EQ(0, pane->pastDays);
}

TEST_F(StockTrendVariantsTest, PastDayTitlesAndIndexAverages)
{
    auto past = MakePane(Stock(), 48, kTrendPastDay);
    DayRecord head{};
    head.date = 20150302;
    // The title is the date followed by the weekday; 2 March 2015 was a Monday.
    past->SetHistoryDay(&head);
    EXPECT_EQ(CString("2015/03/02 一"), past->historyTitle);
    // A negative date is an offset in trading days. The market stands at Tuesday 5 March 2024, so
    // -1 gives Monday 4 March.
    head.date = -1;  // the trading day before the market's
    past->SetHistoryDay(&head);
    EXPECT_EQ(CString("2024/03/04 一"), past->historyTitle);
    past->SetHistoryDay(nullptr);
    // Copied into a local first, because EXPECT_EQ binds references to its arguments and the
    // record is packed.
    const int32_t cleared = past->dayRecord.date;
    EXPECT_EQ(20240305, cleared);

    // The main indices' averages are ten-thousandths above the day's previous close.
    auto index = MakePane(Index(), 48, kTrendSmallChart);
    EXPECT_EQ(0x309, index->GetHistoryRequestType(Index()));
    const std::vector<DayMinute> minutes = {{3010000, 100, 100.0f}, {0, 100, -50.0f}};
    ASSERT_EQ(1, Deliver(*index, History(index->id, Index()->key, 0, 3000000, 3005000, minutes, 0x309)));
    ASSERT_EQ(2, index->pointCount);
    // The base is the previous close of 3000000: 100 ten-thousandths above it is 3030000, and -50
    // gives 2985000. The tolerance of 1 allows for float rounding.
    EXPECT_NEAR(3030000, index->averages[0], 1);
    EXPECT_NEAR(2985000, index->averages[1], 1);
    EXPECT_EQ(3010000, PointPrice(index->Points(), 1)) << "no trade: the minute before";
    EXPECT_EQ(CString("2024/03/05 二"), index->historyTitle);
    // Another requester or a pane without the history styles takes nothing.
    EXPECT_EQ(0, Deliver(*index, History(index->id + 1, Index()->key, 0, 3000000, 0, minutes, 0x309)));
    auto day = MakePane(Stock());
    EXPECT_EQ(0, Deliver(*day, History(day->id, Stock()->key, 0, 1000, 1000, Flat(3, 1000))));
}

// --- tick chart

TEST_F(StockTrendVariantsTest, TickAnswerAndPushedTrades)
{
    auto pane = MakePane(Stock(), 48, kTrendTickChart);
    ASSERT_EQ(1, Deliver(*pane, Ticks(pane->id, Stock()->key, 500)));
    // The answer sets the capacity to exactly the number of trades, so the next pushed trade finds
    // no free slot.
    EXPECT_EQ(500, pane->pointCapacity);
    EXPECT_EQ(500, pane->pointCount);
    EXPECT_EQ(10, pane->volumes[499]);
    EXPECT_EQ(0, pane->pageIndex);
    // A new trade grows the arrays by 100 slots.
    ASSERT_EQ(1, Deliver(*pane, PushedQuote(Stock()->key, 77, 1009, 5050)));
    EXPECT_EQ(600, pane->pointCapacity);
    EXPECT_EQ(501, pane->pointCount);
    EXPECT_EQ(50, pane->volumes[500]);
    EXPECT_EQ(1009, PointPrice(pane->Points(), 500));
    int32_t minute = 0;
    // A point takes 10 bytes and its value word starts at byte 6, which puts it at 5006 for slot
    // 500. The copy avoids a misaligned 32-bit read.
    std::memcpy(&minute, pane->points.data() + 500 * 10 + 6, 4);
    EXPECT_EQ(77, minute) << "the value word holds the trade's minute";
    // The same total again is no trade.
    EXPECT_EQ(0, Deliver(*pane, PushedQuote(Stock()->key, 78, 1010, 5050)));
    EXPECT_EQ(501, pane->pointCount);
    EXPECT_EQ(0, Deliver(*pane, Ticks(pane->id, Stock()->key, 0))) << "no trades change nothing";
    EXPECT_EQ(501, pane->pointCount);
}

TEST_F(StockTrendVariantsTest, TickPagesByMarket)
{
    // The first hex digit alone does not decide the page: 0x4701 gives 120 but 0x4101 gives 30,
    // and 0x5901 gives 120 but 0x5101 gives 240.
    const std::pair<MarketType, int> cases[] = {{0x4701, 120}, {0x4101, 30},  {0x8101, 240}, {0x5901, 120},
                                                {0x5101, 240}, {0x6101, 240}, {0x1101, 30}};
    for (const auto& [word, size] : cases) {
        // Nothing but the market type is filled in, so the page size must not depend on other
        // fields of the entry. No security at all gives 30.
        StockEntry security{};
        security.key.type = word;
        EXPECT_EQ(size, CCutStockTrend::GetTickPageSize(&security)) << std::hex << word;
    }
    EXPECT_EQ(30, CCutStockTrend::GetTickPageSize(nullptr));
}

TEST_F(StockTrendVariantsTest, TabLeavesTheMultiDayChartForTheTickChart)
{
    auto pane = MakePane(Stock(), 48, kTrendMultiDay);
    pane->OnChartCommand(30148);
    // Tab has to clear the past days along with the style, because the tick chart does not use
    // them; the second Tab then leads to the day chart and not back to several days.
    EXPECT_EQ(1, pane->OnKeyDown(VK_TAB, 1, 0, &host));
    EXPECT_EQ(0u, pane->style & kTrendMultiDay);
    EXPECT_NE(0u, pane->style & kTrendTickChart);
    EXPECT_EQ(0, pane->pastDays);
    pane->OnKeyDown(VK_TAB, 1, 0, &host);
    EXPECT_EQ(0u, pane->style & kTrendTickChart);
    auto past = MakePane(Stock(), 48, kTrendPastDay);
    past->OnKeyDown(VK_TAB, 1, 0, &host);
    EXPECT_EQ(0u, past->style & kTrendTickChart) << "a past day has no tick chart";
}

// --- information mines

InfoMineList TwoItemsAt1031()
{
    InfoMineList list;
    // The times are hours, minutes and seconds, so 103100 and 103140 both fall into minute 1031.
    // The blanks around the first text are there to be trimmed in the hint.
    list.groups.push_back({{103100, "  公告一 "}, {103140, "公告二"}});
    return list;
}

// Goes through the whole capacity and not just the filled points, so a mark on a slot without data
// is counted too.
int MarkedSlots(const CCutStockTrend& pane)
{
    int n = 0;
    for (int i = 0; i < pane.pointCapacity; ++i)
        n += (PointFlags(pane.Points(), i) & kPricePointMark) != 0 ? 1 : 0;
    return n;
}

TEST_F(StockTrendVariantsTest, MinesMarkTheirMinuteAndShowTheHint)
{
    auto pane = std::make_unique<CCutStockTrend>(nullptr, CRect(0, 0, 400, 200), &menuHost, 0, Stock());
    pane->Layout(&menuHost.drawRect, &menuHost, 0);
    // The slots have to exist before the list arrives, since the mark is a flag inside a minute's
    // point.
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, Stock()->key, 1000, std::vector<Minute>(120, Minute{1000, 0}))));
    pane->TakeInfoMineList(TwoItemsAt1031());
    const int m = ClockToMinuteOffset(Stock()->key.type, 1031);
    // The hint is probed at slot m - 2, so the minute must lie far enough from the start of the
    // day.
    ASSERT_GT(m, 2);
    EXPECT_EQ(1, MarkedSlots(*pane)) << "two items of one minute mark one slot";
    EXPECT_NE(0, PointFlags(pane->Points(), m) & kPricePointMark);
    EXPECT_EQ(pane.get()->infoMinesReceived, 1);

    // Two slots left of the mark, in the band at the top of the plot.
    POINT at{};
    pane->GetPointPosition(m - 2, &at, pane->trendFigure);
    const RECT plot = pane->trendFigure->GetPainter()->GetPlotRect();
    // The items are numbered from 1, trimmed and joined by line breaks. A height of 5 below the
    // plot's top is inside the band, 30 is below it.
    EXPECT_EQ(CString("1、公告一\r\n2、公告二"), pane->GetInfoMineHint(at.x, plot.top + 5));
    // The mouse move reaches the same hint and passes it to the host as a command, with the title
    // and text that menuHost records.
    EXPECT_EQ(1, pane->OnMouseMoveAfter(0, at.x, plot.top + 5, 0, 0));
    ASSERT_EQ(1u, menuHost.commands.size());
    EXPECT_EQ(30220, menuHost.commands[0]);
    EXPECT_EQ("个股信息地雷|1、公告一\r\n2、公告二", menuHost.hints[0]);
    EXPECT_TRUE(pane->GetInfoMineHint(at.x, plot.top + 30).IsEmpty()) << "below the marks' band";

    // A day chart keeps the marks; a new security clears them.
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, Stock()->key, 1000, std::vector<Minute>(120, Minute{1000, 0}))));
    EXPECT_EQ(1, MarkedSlots(*pane));
    pane->SetStock(Find(0x1101, "600004"));
    EXPECT_EQ(0, MarkedSlots(*pane));
    EXPECT_EQ(nullptr, pane->GetSourceObject());
}

// Static because FakeGetOutData is a plain function without state of its own. An empty answer
// makes it report failure.
std::vector<uint8_t>& PluginAnswer()
{
    static std::vector<uint8_t> answer;
    return answer;
}

// Stands in for the library's entry point: it answers code 0x101 when the argument block has at
// least 20 bytes and an answer is prepared, and returns 0 otherwise.
int WINAPI FakeGetOutData(OutDataBuffer* buffer, void* arguments, int code)
{
    const auto* input = static_cast<const OutDataBuffer*>(arguments);
    if (code != 0x101 || input == nullptr || input->size < 20 || PluginAnswer().empty())
        return 0;
    // Resize comes before the copy, because it makes the buffer large enough for the answer.
    buffer->Resize(static_cast<int>(PluginAnswer().size()));
    std::memcpy(buffer->data, PluginAnswer().data(), PluginAnswer().size());
    return 1;
}

TEST_F(StockTrendVariantsTest, TheInformationLibraryDeliversAList)
{
    // Static so that the lambda without captures can name it. The function pointer inside is
    // swapped below to make the library appear and vanish.
    static OutDataPlugin plugin("");
    SetInfoMinePluginSource([]() { return &plugin; });
    // Must equal the byte at offset 2 of the notice, which is how the pane tells an answer to the
    // current request from another.
    SetInfoServiceSequence(7);
    auto pane = MakePane(Stock());
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, Stock()->key, 1000, std::vector<Minute>(120, Minute{1000, 0}))));
    auto notice = Head(0x0113, 0, Stock()->key, 0, 40);
    notice[2] = 7;
    // Wraps a packet as a completely received one and hands it to the pane. The notification lives
    // on the stack, so its address is valid just for the call.
    auto send = [&](const std::vector<uint8_t>& packet) {
        CommNotify n{};
        n.event = kCommReceived;
        n.subKind = kCommComplete;
        n.total = static_cast<int32_t>(packet.size());
        n.data = packet.data();
        return pane->OnNotifyData(reinterpret_cast<WPARAM>(&n), 0);
    };
    // Without the library nothing is taken.
    plugin.getOutData = nullptr;
    EXPECT_EQ(0, send(notice));
    EXPECT_EQ(nullptr, pane->GetSourceObject());

    plugin.getOutData = FakeGetOutData;
    // The notice carries no list itself; on receiving it the pane fetches these bytes through the
    // library.
    PluginAnswer() = TwoItemsAt1031().Write();
    ASSERT_EQ(1, send(notice));
    EXPECT_EQ(1, MarkedSlots(*pane));
    ASSERT_NE(nullptr, pane->GetSourceObject());

    auto other = notice;
    other[2] = 8;
    EXPECT_EQ(0, send(other)) << "another request's sequence";
    other = notice;
    Put(other, 0, uint16_t{0x0114});
    EXPECT_EQ(0, send(other)) << "not a list type";
    // The library gone again: the old list stays.
    plugin.getOutData = nullptr;
    EXPECT_EQ(0, send(notice));
    EXPECT_EQ(1, MarkedSlots(*pane));
    // The answer is shared by the whole process, so it is emptied for whatever test comes next.
    PluginAnswer().clear();
}

// --- mutated answers

TEST_F(StockTrendVariantsTest, MutatedVariantAnswersStayInside)
{
    auto overlaid = MakePane(Find(0x1101, "600004"));
    CDrawTOverlayTrend* overlay = overlaid->AddOverlay(SameCode(), &host);
    ASSERT_NE(nullptr, overlay);
    auto small = MakePane(Index(), 48, kTrendSmallChart);
    small->GetHistoryRequestType(Index());
    auto days = MakePane(Stock(), 48, kTrendMultiDay);
    days->OnChartCommand(30149);
    auto tick = MakePane(Stock(), 48, kTrendTickChart);
    // The panes are owned by the pointers above; a seed just refers to the one its packet is meant
    // for.
    struct Seed {
        CCutStockTrend* pane;
        std::vector<uint8_t> packet;
    };
    std::vector<Seed> seeds = {
        {overlaid.get(), DayChart(overlay->id, SameCode()->key, 500, std::vector<Minute>(60, Minute{510, 100}), 0, 0x302)},
        {overlaid.get(), PushedQuote(SameCode()->key, 70, 520, 9000)},
        {small.get(), History(small->id, Index()->key, 0, 3000000, 0, std::vector<DayMinute>(40, {3000100, 5, 3.0f}), 0x309)},
        {days.get(), History(days->id, Stock()->key, 20240304, 1000, 0, Flat(241, 1001))},
        {days.get(), History(days->id, Stock()->key, 20240301, 1000, 0, Flat(100, 1002))},
        {tick.get(), Ticks(tick->id, Stock()->key, 50)},
        {tick.get(), PushedQuote(Stock()->key, 3, 1020, 99999)},
    };
    // The fixed seed makes each run produce the same mutations, so a failing round can be
    // repeated.
    std::mt19937 random(7070);
    // The 6000 rounds go through the seven seeds in turn, about 857 each. The panes are not
    // rebuilt between rounds, so a packet also meets the state that earlier mutated ones left
    // behind.
    for (int round = 0; round < 6000; ++round) {
        const Seed& seed = seeds[static_cast<size_t>(round) % seeds.size()];
        // The result is ignored, since a mutated packet may be taken or refused; what counts is
        // that the pane's counts and arrays still agree afterwards.
        Deliver(*seed.pane, Mutated(seed.packet, random));
        CCutStockTrend& pane = *seed.pane;
        ASSERT_GE(pane.pointCount, 0);
        ASSERT_LE(pane.pointCount, pane.pointCapacity);
        // Volumes and points are separate arrays indexed by the same slot, so both have to follow
        // every change of the capacity.
        ASSERT_EQ(pane.volumes.size(), static_cast<size_t>(pane.pointCapacity));
        ASSERT_EQ(pane.points.size(), static_cast<size_t>(pane.pointCapacity) * sizeof(MinutePricePoint));
        ASSERT_LE(pane.pastDayRecords.GetSize(), pane.pastDays);
        // The overlay draws along the pane's slots, so its own count is bound by that pane's
        // capacity.
        ASSERT_LE(overlay->overlayCount, overlaid->pointCapacity);
        if (tick->pointCapacity > 5000)
            tick->SetPointCapacity(50);  // keep the pushed growth small
    }
}

TEST_F(StockTrendVariantsTest, MutatedMineListsReadWholeOrNotAtAll)
{
    InfoMineList list;
    // The seed covers a group with two items, an empty group and an item with empty text, so
    // mutations hit those borders as well.
    list.groups.push_back({{93000, "甲"}, {93100, "乙乙"}});
    list.groups.push_back({});
    list.groups.push_back({{150000, ""}});
    const std::vector<uint8_t> seed = list.Write();
    InfoMineList back;
    ASSERT_TRUE(back.Read(seed.data(), seed.size()));
    EXPECT_EQ(seed, back.Write());
    std::mt19937 random(96);
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> p = seed;
        // Overwrites one to six bytes at random places; about a third of the rounds also cut the
        // list to some length from 0 to its full size.
        for (int f = 1 + static_cast<int>(random() % 6); f > 0; --f)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        if (random() % 3 == 0)
            p.resize(random() % (p.size() + 1));
        // The copy is cut to its exact size so that a read past the last byte leaves the
        // allocation, where a memory checker can notice it.
        std::vector<uint8_t> exact(p);
        exact.shrink_to_fit();
        InfoMineList read;
        // The list starts with one group, so that the check for a refused list proves that Read
        // empties it and did not merely find it empty.
        read.groups.push_back({});
        if (read.Read(exact.data(), exact.size())) {
            // What was read writes back to bytes that read the same.
            InfoMineList again;
            // Compared with its own second writing and not with the mutated input, because Read
            // may accept bytes that Write would put differently.
            const std::vector<uint8_t> written = read.Write();
            ASSERT_TRUE(again.Read(written.data(), written.size()));
            ASSERT_EQ(written, again.Write());
        } else {
            ASSERT_TRUE(read.groups.empty()) << "a refused list keeps nothing";
        }
    }
}

}  // namespace
