// The top page: the bar panel's geometry and pixels, the day files, the live record and the
// data block, the registered pages and the date message.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/tests/MemoryDC.h"
#include "platform/classlib/Rect.h"
#include "chartlib/quotepanels/MoneyFlowBlock.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/MoneyFlowBars.h"
#include "tickdesk/pageviews/MoneyFlowDay.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "tickdesk/pageviews/ViewTopPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

// One 160-byte day record; class c of the file (0 super-large) has volumes 10c+1, 10c+2 and
// amounts 100(c+1), 50(c+1).
std::string DayRecord(int32_t date, int scale = 1)
{
    // Zero-filled to the full record length, so the bytes not written below are defined. Callers
    // drop the first four with substr(4) to get a live record, which has the same layout without
    // the date.
    std::string r(kMoneyFlowDayRecordSize, '\0');
    auto* b = reinterpret_cast<uint8_t*>(&r[0]);
    PutValue<int32_t>(b, 0, date);
    // Classes lie 30 bytes apart from offset 14, two int volumes and then two float amounts. For c
    // = 3 the volumes are 31 and 32 at offsets 104 and 108. The scale lets a test tell two records
    // apart.
    for (int c = 0; c < 4; ++c) {
        PutValue<int32_t>(b, 14 + 30 * c, scale * (10 * c + 1));
        PutValue<int32_t>(b, 18 + 30 * c, scale * (10 * c + 2));
        PutValue<float>(b, 22 + 30 * c, static_cast<float>(scale * 100 * (c + 1)));
        PutValue<float>(b, 26 + 30 * c, static_cast<float>(scale * 50 * (c + 1)));
    }
    return r;
}

// A recognizable filling for records about to be read into: a date the test picks and 7 in
// amountA, so a read that should leave the record alone can be told from one that wrote to it.
MoneyFlowDayRecord Filled(int32_t date)
{
    MoneyFlowDayRecord r{};
    r.date = date;
    for (int c = 0; c < 4; ++c)
        r.amountA[c] = 7.0f;
    return r;
}

// Compares the layout with hand-worked numbers for a 630 by 400 panel, first the zero line and
// labels, then the bars.
TEST(TopPageBars, GeometryByTheSignsOfTheValues)
{
    const RECT panel{0, 0, 630, 400};
    const int f = 10;  // y0 = 30, H = 340, step 113
    struct Case {
        const char* name;
        float v[4];
        int zeroY;
        double labels[4];
    };
    // The mixed row: the range is 300 + 100 = 400, and 340 x 300 / 400 = 255 puts the zero line at
    // 285. Labels go down by 400 / 3 cut to 133, so the last is -99 and not -100. All positive
    // ends at 30 + 3 x 113 = 369, one less than 30 + 340, for the same reason.
    const Case cases[] = {
        {"all positive", {300, 150, 60, 0}, 30 + 3 * 113, {300, 200, 100, 0}},
        {"all negative", {-300, -150, -60, -30}, 30, {0, -100, -200, -300}},
        {"mixed", {300, -100, 60, 0}, 30 + 255, {300, 167, 34, -99}},
        {"all zero", {0, 0, 0, 0}, 30, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MoneyFlowBarLayout l = LayoutMoneyFlowBars(panel, f, c.v);
        EXPECT_EQ(120, l.axisX) << c.name << ": 12/63 of the panel";
        EXPECT_EQ(30, l.plotTop);
        EXPECT_EQ(340, l.plotHeight);
        EXPECT_EQ(c.zeroY, l.zeroY) << c.name;
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(c.labels[k], l.labels[k]) << c.name << " label " << k;
    }
    // Bars: all positive scale by max; all negative hang down by min; mixed by the range.
    const float up[4] = {300, 150, 60, 0};
    MoneyFlowBarLayout l = LayoutMoneyFlowBars(panel, f, up);
    EXPECT_EQ(340, l.barHeight[0]);
    // Half the maximum gives half the plot height: 340 x 150 / 300 = 170.
    EXPECT_EQ(170, l.barHeight[1]);
    // A bar starts one pixel right of the axis at 120 and ends on the zero line; its width 63 is
    // half the slot of 127, rounded down.
    EXPECT_TRUE(CRect(121, l.zeroY - 340, 121 + 63, l.zeroY) == l.bars[0]);
    EXPECT_EQ(121 + 127, l.bars[1].left) << "slots of (630 - 120 - 1) / 4";
    const float down[4] = {-300, -150, -60, -30};
    l = LayoutMoneyFlowBars(panel, f, down);
    EXPECT_TRUE(l.negative[0]);
    EXPECT_EQ(340, l.barHeight[0]);
    // A hanging bar starts one pixel below the zero line, at 31, and ends at 30 + 340 = 370. The
    // rectangle is therefore 339 high while barHeight says 340.
    EXPECT_TRUE(CRect(121, 31, 184, 31 + 339) == l.bars[0]);
    EXPECT_EQ(30 + 340 + 2, l.valueTexts[0].top) << "the value below the bar";
}

// The height is a quotient by the maximum, the minimum or the range, so zeros would divide by zero
// and infinities would spread. Such input has to end in zero heights and labels.
TEST(TopPageBars, ZeroAndNonFiniteValuesGiveZeroHeights)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const std::vector<float>& v : {std::vector<float>{0, 0, 0, 0}, {nan, 0, 0, 0}, {inf, -inf, nan, 0}}) {
        const MoneyFlowBarLayout l = LayoutMoneyFlowBars(RECT{0, 0, 630, 400}, 10, v.data());
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(0, l.barHeight[c]);
            EXPECT_EQ(0.0, l.labels[c]);
        }
        // Draws the same values as well; the picture is not examined, the painting just has to get
        // through them.
        MemoryDC picture(640, 420);
        DrawMoneyFlowBars(&picture.cdc, RECT{0, 0, 630, 400}, "时间: 0", nullptr, v.data(), "净额(万元)");
    }
}

TEST(TopPageBars, PixelsOfTheAxisTheZeroLineAndTheValueTexts)
{
    MemoryDC picture(640, 420);
    const float v[4] = {-300, -150, -60, -30};
    // With four negative values the zero line lies at the top of the plot and the bars hang from
    // it, so the value texts are below the bars.
    const RECT panel{0, 0, 630, 400};
    DrawMoneyFlowBars(&picture.cdc, panel, "时间: 20261218", nullptr, v, "成交(手)");
    TEXTMETRICA m{};
    ::GetTextMetricsA(picture.Handle(), &m);
    // Drawing depends on the height of the font in the DC, so the layout is worked out again with
    // the measured tmHeight instead of a fixed number.
    const MoneyFlowBarLayout l = LayoutMoneyFlowBars(panel, m.tmHeight, v);
    const COLORREF red = RGB(255, 0, 0), cyan = RGB(0, 255, 255), yellow = RGB(255, 255, 0);
    EXPECT_GT(picture.CountInColumn(120, l.plotTop, 400 - 3 * m.tmHeight, red), 0) << "the axis at 12/63";
    // The range starts one text height below the first label's line and stops one above the
    // second's, so label pixels cannot be counted and the column left of the axis must hold no
    // red.
    EXPECT_EQ(0, picture.CountInColumn(119, l.plotTop + m.tmHeight, l.plotTop + l.step - m.tmHeight, red));
    // x = 300 lies in the columns of the second bar, 248 to 311, but that bar starts a pixel below
    // the line, so the red found here is the line's.
    EXPECT_EQ(red, picture.At(300, l.zeroY)) << "the solid zero line";
    EXPECT_EQ(yellow, picture.At(300, l.classAxisY));
    EXPECT_GT(picture.Count(cyan, l.valueTexts[0]), 0) << "negative values in cyan below the bars";
    EXPECT_GT(picture.Count(red, RECT{0, l.plotTop - m.tmHeight, 120, l.plotTop + m.tmHeight}), 0) << "a label";
}

// The two open types subtract in opposite order. For 118 the value is amountA - amountB, 10 - 1 =
// 9 and 40 - 1 = 39; for 119 it is volumeB - volumeA, 0 - 5 = -5 and 6 - 5 = 1.
TEST(TopPageValues, NetAmountsAndVolumesByOpenType)
{
    MoneyFlowDayRecord r{};
    for (int c = 0; c < 4; ++c) {
        r.amountA[c] = 10.0f * (c + 1);
        r.amountB[c] = 1.0f;
        r.volumeA[c] = 5.0f;
        r.volumeB[c] = 2.0f * c;
    }
    float v[4];
    ASSERT_TRUE(MoneyFlowBarValues(118, r, v));
    EXPECT_EQ(9.0f, v[0]);
    EXPECT_EQ(39.0f, v[3]);
    ASSERT_TRUE(MoneyFlowBarValues(119, r, v));
    EXPECT_EQ(-5.0f, v[0]);
    EXPECT_EQ(1.0f, v[3]);
    // Another open type has no bar values, which the false result tells the caller.
    EXPECT_FALSE(MoneyFlowBarValues(120, r, v));
}

TEST(TopPageFiles, DayFileRecordsAndTheirDates)
{
    MarketTempFolder folder;
    const CString path = MoneyFlowDayPath("600000", 6, folder.Path().c_str());
    ASSERT_EQ(CString((folder.Path() + "zjlxday\\600000.zjlx").c_str()), path);
    CreateDirectoryA((folder.Path() + "zjlxday").c_str(), nullptr);
    // The second day has scale 2, so the values show which of the two records was read.
    MarketTempFolder::WriteBytes(static_cast<LPCSTR>(path), DayRecord(20261216) + DayRecord(20261217, 2));

    MoneyFlowDayRecord r = Filled(1);
    ASSERT_EQ(DayFileResult::kFound, ReadMoneyFlowDay(path, 20261217, &r));
    EXPECT_EQ(20261217, r.date);
    // The file's super-large class (first) is the record's last.
    EXPECT_EQ(2.0f, r.volumeA[3]);
    EXPECT_EQ(4.0f, r.volumeB[3]);
    // The class order is turned round: the file's last class has volumes 31 and 32, doubled here
    // to 62 and 64, and lands at index 0.
    EXPECT_EQ(2.0f * 31, r.volumeA[0]);
    EXPECT_EQ(2.0f * 32, r.volumeB[0]);
    EXPECT_FLOAT_EQ(2.0f, r.amountA[3]) << "200 x 0.01";
    EXPECT_FLOAT_EQ(1.0f, r.amountB[3]);
    EXPECT_FLOAT_EQ(8.0f, r.amountA[0]);
    EXPECT_FLOAT_EQ(4.0f, r.amountB[0]);

    r = Filled(1);
    // The result differs from kFound, and the record is zeroed, date included, so no older day's
    // figures remain.
    EXPECT_EQ(DayFileResult::kCleared, ReadMoneyFlowDay(path, 20261201, &r)) << "a date before the first";
    EXPECT_EQ(0, r.date);
    EXPECT_EQ(0.0f, r.amountA[0]);

    MarketTempFolder::WriteBytes(static_cast<LPCSTR>(path), "");
    r = Filled(5);
    EXPECT_EQ(DayFileResult::kEmpty, ReadMoneyFlowDay(path, 20261217, &r));
    EXPECT_EQ(5, r.date) << "an empty file leaves the record";
    // A missing file gives its own result but, like an empty one, leaves the record, so the 5 from
    // before is still there.
    EXPECT_EQ(DayFileResult::kNoFile, ReadMoneyFlowDay(path + "x", 20261217, &r));
    EXPECT_EQ(5, r.date);

    // The code becomes part of a file name. "60 000" has the right length of six and is refused
    // for its space; the others already have the wrong length, some with path characters besides.
    // Refusal is an empty path.
    for (const char* code : {"..\\ab", "a/b", "60000", "60 000", "6000001"})
        EXPECT_TRUE(MoneyFlowDayPath(code, static_cast<int>(std::strlen(code)), folder.Path().c_str()).IsEmpty()) << code;
}

TEST(TopPageFiles, LiveRecordNeedsItsWholeLength)
{
    MarketTempFolder folder;
    const std::string live = folder.File("RY.css");
    const std::string whole = DayRecord(0).substr(4);
    // One byte short of the 156 a live record takes; the read returns false and the record keeps
    // its filling.
    MarketTempFolder::WriteBytes(live, whole.substr(0, 155));
    MoneyFlowDayRecord r = Filled(9);
    EXPECT_FALSE(ReadMoneyFlowLive(live.c_str(), 20261218, &r));
    EXPECT_EQ(9, r.date);
    EXPECT_EQ(7.0f, r.amountA[0]);
    MarketTempFolder::WriteBytes(live, whole);
    // A live record has no date of its own, so the date passed in becomes the record's.
    ASSERT_TRUE(ReadMoneyFlowLive(live.c_str(), 20261218, &r));
    EXPECT_EQ(20261218, r.date);
    EXPECT_EQ(31.0f, r.volumeA[0]);
    EXPECT_FLOAT_EQ(1.0f, r.amountA[3]);
}

// The data block holds MoneyFlowDayRecord values as they are in memory, 120 bytes apiece and in
// rising date order, which a halving search needs.
TEST(TopPageFiles, DataBlockByHalvingSearch)
{
    std::vector<uint8_t> block(3 * sizeof(MoneyFlowDayRecord), 0);
    for (int i = 0; i < 3; ++i) {
        PutValue<int32_t>(block.data(), 120 * static_cast<size_t>(i), 20261210 + i);
        // Offset 40 is amountA[0]. Amounts in a block are taken unscaled, unlike the day file's:
        // 30 is expected back as 30.
        PutValue<float>(block.data(), 120 * static_cast<size_t>(i) + 40, 10.0f * (i + 1));
    }
    MoneyFlowDayRecord r = Filled(1);
    ASSERT_TRUE(FindMoneyFlowInBlock(block.data(), 360, 20261212, &r));
    EXPECT_EQ(20261212, r.date);
    EXPECT_EQ(30.0f, r.amountA[0]);
    r = Filled(1);
    EXPECT_FALSE(FindMoneyFlowInBlock(block.data(), 360, 20261215, &r));
    // 250 is two records of 120 and 10 bytes more; a length that is not a multiple is refused as a
    // whole, even though the date asked for is in the first record.
    EXPECT_FALSE(FindMoneyFlowInBlock(block.data(), 250, 20261210, &r)) << "not whole records";
    EXPECT_FALSE(FindMoneyFlowInBlock(block.data(), 0, 20261210, &r));
    // None of the three failed searches has written to the record.
    EXPECT_EQ(1, r.date);
    PutValue<float>(block.data(), 40, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(FindMoneyFlowInBlock(block.data(), 360, 20261210, &r));
    EXPECT_EQ(0.0f, r.amountA[0]) << "a value that is no number counts 0";
}

// Feeds damaged bytes to both readers and checks the promises that hold for whatever the file
// contains.
TEST(TopPageFiles, MutatedDayAndLiveFiles)
{
    MarketTempFolder folder;
    const std::string day = folder.File("d.zjlx"), live = folder.File("RY.css");
    // A fixed seed makes the rounds the same in each run, so a failure can be repeated.
    std::mt19937 random(125);
    const std::string base = DayRecord(20261216) + DayRecord(20261217) + DayRecord(20261218);
    for (int round = 0; round < 1500; ++round) {
        // Cuts the three records to a length from 0 to 480, then overwrites up to 11 random bytes;
        // a cut to nothing covers the empty file.
        std::string bytes = base.substr(0, random() % (base.size() + 1));
        for (int k = random() % 12; k > 0 && !bytes.empty(); --k)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        MarketTempFolder::WriteBytes(day, bytes);
        MarketTempFolder::WriteBytes(live, bytes);
        MoneyFlowDayRecord r = Filled(3);
        const DayFileResult result = ReadMoneyFlowDay(day.c_str(), 20261217, &r);
        if (result == DayFileResult::kEmpty)
            EXPECT_EQ(3, r.date);
        if (result == DayFileResult::kFound)
            EXPECT_EQ(20261217, r.date);
        // Reads into the same record the day file has just gone through. When the live read
        // declines, the finite check below falls on what the day read left.
        const bool taken = ReadMoneyFlowLive(live.c_str(), 20261218, &r);
        // Length alone decides, so a longer file is taken too and damaged contents do not refuse
        // it.
        EXPECT_EQ(bytes.size() >= kMoneyFlowLiveRecordSize, taken);
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(r.amountA[c]) && std::isfinite(r.amountB[c]));
    }
}

// Gives the page tests a host window and a folder with two days for 600000, and puts back the page
// class's static settings afterwards, since they outlive a single test.
class TopPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.CreateEx(0, nullptr, "top host", WS_POPUP, 0, 0, 700, 500, NULL, NULL);
        CViewTopPage::SetMoneyFlowFolderForTest(folder.Path().c_str());
        CreateDirectoryA((folder.Path() + "zjlxday").c_str(), nullptr);
        MarketTempFolder::WriteBytes(folder.File("zjlxday\\600000.zjlx"), DayRecord(20261216) + DayRecord(20261217));
    }
    void TearDown() override
    {
        // Destroying the host destroys child pages still open, so this happens before the static
        // settings are reset.
        if (host.m_hWnd != NULL)
            host.DestroyWindow();
        CViewTopPage::SetMoneyFlowFolderForTest("");
        CViewTopPage::SetTodayForTest(0);
        MoneyFlowLiveFlag() = 0;
    }
    // Creates a page and then opens it with the type, in that order; the opening is what gives it
    // title and registration. A null result tells the test that the window could not be created.
    CViewTopPage* Make(int openType)
    {
        auto* page = new CViewTopPage;
        if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 0xE900 + 120, nullptr)) {
            delete page;
            return nullptr;
        }
        ChartOpenRequest request;
        request.openType = openType;
        page->OpenChart(request);
        return page;
    }
    CWnd host;
    MarketTempFolder folder;
};

// Goes through a page's life: title and registration on opening, the date message while it is
// open, and removal from the register when it is destroyed.
TEST_F(TopPage, TitlesRegistrationAndTheDateMessage)
{
    CViewTopPage* net = Make(118);
    CViewTopPage* volume = Make(119);
    CViewTopPage* other = Make(120);
    ASSERT_TRUE(net != nullptr && volume != nullptr && other != nullptr);
    EXPECT_EQ(CString("锐盈实时监控"), net->GetTitle());
    EXPECT_EQ(CString("锐盈分类统计"), volume->GetTitle());
    EXPECT_EQ(CString("指标实时解盘"), other->GetTitle());
    EXPECT_EQ(net, CViewTopPage::GetRegisteredPage(118));
    EXPECT_EQ(volume, CViewTopPage::GetRegisteredPage(119));

    MoneyFlowCursor cursor{20261217, {'6', '0', '0', '0', '0', '0'}};
    GetMoneyFlowDayRecord() = Filled(1);
    // A pointer that no sender of this process hands out is not read.
    EXPECT_EQ(0, net->SendMessage(kMoneyFlowDateMessage, reinterpret_cast<WPARAM>(&cursor), 0));
    EXPECT_EQ(1, GetMoneyFlowDayRecord().date);
    // Today differs from the cursor's 20261217, so sending the date reads the day file and turns
    // the live flag from 1 to 0.
    CViewTopPage::SetTodayForTest(20261231);
    MoneyFlowLiveFlag() = 1;
    CViewTopPage::SendMoneyFlowDate(cursor);
    EXPECT_EQ(20261217, GetMoneyFlowDayRecord().date);
    EXPECT_EQ(0, MoneyFlowLiveFlag()) << "not today";

    // Today: the live record follows the day file's.
    CreateDirectoryA(folder.File("RYSS").c_str(), nullptr);
    // Scale 3 sets the live file apart: the day file would give 31 for volumeA[0], the live record
    // gives 93.
    MarketTempFolder::WriteBytes(folder.File("RYSS\\RY.css"), DayRecord(0, 3).substr(4));
    CViewTopPage::SetTodayForTest(20261217);
    CViewTopPage::SendMoneyFlowDate(cursor);
    EXPECT_EQ(1, MoneyFlowLiveFlag());
    EXPECT_EQ(3.0f * 31, GetMoneyFlowDayRecord().volumeA[0]);

    // A destroyed page is no longer registered.
    net->DestroyWindow();
    EXPECT_EQ(nullptr, CViewTopPage::GetRegisteredPage(118));
    EXPECT_EQ(volume, CViewTopPage::GetRegisteredPage(119));
    volume->DestroyWindow();
    EXPECT_EQ(nullptr, CViewTopPage::GetRegisteredPage(119));
    // With neither page registered the send has no receiver and must simply return.
    CViewTopPage::SendMoneyFlowDate(cursor);
    other->DestroyWindow();
}

TEST_F(TopPage, TheLiveTableUpdatesTheRecordOnlyWhileItShowsToday)
{
    MoneyFlowBlock block{};
    const std::string bytes = DayRecord(0, 4).substr(4);
    // The block of the live table has the live record's layout, so the dateless bytes of DayRecord
    // fill it directly.
    std::memcpy(&block, bytes.data(), sizeof block);
    GetMoneyFlowDayRecord() = Filled(20261217);
    MoneyFlowLiveFlag() = 0;
    CViewTopPage::OnLiveMoneyFlow(block);
    EXPECT_EQ(7.0f, GetMoneyFlowDayRecord().amountA[0]) << "a past day stays";
    MoneyFlowLiveFlag() = 1;
    CViewTopPage::OnLiveMoneyFlow(block);
    // The live data replaces the volumes and amounts, but the date stays, as the block carries
    // none.
    EXPECT_EQ(20261217, GetMoneyFlowDayRecord().date);
    EXPECT_EQ(4.0f * 31, GetMoneyFlowDayRecord().volumeA[0]);
    EXPECT_FLOAT_EQ(4.0f, GetMoneyFlowDayRecord().amountA[3]);
}

// The pane is in no view here: its own key handler zeroes the shared record, date and amounts.
TEST_F(TopPage, PageUpOrDownOnAKLinePaneClearsTheChosenDay)
{
    CViewTopPage* page = Make(118);
    ASSERT_NE(nullptr, page);
    GetMoneyFlowDayRecord() = Filled(20261217);
    CCutTechAnalysis pane;
    pane.OnKeyDown(VK_PRIOR, 1, 0, nullptr);
    EXPECT_EQ(0, GetMoneyFlowDayRecord().date);
    EXPECT_EQ(0.0f, GetMoneyFlowDayRecord().amountA[0]);
    page->DestroyWindow();
}

TEST_F(TopPage, PaintsTheTitleBandAndThePanel)
{
    CViewTopPage* page = Make(118);
    ASSERT_NE(nullptr, page);
    GetMoneyFlowDayRecord() = Filled(20261217);
    MemoryDC picture(700, 500);
    // Paints straight into a memory DC, so the pixels do not depend on the window being visible on
    // the desktop.
    page->OnDraw(&picture.cdc);
    EXPECT_EQ(RGB(48, 48, 48), picture.At(2, 2)) << "the title band";
    EXPECT_GT(picture.Count(RGB(255, 0, 0), RECT{0, 20, 700, 500}), 0) << "the panel";
    page->DestroyWindow();
}

}  // namespace

namespace {
// A K-line pane that takes every key, its cursor on the bar given.
class CKeyKLinePane : public CCutTechAnalysis {
public:
    // Returning 1 says the key was taken. The base handler does not run, so cursorBar stays where
    // the test put it and the record is not cleared by the pane.
    int OnKeyDown(UINT, UINT, UINT, CZqView*) override { return 1; }
};
}  // namespace

// Follows a key from the view to its pane and then the date of the bar under the cursor to the
// registered page, which loads that day into the shared record.
TEST_F(TopPage, AKeyOnAKLinePaneSendsTheCursorDateToTheLivePages)
{
    StockEntry stock{};
    std::memcpy(stock.key.code, "600000", 6);
    stock.key.type = 0x1101;
    auto* pane = new CKeyKLinePane;
    pane->SetStockRecord(&stock);
    // A day bar and a minute bar of 2026-12-17 10:30 ((2026 - 1990) x 10^8 + 12171030).
    BarRecord bars[2]{};
    bars[0].date = 20261216;
    // 3612171030 is above the int32 limit of 2147483647 and is stored as a negative number; the
    // day comes out right only if it is read back as unsigned: 36 + 1990 = 2026, then 12 and 17.
    bars[1].date = static_cast<int32_t>(3612171030u);
    pane->dataSets.GetAt(0)->SetWorkingBars(bars, 2);
    auto* view = new CZqBaseView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 7, nullptr));
    view->m_objects.AddTail(pane);

    GetMoneyFlowDayRecord() = Filled(1);
    pane->cursorBar = 0;
    // The key passes through the view, as the date is sent on from there and the pane's own
    // handler does nothing.
    view->HandleObjectKey(VK_LEFT, 1, 0);
    EXPECT_EQ(1, GetMoneyFlowDayRecord().date) << "no registered page: nothing read";

    CViewTopPage* net = Make(118);
    ASSERT_NE(nullptr, net);
    view->HandleObjectKey(VK_LEFT, 1, 0);
    EXPECT_EQ(20261216, GetMoneyFlowDayRecord().date);
    pane->cursorBar = 1;
    view->HandleObjectKey(VK_RIGHT, 1, 0);
    EXPECT_EQ(20261217, GetMoneyFlowDayRecord().date) << "a minute bar's day";
    // The pane has two bars, so index 5 gives no date and nothing is sent; the record keeps the 2.
    pane->cursorBar = 5;  // no bar there
    GetMoneyFlowDayRecord() = Filled(2);
    view->HandleObjectKey(VK_RIGHT, 1, 0);
    EXPECT_EQ(2, GetMoneyFlowDayRecord().date);

    // The pane's money-flow block holds a day the file lacks: the linked notice takes it.
    std::vector<uint8_t> block(2 * sizeof(MoneyFlowDayRecord), 0);
    PutValue<int32_t>(block.data(), 0, 20261215);
    // The day file has 20261216 as well and would give 400 x 0.01 = 4 for amountA[0], so the 55 in
    // the block shows which source was used.
    PutValue<int32_t>(block.data(), 120, 20261216);
    PutValue<float>(block.data(), 120 + 40, 55.0f);
    pane->SetExternalData(kMoneyFlowDataChannel, block.data(), static_cast<int>(block.size()));
    pane->cursorBar = 0;
    view->HandleObjectKey(VK_LEFT, 1, 0);
    EXPECT_EQ(20261216, GetMoneyFlowDayRecord().date);
    EXPECT_EQ(55.0f, GetMoneyFlowDayRecord().amountA[0]) << "the block's record, not the file's";
    // The pane leaves the view's list before it is deleted, so the view is not left with a pointer
    // to it when its window is destroyed.
    view->m_objects.RemoveAll();
    delete pane;
    view->DestroyWindow();
    net->DestroyWindow();
}

TEST_F(TopPage, ThePageHostsOpeningTitlesAndRegistersThePage)
{
    auto* page = new CViewTopPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &host, 9, nullptr));
    ChartOpenRequest request;
    request.openType = 119;
    // Called with five arguments through the CZqView type, where Make uses the page's one-argument
    // form; this path must set the title, register the page and keep the request too.
    static_cast<CZqView*>(page)->OpenChart(request, 1, 1, 0, 0);  // as a unit or page file opens it
    EXPECT_EQ(CString("锐盈分类统计"), page->GetTitle());
    EXPECT_EQ(page, CViewTopPage::GetRegisteredPage(119));
    EXPECT_EQ(119, page->GetOpenRequest()->openType);
    page->DestroyWindow();
    EXPECT_EQ(nullptr, CViewTopPage::GetRegisteredPage(119));
}
