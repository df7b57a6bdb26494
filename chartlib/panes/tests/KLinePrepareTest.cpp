// The K-line pane between raw bars and the figures: the merge by direction, the period, the
// information-mine marks, the external data blocks, the cost window, the analysis mode, the
// bar-table operations, the export text and file, and mutated answers.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineCostWindows.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/CommNotify.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"

namespace {
// The braces zero the fields that have no parameter, flags and attachment among them, so a mark
// found on a bar after preparation was put there by the pane and not by the test data.
BarRecord Bar(int32_t date, int open, int high, int low, int close, uint32_t volume = 1, int32_t amount = 0)
{
    BarRecord b{};
    b.date = date;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.volume = volume;
    b.amount = amount;
    return b;
}

// The list is static and outlives a single test, so a test that counts prompts has to clear it
// before it installs RecordPrompt.
std::vector<CString>& Prompts()
{
    static std::vector<CString> prompts;
    return prompts;
}
void RecordPrompt(const char* text)
{
    Prompts().push_back(text);
}

// Binary mode keeps each "\r\n" as it stands on disk, which the byte-for-byte comparison of the
// exported file needs. A file that can't be opened reads as an empty string.
std::string ReadAll(const CString& path)
{
    std::ifstream in((LPCSTR)path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A series with export columns: "A\tB\t" and the bar's close and twice it.
class ColumnSeries : public FakeSeries {
public:
    using FakeSeries::FakeSeries;
    CString GetExportTitles() const override { return titles; }
    // A bar outside the figure's table, or a series without a figure, gives an empty text and so
    // no columns for that row. Otherwise there are two values to match the two titles: a close of
    // 10200 gives "10200\t20400\t".
    CString GetExportValues(int bar) const override
    {
        CString text;
        if (figure != nullptr && figure->bars != nullptr && bar >= 0 && bar < figure->barCount)
            text.Format("%d\t%d\t", figure->bars[bar].close, figure->bars[bar].close * 2);
        return text;
    }
    // The line index is ignored. Past the end of values the result is false and *v is left as it
    // was, so a caller must look at the result first.
    bool GetLineValue(int, int bar, double* v) const override
    {
        if (bar < 0 || bar >= static_cast<int>(values.size()))
            return false;
        *v = values[static_cast<size_t>(bar)];
        return true;
    }
    // A series without values reports no line at all, so filling values is what turns the fake
    // into a series with one line.
    int GetLineCount() const override { return values.empty() ? 0 : 1; }
    // Keeps a copy of the other series' name, so a test can tell whether the reference was taken
    // over and from whom without touching the other series again.
    void CopyFormulaRefFrom(const FigureSeriesPort& other) override { copiedFrom = other.GetName(); }
    CString titles = "MA.MA1\tMA.MA2\t";
    std::vector<double> values;
    CString copiedFrom;
};

// Stands in for the cost windows and counts the calls without opening anything. The tests read
// from the counters which way a request for the cost distribution went.
class CostWindows : public KLineCostWindows {
public:
    int UsesPageWindow(CZqView*) override { return 1; }
    void Show(CZqView*, bool) override { ++shown; }
    void Hide(CZqView*) override { ++hidden; }
    // Returning null means there is never a figure to draw into, so the pane's code has to go on
    // without one. The counter still shows that it got as far as asking.
    CDrawTechKLine* CostFigure(CZqView*, bool) override
    {
        ++figureAsked;
        return nullptr;
    }
    int shown = 0, hidden = 0, figureAsked = 0;
};

// A pane with one main K-line figure and one security, joined by hand to a plain host. Tests feed
// it through Give, Notify or Update and read the outcome through Working. MarketPaneTest adds the
// market tables on top.
class PrepareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pending requests and the sender are global, so they are reset before the pane
        // exists. The empty sender swallows whatever requests the pane makes during a test.
        FlushPendingRequests();
        SetDataRequestSender([](const void*, int, uint32_t, int) {});
        host.SetDataObject(&data);
        pane = std::make_unique<CCutTechAnalysis>();
        pane->host = &host;
        // The fixture keeps a plain pointer and never deletes the figure; it is handed to the pane
        // by AddFigureGroup. Use main only while pane is alive.
        main = new CDrawTechKLine(RECT{0, 0, 400, 300}, &host, "KLINE", -1, nullptr, nullptr);
        main->id = kFigureMainKLine;
        pane->AddFigureGroup({main});
        record.key.type = 0x1101;
        record.key.SetCode("600000");
        // sizeof of the literal counts its terminating zero, so the copied name is a complete C
        // string.
        std::memcpy(record.name, "浦发银行", sizeof("浦发银行"));
        pane->SetStockRecord(&record);
        // The data set and the figure must point at each other and the key must match the record:
        // the packets built below carry record.key, and the tests expect prepared bars in both the
        // set and the figure.
        pane->mainDataSet->stockKey = record.key;
        pane->mainDataSet->figure = main;
        main->dataSet = pane->mainDataSet;
    }
    void TearDown() override
    {
        // The pane holds the host's address and is destroyed while the host still has its data
        // object. After that the global hooks are taken back, or the next test would start with
        // them.
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetKLineCostWindows(nullptr);
    }
    // Replaces the raw bars and runs the preparation on them. Modes such as barMergeMode,
    // periodType or reciprocal take effect in that run, so a test sets them before calling this.
    void Give(const std::vector<BarRecord>& bars)
    {
        pane->mainDataSet->SetRawBars(bars.data(), static_cast<int>(bars.size()));
        pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
    }
    // Takes the first barCount entries, since the count and not the size of the vector says how
    // many are valid. The result is a copy, so it doesn't follow later changes and has to be
    // fetched again after each step.
    std::vector<BarRecord> Working() const
    {
        const KLineDataSet* set = pane->mainDataSet;
        return std::vector<BarRecord>(set->bars.begin(), set->bars.begin() + set->barCount);
    }
    // The notice points into the caller's bytes and copies nothing, so the packet has to live
    // until the pane's handler has returned.
    static CommNotify Notice(const uint8_t* packet, int length)
    {
        CommNotify notice{};
        notice.size = sizeof(notice);
        notice.event = kCommLoggedIn;
        notice.subKind = kCommComplete;
        notice.total = length;
        notice.data = packet;
        return notice;
    }
    // Goes in as a window message does, with the notice and the host cast into the two parameters.
    // UpdateAt hands the same notice to OnUpdate directly. Tests choose between them by the kind
    // of answer they send.
    int NotifyAt(const uint8_t* packet, int length)
    {
        CommNotify notice = Notice(packet, length);
        return pane->OnNotifyData(reinterpret_cast<WPARAM>(&notice), reinterpret_cast<LPARAM>(&host));
    }
    int UpdateAt(const uint8_t* packet, int length)
    {
        CommNotify notice = Notice(packet, length);
        return pane->OnUpdate(&notice, &host);
    }
    int Notify(const std::vector<uint8_t>& packet) { return NotifyAt(packet.data(), static_cast<int>(packet.size())); }
    int Update(const std::vector<uint8_t>& packet) { return UpdateAt(packet.data(), static_cast<int>(packet.size())); }
    // Builds an information-mine answer: the type at 0, the sequence byte at 2, the security's key
    // at 8, the entry count, then fixed-size entries with the date at 0 and the title at 10. The
    // count always agrees with the bytes here; the mutation test is what breaks that agreement.
    std::vector<uint8_t> Mines(const std::vector<std::pair<int32_t, const char*>>& entries, uint16_t type = 0x0102)
    {
        std::vector<uint8_t> p(kInfoMineEntriesAt + kInfoMineEntrySize * entries.size(), 0);
        PutValue<uint16_t>(p.data(), 0, type);
        // The answer must carry the sequence number in force. The information-mine test adds one
        // to this byte and the same packet is refused.
        p[2] = AdvanceRequestSequence(0);
        std::memcpy(p.data() + 8, &record.key, sizeof(record.key));
        PutValue<int32_t>(p.data(), kInfoMineCountAt, static_cast<int32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            uint8_t* at = p.data() + kInfoMineEntriesAt + i * kInfoMineEntrySize;
            PutValue<int32_t>(at, 0, entries[i].first);
            // strncpy fills the rest of the title field with zeros, but a title as long as the
            // field would end without a terminator.
            std::strncpy(reinterpret_cast<char*>(at + 10), entries[i].second, kInfoMineTitleSize);
        }
        return p;
    }
    // Builds an external data answer whose stated length, at 20, is independent of the bytes that
    // really follow the 24-byte header. That lets a case claim 9 bytes and deliver 8. The filling
    // value 0x5A makes stored data recognizable.
    std::vector<uint8_t> External(uint8_t channel, int32_t length, size_t bytes)
    {
        std::vector<uint8_t> p(24 + bytes, 0x5A);
        PutValue<uint16_t>(p.data(), 0, 1289);
        p[2] = AdvanceRequestSequence(0);
        PutValue<uint32_t>(p.data(), 4, static_cast<uint32_t>(pane->id));
        std::memcpy(p.data() + 8, &record.key, sizeof(record.key));
        p[16] = channel;
        PutValue<int32_t>(p.data(), 20, length);
        return p;
    }

    PlainHost host;
    FakeServices services;
    MainDataObject data;
    StockEntry record;
    CDrawTechKLine* main = nullptr;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

// A run keeps its first open, its last date and close, the highest high and the lowest low, and
// adds up volume and amount. Bars 2 and 3 both rise in high and low and become date 3, open 10,
// high 15, low 9, close 12. Bars 4 and 5 both fall and become date 5. The volumes are powers of
// two, so a sum shows exactly which bars went in: 6 is 2 + 4, and 24 is 8 + 16.
TEST_F(PrepareTest, BarsOfOneDirectionMergeIntoRuns)
{
    pane->barMergeMode = kBarMergeByDirection;
    Give({Bar(1, 9, 10, 8, 10, 1, 10), Bar(2, 10, 12, 9, 11, 2, 20), Bar(3, 11, 15, 10, 12, 4, 40),
          Bar(4, 12, 13, 7, 11, 8, 80), Bar(5, 11, 11, 6, 11, 16, 160), Bar(6, 11, 14, 11, 13, 32, 320)});
    const std::vector<BarRecord> w = Working();
    ASSERT_EQ(4u, w.size());
    const struct {
        int32_t date, open, high, low, close;
        uint32_t volume;
        int32_t amount;
    } expected[] = {{1, 9, 10, 8, 10, 1, 10}, {3, 10, 15, 9, 12, 6, 60}, {5, 12, 13, 6, 11, 24, 240},
                    {6, 11, 14, 11, 13, 32, 320}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].date, w[i].date) << i;
        EXPECT_EQ(expected[i].open, w[i].open) << i;
        EXPECT_EQ(expected[i].high, w[i].high) << i;
        EXPECT_EQ(expected[i].low, w[i].low) << i;
        EXPECT_EQ(expected[i].close, w[i].close) << i;
        EXPECT_EQ(expected[i].volume, w[i].volume) << i;
        EXPECT_EQ(expected[i].amount, w[i].amount) << i;
    }
    // The figure has to follow the merged table and not the six raw bars, or it would index past
    // the working bars.
    EXPECT_EQ(4, main->barCount);
    // The raw table stays whole: the plain mode shows every bar again.
    pane->barMergeMode = kBarMergeNormal;
    pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
    EXPECT_EQ(6u, Working().size());
}

// The expected weeks come from calling the aggregation directly on a copy of the days. The test
// therefore pins that the pane's preparation gives the same records, not that the aggregation
// itself is right.
TEST_F(PrepareTest, WeeksAfterPreparationAreTheAggregationOfTheDays)
{
    std::vector<BarRecord> days;
    int32_t date = 20240102;
    for (int i = 0; i < 40; ++i) {
        const int day = date % 100;
        days.push_back(Bar(date, 100 + i, 120 + (i * 7) % 13, 90 - i % 5, 105 + (i * 3) % 11, 10 + i, 100 * i));
        // Skips two extra days after each third bar and goes to the first of the next month from
        // the 28th on. The days begin 2, 3, 4, 7, 8, 9, 12 and run into March, so weeks of uneven
        // length and weeks across a month's end both occur.
        date = day >= 28 ? (date / 100 + 1) * 100 + 1 : date + 1 + (i % 3 == 2 ? 2 : 0);
    }
    pane->periodType = 7;
    pane->periodBlock.kind = 16;
    pane->periodBlock.multiplier = 7;
    Give(days);
    std::vector<BarRecord> weeks = days;
    BarPeriod period;
    period.type = 7;
    // The aggregation works in place and returns the new count. Without the resize the old days
    // would remain behind the weeks and the sizes would differ.
    weeks.resize(static_cast<size_t>(AggregateBarsToPeriod(weeks.data(), static_cast<int>(weeks.size()), period)));
    const std::vector<BarRecord> w = Working();
    ASSERT_EQ(weeks.size(), w.size());
    // Without this check, two tables that were both left unaggregated would compare equal and
    // pass.
    ASSERT_LT(w.size(), days.size());
    // Compares the first 32 bytes of each record, so a difference behind them would not show here.
    for (size_t i = 0; i < w.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&weeks[i], &w[i], 32)) << i;
}

// The entry's date picks the bar. The marked bar gets both bits of 0x2001 and an attachment, which
// is the handle GetMarkItems needs to return the entry's text.
TEST_F(PrepareTest, InformationMinesMarkTheirBarsAndALaterAnswerReplacesThem)
{
    Give({Bar(20240102, 1, 2, 1, 2), Bar(20240103, 1, 2, 1, 2), Bar(20240104, 1, 2, 1, 2)});
    ASSERT_EQ(1, Notify(Mines({{20240103, "业绩预告"}})));
    std::vector<BarRecord> w = Working();
    EXPECT_EQ(0, w[0].flags & 0x2001);
    EXPECT_EQ(0x2001, w[1].flags & 0x2001);
    const std::vector<BarMarkItem> items = pane->mainDataSet->GetMarkItems(w[1].attachment);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(3, items[0].kind);
    EXPECT_EQ(CString("业绩预告"), items[0].text);
    // The cursor is on index 2, the last of the three bars.
    EXPECT_EQ(2, pane->cursorBar);

    ASSERT_EQ(1, Notify(Mines({{20240104, "分红"}})));
    w = Working();
    // The second answer names another date, so the first bar must lose its flags as well as its
    // attachment. An attachment left behind would still lead to the old text.
    EXPECT_EQ(0, w[1].flags & 0x2001);
    EXPECT_EQ(0u, w[1].attachment);
    EXPECT_EQ(0x2001, w[2].flags & 0x2001);
    // The marks survive a new preparation of the bars.
    pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
    EXPECT_EQ(0x2001, Working()[2].flags & 0x2001);

    // Other types, other sequences and special pages are not information mines.
    EXPECT_EQ(0, Notify(Mines({{20240102, "x"}}, 0x0103)));
    std::vector<uint8_t> stale = Mines({{20240102, "x"}});
    // Adding one always yields a different number, as the cast turns 255 into 0.
    stale[2] = static_cast<uint8_t>(stale[2] + 1);
    EXPECT_EQ(0, Notify(stale));
    // Set last on purpose: the next packet has the right type and sequence, so the page flag is
    // the one thing left that can refuse it.
    host.SetPageFlags(kZqFlagSpecialPage, FALSE);
    EXPECT_EQ(0, Notify(Mines({{20240102, "x"}})));
    // Each of the three refused answers named the first bar, so a single one getting through would
    // show up here.
    EXPECT_EQ(0, Working()[0].flags & 0x2001);
}

// The marks come from two global sources, the ex-right list and the note source, and are matched
// to bars by date. Both must be in place before Give, because the preparation is what reads them.
TEST_F(PrepareTest, ExRightsNotesAndMemoBitsMarkTheirBars)
{
    ExRightItem item{};
    item.kind = kExRightKind;
    item.date = 20240103;
    item.bonusShares = 0.5f;
    item.ComputeTerms();
    ASSERT_TRUE(InsertExRightList("600000", {item}));
    SetKLineNoteSource([](const StockKey&) { return std::vector<int32_t>{20240104}; });
    BarRecord stale = Bar(20240102, 1, 2, 1, 2);
    stale.flags = 0x0400;  // a memo mark of an earlier preparation
    Give({stale, Bar(20240103, 1, 2, 1, 2), Bar(20240104, 1, 2, 1, 2)});
    // The sources go away before the checks. The flags and items were stored during preparation,
    // so they stay readable, and later tests don't inherit the sources.
    SetKLineNoteSource(nullptr);
    FreeExRightMap(false);
    const std::vector<BarRecord> w = Working();
    EXPECT_EQ(0, w[0].flags & 0x0400);
    EXPECT_EQ(kBarExRightFlags, w[1].flags & kBarExRightFlags);
    std::vector<BarMarkItem> items = pane->mainDataSet->GetMarkItems(w[1].attachment);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(1, items[0].kind);
    // The mark carries the complete ex-right item as raw bytes, so its size has to be exact before
    // the contents are compared.
    ASSERT_EQ(sizeof(ExRightItem), items[0].record.size());
    EXPECT_EQ(0, std::memcmp(&item, items[0].record.data(), sizeof(item)));
    EXPECT_EQ(0x0021, w[2].flags & 0x0021);
    items = pane->mainDataSet->GetMarkItems(w[2].attachment);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(2, items[0].kind);
    // Each marked bar needs an attachment of its own; a shared one would show the ex-right item on
    // the note's bar.
    EXPECT_NE(w[1].attachment, w[2].attachment);
}

// Channels 1 to 99 and 103 are accepted; 0, 100, 102 and 104 are not. The last four cases use good
// channels with bad lengths: one byte more than was sent, zero, negative, and INT32_MAX, which
// would overflow if the header size were added to it in 32 bits.
TEST_F(PrepareTest, ExternalDataIsStoredOnlyForItsChannelsAndWithinTheBytes)
{
    const struct {
        uint8_t channel;
        int32_t length;
        size_t bytes;
        bool stored;
    } cases[] = {{1, 8, 8, true}, {99, 3, 8, true}, {103, 8, 8, true}, {0, 8, 8, false}, {100, 8, 8, false},
                 {102, 8, 8, false}, {104, 8, 8, false},
                 {5, 9, 8, false}, {6, 0, 8, false}, {7, -1, 8, false}, {8, INT32_MAX, 8, false}};
    for (const auto& c : cases) {
        Update(External(c.channel, c.length, c.bytes));
        const StoredBlock* block = pane->GetFormulaSource()->GetStoredBlock(c.channel);
        if (c.stored) {
            ASSERT_NE(nullptr, block) << int(c.channel);
            // The size is the stated length and not the number of bytes sent: channel 99 states 3
            // of its 8 bytes and keeps 3. Reading the last stored byte then shows that the data
            // reaches that far.
            ASSERT_EQ(c.length, block->size);
            EXPECT_EQ(0x5A, block->data[c.length - 1]);
        } else {
            // A missing block and a block of size zero both count as nothing stored.
            EXPECT_TRUE(block == nullptr || block->size == 0) << int(c.channel) << " " << c.length;
        }
    }
    // Another security: the blocks of the old one go.
    StockEntry next;
    next.key.type = 0x1101;
    next.key.SetCode("600016");
    pane->SetStock(&next);
    EXPECT_EQ(nullptr, pane->GetFormulaSource()->GetStoredBlock(1));
    EXPECT_EQ(nullptr, pane->GetFormulaSource()->GetStoredBlock(99));
    EXPECT_EQ(nullptr, pane->GetFormulaSource()->GetStoredBlock(103));
}

// On period 2 the request ends in Hide and no figure is asked for. On period 6 it gets as far as
// CostFigure, but only once there is a bar.
TEST_F(PrepareTest, CostDistributionOnlyOnTheDailyPeriodAndOnlyWithBars)
{
    CostWindows windows;
    SetKLineCostWindows(&windows);
    pane->periodType = 2;
    pane->ShowCostDistribution(nullptr, -1);
    EXPECT_EQ(1, windows.hidden);
    EXPECT_EQ(0, windows.figureAsked);
    pane->periodType = 6;
    pane->ShowCostDistribution(nullptr, -1);  // no bars: nothing at all
    EXPECT_EQ(0, windows.figureAsked + windows.shown);
    Give({Bar(20240102, 1, 2, 1, 2)});
    // Taken as a baseline after Give, so that the next check counts the one explicit request and
    // not what the new bars set off.
    const int asked = windows.figureAsked;  // new bars may show it too (display option)
    pane->ShowCostDistribution(nullptr, 7);  // past the bars: the last bar
    EXPECT_EQ(asked + 1, windows.figureAsked);
}

// A shown price is priceUnit * priceUnit / price. With a unit of 1000, a close of 2000 becomes
// 500, 4000 becomes 250 and 8000 becomes 125. The turning must happen once per preparation:
// applied again to 500 it would give 2000, the price it started from.
TEST_F(PrepareTest, ReciprocalChartsShowTheReciprocalOfNewBars)
{
    pane->reciprocal = 1;
    pane->priceUnit = 1000;
    Give({Bar(20240102, 2000, 4000, 1000, 2000)});
    EXPECT_EQ(500, Working()[0].close);
    const BarRecord pushed = Bar(20240103, 4000, 4000, 4000, 4000);
    pane->MergeBars(pane->mainDataSet, &pushed, 1, &host, 0, 1);
    ASSERT_EQ(2u, Working().size());
    EXPECT_EQ(250, Working()[1].close);
    EXPECT_EQ(500, Working()[0].close);  // not turned twice
    EXPECT_EQ(250, main->bars[1].close);
    // New bars of an overlay leave the main bars turned once.
    StockKey other{};
    other.type = 0x1101;
    other.SetCode("600016");
    // The overlay has its own security and a single bar dated as the second main bar. Merging it
    // prepares the pane's sets again, which is where the main bars could get turned a second time.
    KLineDataSet* overlay = pane->AddDataSet(other);
    const BarRecord overlayBar = Bar(20240103, 8000, 8000, 8000, 8000);
    pane->MergeBars(overlay, &overlayBar, 1, &host, 0, 1);
    EXPECT_EQ(500, Working()[0].close);
    EXPECT_EQ(250, Working()[1].close);
    ASSERT_EQ(2, overlay->barCount);  // aligned to the main dates
    EXPECT_EQ(125, overlay->bars[1].close);
}

// The values become dates by cutting off the fraction, so 20240102.7 gives 20240102. Infinity and
// 3.0e10 don't fit into 32 bits and become 2147483647, the value of an invalid bar. -5.0 does fit
// and passes unchanged.
TEST_F(PrepareTest, AnalysisModeTurnsSeriesValuesIntoDatesAndBadValuesIntoInvalidBars)
{
    Give({Bar(20240102, 1, 2, 1, 2), Bar(20240103, 1, 2, 1, 2), Bar(20240104, 1, 2, 1, 2), Bar(20240105, 1, 2, 1, 2)});
    auto* series = new ColumnSeries(main);
    series->values = {20240102.7, std::numeric_limits<double>::infinity(), 3.0e10, -5.0};
    main->ReplaceSeries(series, &host);
    series->size = 4;
    pane->ShowSeriesAsMain();
    const std::vector<BarRecord> w = Working();
    ASSERT_EQ(4u, w.size());
    EXPECT_EQ(20240102, w[0].date);
    EXPECT_EQ(2147483647, w[1].date);
    EXPECT_EQ(2147483647, w[2].date);
    EXPECT_EQ(-5, w[3].date);
    // The series has a single line, which supplies the dates. The close has no line of its own and
    // holds the invalid value even where the date is good.
    EXPECT_EQ(2147483647, w[0].close);
}

// A series flagged as bars copies the formula reference from the series that is on the figure when
// it is applied, here the one named "MA". A series without the flag must not ask for it.
TEST_F(PrepareTest, BarSeriesTakeOverTheFormulaReferenceOfTheirTarget)
{
    auto* old = new ColumnSeries(main);
    old->name = "MA";
    main->ReplaceSeries(old, &host);
    auto* bars = new ColumnSeries(main);
    bars->barSeries = true;
    pane->ApplySeriesToFigure(bars, &host, main);
    EXPECT_EQ(CString("MA"), bars->copiedFrom);
    auto* plain = new ColumnSeries(main);
    plain->barSeries = false;
    pane->ApplySeriesToFigure(plain, &host, main);
    EXPECT_TRUE(plain->copiedFrom.IsEmpty());
}

// The set keeps two tables, raw and working. PutEditedBar writes to the raw one,
// RestoreWorkingBars copies raw to working, and SaveRawBars copies working back over raw.
TEST(KLineDataSetTest, BarTableOperations)
{
    KLineDataSet set(nullptr);
    set.RestoreWorkingBars();  // nothing without raw bars
    EXPECT_EQ(0, set.barCount);
    set.PutEditedBar(Bar(1, 1, 1, 1, 1));
    set.PutEditedBar(Bar(2, 2, 2, 2, 2));
    set.PutEditedBar(Bar(2, 3, 3, 3, 3));  // the same date replaces the last bar
    ASSERT_EQ(2, set.rawBarCount);
    EXPECT_EQ(3, set.rawBars[1].close);
    set.RestoreWorkingBars();
    ASSERT_EQ(2, set.barCount);
    // Changes the working table alone; the raw bar becomes 9 only through the SaveRawBars call
    // that follows.
    set.bars[0].close = 9;
    set.SaveRawBars();
    EXPECT_EQ(9, set.rawBars[0].close);
    set.requested = 1;
    set.Reset();
    // Reset clears the request mark together with both tables, so the set can be asked for again.
    EXPECT_EQ(0, set.requested);
    EXPECT_EQ(0, set.barCount + set.rawBarCount);
    set.PutEditedBar(Bar(1, 1, 1, 1, 1));
    set.FreeBars();
    EXPECT_EQ(0, set.rawBarCount);
    EXPECT_TRUE(set.rawBars.empty());
}

namespace {
// Adds the market tables, from which the export takes names and codes. They are registered before
// the pane is built and freed after it is gone, so the pane never lives without them.
class MarketPaneTest : public PrepareTest {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        RegisterMarketInfo(BuildMarket(0x1100, 20240305, {{"A股", 0x1101, 1000, 0,
                                                           {{"600000", "浦发银行", "PFYH", 10000},
                                                            {"600016", "民生银行", "MSYH", 10000}}}}));
        PrepareTest::SetUp();
    }
    void TearDown() override
    {
        PrepareTest::TearDown();
        FreeAllMarkets();
    }
    // A daily chart of reciprocal prices with one bar of 2.5.
    void ReciprocalDailyChart()
    {
        // The price 2500 is shown as 1000 * 1000 / 2500 = 400, the value the two tests of pushed
        // quotes expect the first bar to keep.
        pane->periodType = 6;
        pane->periodBlock.kind = 16;
        pane->reciprocal = 1;
        pane->priceUnit = 1000;
        Give({Bar(20240304, 2500, 2500, 2500, 2500)});
    }
    // The dates are simply counted up from 20000101 and are not calendar days, so the index can be
    // read off the date: bar 100 is 20000201 and bar 299 is 20000400.
    std::vector<BarRecord> Days(int n)
    {
        std::vector<BarRecord> bars;
        for (int i = 0; i < n; ++i)
            bars.push_back(Bar(20000101 + i, 10000 + i, 10500 + i, 9500 + i, 10250 + i, 100 + i, 52000));
        return bars;
    }
    int Lines(const CString& text) const
    {
        int n = 0;
        // Each search starts two characters further on, behind the pair just found; starting at
        // the same place would find it forever.
        for (int at = text.Find("\r\n"); at >= 0; at = text.Find("\r\n", at + 2))
            ++n;
        return n;
    }
};
}  // namespace

// The export covers firstVisible up to firstVisible + visibleCount, without the end. From 100 with
// 60 slots these are bars 100 to 159, dated 20000201 to 20000260, and the dates on either side
// must be missing.
TEST_F(MarketPaneTest, TheFirstFiguresVisibleBarsAreExported)
{
    Give(Days(300));
    main->firstVisible = 100;
    main->visibleCount = 60;
    CString text;
    ASSERT_TRUE(pane->BuildExportText(&text));
    EXPECT_EQ(62, Lines(text));  // header, titles, 60 bars
    EXPECT_NE(-1, text.Find("\r\n20000201\t"));  // bar 100 is the first
    EXPECT_EQ(-1, text.Find("\r\n20000200\t"));
    EXPECT_NE(-1, text.Find("\r\n20000260\t"));
    EXPECT_EQ(-1, text.Find("\r\n20000261\t"));
    // More slots than bars: up to the last bar.
    main->firstVisible = 290;
    main->visibleCount = 100;
    ASSERT_TRUE(pane->BuildExportText(&text));
    // Ten bars are left from index 290 to the end of the 300, and with the two heading lines that
    // makes 12, although 100 slots were free.
    EXPECT_EQ(12, Lines(text));
    EXPECT_NE(-1, text.Find("\t5.200\t\r\n"));  // amount 52000
}

// Compares the complete file, so that separators, line ends and the order of the sections are
// pinned as well as the numbers. Prices are written as value / 1000 and amounts as value / 10000,
// both with three decimals.
TEST_F(MarketPaneTest, TheWholeFileOfAThreeBarPane)
{
    main->ReplaceSeries(new ColumnSeries(main), &host);
    auto* volume = new CDrawTechKLine(RECT{0, 300, 400, 400}, &host, "VOL", -1, nullptr, nullptr);
    volume->id = kFigureVolume;
    pane->AddFigureGroup({volume});
    // The series has to be deleted before the pointer is cleared, since nothing would lead to it
    // afterwards.
    delete volume->series;
    volume->series = nullptr;  // a figure without a series adds no columns
    StockKey gone{};
    gone.type = 0x1101;
    gone.SetCode("999999");
    pane->AddDataSet(gone);  // no longer in the market tables: no section
    KLineDataSet* overlay = pane->AddDataSet(MakeKey(0x1101, "600016"));
    // This overlay has a bar on only one of the three main dates. Aligned to them it still exports
    // three rows, and the first and third carry the date 2147483647 with zeros.
    const BarRecord overlayBars[] = {Bar(20240103, 5000, 5100, 4900, 5050, 77, 1000)};
    // Set before Give, because preparing the main bars is also what aligns the overlay to them.
    overlay->SetRawBars(overlayBars, 1);
    // The small amounts test the rounding: -3 is -0.0003 and prints as "-0.000", with its sign
    // kept. The overlay's 1000 prints as "0.100".
    Give({Bar(20240102, 10000, 10500, 9800, 10200, 1234, 52000), Bar(20240103, 10200, 10300, 10000, 10100, 5, -3),
          Bar(20240104, 10100, 10100, 10100, 10100, 0, 0)});
    main->firstVisible = 0;
    // Ten slots for three bars, so the section has to stop at the last bar.
    main->visibleCount = 10;
    MarketTempFolder folder;
    const CString path = CString(folder.File("kline.txt").c_str());
    ASSERT_EQ(1, pane->Export(path, 0, nullptr));
    const std::string expected =
        "股票名:浦发银行\t股票代码:600000\r\n"
        "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\tMA.MA1\tMA.MA2\t\r\n"
        "20240102\t10.000\t10.500\t9.800\t10.200\t1234\t5.200\t10200\t20400\t\r\n"
        "20240103\t10.200\t10.300\t10.000\t10.100\t5\t-0.000\t10100\t20200\t\r\n"
        "20240104\t10.100\t10.100\t10.100\t10.100\t0\t0.000\t10100\t20200\t\r\n"
        "\r\n以下为叠加股票行情数据"
        "\r\n股票名:民生银行\t股票代码:600016\r\n"
        "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
        "2147483647\t0.000\t0.000\t0.000\t0.000\t0\t0.000\t\r\n"
        "20240103\t5.000\t5.100\t4.900\t5.050\t77\t0.100\t\r\n"
        "2147483647\t0.000\t0.000\t0.000\t0.000\t0\t0.000\t\r\n";
    CString gbk(expected.c_str());
    EXPECT_EQ(std::string((LPCSTR)gbk), ReadAll(path));
}

// Makes each of the write steps 0, 1 and 2 fail in turn. A failure must return -1, raise one
// prompt and leave the previous file as it was, which works because the new text isn't written
// straight over it.
TEST_F(MarketPaneTest, FailuresSayAndLeaveTheOldFile)
{
    Give(Days(3));
    MarketTempFolder folder;
    const CString path = CString(folder.File("kline.txt").c_str());
    {
        // The inner braces close the stream, so the old contents are on disk before the first
        // export starts.
        std::ofstream old((LPCSTR)path, std::ios::binary);
        old << "old export";
    }
    Prompts().clear();
    SetChartPromptHandler(RecordPrompt);
    for (int failing : {0, 1, 2}) {
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        EXPECT_EQ(-1, pane->Export(path, 0, nullptr)) << failing;
    }
    // The hook is removed before the last export, so the failure of the empty pane comes from
    // having nothing to export and not from the file.
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ("old export", ReadAll(path));
    ASSERT_EQ(3u, Prompts().size());
    EXPECT_EQ(CString("保存失败"), Prompts()[0]);
    CCutTechAnalysis empty;
    EXPECT_EQ(-1, empty.Export(path, 0, nullptr));
    EXPECT_EQ(4u, Prompts().size());
    SetChartPromptHandler(nullptr);
}

// Even rounds mutate an external data answer and odd rounds an information-mine answer. The
// mutated lengths and counts may claim anything; what is stored or read must still fit the bytes
// received.
TEST_F(PrepareTest, MutatedFormulaDataAndInformationMineAnswersStayInsideTheirBytes)
{
    Give({Bar(20240102, 1, 2, 1, 2), Bar(20240103, 1, 2, 1, 2), Bar(20240104, 1, 2, 1, 2)});
    // The fixed seed gives the same packets on each run, so a failing round can be repeated.
    std::mt19937 random(1289);
    GuardedBuffer guard;
    const std::vector<uint8_t> seeds[] = {External(5, 16, 16), Mines({{20240103, "a"}, {20240104, "b"}})};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> packet = seeds[round % 2];
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int f = 0; f < flips; ++f)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        // Every third round also cuts the packet at a random length, from nothing up to its full
        // size.
        if (round % 3 == 0)
            packet.resize(random() % (packet.size() + 1));
        // Short packets are filled up with zeros to 20 bytes, so the fields restored below and the
        // channel at 16 exist in every round.
        if (packet.size() < 20)
            packet.resize(20, 0);
        // Restores what the random bytes may have spoiled. With a wrong sequence number or type
        // the packet would be turned away at once, and the parsing behind those checks would never
        // run.
        packet[2] = AdvanceRequestSequence(0);
        if (round % 2 == 0)
            PutValue<uint16_t>(packet.data(), 0, 1289);
        // Exactly the bytes received, ending at a guard page: a read past them stops the test.
        const uint8_t* placed = guard.Place(packet.data(), packet.size());
        // A copy to judge the result by, taken before the pane sees the placed bytes.
        const std::vector<uint8_t> exact(packet);
        if (round % 2 == 0) {
            pane->SetExternalData(0, nullptr, 0);  // what a refused answer stores shows alone
            UpdateAt(placed, static_cast<int>(packet.size()));
            const uint8_t channel = exact[16];
            const StoredBlock* block = pane->GetFormulaSource()->GetStoredBlock(channel);
            if (block != nullptr && block->size > 0) {
                EXPECT_GE(channel, 1);
                EXPECT_LE(channel, 99);
                // The header takes 24 bytes and the stored data must fit into what remains: a
                // 40-byte packet can give a block of at most 16.
                EXPECT_LE(24u + static_cast<size_t>(block->size), exact.size());
            }
        } else {
            NotifyAt(placed, static_cast<int>(packet.size()));
            std::vector<InfoMineRecord> read;
            if (ReadInfoMineAnswer(placed, static_cast<int>(exact.size()), &read)) {
                // Each record takes 80 bytes behind the 24-byte header, so two records need 184
                // bytes. A count changed by the mutation must not produce more records than that
                // allows.
                EXPECT_LE(24u + read.size() * 80u, exact.size());
            }
        }
    }
    // After all rounds the bars given at the start are still three; answers of these kinds may
    // mark bars but not add or drop them.
    EXPECT_EQ(3, pane->mainDataSet->barCount);
}

// The quote is merged into the raw table at its real price, and the reciprocal appears only in the
// working table and the figure. A latest price of 2000 shows as 1000 * 1000 / 2000 = 500, while
// the earlier bar stays at 400.
TEST_F(MarketPaneTest, APushedQuoteOnAReciprocalChartShowsTheReciprocal)
{
    ReciprocalDailyChart();
    // The record is 112 bytes long, with open, high, low, latest price and volume as 32-bit values
    // at offsets 0, 4, 8, 12 and 16.
    std::vector<uint8_t> quote(112, 0);
    const int32_t open = 2000, high = 4000, low = 1000, price = 2000;
    const uint32_t volume = 100;
    std::memcpy(quote.data() + 0, &open, 4);
    std::memcpy(quote.data() + 4, &high, 4);
    std::memcpy(quote.data() + 8, &low, 4);
    std::memcpy(quote.data() + 12, &price, 4);
    std::memcpy(quote.data() + 16, &volume, 4);
    pane->ApplyPushedQuote(pane->mainDataSet, PushedQuote{quote.data(), static_cast<int>(quote.size())}, 100, &host,
                           0);
    ASSERT_EQ(2, pane->mainDataSet->rawBarCount);
    EXPECT_EQ(2000, pane->mainDataSet->rawBars[1].close);  // the raw table keeps the price
    const std::vector<BarRecord> w = Working();
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ(500, w[1].close);
    EXPECT_EQ(400, w[0].close);
    EXPECT_EQ(500, main->bars[1].close);
}

// The date is parsed from the text into a number, and the record's six bytes follow it unchanged.
// The result is packed without gaps: date at 0, the 32-bit word at 4, the 16-bit word at 8. The
// selection is static, so no pane is needed.
TEST(KLineInfoMineSelection, DateFromTheTextThenTheRecordsWords)
{
    uint8_t record[6] = {};
    const int32_t word = 7;
    const int16_t shortWord = -3;
    std::memcpy(record, &word, 4);
    std::memcpy(record + 4, &shortWord, 2);
    CCutTechAnalysis::SetInfoMineSelection("20240103", record);
    uint8_t out[10] = {};
    CCutTechAnalysis::GetInfoMineSelection(out);
    int32_t date = 0, gotWord = 0;
    int16_t gotShort = 0;
    std::memcpy(&date, out, 4);
    std::memcpy(&gotWord, out + 4, 4);
    std::memcpy(&gotShort, out + 8, 2);
    EXPECT_EQ(20240103, date);
    EXPECT_EQ(7, gotWord);
    EXPECT_EQ(-3, gotShort);
}

// On period 2 each cost request ends in Hide, so the hidden counter tells how often the pane asked
// for the cost distribution.
TEST_F(PrepareTest, TheCrossHairShowsTheCursorBarAndTheCostFollowsIt)
{
    CostWindows windows;
    SetKLineCostWindows(&windows);
    // The option is a bit of the display-style word; the display flags' bit of the same value
    // means nothing here.
    const int32_t savedStyle = GetPublicData()->TestStyleFlags(-1);
    // This is a reference into the global data, so assigning to it changes the setting itself; the
    // saved value has to be put back later.
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    pane->periodType = 2;  // not daily: each cost request hides the window
    pane->crossHair = 1;
    pane->cursorBar = 0;
    // The style bit is off and the display flag of the same value is on. If the pane read the
    // wrong word, hidden would already count before the style bit is set.
    GetPublicData()->SetStyleFlags(savedStyle & ~0x400000);
    flags = saved | 0x400000u;
    Give({Bar(20240102, 1, 2, 1, 2), Bar(20240103, 1, 2, 1, 2)});
    EXPECT_FALSE(pane->lastBarTip.texts.empty()) << "new bars under the cross-hair update the tip";
    pane->UpdateCursorInfo();
    EXPECT_EQ(0, windows.hidden);
    flags = saved;
    GetPublicData()->SetStyleFlags(savedStyle | 0x400000);
    // Empties the tip first, so that the next check proves this call filled it and not the earlier
    // one.
    pane->lastBarTip = BarTipTexts{};
    pane->UpdateCursorInfo();
    EXPECT_FALSE(pane->lastBarTip.texts.empty());
    EXPECT_EQ(1, windows.hidden) << "the cost distribution follows the cursor";
    Give({Bar(20240102, 1, 2, 1, 2), Bar(20240103, 1, 2, 1, 2)});
    EXPECT_EQ(2, windows.hidden);
    // The style word is shared by the whole process and would otherwise change the tests that run
    // later.
    GetPublicData()->SetStyleFlags(savedStyle);
}

// The same quote as in the direct call, but sent as a packet through Update, so the way from the
// packet to the quote block is tested too.
TEST_F(MarketPaneTest, APushedQuoteReachesAReciprocalChartThroughThePane)
{
    ReciprocalDailyChart();
    // A pushed quote list: the record's key, then its quote block after the common part.
    const int size = GetMarketSpecificPart(&record.key, 192);
    // The quote block starts at 192 and needs 112 bytes, so the record must be at least 304 bytes
    // long for the copy below to stay inside it.
    ASSERT_GT(size, 192 + 112 - 1);
    std::vector<uint8_t> push(20 + static_cast<size_t>(size), 0);
    PutValue<uint16_t>(push.data(), 0, 0x0A01);
    push[2] = AdvanceRequestSequence(0);
    // The number of records sits at 16 and the first record starts at 20, which puts its quote
    // block at 20 + 192 = 212.
    PutValue<int32_t>(push.data(), 16, 1);
    std::memcpy(push.data() + 20, &record.key, sizeof(record.key));
    const int32_t quote[5] = {2000, 4000, 1000, 2000, 100};  // open, high, low, latest, volume
    std::memcpy(push.data() + 20 + 192, quote, sizeof(quote));
    Update(push);
    ASSERT_EQ(2, pane->mainDataSet->rawBarCount) << "the push is not dropped";
    EXPECT_EQ(2000, pane->mainDataSet->rawBars[1].close) << "the price, not the record's key";
    EXPECT_EQ(4000, pane->mainDataSet->rawBars[1].high);
    const std::vector<BarRecord> w = Working();
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ(500, w[1].close);
    EXPECT_EQ(400, w[0].close);
}
