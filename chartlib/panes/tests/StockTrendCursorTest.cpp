// The minute pane's cursor and texts: time texts of every mode, cursor moves, the floating
// box texts, the title strip, point positions, interval statistics and the data-source bars,
// and what the cross-hair and the legend leave on a canvas.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "StockTrendFixture.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "platform/classlib/Time.h"
#include "shared/market/StockEntry.h"

namespace {
using TrendTextTest = StockTrendTest;
using TrendCursorTest = StockTrendTest;
using TrendStatsTest = StockTrendTest;

// Gathers the shown text of the title items in list order, so tests can check a text by its
// position.
std::vector<CString> Texts(const CCutStockTrend& pane)
{
    std::vector<CString> out;
    for (const TrendTitleItem& item : pane.titleItems)
        out.push_back(item.Shown());
    return out;
}

// Compares whole texts, not parts: "分时" is not found in a list that holds just "最近3日分时". The
// legend test relies on this for its absent texts.
bool Has(const std::vector<CString>& texts, const char* text)
{
    for (const CString& t : texts)
        if (t == text)
            return true;
    return false;
}

time_t At(int year, int month, int day, int hour, int minute)
{
    return static_cast<time_t>(CTime(year, month, day, hour, minute, 0).GetTime());
}

// The texts an enhanced metafile recorded, as GBK.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param)
{
    // The enumeration hands its last argument through untouched; here it is the address of the
    // caller's vector.
    auto* out = reinterpret_cast<std::vector<std::string>*>(param);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, so the record pointer is cast to a
        // byte pointer before it is added.
        const auto* wide = reinterpret_cast<const wchar_t*>(reinterpret_cast<const uint8_t*>(record) + text->emrtext.offString);
        // With an explicit length WideCharToMultiByte writes no terminator. The zeroed buffer and
        // the size less one keep the last byte zero, so push_back can read it as a C string.
        char narrow[256] = {};
        ::WideCharToMultiByte(936, 0, wide, static_cast<int>(text->emrtext.nChars), narrow, sizeof narrow - 1, nullptr, nullptr);
        out->push_back(narrow);
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        const char* bytes = reinterpret_cast<const char*>(record) + text->emrtext.offString;
        // The recorded text need not end in a zero, so the string is built from its count.
        out->emplace_back(bytes, text->emrtext.nChars);
    }
    // A non-zero result keeps the enumeration going; 0 would stop it at this record.
    return 1;
}
}  // namespace

// The second argument of TimeText picks the form: 0 gives month, day, hour and minute as eight
// digits, 1 gives the label with slash, dash and colon.
TEST_F(TrendTextTest, TimeTextsOfTheDayChart)
{
    auto pane = MakePane(Stock());
    EXPECT_EQ(CString("03050930"), pane->TimeText(0, 0));
    // The time label shows the position after the cursor slot: slot 0 shows the minute 09:31.
    EXPECT_EQ(CString("03/05-09:31"), pane->TimeText(1, 1));
    // A slot before the first gives an empty text, and GetPointTime answers 0 for it.
    EXPECT_EQ(CString(""), pane->TimeText(-1, 0));
    // Slots 0 to 120 cover 09:30 to 11:30, so slot 121 is the first one after the midday break:
    // 13:01, not 11:31.
    EXPECT_EQ(At(2024, 3, 5, 13, 1), pane->GetPointTime(121));
    EXPECT_EQ(0, pane->GetPointTime(-1));

    // The small chart leaves out the date even for type 0, where the full day chart writes eight
    // digits.
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    EXPECT_EQ(CString("09:30"), small->TimeText(0, 3));
    EXPECT_EQ(CString("15:00"), small->TimeText(240, 0));
}

// In a tick chart a slot is a trade, not a minute. Type 2 writes the slot number itself, filled or
// not, while types 0 and 1 need the minute stored in the point.
TEST_F(TrendTextTest, TimeTextsOfTheTickChart)
{
    auto tick = MakePane(Stock(), 48, kTrendTickChart);
    EXPECT_EQ(CString("0"), tick->TimeText(0, 2));
    EXPECT_EQ(CString("25"), tick->TimeText(25, 2));
    EXPECT_EQ(CString(""), tick->TimeText(3, 1));  // not filled
    // Slot 3 is a trade of minute 5.
    const int32_t minute = 5;
    // A point takes 10 bytes and its minute starts at byte 6, so slot 3 keeps it at bytes 36 to
    // 39. memcpy is used because 10-byte steps do not keep a four-byte field aligned.
    std::memcpy(tick->points.data() + 3 * 10 + 6, &minute, 4);
    // A count of 4 makes slot 3 the last filled one. Minute 5 then reads 09:30 + 5 = 09:35, and
    // slot 4 still has no time.
    tick->pointCount = 4;
    EXPECT_EQ(CString("03/05-09:35"), tick->TimeText(3, 1));
    EXPECT_EQ(CString("03050935"), tick->TimeText(3, 0));
    EXPECT_EQ(At(2024, 3, 5, 9, 35), tick->GetPointTime(3));
    EXPECT_EQ(0, tick->GetPointTime(4));
}

// A past day is put in front of today, so a slot number first has to be resolved to a day and then
// to a minute of that day.
TEST_F(TrendTextTest, TimeTextsOfTheMultiDayChart)
{
    auto days = MakePane(Stock(), 48, kTrendMultiDay);
    auto* past = new DayRecord;
    past->date = 20240304;
    days->pastDayRecords.Add(past);
    // Makes room for the 241 slots of the past day: it takes slots 0 to 240 and today moves to 241
    // to 481, 482 in all.
    days->InsertPoints(241, 241, 0);
    ASSERT_EQ(482, days->pointCapacity);
    struct Case {
        int slot, type;
        const char* text;
    };
    // Slot 242 is 242 - 241 = slot 1 of today, hence 09:31. Type 1 names the date for the past day
    // but not for today. For type 3 the past day shows its date at slots 0, 24 and 240 and nothing
    // at 25 and 100.
    const Case cases[] = {
        {1, 0, "03040931"},       {1, 1, "03/04-09:31"}, {242, 0, "03050931"}, {242, 1, "09:31"},
        {0, 3, "03/04"},          {24, 3, "03/04"},      {25, 3, ""},          {100, 3, ""},
        {240, 3, "03/04"},        {242, 3, "09:31"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text), days->TimeText(c.slot, c.type)) << c.slot << " type " << c.type;
    EXPECT_EQ(At(2024, 3, 4, 9, 31), days->GetPointTime(1));
    EXPECT_EQ(At(2024, 3, 5, 9, 31), days->GetPointTime(242));
}

// The pane keeps two mouse points: lastMouse[0] moves when the cursor changes slot, lastMouse[1]
// follows the mouse within a slot as well.
TEST_F(TrendCursorTest, MovingWithinASlotMovesOnlyTheHorizontalLine)
{
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 60, 10000, 3);
    // The column is asked from the figure rather than written as a number, so the test does not
    // depend on the bar width.
    const int x = static_cast<int>(pane->volumeFigure->GetBarX(20));
    // A hit is answered as the slot plus one, which leaves 0 free for no hit; hence hit - 1 below.
    const int hit = pane->HitTestHandles(x, 30, &host, 1, 0);
    ASSERT_GT(hit, 0);
    const int slot = pane->cursorIndex;
    EXPECT_EQ(hit - 1, slot);
    EXPECT_EQ(1, pane->crossHair);
    EXPECT_EQ(x, pane->lastMouse[0].x);
    EXPECT_EQ(30, pane->lastMouse[1].y);
    // The same column at another height: the slot stays, and the new height goes to lastMouse[1]
    // alone.
    pane->HitTestHandles(x, 45, &host, 1, 0);
    EXPECT_EQ(slot, pane->cursorIndex);
    EXPECT_EQ(30, pane->lastMouse[0].y);  // the slot's move point stays
    EXPECT_EQ(45, pane->lastMouse[1].y);
    const int further = static_cast<int>(pane->volumeFigure->GetBarX(40));
    pane->HitTestHandles(further, 45, &host, 1, 0);
    EXPECT_GT(pane->cursorIndex, slot);
    EXPECT_EQ(further, pane->lastMouse[0].x);
    // Beyond the filled slots the cursor stays.
    const int empty = static_cast<int>(pane->volumeFigure->GetBarX(200));
    const int atCursor = pane->cursorIndex;
    pane->HitTestHandles(empty, 45, &host, 1, 0);
    EXPECT_EQ(atCursor, pane->cursorIndex);

    // Hiding the cross-hair also drops the slot; -1 means no cursor.
    pane->ShowCrossHair(0);
    EXPECT_EQ(0, pane->crossHair);
    EXPECT_EQ(-1, pane->cursorIndex);
}

// The texts start with a sign that is not part of the value: the time gets "+", and the price gets
// the sign of its change from the previous close.
TEST_F(TrendCursorTest, FloatingBoxTextsBySecurityKind)
{
    CursorRecord today{};
    // The time is month, day, hour and minute in one number: 3051015 is 5 March, 10:15. Prices are
    // in thousandths, so 10500 is 10.50.
    today.time = 3051015;
    today.price = 10500;
    today.average = 10400;
    today.volume = 77;
    today.openInterest = 1200;
    // The same values on 4 March. For the index this turns the clock text into the full date and
    // time.
    CursorRecord otherDay = today;
    otherDay.time = 3041015;
    struct Case {
        StockEntry* security;
        const CursorRecord* record;
        std::vector<const char*> texts;
    };
    // The index's change is 10.50 - 3000.00 = -2989.50, so its price text reads "-10.50" without
    // being negative. The stock's change is 10.50 - 10.00 = 0.50; it has a date text and an
    // average besides.
    const Case cases[] = {
        {Index(), &today, {"+10:15", "-10.50", "-2989.50", "+77"}},
        {Index(), &otherDay, {"+03041015", "-10.50", "-2989.50", "+77"}},
        {Stock(), &today, {"+0305", "+10:15", "+10.50", "+0.50", "+10.40", "+77"}},
    };
    for (const Case& c : cases) {
        auto pane = MakePane(c.security);
        pane->ShowCursorValues(c.record);
        // The sizes must agree before the loop, which indexes both lists with one counter.
        ASSERT_EQ(c.texts.size(), pane->floatTexts.size());
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(CString(c.texts[i]), pane->floatTexts[i]) << i;
    }
    auto futures = MakePane(Futures());
    futures->ShowCursorValues(&today);
    EXPECT_EQ(7u, futures->floatTexts.size());
    EXPECT_EQ(258, futures->floatBoxKind);
    auto forex = MakePane(Forex());
    forex->ShowCursorValues(&today);
    EXPECT_EQ(5u, forex->floatTexts.size());
    EXPECT_EQ(CString("+10:15"), forex->floatTexts[1]);
}

TEST_F(TrendCursorTest, CursorRecordOfASlot)
{
    auto pane = MakePane(Stock());
    // Fill raises the price by 10 and the volume by 1 a slot and keeps the average 1 below the
    // price. Slot 4 therefore has price 10000 + 4 x 10 = 10040, average 10039 and volume 300 + 4 =
    // 304.
    Fill(*pane, 10, 10000, 10, 300);
    CursorRecord record;
    ASSERT_EQ(1, pane->FillCursorRecord(4, &record));
    EXPECT_EQ(3050934, record.time);
    EXPECT_EQ(10040, record.price);
    EXPECT_EQ(10039, record.average);
    EXPECT_EQ(3, record.volume);  // 304 shares in hands of 100
    // Ten points fill slots 0 to 9, so slot 10 is the first without a record.
    EXPECT_EQ(0, pane->FillCursorRecord(10, &record));
    auto index = MakePane(Index());
    Fill(*index, 10, 3000000, 10, 300);
    ASSERT_EQ(1, index->FillCursorRecord(4, &record));
    EXPECT_EQ(304, record.volume);  // an index's volume is not divided
}

TEST_F(TrendTextTest, QuoteLineOfASpecialPage)
{
    // This page flag replaces the usual legend with a line of name, price, change, percentage and
    // current volume.
    host.pageFlags = 0x1000000;
    auto pane = MakePane(Stock());
    MinuteTitleRequest request{nullptr, pane->trendFigure};
    pane->BuildTitleItems(&request, nullptr);
    std::vector<CString> texts = Texts(*pane);
    // With no new price the previous close stands in for it, and change, percentage and volume are
    // dashes. The dash and its percent sign are one item, which makes five.
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ(CString("浦发银行"), texts[0]);
    EXPECT_EQ(CString(" 价:10.00"), texts[1]);  // the previous close
    EXPECT_EQ(CString(" -"), texts[2]);
    EXPECT_EQ(CString(" -%"), texts[3]);
    EXPECT_EQ(CString(" 现手:-"), texts[4]);

    pane->dayRecord.quote.newPrice = 10500;
    pane->dayRecord.trading[1] = 1200;
    // A second call replaces the items instead of adding to them. The percent sign is now an item
    // of its own, so there are six.
    pane->BuildTitleItems(&request, nullptr);
    texts = Texts(*pane);
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ(CString(" 价:10.50"), texts[1]);
    // 10500 - 10000 = 500 gives +0.50, and 500 / 10000 gives 5.00 percent. The volume of 1200
    // shares is shown in hands of 100, as 12.
    EXPECT_EQ(CString(" +0.50"), texts[2]);
    EXPECT_EQ(CString(" 5.00"), texts[3]);
    EXPECT_EQ(CString("%"), texts[4]);
    EXPECT_EQ(CString(" 现手:12"), texts[5]);
    EXPECT_EQ(ItemColour(9), pane->titleItems[1].colour);

    // Without a previous close there is no percentage.
    pane->stock->previousClose = 0;
    pane->BuildTitleItems(&request, nullptr);
    EXPECT_TRUE(Has(Texts(*pane), " -%"));
    host.pageFlags = 0;
}

TEST_F(TrendTextTest, LegendsByKindAndMarket)
{
    struct Case {
        // Pointers to the fixture's member functions, called on this test object in the loop
        // below.
        StockEntry* (StockTrendTest::*security)();
        int kind;
        uint32_t styleBits;
        std::vector<const char*> present, absent;
    };
    // The kind chooses the lower chart's legend: 48 volume, 49 buying and selling strength, 50
    // volume ratio. Foreign exchange has no average text and names its volume a tick count.
    const Case cases[] = {
        {&StockTrendTest::Stock, 48, 0, {"浦发银行 600000", "分时", "均线", "成交量"}, {"跳动量"}},
        {&StockTrendTest::Forex, 48, 0, {"分时", "跳动量"}, {"均线", "成交量"}},
        {&StockTrendTest::Stock, 50, 0, {"量比指标"}, {"买卖力道"}},
        {&StockTrendTest::Stock, 49, 0, {"买卖力道"}, {}},
        {&StockTrendTest::Stock, 48, kTrendMultiDay, {"最近3日分时"}, {"分时"}},
        {&StockTrendTest::Stock, 48, kTrendTickChart, {"TICK图"}, {"分时"}},
    };
    for (const Case& c : cases) {
        auto pane = MakePane((this->*c.security)(), c.kind, c.styleBits);
        MinuteTitleRequest request{nullptr, pane->trendFigure};
        pane->BuildTitleItems(&request, nullptr);
        const std::vector<CString> texts = Texts(*pane);
        for (const char* text : c.present)
            EXPECT_TRUE(Has(texts, text)) << text;
        for (const char* text : c.absent)
            EXPECT_FALSE(Has(texts, text)) << text;
    }
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    // A value that the pane would hardly compute itself: the small chart builds no items and must
    // return the old title end unchanged.
    small->titleEnd = 33;
    MinuteTitleRequest request{nullptr, small->trendFigure};
    EXPECT_EQ(33, small->BuildTitleItems(&request, nullptr));
    EXPECT_TRUE(small->titleItems.empty());
    EXPECT_EQ(0, small->BuildTitleItems(nullptr, nullptr));
}

TEST_F(TrendStatsTest, PointPositions)
{
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 50, 10000, 5);
    // The three calls that follow must fail: a slot past the day's end, a negative slot and a
    // missing figure.
    POINT at{};
    EXPECT_EQ(0, pane->GetPointPosition(242, &at, pane->trendFigure));
    EXPECT_EQ(0, pane->GetPointPosition(-1, &at, pane->trendFigure));
    EXPECT_EQ(0, pane->GetPointPosition(5, &at, nullptr));
    ASSERT_EQ(1, pane->GetPointPosition(5, &at, pane->trendFigure));
    EXPECT_EQ(static_cast<LONG>(pane->trendFigure->GetBarX(5)), at.x);
    POINT higher{};
    pane->GetPointPosition(45, &higher, pane->trendFigure);
    EXPECT_LT(higher.y, at.y);  // a higher price is higher up
}

// The asked interval ends after the visible slots, so the statistics cover the part that is both
// asked for and visible.
TEST_F(TrendStatsTest, IntervalRecordStopsAtTheVisibleEnd)
{
    auto pane = MakePane(Stock());
    Fill(*pane, 30, 10000, 10, 100);
    // One low price breaks the steady rise, so high and low fall on different slots. The averages
    // are not touched; slot 3 keeps 10029.
    SetPointPrice(pane->Points(), 3, 9000);
    pane->hoverFigure = pane->trendFigure;
    pane->trendFigure->firstVisible = 0;
    pane->trendFigure->visibleCount = 20;
    IntervalRecord record{};
    record.startDate = record.endDate = 20240305;
    // The first two requester values are the interval's clock times as hour and minute: 931 is
    // slot 1.
    record.requester[0] = 931;
    record.requester[1] = 1100;  // slot 90, past the visible end
    ASSERT_EQ(1, pane->GetIntervalRecord(&record));

    IntervalRecord expected = record;
    // The 84 bytes from offset 25 are the part compared below. They are cleared first, so a field
    // not set here is expected to be zero in the answer.
    std::memset(reinterpret_cast<uint8_t*>(&expected) + 25, 0, 84);
    expected.key = Stock()->key;
    expected.count = 19;  // slots 1 to 19
    expected.firstOpen = 10010;
    expected.firstTime = static_cast<int32_t>(At(2024, 3, 5, 9, 31));
    expected.lastTime = static_cast<int32_t>(At(2024, 3, 5, 9, 49));
    expected.high = 10190;
    expected.highTime = expected.lastTime;
    expected.low = 9000;
    expected.lowTime = static_cast<int32_t>(At(2024, 3, 5, 9, 33));
    expected.lastClose = 10190;
    expected.referenceClose = 10000;
    double amount = 0, volume = 0, averages = 0;
    for (int i = 1; i < 20; ++i) {
        const int price = i == 3 ? 9000 : 10000 + 10 * i;
        // Slot 3 adds (100 + 3) x 9000 = 927000 to the amount, and slot 4 adds 104 x 10040 =
        // 1044160.
        amount += static_cast<double>(100 + i) * price;
        volume += 100 + i;
        averages += 10000 + 10 * i - 1;
    }
    // The comparison is byte by byte, doubles included. Sums of whole numbers this small are
    // exact, and the one scaling at the end rounds once; scaling each term could change the last
    // bits.
    expected.amountSum = amount * 0.0001;
    expected.volumeSum = volume;
    // Despite its name the field holds the sum of the average line, not of the prices.
    expected.closeSum = averages;
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(&expected) + 25, reinterpret_cast<uint8_t*>(&record) + 25, 84));
    // The unary plus passes a copy: EXPECT_EQ binds references, which must not point at an
    // unaligned field of a packed record.
    EXPECT_EQ(931, +record.requester[0]);

    auto forex = MakePane(Forex());
    Fill(*forex, 30, 10000, 10, 100);
    forex->hoverFigure = forex->trendFigure;
    forex->trendFigure->visibleCount = 30;
    IntervalRecord none{};
    // With both dates at -1 the slots come from the figure's selection instead of from clock
    // times. Foreign exchange gets a count and prices, but its amount and volume stay 0.
    none.startDate = none.endDate = -1;
    forex->trendFigure->selection.index = 8;
    forex->trendFigure->selection.value = 5;
    ASSERT_EQ(1, forex->GetIntervalRecord(&none));
    EXPECT_EQ(5, +none.count);
    EXPECT_EQ(0.0, +none.amountSum);
    EXPECT_EQ(0.0, +none.volumeSum);
    EXPECT_EQ(forex->PriceAt(5), +none.firstOpen);
    // The figure under the mouse supplies the visible range, so without one there is no answer.
    pane->hoverFigure = nullptr;
    EXPECT_EQ(0, pane->GetIntervalRecord(&record));
}

TEST_F(TrendStatsTest, DataSourceBarsAndPointPrice)
{
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 40, 12345, 0, 900);
    // Bar dates use the same month-to-minute number as the cursor record. The volume stays in
    // shares: slot 9 gives 900 + 9 = 909, not 9 hands.
    ASSERT_EQ(1, pane->FillDataSourceBars(40, 0));
    EXPECT_EQ(3050930, pane->dataSourceBars[0].date);
    EXPECT_EQ(3050939, pane->dataSourceBars[9].date);
    EXPECT_EQ(12345, pane->dataSourceBars[9].close);
    EXPECT_EQ(909u, pane->dataSourceBars[9].volume);
    EXPECT_EQ(1, pane->FillDataSourceBars(100000, 0));  // bounded by the arrays
    EXPECT_EQ(0, pane->FillDataSourceBars(0, 0));
    EXPECT_EQ(0, pane->FillDataSourceBars(5, -1));

    PointPriceRecord record;
    const int x = static_cast<int>(pane->volumeFigure->GetBarX(10));
    // The record is filled although the result is 0, so the result does not tell whether it can be
    // used. The price is in whole units: 12345 / 1000 gives 12, without the fraction.
    EXPECT_EQ(0, pane->GetCursorRecord(&record, 0, x, 30));
    EXPECT_EQ(12.0f, record.price);
    EXPECT_EQ(0, std::memcmp(record.stock, &Stock()->key, sizeof(StockKey)));
    EXPECT_EQ(0, record.zero);
}

TEST_F(TrendCursorTest, CrossHairDrawnTwiceIsShownOnce)
{
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 60, 10000, 3);
    MemoryDC canvas(400, 100, RGB(20, 40, 60));
    // Something to draw over.
    HBRUSH brush = ::CreateSolidBrush(RGB(200, 10, 10));
    // FillRect leaves out the right and bottom edges, so the block covers columns 100 to 299 and
    // rows 20 to 79.
    const RECT block{100, 20, 300, 80};
    ::FillRect(canvas.Handle(), &block, brush);
    ::DeleteObject(brush);
    // Pixels are stored row by row, so (x, y) is found at y * 400 + x.
    std::vector<COLORREF> before;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            before.push_back(canvas.At(x, y));
    // The cursor state is set by hand to test the drawing without mouse handling: the slot gives
    // the vertical line and lastMouse[1].y the horizontal one.
    pane->crossHair = 1;
    pane->cursorIndex = 30;
    pane->lastMouse[1].y = 50;
    pane->DrawCrossHair(&canvas.cdc);
    const int x = static_cast<int>(pane->volumeFigure->GetBarX(30));
    // Row 60 is off the horizontal line at row 50, so a changed pixel here must come from the
    // vertical line.
    EXPECT_NE(before[static_cast<size_t>(60 * 400 + x)], canvas.At(x, 60));
    EXPECT_NE(before[static_cast<size_t>(50 * 400 + 200)], canvas.At(200, 50));
    std::vector<COLORREF> once;
    for (int y = 0; y < 100; ++y)
        for (int x2 = 0; x2 < 400; ++x2)
            once.push_back(canvas.At(x2, y));
    // A page that paints the pane twice in one frame still shows the lines.
    pane->DrawCrossHair(&canvas.cdc);
    std::vector<COLORREF> twice;
    for (int y = 0; y < 100; ++y)
        for (int x2 = 0; x2 < 400; ++x2)
            twice.push_back(canvas.At(x2, y));
    // Lines drawn by inverting pixels would vanish the second time and bring back the first
    // picture; comparing the whole canvas rules that out.
    EXPECT_EQ(once, twice);
}

TEST_F(TrendTextTest, LegendTextsAreDrawn)
{
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 60, 10000, 3);
    HDC screen = ::GetDC(NULL);
    // Without a file name the metafile is kept in memory. It records the text calls themselves, so
    // the test can read the words instead of judging pixels.
    HDC meta = ::CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ::ReleaseDC(NULL, screen);
    ASSERT_NE(nullptr, meta);
    CDC dc;
    dc.Attach(meta);
    // The trend figure asks its pane for the title strip while it draws.
    pane->trendFigure->Draw(&dc, CRect(0, 0, 400, 100));
    // The wrapper must let go of the handle first, because CloseEnhMetaFile ends that device
    // context and makes the handle invalid.
    dc.Detach();
    HENHMETAFILE recorded = ::CloseEnhMetaFile(meta);
    ASSERT_NE(nullptr, recorded);
    std::vector<std::string> drawn;
    ::EnumEnhMetaFile(nullptr, recorded, CollectText, &drawn, nullptr);
    ::DeleteEnhMetaFile(recorded);
    // A recorded text must equal the label in full, so a legend drawn in pieces would not be
    // found.
    auto drew = [&](const char* text) { return std::find(drawn.begin(), drawn.end(), std::string(text)) != drawn.end(); };
    EXPECT_TRUE(drew("分时"));
    EXPECT_TRUE(drew("均线"));
    EXPECT_TRUE(drew("成交量"));
    EXPECT_GT(pane->titleEnd, 0);
}

TEST_F(TrendTextTest, DateTitleOfTheSmallChart)
{
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    // The title is already there before any drawing. In the next pane, without a context menu,
    // Draw replaces it with name and code.
    EXPECT_EQ(CString("2024/03/05 浦发银行"), small->historyTitle);
    auto named = MakePane(Stock(), 48, kTrendSmallChart | kTrendNoContextMenu);
    MemoryDC canvas(400, 100);
    named->Draw(&canvas.cdc, CRect(0, 0, 400, 100));
    EXPECT_EQ(CString("浦发银行-600000"), named->historyTitle);
    auto past = MakePane(Stock(), 48, kTrendSmallChart | kTrendPastDay | kTrendNoContextMenu);
    past->Draw(&canvas.cdc, CRect(0, 0, 400, 100));
    EXPECT_EQ(CString("2024/03/05 浦发银行"), past->historyTitle);  // a past day draws only the cross-hair
}

TEST_F(TrendTextTest, ContextSetsTheTitleStripFlags)
{
    auto pane = MakePane(Stock());
    FigurePainterPort* painter = pane->trendFigure->GetPainter();
    // Both bits are cleared first, so finding them set afterwards proves that SetContext did it.
    painter->SetFlags(painter->GetFlags() & ~0x20020u);
    // The pointer carries a small number, not an address: 1 sets the two painter flags and 0
    // clears them.
    pane->SetContext(reinterpret_cast<void*>(1));
    EXPECT_EQ(0x20020u, painter->GetFlags() & 0x20020);
    pane->SetContext(reinterpret_cast<void*>(0));
    EXPECT_EQ(0u, painter->GetFlags() & 0x20020);
    pane->trendFigure->SetFormulaName("MACD");
    // The value 2 empties the figure's formula name and is not kept as the context, which reads 0
    // afterwards.
    pane->SetContext(reinterpret_cast<void*>(2));
    EXPECT_EQ(CString(""), pane->trendFigure->formula.name);
    EXPECT_EQ(0, static_cast<int>(reinterpret_cast<intptr_t>(pane->GetContext())));
}

TEST_F(TrendCursorTest, TheValueBoxTakesTheTextsOfTheCursorSlot)
{
    // The maker is set outside the pane and must be in place before SetCursor, whose first move
    // creates the box.
    SetFloatBoxMaker(MakeCrossTip);
    auto pane = MakePane(Stock());
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    Fill(*pane, 60, 10000, 3);
    pane->SetCursor(30, 50, &host);
    auto* tip = dynamic_cast<CDrawRCrossTip*>(pane->floatBox);
    // Reset before the first ASSERT, which leaves the test on failure and would otherwise keep the
    // maker set for later tests.
    SetFloatBoxMaker(nullptr);
    ASSERT_NE(nullptr, tip) << "the first cursor move brings the box";
    ASSERT_GE(pane->floatTexts.size(), 3u);
    for (size_t i = 0; i < pane->floatTexts.size(); ++i) {
        CString shown;
        // The values sit in the odd cells: texts 0, 1 and 2 are in cells 1, 3 and 5.
        tip->GetCellText(1 + 2 * static_cast<int>(i), shown);
        EXPECT_STREQ(pane->floatTexts[i], shown) << i;
    }
    // For a stock the texts begin with date, time and price, so index 2 is the price. This check
    // keeps two empty texts from passing as equal.
    EXPECT_STRNE("", pane->floatTexts[2]) << "the slot's price";
}
