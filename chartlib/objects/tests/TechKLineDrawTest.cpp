// The K-line figure's painting into a memory device context, its mark tips and its data
// window texts.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "KLineFigureFixture.h"

namespace {

// Draws a K-line figure from the rig's bars into memory bitmaps and compares single pixels, which
// checks colours, positions and the price scale. A drawing test shapes the bars or the scripted
// series, lets the figure lay itself out, calls Draw or DrawSnapshot, and then finds its pixels
// through the figure's own slots and scale. The mark and data window tests skip painting: they ask
// for the texts at a point and compare strings. The four colours here differ from one another, so
// a pixel tells which colour item painted it.
constexpr COLORREF kRiseLine = RGB(255, 0, 0), kFallLine = RGB(0, 255, 0);
constexpr COLORREF kRiseFill = RGB(0, 0, 255), kFallFill = RGB(255, 0, 255);

// Must run before Draw. Items 41 and 42 are the rising and falling outlines, 43 and 44 the rising
// and falling fills.
void SetBarColours()
{
    GetPublicData()->GetColorMember(41)->color = kRiseLine;
    GetPublicData()->GetColorMember(42)->color = kFallLine;
    GetPublicData()->GetColorMember(43)->color = kRiseFill;
    GetPublicData()->GetColorMember(44)->color = kFallFill;
}

// Flat bars with one rising and one falling candle at bars 100 and 101.
void ShapeBars(FigureRig& rig)
{
    // Giving every bar the same high and low pins the scale to 8000..12000, wherever the view is
    // scrolled.
    for (BarRecord& b : rig.data.bars) {
        b.open = b.close = 10000;
        b.high = 12000;
        b.low = 8000;
    }
    BarRecord& up = rig.data.bars[100];
    up.open = 9000, up.close = 11000;
    BarRecord& down = rig.data.bars[101];
    down.open = 11000, down.close = 9000;
    // Bar 102 is flat at 8500, below bar 101's close of 9000, while flat bar 103 at 10000 lies
    // above 8500. The two cover both outcomes of the flat-bar rule.
    rig.data.bars[102].open = rig.data.bars[102].close = 8500;
    rig.Deliver();
}

// Repeats the painter's linear mapping from value to pixel row, with the minimum at the plot's
// bottom. On a scale of 8000..12000 the value 9000 lies a quarter of the way up and 11000 three
// quarters. Call it only after a Draw that left a non-empty range, since it divides by the
// painter's maximum minus its minimum.
int Row(const CDrawTechKLine& f, double v)
{
    const FigurePainterPort* p = f.painter;
    return static_cast<int>(std::lround(p->m_plot.bottom - (v - p->m_min) / (p->m_max - p->m_min) *
                                                                (p->m_plot.bottom - p->m_plot.top)));
}

// Packs an ex-rights record of 29 bytes: the date at offset 1 and four floats at 13, 17, 21 and
// 25, the last ending exactly at byte 29. The offsets are unaligned, hence memcpy. The bytes in
// between stay zero.
std::vector<uint8_t> ExRightsRecord(int32_t date, float bonus, float rights, float price, float dividend)
{
    std::vector<uint8_t> r(29, 0);
    std::memcpy(&r[1], &date, 4);
    std::memcpy(&r[13], &bonus, 4);
    std::memcpy(&r[17], &rights, 4);
    std::memcpy(&r[21], &price, 4);
    std::memcpy(&r[25], &dividend, 4);
    return r;
}

}  // namespace

TEST(KLineDrawing, CandlesTakeTheOutlineAndFillColoursOfTheirItems)
{
    FigureRig rig(300, 10);  // 20 pixels a bar
    SetBarColours();
    ShapeBars(rig);
    const uint8_t scroll = 17;
    // Puts bar 90 first, so that bars 100 and 101 are in view at slots 10 and 11.
    rig.figure->OnScrollNotify(&rig.host, 90, &scroll);
    MemoryDC dc(1280, 720);
    rig.figure->Draw(&dc.cdc, CRect(0, 0, 1280, 720));
    const int half = static_cast<int>(rig.figure->bodyWidth) / 2;
    // The body must be wide enough that the column one pixel right of the centre is still fill and
    // not the right outline.
    ASSERT_GT(half, 2);
    // The row of 10000, midway between the body ends of both candles and so clear of their top and
    // bottom outlines.
    const int mid = (Row(*rig.figure, 9000) + Row(*rig.figure, 11000)) / 2;
    const int up = rig.SlotX(100), down = rig.SlotX(101);
    EXPECT_EQ(dc.At(up - half, mid), kRiseLine);
    EXPECT_EQ(dc.At(up + 1, mid), kRiseFill);
    // 11800 lies between the body's top at 11000 and the high at 12000, where nothing but the wick
    // is painted.
    EXPECT_EQ(dc.At(up, Row(*rig.figure, 11800)), kRiseLine) << "wick";
    EXPECT_EQ(dc.At(down - half, mid), kFallLine);
    EXPECT_EQ(dc.At(down + 1, mid), kFallFill);
    // A flat bar after a rising close is rising; the series range decides the scale.
    EXPECT_TRUE(rig.figure->IsRisingBar(100));
    EXPECT_FALSE(rig.figure->IsRisingBar(101));
    EXPECT_FALSE(rig.figure->IsRisingBar(102)) << "flat below the previous close";
    EXPECT_TRUE(rig.figure->IsRisingBar(103)) << "flat above the previous close";
    // Bar 0 is flat and has no previous close to compare with; it counts as rising. Index 300 is
    // one past the last bar and gives false.
    EXPECT_TRUE(rig.figure->IsRisingBar(0));
    EXPECT_FALSE(rig.figure->IsRisingBar(300));
    EXPECT_EQ(rig.figure->painter->m_max, 12000);
    EXPECT_EQ(rig.figure->painter->m_min, 8000);

    // An overlay draws both outlines and the falling body in its series colour.
    rig.figure->AddStyle(0x40000);
    rig.series->hasLineColour = true;
    rig.series->lineColour = RGB(200, 100, 50);
    MemoryDC overlay(1280, 720);
    rig.figure->Draw(&overlay.cdc, CRect(0, 0, 1280, 720));
    EXPECT_EQ(overlay.At(up - half, mid), RGB(200, 100, 50));
    EXPECT_EQ(overlay.At(up + 1, mid), kRiseFill);
    EXPECT_EQ(overlay.At(down - half, mid), RGB(200, 100, 50));
    EXPECT_EQ(overlay.At(down + 1, mid), RGB(200, 100, 50));
    // ... unless it is the plain overlay 0x20004.
    rig.figure->id = 0x20004;
    MemoryDC plain(1280, 720);
    rig.figure->Draw(&plain.cdc, CRect(0, 0, 1280, 720));
    EXPECT_EQ(plain.At(up - half, mid), kRiseLine);
}

// A snapshot borrows the live figure: it lays it out again for another box and zoom, draws, and
// must put the former layout back. The test saves the layout first and compares it after a normal
// snapshot and after one that throws.
TEST(KLineDrawing, SnapshotMarksTheBarAtItsSlotAndRestoresEverything)
{
    FigureRig rig(300, 6);
    SetBarColours();
    ShapeBars(rig);
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 50, &scroll);
    // The cursor is on bar 60 while the snapshot is of bar 101, so a cursor left on the snapshot's
    // bar would show.
    rig.figure->cursorIndex = 60;
    const int first = rig.figure->firstVisible;
    const RECT plot = rig.figure->plotRect;
    const float unit = rig.figure->unitWidth, body = rig.figure->bodyWidth;
    const int visible = rig.figure->visibleCount;
    const RECT margins = rig.figure->painter->m_margins;
    MemoryDC dc(800, 600);
    const RECT box{100, 100, 500, 400};
    rig.figure->DrawSnapshot(&dc.cdc, 101, box);
    // Zoom index 8: 8 pixels a bar, centred on the bar.
    const int x = rig.figure->lastSnapshotMarkerX;
    // Works out the marker column on its own. The box is 400 wide, so 398 / 8 gives 49 bars, and
    // the first one is 101 - 24 = 77. Bar 101 is then 24 slots, or 192 pixels, right of slot 0.
    const int shown = (400 - 2) / 8;
    const int snapFirst = 101 - (shown - 1) / 2;
    float snapBody = BodyForUnit(8, false, body);
    if (snapBody > 1 && static_cast<int>(snapBody) % 2 == 0)
        snapBody -= 1;  // the layout keeps bodies odd
    // Slot 0 is half a body in from the box's left edge of 100, plus 2 pixels. A body of 5 would
    // give 104 and put the marker at 296, close to the box's middle at 300.
    const int slot0 = static_cast<int>(snapBody) / 2 + 100 + 2;
    EXPECT_EQ(x, slot0 + (101 - snapFirst) * 8);
    // The marker is dotted, so the count stays below the 300 rows of the box; more than 60 yellow
    // pixels still tell a line from stray marks.
    EXPECT_GT(dc.CountInColumn(x, 100, 400, RGB(255, 255, 0)), 60) << "dotted yellow marker";
    EXPECT_EQ(dc.CountInColumn(x, 0, 100, RGB(255, 255, 0)), 0);
    EXPECT_EQ(dc.At(x + 4, 50), RGB(0, 0, 0)) << "nothing drawn outside the box";
    // Shared by both passes, so the throwing path is held to the same list as the normal one,
    // including the cleared outside-draw state and style bit 0x8000000.
    auto restored = [&] {
        EXPECT_EQ(rig.figure->firstVisible, first);
        EXPECT_TRUE(::EqualRect(&rig.figure->plotRect, &plot));
        EXPECT_EQ(rig.figure->unitWidth, unit);
        EXPECT_EQ(rig.figure->bodyWidth, body);
        EXPECT_EQ(rig.figure->visibleCount, visible);
        EXPECT_EQ(rig.figure->bounds, CRect(0, 0, 1280, 720));
        EXPECT_TRUE(::EqualRect(&rig.figure->painter->m_margins, &margins));
        EXPECT_EQ(rig.figure->outsideDraw, 0);
        EXPECT_EQ(rig.figure->TestStyle(0x8000000), 0u);
        EXPECT_EQ(rig.figure->cursorIndex, 60);
    };
    restored();
    // The series throws in the middle of the snapshot. The exception must reach the caller, and
    // the layout must be put back while the stack unwinds.
    rig.series->throwOnDraw = true;
    EXPECT_THROW(rig.figure->DrawSnapshot(&dc.cdc, 120, box), std::runtime_error);
    restored();
}

TEST(KLineDrawing, PeriodLinesKeepTwentyPixelsApart)
{
    FigureRig rig(300, 6);
    DisplayGuard::SetOptions(0x4);
    // Without candles, pixels of the line colour in a column can be counted as period lines.
    rig.series->drawBars = false;
    const COLORREF line = GetPublicData()->GetColorMember(88)->color;
    MemoryDC dc(1280, 720);
    rig.figure->Draw(&dc.cdc, CRect(0, 0, 1280, 720));
    const int first = rig.figure->firstVisible;
    auto drawn = [&](int bar) { return dc.CountInColumn(rig.SlotX(bar), 14, 700, line) > 0; };
    // Every bar starts a period here: a line at the first boundary, then every fourth bar (24 px).
    EXPECT_TRUE(drawn(first + 1));
    EXPECT_FALSE(drawn(first + 2));
    EXPECT_FALSE(drawn(first + 3));
    EXPECT_FALSE(drawn(first + 4));
    EXPECT_TRUE(drawn(first + 5));
    EXPECT_TRUE(drawn(first + 9));
    // No boundaries, no lines; without the option none either.
    rig.data.markPane.boundaryEvery = false;
    MemoryDC none(1280, 720);
    rig.figure->Draw(&none.cdc, CRect(0, 0, 1280, 720));
    EXPECT_EQ(none.CountInColumn(rig.SlotX(first + 1), 14, 700, line), 0);
}

// With the cost style and period type 7 the figure writes a text into the cost page and returns
// without asking the series to paint.
TEST(KLineDrawing, CostFigureOnAWeeklyChartDrawsOnlyItsNotice)
{
    FigureRig rig(300, 6);
    rig.figure->figureStyle |= kFigureCost;
    rig.data.markPane.costPage = RECT{0, 0, 400, 200};
    rig.data.markPane.periodType = 7;
    MemoryDC dc(1280, 720);
    rig.figure->Draw(&dc.cdc, CRect(0, 0, 1280, 720));
    int inside = 0, outside = 0;
    // Samples every second pixel both ways and counts the non-black ones, split by whether they
    // fall in the 400 by 200 cost page. A fresh bitmap is black, so a count means something was
    // painted.
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2)
            (x < 400 && y < 200 ? inside : outside) += dc.At(x, y) != RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(inside, 20) << "the notice";
    EXPECT_EQ(outside, 0) << "no candles";
    EXPECT_TRUE(rig.series->drawn.empty());
}

// The image is 91 plus the kind for kinds 0 to 2, and 3 more when bit 0x100 is set: kind 2 flagged
// gives 91 + 2 + 3 = 96. An unknown kind such as 7 falls back to 91 whatever the flag, and a null
// flag pointer counts as unflagged.
TEST(KLineDrawing, SignalMarkImages)
{
    const uint16_t plain = 0, flagged = 0x100;
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(0, &plain), 91);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(1, &plain), 92);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(2, &plain), 93);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(0, &flagged), 94);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(2, &flagged), 96);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(7, &flagged), 91);
    EXPECT_EQ(CDrawTechKLine::GetSignalMarkImage(1, nullptr), 92);
}

// The height of the point picks the band: near the plot's bottom the ex-rights and screening
// marks, about 25 pixels up the memos, near the top the information items. Across, a mark answers
// within 8 pixels of its bar's slot, even if the index passed in is a neighbour's.
TEST(KLineMarks, TipsOfTheThreeBands)
{
    FigureRig rig(300, 6);
    const int b = rig.figure->firstVisible + 40;
    BarRecord& bar = rig.data.bars[static_cast<size_t>(b)];
    bar.date = 20100115;
    bar.flags = 0x0080 | 0x0400 | 0x0001;
    // The attachment is the key under which the bar's mark items are found in the rig's item
    // table.
    bar.attachment = 7;
    BarMarkItem ex;
    ex.kind = 1;
    // Amounts are stored per share and shown per ten: rights of 0.3 read 3.000 and a dividend of
    // 0.5 reads 5.000, while the price of 5.5 is shown as it is. The zero bonus is left out of the
    // text.
    ex.record = ExRightsRecord(20100115, 0, 0.3f, 5.5f, 0.5f);
    BarMarkItem info1, info2;
    info1.kind = info2.kind = 3;
    info1.text = "  公告一 ";
    info2.text = "公告二";
    rig.data.items[7] = {ex, info1, info2};
    // Memos are matched by the bar's date. The one for the 16th is skipped and does not use up a
    // number, so the tip counts 1, 2.
    rig.data.markPane.memos = {{20100115, "看好"}, {20100116, "别的"}, {20100115, "减仓"}};
    DataWindowTexts t;
    const int x = rig.SlotX(b);
    const int bottom = rig.figure->plotRect.bottom;
    ASSERT_EQ(rig.figure->GetMarkTip(&t, b, POINT{x - 8, bottom - 5}), 1);
    EXPECT_EQ(std::string(t.first), "除权日提示");
    EXPECT_EQ(std::string(t.second), "2010年01月15日除权(每十股:配3.000股,配股价5.500,红利5.000元)");
    // Nine pixels left is another bar's ground.
    EXPECT_EQ(rig.figure->GetMarkTip(&t, b - 1, POINT{x - 9, bottom - 5}), 0);
    EXPECT_EQ(rig.figure->GetMarkTip(&t, b - 2, POINT{x - 9, bottom - 5}), 0);
    EXPECT_TRUE(t.first.IsEmpty() && t.second.IsEmpty());
    ASSERT_EQ(rig.figure->GetMarkTip(&t, b, POINT{x, bottom - 25}), 1);
    EXPECT_EQ(std::string(t.first), "备忘录提示");
    EXPECT_EQ(std::string(t.second), "1、看好\r\n2、减仓\r\n");
    ASSERT_EQ(rig.figure->GetMarkTip(&t, b + 1, POINT{x + 3, rig.figure->plotRect.top + 5}), 1);
    // Items are trimmed of outer spaces and numbered. Unlike the memo list, this one has no line
    // break after its last entry.
    EXPECT_EQ(std::string(t.second), "1、公告一\r\n2、公告二");
    EXPECT_TRUE(t.first.IsEmpty());
    // Mid-plot there is no band.
    EXPECT_EQ(rig.figure->GetMarkTip(&t, b, POINT{x, 300}), 0);
    // A screening hint names the last screening run; a short ex-rights record is not read.
    BarMarkItem hint;
    hint.kind = 2;
    // A screening record starts with its date at offset 0, so 4 bytes are enough. The 20th shown
    // in the tip comes from here and not from the bar, which is dated the 15th.
    hint.record.assign(4, 0);
    const int32_t date = 20100120;
    std::memcpy(hint.record.data(), &date, 4);
    BarMarkItem shortRecord = ex;
    // One byte short of the full 29, so the dividend at offset 25 could not be read whole. The
    // item must be passed over without hiding the hint behind it.
    shortRecord.record.resize(28);
    rig.data.items[7] = {shortRecord, hint};
    bar.flags = 0x0100;
    ASSERT_EQ(rig.figure->GetMarkTip(&t, b, POINT{x, bottom - 5}), 1);
    EXPECT_EQ(std::string(t.first), "选股提示");
    EXPECT_EQ(std::string(t.second), "2010年01月20日 放量突破");
    rig.data.items[7] = {shortRecord};
    EXPECT_EQ(rig.figure->GetMarkTip(&t, b, POINT{x, bottom - 5}), 0);
    // Double clicks: the ex-rights data window only with a full record.
    uint8_t hit = 0;
    bar.flags = 0x0080;
    EXPECT_EQ(rig.figure->OnLButtonDblClk(1, POINT{x, bottom - 5}, &hit), 0);
    rig.data.items[7] = {ex};
    EXPECT_EQ(rig.figure->OnLButtonDblClk(1, POINT{x, bottom - 5}, &hit), 1);
    ASSERT_FALSE(rig.host.commands.empty());
    EXPECT_EQ(rig.host.commands.back(), (std::pair<int, LPARAM>{30229, 0}));
}

// Feeds random kinds, record lengths and flags to the tip code. The rule held is one-way: a tip
// implies that some item had a record long enough to read. A readable item may still give no tip,
// because the bar's random flags may not call for it.
TEST(KLineMarks, MutatedMarkItemsAreReadOnlyWithinTheirRecords)
{
    FigureRig rig(120, 6);
    // A fixed seed repeats the same sequence on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(0x6b6c);
    const int b = rig.figure->firstVisible + 10;
    BarRecord& bar = rig.data.bars[static_cast<size_t>(b)];
    bar.attachment = 3;
    DataWindowTexts t;
    for (int round = 0; round < 3000; ++round) {
        std::vector<BarMarkItem> items(random() % 4);
        bool readable = false;
        for (BarMarkItem& item : items) {
            item.kind = static_cast<int>(random() % 5);
            // Lengths from 0 to 39 fall on both sides of the limits, 4 bytes for kind 2 and 29 for
            // kind 1.
            item.record.resize(random() % 40);
            for (uint8_t& byte : item.record)
                byte = static_cast<uint8_t>(random());
            readable = readable || (item.kind == 1 && item.record.size() >= 29) ||
                       (item.kind == 2 && item.record.size() >= 4);
        }
        rig.data.items[3] = items;
        bar.flags = static_cast<uint16_t>(random());
        const int tip = rig.figure->GetMarkTip(&t, b, POINT{rig.SlotX(b), rig.figure->plotRect.bottom - 3});
        if (tip == 1) {
            EXPECT_TRUE(readable) << round;
            EXPECT_FALSE(t.second.IsEmpty());
        }
    }
}

TEST(KLineDataWindow, BarSeriesBodyLinesAndChanges)
{
    FigureRig rig(50, 6);
    rig.series->shares = 1000000;
    rig.series->name = "日K线";
    BarRecord& b = rig.data.bars[5];
    b.date = 20100106, b.open = 10500, b.high = 10800, b.low = 10400, b.close = 10700;
    b.volume = 123456, b.amount = 98765;
    // Bar 4's close is the base of bar 5's change: (10700 - 10000) / 10000 gives 7.00%.
    rig.data.bars[4].close = 10000;
    rig.data.bars[0].close = 12345;
    DataWindowTexts t;
    const POINT pt{rig.SlotX(5), 300};
    ASSERT_EQ(rig.figure->GetDataWindowText(&t, 5, CDrawTechKLine::PackPoint(pt)), 1);
    EXPECT_EQ(std::string(t.first), "日K线");
    // Prices are kept in thousandths, so 10500 reads 10.50. The amount is divided by ten as a
    // whole number, so 98765 gives 9876.00 and loses its half. Turnover is 123456 of 1000000
    // shares, 12.346%. The padding spaces belong to the text.
    const std::string expected = std::string("日   期:  20100106 \r\n") + "开   盘: 10.50       \r\n" +
                                 "最   高: 10.80       \r\n" + "最   低: 10.40       \r\n" +
                                 "收   盘: 10.70       \r\n" + "成交量: 123456  \r\n" +
                                 "成交额(万): 9876.00     \r\n" + "涨跌幅: 7.00%  \r\n" + "换手率: 12.346%";
    EXPECT_EQ(std::string(t.second), expected);
    EXPECT_EQ(std::string(t.date), "20100106");
    ASSERT_EQ(rig.figure->GetDataWindowText(&t, 0, CDrawTechKLine::PackPoint(pt)), 1);
    EXPECT_NE(std::string(t.second).find("涨跌幅: 0.00%  \r\n"), std::string::npos) << "the first bar";
    // Both divisors are zero now. The change falls back to 0.00%, and the turnover keeps its label
    // with nothing after it.
    rig.series->shares = 0;
    rig.data.bars[4].close = 0;
    ASSERT_EQ(rig.figure->GetDataWindowText(&t, 5, CDrawTechKLine::PackPoint(pt)), 1);
    EXPECT_NE(std::string(t.second).find("涨跌幅: 0.00%"), std::string::npos) << "a previous close of 0";
    const std::string tail = "换手率: ";
    EXPECT_EQ(std::string(t.second).substr(std::string(t.second).size() - tail.size()), tail)
        << "no shares, no turnover";
    // The analysis mode shows the title only.
    rig.data.markPane.mode = 1;
    ASSERT_EQ(rig.figure->GetDataWindowText(&t, 5, CDrawTechKLine::PackPoint(pt)), 1);
    EXPECT_TRUE(t.second.IsEmpty());
}

// One scripted series is turned through its forms in sequence, and its fields carry over from step
// to step. The series type selects the title's suffix and what the body shows.
TEST(KLineDataWindow, IndicatorSystemAndConditionForms)
{
    FigureRig rig(50, 6);
    rig.series->barSeries = false;
    rig.series->name = "MACD";
    rig.series->lineAt = 0;
    rig.series->lines = {"DIF", "DEA"};
    rig.series->values = {{{0, 5}, 1.5}, {{1, 5}, -0.25}};
    rig.series->action = 1;
    rig.series->file = "http://127.0.0.1/macd.html";
    rig.data.bars[5].date = 20100106;
    DataWindowTexts t;
    const int point = CDrawTechKLine::PackPoint(POINT{rig.SlotX(5), 300});
    ASSERT_EQ(rig.figure->GetDataWindowText(&t, 5, point), 1);
    EXPECT_EQ(std::string(t.first), "MACD 指标");
    EXPECT_EQ(std::string(t.second), "DIF:1.50       ");
    // Asking for the text also stores the series' click action and file on the figure, where a
    // later click can find them.
    EXPECT_EQ(rig.figure->clickAction, 1);
    EXPECT_EQ(std::string(rig.figure->clickFile), "http://127.0.0.1/macd.html");
    // With this formula flag the body lists the date and both lines instead of the one under the
    // point.
    rig.series->formulaFlags = 0x10000000;
    rig.figure->GetDataWindowText(&t, 5, point);
    EXPECT_EQ(std::string(t.second), "日   期:  20100106 \r\nDIF:1.50       \r\nDEA:-0.25      \r\n");
    rig.series->formulaFlags = 0;
    rig.series->type = 4;
    rig.series->name = "MA交叉";
    rig.series->lines = {"ENTERLONG", "EXITLONG"};
    rig.series->values = {{{1, 5}, 1}};
    rig.figure->GetDataWindowText(&t, 5, point);
    EXPECT_EQ(std::string(t.second), "多头/空头卖出");
    EXPECT_EQ(std::string(t.first), "MA交叉交易系统");
    rig.series->values = {{{0, 5}, 1}};
    rig.figure->GetDataWindowText(&t, 5, point);
    EXPECT_EQ(std::string(t.second), "多头/空头买入");
    rig.series->type = 2;
    rig.series->formulaText = "C>O";
    rig.figure->GetDataWindowText(&t, 5, point);
    EXPECT_EQ(std::string(t.first), "MA交叉条件选股");
    EXPECT_EQ(std::string(t.second), "C>O");
    rig.series->type = 8;
    rig.figure->GetDataWindowText(&t, 5, point);
    EXPECT_EQ(std::string(t.first), "MA交叉五彩K线");
    // A series that reports no line there decides nothing.
    rig.series->lineAt = -1;
    EXPECT_EQ(rig.figure->GetDataWindowText(&t, 5, point), 0);
}

// Draws the same view twice, shown and then hidden. The list of draw calls is cleared before each
// Draw so that it covers that call alone, and the second pass has its own bitmap because the first
// still holds the candles.
TEST(KLineDrawing, AHiddenSeriesDrawsNoBars)
{
    FigureRig rig(300, 10);
    SetBarColours();
    ShapeBars(rig);
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 90, &scroll);
    rig.series->drawn.clear();
    MemoryDC shown(1280, 720);
    rig.figure->Draw(&shown.cdc, CRect(0, 0, 1280, 720));
    const int mid = (Row(*rig.figure, 9000) + Row(*rig.figure, 11000)) / 2;
    const int up = rig.SlotX(100);
    EXPECT_EQ(1u, rig.series->drawn.size());
    EXPECT_EQ(shown.At(up + 1, mid), kRiseFill);
    rig.series->SetHidden(true);
    rig.series->drawn.clear();
    MemoryDC hidden(1280, 720);
    rig.figure->Draw(&hidden.cdc, CRect(0, 0, 1280, 720));
    EXPECT_TRUE(rig.series->drawn.empty());
    EXPECT_NE(hidden.At(up + 1, mid), kRiseFill);
}

// An indicator without values in view (VOL or MACD before its answer) hands its axis no
// range: the unset markers are never labelled as values.
TEST(KLineDrawing, AnIndicatorWithoutValuesGivesItsAxisNoRange)
{
    FigureRig rig(300, 10);
    rig.series->barSeries = false;
    rig.series->noValues = true;
    // Delivered again after the series became an indicator, so the figure takes in the data under
    // the new settings.
    rig.Deliver();
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 90, &scroll);
    MemoryDC dc(1280, 720);
    rig.figure->Draw(&dc.cdc, CRect(0, 0, 1280, 720));
    // A maximum below the minimum is the mark of a range that was never set. The painter must get
    // 0 and 0 in its place.
    EXPECT_LT(rig.figure->scaleMax, rig.figure->scaleMin);
    EXPECT_EQ(rig.figure->painter->m_min, 0);
    EXPECT_EQ(rig.figure->painter->m_max, 0);
    // With values the axis takes them.
    FigureRig valued(300, 10);
    valued.series->barSeries = false;
    valued.Deliver();
    valued.figure->OnScrollNotify(&valued.host, 90, &scroll);
    valued.figure->Draw(&dc.cdc, CRect(0, 0, 1280, 720));
    EXPECT_GT(valued.figure->painter->m_max, valued.figure->painter->m_min);
}
