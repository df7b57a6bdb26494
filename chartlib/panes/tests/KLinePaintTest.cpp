// What the K-line pane paints over its figures, in a memory DC: the axis labels and their
// step, the yellow period label, the XOR cross-hair; the texts and flag word of the bar data
// tip; rising bars.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/quotepanels/ChartThumbnail.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Font.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kLabelInk = RGB(30, 30, 30);

// Builds a bar whose high and low stand 10 beyond the body, so even a flat bar keeps a range of
// 20. The volume is fixed at 1000 and the remaining fields are zero, so a test that looks at the
// amount sets it itself.
BarRecord Bar(uint32_t date, int open, int close)
{
    BarRecord b{};
    b.date = static_cast<int32_t>(date);
    b.open = open;
    b.close = close;
    b.high = std::max(open, close) + 10;
    b.low = std::min(open, close) - 10;
    b.volume = 1000;
    return b;
}

// Holds a pane over a security that the market tables do not know. A test calls Make first, then
// Give if it needs bars, and then reads the pane's fields directly or counts pixels in a memory
// DC. The pane receives raw pointers to the host and the security, so it is declared after both
// and destroyed before them.
class KLinePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        FlushPendingRequests();
        // The sender does nothing, so requests that go through it end here and the bars come from
        // Give alone.
        SetDataRequestSender([](const void*, int, uint32_t, int) {});
        host.SetDataObject(&data);
    }
    void TearDown() override
    {
        // The pane goes while the host still has its data object; only then is the data object
        // taken away and the request queue emptied.
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
    }
    // The defaults give an A share on the day chart, period 6, outside analysis mode; mode 1 is
    // analysis mode. The margins in the services must be set before this call if the layout is to
    // be built with them.
    void Make(MarketType type = 0x1101, int period = 6, uint8_t mode = 0)
    {
        security = std::make_unique<StockEntry>();
        security->key.type = type;
        security->key.SetCode("600000");
        pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 600, 400}, &host, security.get(), 3, period, 0, mode,
                                                  nullptr);
    }
    // The bars handed to every figure and the main figure at 2 pixels a bar, scrolled to first.
    void Give(const std::vector<BarRecord>& bars, int first = 0)
    {
        pane->mainDataSet->SetRawBars(bars.data(), static_cast<int>(bars.size()));
        pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
        CDrawTechKLine* main = pane->GetMainFigure();
        // The zoom sets the bar width before the layout places the bars, and the scroll comes last
        // because it needs both. Pixel checks rely on these 2 pixels a bar.
        main->SetZoom(2, &host, nullptr, -1);
        main->Layout();
        main->ScrollTo(&host, first);
    }
    // Makes consecutive day bars that rise by 1 a bar, each closing 5 above its open: bar 1 opens
    // at 1001 and closes at 1006. Every month has 28 days here, which keeps the dates valid and
    // makes bar indexes easy to work out. From 20150105, January takes bars 0 to 23 and February
    // starts at bar 24.
    static std::vector<BarRecord> Days(uint32_t from, int count)
    {
        std::vector<BarRecord> bars;
        int y = static_cast<int>(from / 10000), m = static_cast<int>(from / 100 % 100), d = static_cast<int>(from % 100);
        for (int i = 0; i < count; ++i) {
            bars.push_back(Bar(static_cast<uint32_t>(y * 10000 + m * 100 + d), 1000 + i, 1005 + i));
            if (++d > 28) {
                d = 1;
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
            }
        }
        return bars;
    }

    PlainHost host{CRect(0, 0, 600, 400)};
    MainDataObject data;
    FakeServices services;
    std::unique_ptr<StockEntry> security;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

// NextAxisLabel searches forward from the given bar for the first one whose label differs from
// that of the bar before it, writes the label to the text and returns the bar's index, or -1 if
// there is none.
TEST_F(KLinePaint, AxisLabelsAreMonthsOnTheDailyChartAndYearsAbove)
{
    Make();
    Give(Days(20150201, 60));  // February 2015 from bar 0, March from bar 28
    CString text;
    EXPECT_EQ(0, pane->NextAxisLabel(0, text)) << "the first bar differs from 1980";
    EXPECT_EQ(CString("2015/02"), text);
    // The search passes the other February bars, 1 to 27, and stops at the first bar of March.
    EXPECT_EQ(28, pane->NextAxisLabel(1, text));
    EXPECT_EQ(CString("2015/03"), text);
    EXPECT_EQ(56, pane->NextAxisLabel(29, text));
    EXPECT_EQ(CString("2015/04"), text);
    // Bars 57 to 59 are all in April, so no label is left. The next two calls start at the bar
    // count and below zero, which also give -1.
    EXPECT_EQ(-1, pane->NextAxisLabel(57, text));
    EXPECT_EQ(-1, pane->NextAxisLabel(60, text));
    EXPECT_EQ(-1, pane->NextAxisLabel(-1, text));

    for (int period : {7, 8, 9}) {
        Make(0x1101, period);
        // Four bars a year, three months apart, so no two share a week or a month and gathering
        // cannot merge them. The first bar of 2015 is therefore bar 4 in all three periods.
        std::vector<BarRecord> weeks;
        for (uint32_t year = 2014; year <= 2016; ++year)
            for (uint32_t month = 1; month <= 12; month += 3)
                weeks.push_back(Bar(year * 10000 + month * 100 + 5, 1000, 1010));
        Give(weeks);
        EXPECT_EQ(0, pane->NextAxisLabel(0, text));
        EXPECT_EQ(CString("2014"), text) << period;
        EXPECT_EQ(4, pane->NextAxisLabel(1, text));
        EXPECT_EQ(CString("2015"), text) << period;
    }
}

TEST_F(KLinePaint, IntradayLabelsAreTimesAndTheSearchStepsByTheWidthOfFiveDigits)
{
    Make(0x1101, 1);
    std::vector<BarRecord> bars;
    // The chart's minute keys: (year - 2010) x 10^8 + MMDDhhmm, one minute a bar.
    for (int i = 0; i < 240; ++i)
        bars.push_back(Bar(static_cast<uint32_t>(5 * 100000000u + 3020000u + (9 + (30 + i) / 60) * 100 + (30 + i) % 60),
                           1000, 1001));
    // Bar 0 has the key 503020930, shown as 09:30. At bar 30 the minutes reach 60 and carry into
    // the hour, giving 1000 and not 0960. Each bar has a label of its own, so the search stops at
    // whatever bar it starts from.
    Give(bars);
    CString text;
    EXPECT_EQ(0, pane->NextAxisLabel(0, text));
    EXPECT_EQ(CString("09:30"), text);
    EXPECT_EQ(1, pane->NextAxisLabel(1, text));
    EXPECT_EQ(CString("09:31"), text);

    MemoryDC dc(600, 400);
    CDrawTechKLine* main = pane->GetMainFigure();
    ASSERT_EQ(2.0f, main->unitWidth);
    pane->Draw(&dc.cdc, CRect(0, 0, 600, 400));
    // The step is the width of "12345" in the axis font over the unit width.
    HDC measure = dc.Handle();
    const FontItem* font = GetPublicData()->FindFontItem(2010);
    // The text must be measured in the axis font, or the step worked out here would differ from
    // the pane's. Without that font the DC keeps its own, and old stays null so that nothing is
    // put back.
    HGDIOBJ old = font != nullptr && font->font != nullptr ? ::SelectObject(measure, font->font->GetSafeHandle()) : nullptr;
    SIZE five{};
    ::GetTextExtentPoint32A(measure, "12345", 5, &five);
    if (old != nullptr)
        ::SelectObject(measure, old);
    // The divisor is the unit width of 2 checked above: a text 30 pixels wide gives a step of 15
    // bars. The lower bound of 1 keeps the modulo below from dividing by zero.
    const int step = std::max(1, static_cast<int>(five.cx / 2));
    const std::vector<int>& labels = pane->axisLabelBars;
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(main->firstVisible, labels[0]);
    // Since every bar has a new label, the search never runs past a step, and the labels lie at
    // exact multiples of it from the first visible bar.
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_EQ(0, (labels[i] - labels[0]) % step) << "label " << i << " at bar " << labels[i] << ", step " << step;
    // Each drawn label has its 5-pixel tick at the strip's top.
    const RECT strip{0, pane->bottomFigure->bounds.bottom - 20 + 1, 600, pane->bottomFigure->bounds.bottom};
    const int x = static_cast<int>(main->GetBarXByIndex(labels[1]));
    const COLORREF grid = FindColorOr(22, 0);
    // Eight rows are searched and exactly five must have the grid colour, so a longer tick fails
    // as well as a shorter one.
    EXPECT_EQ(5, dc.CountInColumn(x, strip.top, strip.top + 8, grid));
}

TEST_F(KLinePaint, ThePeriodLabelIsAYellowBoxWithItsNameOutsideAnalysisMode)
{
    // Set before Make, so the pane is built with side margins of 60 pixels, the width of the two
    // boxes checked below.
    services.margins = RECT{60, 14, 60, 20};
    Make();
    Give(Days(20150101, 200), 0);
    MemoryDC dc(600, 400);
    pane->Draw(&dc.cdc, CRect(0, 0, 600, 400));
    const CRect bottom = pane->bottomFigure->bounds;
    // The value axis on the left (the default): its margin at the strip's start.
    const RECT left{0, bottom.bottom - 19, 60, bottom.bottom};
    EXPECT_GT(dc.Count(kYellow, left), 300);
    EXPECT_GT(dc.Count(kLabelInk, left), 10) << "the period name";
    // Equal counts for the whole DC and for the box prove that no yellow lies outside it.
    EXPECT_EQ(dc.Count(kYellow), dc.Count(kYellow, left));
    // On the right: the right margin ending one pixel before the edge.
    FigurePainterPort* painter = pane->bottomFigure->GetPainter();
    // Painter flag 0x10 puts the value axis on the left; clearing it moves the period label to the
    // right. A new DC is needed, since the yellow of the first paint would still be in the old
    // one.
    painter->SetFlags(painter->GetFlags() & ~0x10u);
    MemoryDC right(600, 400);
    pane->Draw(&right.cdc, CRect(0, 0, 600, 400));
    const RECT box{bottom.right - 61, bottom.bottom - 19, bottom.right - 1, bottom.bottom};
    EXPECT_GT(right.Count(kYellow, box), 300);
    EXPECT_GT(right.Count(kLabelInk, box), 10);
    EXPECT_EQ(right.Count(kYellow), right.Count(kYellow, box));

    // Mode 1 builds the pane in analysis mode, where the same bars leave no yellow at all.
    Make(0x1101, 6, 1);
    Give(Days(20150101, 200), 0);
    MemoryDC analysis(600, 400);
    pane->Draw(&analysis.cdc, CRect(0, 0, 600, 400));
    EXPECT_EQ(0, analysis.Count(kYellow));
}

TEST_F(KLinePaint, ThePeriodLabelRectangleSitsAtTheBottomFiguresEnd)
{
    Make();
    const CRect bottom = pane->bottomFigure->bounds;
    FigurePainterPort* painter = pane->bottomFigure->GetPainter();
    painter->SetFlags(painter->GetFlags() | 0x10);
    // With the axis on the left the box runs to x 100, a fixed position and not a width from the
    // figure's left edge. On the right it is 101 pixels wide and ends one pixel before the edge.
    // Both are 20 rows high.
    EXPECT_EQ(CRect(bottom.left, bottom.bottom - 22, 100, bottom.bottom - 2), CRect(pane->GetPeriodLabelRect()));
    painter->SetFlags(painter->GetFlags() & ~0x10u);
    EXPECT_EQ(CRect(bottom.right - 102, bottom.bottom - 22, bottom.right - 1, bottom.bottom - 2),
              CRect(pane->GetPeriodLabelRect()));
    // A pane without a bottom figure has nowhere to put the label and answers with an empty
    // rectangle.
    CCutTechAnalysis empty;
    empty.bottomFigure = nullptr;
    const RECT none = empty.GetPeriodLabelRect();
    EXPECT_TRUE(::IsRectEmpty(&none));
}

TEST_F(KLinePaint, TheCrossHairDrawnTwiceIsShownOnce)
{
    Make();
    Give(Days(20150101, 200), 0);
    MemoryDC dc(600, 400, RGB(10, 40, 90));
    pane->Draw(&dc.cdc, CRect(0, 0, 600, 400));
    // The pixels are stored row by row, so the pixel at x, y is found at y * 600 + x. The indexes
    // below rely on this order.
    std::vector<COLORREF> before;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            before.push_back(dc.At(x, y));
    pane->crossHair = 1;
    pane->cursorBar = 40;
    pane->crossHairY = 120;
    pane->DrawCrossHair(&dc.cdc);
    const int x = static_cast<int>(pane->GetMainFigure()->GetBarXByIndex(40));
    EXPECT_NE(before[static_cast<size_t>(200 * 600 + x)], dc.At(x, 200)) << "the vertical line";
    EXPECT_NE(before[static_cast<size_t>(120 * 600 + 300)], dc.At(300, 120)) << "the horizontal line";
    std::vector<COLORREF> once;
    for (int y = 0; y < 400; ++y)
        for (int xx = 0; xx < 600; ++xx)
            once.push_back(dc.At(xx, y));
    // A page that paints the pane twice in one frame still shows the lines.
    pane->DrawCrossHair(&dc.cdc);
    // XOR applied twice to the same pixels would restore the picture without the lines. No pixel
    // may differ from the first drawing, so the second call has to leave the lines standing.
    size_t changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int xx = 0; xx < 600; ++xx)
            changed += once[static_cast<size_t>(y * 600 + xx)] != dc.At(xx, y) ? 1 : 0;
    EXPECT_EQ(0u, changed);
    // Switched off, or without a cursor bar, nothing is drawn.
    MemoryDC fresh(600, 400, RGB(10, 40, 90));
    // The cursor bar is still 40, so the flag alone decides here, and the fresh DC keeps its
    // ground colour.
    pane->crossHair = 0;
    pane->DrawCrossHair(&fresh.cdc);
    EXPECT_EQ(RGB(10, 40, 90), fresh.At(x, 200));
}

TEST_F(KLinePaint, RisingBars)
{
    Make();
    // Flat bars compare with the close before, the first with its own open.
    Give({Bar(20150105, 1000, 1000), Bar(20150106, 1000, 990), Bar(20150107, 985, 985), Bar(20150108, 985, 995),
          Bar(20150109, 995, 995)});
    const KLineDataSet* set = pane->mainDataSet;
    // Bar 1 falls from 1000 to 990. Bar 2 is flat at 985, below the close of 990 before it, and so
    // is not rising. Bar 3 rises from 985 to 995, and bar 4 is flat at exactly the close before,
    // which counts as rising.
    const int expected[] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], pane->IsUpBar(set, i)) << i;
    // An index outside the set and a null set give 0, the same answer as for a falling bar.
    EXPECT_EQ(0, pane->IsUpBar(set, -1));
    EXPECT_EQ(0, pane->IsUpBar(set, 5));
    EXPECT_EQ(0, pane->IsUpBar(nullptr, 0));
}

TEST_F(KLinePaint, DataTipTexts)
{
    Make();
    pane->priceUnit = 1000;
    pane->priceDecimals = 2;
    BarTipRecord r;
    r.date = 20150302;
    r.open = 10000;
    r.high = 10500;
    r.low = 9800;
    r.close = 10200;
    r.previousClose = 10000;
    struct Volume {
        double volume;
        const char* text;
    } volumes[] = {{234567890, "2.35亿"}, {10000, "10000"}, {10001, "1.00万"}, {100000000, "10000.00万"}};
    // Both limits are exclusive: 10000 is still written in full and 10001 is the first in 万, while
    // 100000000 stays in 万 and only a larger volume goes to 亿.
    for (const Volume& v : volumes) {
        r.volume = v.volume;
        EXPECT_EQ(CString(v.text), pane->ShowBarDataTip(r).texts.at(5)) << v.volume;
    }
    struct Amount {
        double amount;
        const char* text;
    } amounts[] = {{100000, "1.00亿"}, {100000000, "1000.00亿"}, {52000, "5200.00万"}, {10, "1.00万"}, {9, "9.00"}};
    // Amounts count in thousands and their limits are inclusive: 10 is 10000 yuan, or 1.00万, and
    // 100000 is 1.00亿. Below 10 the number is printed as it stands, with two decimals.
    for (const Amount& a : amounts) {
        r.amount = a.amount;
        EXPECT_EQ(CString(a.text), pane->ShowBarDataTip(r).texts.at(6)) << a.amount;
    }
    const BarTipTexts tip = pane->ShowBarDataTip(r);
    EXPECT_EQ(CString("150302"), tip.texts[0]);
    // The change is (10200 - 10000) / 10000, or 2%. The amplitude is the range over the previous
    // close, (10500 - 9800) / 10000, or 7%.
    EXPECT_EQ(CString("+2.00%"), tip.texts[7]);
    EXPECT_EQ(CString("0.00"), tip.texts[8]) << "no circulating shares";
    EXPECT_EQ(CString("+7.00%"), tip.texts[9]) << "the amplitude";
    EXPECT_EQ(4u, tip.flags);

    // The first bar: no previous close, a change of 0 and no amplitude.
    r.previousClose = 0;
    const BarTipTexts first = pane->ShowBarDataTip(r);
    EXPECT_EQ(CString("0.00"), first.texts[7]);
    // A share has 11 texts when the previous close is known. Dropping the amplitude leaves 10 and
    // moves the hint up to index 9, so readers cannot rely on fixed indexes after the turnover.
    EXPECT_EQ(10u, first.texts.size()) << "no amplitude text";
}

TEST_F(KLinePaint, TheTurnoverHasNoMinus)
{
    Make();
    FinanceRecord finance{};
    finance.loaded = 1;
    finance.items[8] = 5000;  // circulating A shares: 500000 hands
    ASSERT_TRUE(InsertFinanceRecord("600000", finance) || FindFinanceData(&security->key) != nullptr);
    BarTipRecord r;
    r.date = 20150302;
    r.open = r.high = r.low = r.close = 10000;
    r.previousClose = 10000;
    r.volume = 12345;
    const BarTipTexts tip = pane->ShowBarDataTip(r);
    // 12345 of 500000 hands is 2.469%, rounded to 2.47%. Unlike the change, the turnover carries
    // no sign.
    EXPECT_EQ(CString("2.47%"), tip.texts.at(8));
    // The finance records outlive the fixture. Left in place, this one would give 600000 a
    // turnover in DataTipTexts, which expects 0.00.
    FreeFinanceMap(false);
}

TEST_F(KLinePaint, DataTipFlagsByMarket)
{
    // The date, four prices, volume, amount, change, amplitude and hint make 10 texts. A share
    // adds the turnover for 11, funds and bonds add a value too for 12, and foreign exchange drops
    // volume and amount for 8.
    struct Case {
        MarketType type;
        uint32_t flags;
        size_t texts;  // date, 4 prices, volume, amount, change, [turnover], [value], amplitude, hint
    } cases[] = {
        {0x2101, 516, 10},    // Hong Kong
        {0x8101, 0x44, 8},    // foreign exchange: no volume, no amount
        {0x4101, 0x104, 10},  // futures: the amount unscaled
        {0x5101, 0x104, 10},
        {0x1104, 16, 12},     // a fund: turnover and net value
        {0x1103, 32, 12},     // a bond
        {0x1101, 4, 11},
    };
    for (const Case& c : cases) {
        Make(c.type);
        BarTipRecord r;
        r.date = 20150302;
        r.open = r.high = r.low = r.close = 1000;
        // A previous close other than zero keeps the amplitude among the texts, even though high
        // and low are equal. With zero each count would be one lower.
        r.previousClose = 1000;
        r.amount = 1234;
        r.extra = 1234;
        const BarTipTexts tip = pane->ShowBarDataTip(r);
        EXPECT_EQ(c.flags, tip.flags) << std::hex << c.type;
        EXPECT_EQ(c.texts, tip.texts.size()) << std::hex << c.type;
        if (c.type == 0x4101)
            EXPECT_EQ(CString("1234"), tip.texts[6]);
        // The value follows the turnover at index 8, so it is at index 9: extra is 1234 in
        // thousandths, shown with three decimals.
        if (c.type == 0x1104)
            EXPECT_EQ(CString("1.234"), tip.texts[9]);
    }
}

TEST_F(KLinePaint, TheCursorBarGoesToTheDataTipWithThePreviousClose)
{
    Make();
    std::vector<BarRecord> bars = Days(20150105, 3);
    bars[1].volume = 20000;
    bars[1].amount = 52000;
    Give(bars);
    pane->volumeDivisor = 100;
    pane->cursorBar = 1;
    pane->UpdateCursorInfo();
    ASSERT_GE(pane->lastBarTip.texts.size(), 8u);
    EXPECT_EQ(CString("150106"), pane->lastBarTip.texts[0]);
    EXPECT_EQ(CString("200"), pane->lastBarTip.texts[5]) << "the volume over the divisor";
    EXPECT_EQ(CString("5200.00万"), pane->lastBarTip.texts[6]);
    // 1006 against the previous close 1005.
    EXPECT_EQ(CString("+0.10%"), pane->lastBarTip.texts[7]);
    // Outside the bars, and in analysis mode, nothing is shown.
    pane->lastBarTip = BarTipTexts{};
    pane->cursorBar = 3;
    pane->UpdateCursorInfo();
    EXPECT_TRUE(pane->lastBarTip.texts.empty());
    // Back on a valid bar, so that analysis mode alone keeps the tip empty.
    pane->cursorBar = 1;
    pane->modeByte = 1;
    pane->UpdateCursorInfo();
    EXPECT_TRUE(pane->lastBarTip.texts.empty());
}

TEST_F(KLinePaint, TheCursorRecordHoldsTheBarTheSecurityAndThePeriod)
{
    Make(0x1101, 7);
    std::memcpy(security->name, "演示", 4);
    // The name was written after Make had built the pane, so the security is handed over again
    // before the bars arrive.
    pane->SetStockRecord(security.get());
    Give(Days(20150105, 50));
    pane->hintTexts.value = "12.5";
    KLineCursorRecord record;
    // The weekly chart holds the days gathered into weeks.
    ASSERT_GT(pane->mainDataSet->GetBarCount(), 5);
    // The bar's own x goes in, and the record must find its way back to the same bar.
    const int x = static_cast<int>(pane->GetMainFigure()->GetBarXByIndex(5));
    EXPECT_EQ(1, pane->GetCursorRecord(&record, x, 100, 0));
    EXPECT_EQ(pane->mainDataSet->GetBars()[5].date, record.bar.date);
    EXPECT_EQ(security->key, record.key);
    EXPECT_EQ(0, std::memcmp(record.name, "演示", 4));
    EXPECT_EQ(12.5, record.hintValue);
    EXPECT_EQ(7, record.periodType);
    KLineCursorRecord outside;
    // The result is 1 here too, so a caller learns from the zero date, not from the result, that
    // no bar was hit.
    EXPECT_EQ(1, pane->GetCursorRecord(&outside, 0, 0, 0));
    EXPECT_EQ(0, outside.bar.date) << "no point, no bar";
    EXPECT_EQ(CString(), pane->GetDataSetName(pane->mainDataSet)) << "not in the market tables";
    EXPECT_EQ(CString(), pane->GetDataSetName(nullptr));
}

TEST_F(KLinePaint, ThePeriodNameIsWrittenAtTheBottomFiguresEnd)
{
    Make();
    MemoryDC dc(600, 400);
    pane->DrawPeriodLabel(&dc.cdc);
    const COLORREF ink = FindColorOr(5, 0);
    const CRect bottom = pane->bottomFigure->bounds;
    const int inside = dc.Count(ink, RECT{bottom.left, bottom.bottom - 22, bottom.left + 60, bottom.bottom - 2});
    EXPECT_GT(inside, 5) << "on the left with the value axis on the left";
    // Again nothing may be written outside the box. No bars were given, so the label does not
    // depend on data.
    EXPECT_EQ(dc.Count(ink), inside);
    pane->modeByte = 1;
    MemoryDC analysis(600, 400);
    pane->DrawPeriodLabel(&analysis.cdc);
    EXPECT_EQ(0, analysis.Count(ink));
}

TEST_F(KLinePaint, TheMagnifierShowsTheBarsAroundTheCursorOverTheVolume)
{
    Make();
    Give(Days(20150105, 120));
    auto* box = new CChartThumbnail(nullptr, CRect(0, 0, 150, 120));
    box->CreateBitmap(&host, 0);
    box->SetVisible(true, &host);
    pane->magnifierBox = box;
    // The middle of the 120 bars, so there are bars to show on both sides of the cursor.
    pane->cursorBar = 60;
    // A bitmap painted white first: the magnifier fills it with the background.
    {
        HDC screen = ::GetDC(NULL);
        HDC memory = ::CreateCompatibleDC(screen);
        ::ReleaseDC(NULL, screen);
        // GDI lets a bitmap be selected into one memory DC at a time, so it is taken out again
        // before DrawMagnifier needs it, and selected anew afterwards to read the pixels.
        HGDIOBJ old = ::SelectObject(memory, box->GetBitmap()->GetSafeHandle());
        ::PatBlt(memory, 0, 0, 150, 120, WHITENESS);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    pane->DrawMagnifier();
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(memory, box->GetBitmap()->GetSafeHandle());
    const COLORREF background = FindColorOr(4, 0);
    EXPECT_EQ(background, ::GetPixel(memory, 2, 2)) << "the upper area";
    EXPECT_EQ(background, ::GetPixel(memory, 1, 83)) << "the volume area";
    // The separator lies at two thirds of the height, row 80 of 120, which puts the pixel at row
    // 83 just inside the volume area.
    EXPECT_EQ(FindColorOr(21, 0), ::GetPixel(memory, 20, 120 * 2 / 3)) << "the separator above the volume";
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

TEST_F(KLinePaint, TheAveragesOverTheCandlesTakeTheCandlesScaleAndTitleAfterTheirs)
{
    Make();
    Give(Days(20150105, 40));
    CDrawTechKLine* main = pane->GetMainFigure();
    CDrawTechKLine* averages = nullptr;
    for (CDrawTechKLine* f : pane->GetFigureGroup(main))
        if (f != main && f->IsVisible() != 0)
            averages = f;
    ASSERT_NE(nullptr, averages);
    // The group begins with the main figure, whichever of its members is asked.
    ASSERT_EQ(main, pane->GetFigureGroup(averages).front());
    // The averages' own range says nothing: they take the candles' range.
    auto* series = static_cast<FakeSeries*>(averages->series);
    // The series is evaluated again after the switch, so that a range found earlier cannot stand
    // in for the missing one.
    series->noValues = true;
    series->Evaluate(0, averages->barCount);
    EXPECT_EQ(main->GetVisibleMin(), averages->GetVisibleMin());
    EXPECT_EQ(main->GetVisibleMax(), averages->GetVisibleMax());
    // Without this check two empty ranges would also pass as equal.
    EXPECT_LT(main->GetVisibleMin(), main->GetVisibleMax());

    // Its title follows the candles' title (the fake's titles end at 300).
    MemoryDC dc(600, 400);
    // The order of the three calls matters: the averages take their start from where the candles'
    // title ended, so it is 0 until that title has been drawn and 300 afterwards.
    averages->DrawTitleValues(&dc.cdc, 0);
    EXPECT_EQ(0, averages->GetPainter()->m_titleStart) << "nothing drawn before it yet";
    main->DrawTitleValues(&dc.cdc, 0);
    EXPECT_EQ(0, main->GetPainter()->m_titleStart) << "the leader starts at the plot";
    averages->DrawTitleValues(&dc.cdc, 0);
    EXPECT_EQ(300, averages->GetPainter()->m_titleStart);
}
