// The K-line pane: its defaults, the layout of its figure groups, the request bytes, the
// security changes that send or do not send, and its page record.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/DataEditWindowSlot.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/settings/MainDataObject.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {
// Kept in a function-local static because the sender is a plain function and has no object to
// write to. It outlives a single test, so the fixture empties it in SetUp.
std::vector<std::vector<uint8_t>>& Sent()
{
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}

void RecordSend(const void* composite, int length, uint32_t, int)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    // Takes a copy of the whole composite, so a test can parse the bytes long after the sender has
    // returned.
    Sent().emplace_back(p, p + length);
}

// The packets of the composites sent, by their length tables.
std::vector<std::vector<uint8_t>> SentPackets()
{
    std::vector<std::vector<uint8_t>> out;
    for (const auto& c : Sent()) {
        // The packet count stands at byte 16 and the table of 16-bit lengths starts at 18, so the
        // packets follow at 18 + 2n. With two packets of 44 and 28 bytes, the first starts at 22,
        // the second at 66, and the composite ends at 94.
        const size_t n = ValueAt<uint16_t>(c.data(), 16);
        size_t at = 18 + 2 * n;
        for (size_t i = 0; i < n; ++i) {
            const size_t len = static_cast<size_t>(ValueAt<int16_t>(c.data(), 18 + 2 * i));
            // A length that runs past the composite ends the walk of that composite only; the
            // packets already cut out of it stay in the result.
            if (at + len > c.size())
                break;
            out.emplace_back(c.begin() + static_cast<std::ptrdiff_t>(at), c.begin() + static_cast<std::ptrdiff_t>(at + len));
            at += len;
        }
    }
    return out;
}

// Counts single packets, not composites, since one send can carry several. The type is the first
// two bytes, hence the size check before reading it.
int CountOfType(uint16_t type)
{
    int n = 0;
    for (const auto& p : SentPackets())
        if (p.size() >= 2 && ValueAt<uint16_t>(p.data(), 0) == type)
            ++n;
    return n;
}

// The caller owns the entry. In a call such as Stock(...)->key the entry lives until the end of
// the full expression, long enough for the key to be copied.
std::unique_ptr<StockEntry> Stock(MarketType type, const char* code)
{
    auto entry = std::make_unique<StockEntry>();
    entry->key.type = type;
    entry->key.SetCode(code);
    return entry;
}

// Catches outgoing requests instead of sending them. Requests wait in a queue until
// FlushPendingRequests, so a test that checks what was sent must flush first, then look at Sent().
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Requests left waiting by an earlier test go out before the recorder is installed;
        // otherwise they would be counted as this test's own.
        FlushPendingRequests();
        SetDataRequestSender(RecordSend);
        Sent().clear();
    }
    void TearDown() override
    {
        // Flushes while the recorder is still in place, so nothing queued by this test waits on
        // into the next one.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
    }

    // A pane with groups of the named figures; the first figure of the first group is the main one.
    std::unique_ptr<CCutTechAnalysis> MakePane(const std::vector<std::vector<const char*>>& groups)
    {
        auto pane = std::make_unique<CCutTechAnalysis>();
        // The host is set directly, without AttachHost, so no magnifier box is made and the test
        // sees just the figures it asked for.
        pane->host = &host;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<CDrawTechKLine*> members;
            for (size_t i = 0; i < groups[g].size(); ++i) {
                // The figures are handed over through AddFigureGroup; the tests do not delete
                // them.
                auto* figure = new CDrawTechKLine(RECT{}, &host, groups[g][i], -1, nullptr, nullptr);
                // Groups refer to their members by id, so the main id is given before the figure
                // joins its group.
                if (g == 0 && i == 0)
                    figure->id = kFigureMainKLine;
                members.push_back(figure);
            }
            pane->AddFigureGroup(members);
        }
        return pane;
    }

    // Returns copies, so a later Layout does not alter rectangles a test has already taken.
    static std::vector<CRect> GroupRects(const CCutTechAnalysis& pane)
    {
        std::vector<CRect> out;
        for (INT_PTR i = 0; i < pane.figureGroups.GetSize(); ++i)
            out.push_back(pane.figureGroups.GetAt(i)->bounds);
        return out;
    }

    // The panes hold a bare pointer to this host. They are locals of the test bodies, so they are
    // destroyed before the fixture and its host.
    PlainHost host;
    FakeServices services;
};

using LayoutTest = PaneTest;
using RequestTest = PaneTest;
using StockTest = PaneTest;
using RecordTest = PaneTest;
}  // namespace

TEST(CutTechAnalysis, CreatedByNameWithItsDefaults)
{
    // Looks the class up by its name at run time, so this also fails if the class is not
    // registered under exactly that string.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CCutTechAnalysis"));
    auto* pane = dynamic_cast<CCutTechAnalysis*>(made.get());
    // An assertion rather than an expectation, because the lines below dereference the pane.
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(1, pane->IsChartObject());
    EXPECT_EQ(CString("[技术分析]"), pane->GetName());
    EXPECT_EQ(CString("日线"), pane->periodName);
    EXPECT_EQ(-1, pane->zoomLevel);
    EXPECT_EQ(-1, pane->cursorBar);
    EXPECT_EQ(28748, pane->barMergeMode);
    EXPECT_EQ(50.0, pane->GetMaxPercent());
    EXPECT_EQ(-50.0, pane->GetMinPercent());
    EXPECT_EQ(1.0f, pane->scaleX);
    EXPECT_EQ(1.0f, pane->scaleY);
    EXPECT_EQ(1000, pane->priceUnit);
    ASSERT_NE(nullptr, pane->mainDataSet);
    // Slot 0 belongs to the main data set; the first overlay added later gets slot 1.
    EXPECT_EQ(0, pane->mainDataSet->overlaySlot);
    EXPECT_EQ(pane, pane->mainDataSet->GetHostPane());
    EXPECT_EQ(CString("返回(&B)"), *pane->GetBackMenuText(0));
    EXPECT_EQ(0, pane->HasOverlays());
}

TEST_F(PaneTest, FiguresAndDataSetsAreFound)
{
    auto pane = MakePane({{"KLINE", "MA"}, {"VOL"}});
    CDrawTechKLine* main = pane->GetFigure(kFigureMainKLine);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(main, pane->FindFigure(-1)) << "-1: the first K-line child";
    EXPECT_EQ(main, pane->GetFigure(-1)) << "-1: the main data set's figure";
    EXPECT_EQ(pane->mainDataSet, main->dataSet);
    EXPECT_EQ(nullptr, pane->FindFigure(0x7777));
    auto a = Stock(0x1101, "600000");
    // Same code as the entry before it, with another market type, so a comparison by code alone
    // would wrongly find it.
    auto b = Stock(0x1201, "600000");
    pane->mainDataSet->stockKey = a->key;
    KLineDataSet* overlay = pane->AddDataSet(Stock(0x1100, "1A0001")->key);
    EXPECT_EQ(1, overlay->overlaySlot);
    EXPECT_EQ(1, pane->HasOverlays());
    EXPECT_EQ(1, pane->HasStock(a.get()));
    EXPECT_EQ(0, pane->HasStock(b.get())) << "the whole key, not the code";
    EXPECT_EQ(overlay, pane->FindDataSet(overlay->stockKey));
    // Fund and bond are told apart by the record's market type: 0x1104 makes the pane a fund,
    // 0x1103 a bond, and one replaces the other.
    pane->SetStockRecord(Stock(0x1104, "500001").get());
    EXPECT_EQ(1, pane->IsFund());
    EXPECT_EQ(0, pane->IsBond());
    pane->SetStockRecord(Stock(0x1103, "010107").get());
    EXPECT_EQ(0, pane->IsFund());
    EXPECT_EQ(1, pane->IsBond());
}

// The last group runs to the pane's bottom and absorbs what the one-pixel steps between groups use
// up. With five groups in 600 pixels the heights are 200, 100, 100, 100 and then 96, because four
// steps of one pixel come off the last. With two groups there is no step: the second starts at
// 260, where the first ends.
TEST_F(LayoutTest, FixedSharesOfTheGroups)
{
    struct Case {
        int groups, height;
        std::vector<std::pair<int, int>> spans;  // top, bottom of each group (t = 10)
    } cases[] = {
        {1, 400, {{10, 410}}},
        {2, 400, {{10, 260}, {260, 410}}},
        {3, 400, {{10, 260}, {261, 323}, {324, 410}}},
        {5, 600, {{10, 210}, {211, 311}, {312, 412}, {413, 513}, {514, 610}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<const char*>> names(static_cast<size_t>(c.groups), {"VOL"});
        // The first group gets two figures, so the check of member bounds below covers a group
        // whose figures share one rectangle.
        names[0] = {"KLINE", "MA"};
        auto pane = MakePane(names);
        // The top is 10 rather than 0, so a layout that confuses a height with a bottom coordinate
        // gives different numbers.
        const RECT rect{0, 10, 500, 10 + c.height};
        ASSERT_EQ(1, pane->Layout(&rect, &host, 0));
        const std::vector<CRect> rects = GroupRects(*pane);
        // Stops here on a wrong count, because the loop below indexes the expected spans by the
        // group's position.
        ASSERT_EQ(c.spans.size(), rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(c.spans[i].first, rects[i].top) << c.groups << " groups, group " << i;
            EXPECT_EQ(c.spans[i].second, rects[i].bottom) << c.groups << " groups, group " << i;
            EXPECT_EQ(0, rects[i].left);
            EXPECT_EQ(500, rects[i].right);
        }
        // Only the last group draws the time axis; the top and bottom figures lead their groups.
        for (INT_PTR g = 0; g < pane->figureGroups.GetSize(); ++g) {
            const bool last = g == pane->figureGroups.GetSize() - 1;
            for (int32_t memberId : pane->figureGroups.GetAt(g)->memberIds) {
                auto* figure = dynamic_cast<CDrawTechKLine*>(pane->FindChildById(memberId));
                ASSERT_NE(nullptr, figure);
                // Compares in both directions: the last group's figures must carry the flag and
                // the others must have it cleared.
                EXPECT_EQ(last, (figure->GetPainter()->GetFlags() & kPainterTimeAxis) != 0) << g;
                EXPECT_EQ(rects[static_cast<size_t>(g)], figure->bounds);
            }
        }
        EXPECT_EQ(pane->GetFigure(kFigureMainKLine), pane->topFigure);
        EXPECT_EQ(pane->figureGroups.GetAt(c.groups - 1)->FirstMember(), pane->bottomFigure);
        // Dividers under every group but the last, 5 pixels high, linked to both sides.
        for (int g = 0; g + 1 < c.groups; ++g) {
            // Divider g belongs to the boundary below group g. It lies over the top of the next
            // group: with three groups, divider 0 covers 260 to 265 while group 1 starts at 261.
            auto* divider = static_cast<CDividerBar*>(pane->dividers.GetAt(g));
            const int bottom = rects[static_cast<size_t>(g)].bottom;
            EXPECT_EQ(bottom, divider->bounds.top) << c.groups << " groups, divider " << g;
            EXPECT_EQ(bottom + 5, divider->bounds.bottom) << c.groups << " groups, divider " << g;
            EXPECT_EQ(0, divider->bounds.left);
            EXPECT_EQ(500, divider->bounds.right);
            EXPECT_EQ(1, divider->IsVisible());
            // Side A is the group above and side B the one below, both held as member ids rather
            // than pointers.
            EXPECT_EQ(pane->figureGroups.GetAt(g)->memberIds, divider->objectsA);
            EXPECT_EQ(pane->figureGroups.GetAt(g + 1)->memberIds, divider->objectsB);
        }
    }
}

TEST_F(LayoutTest, ProportionalModeKeepsTheShares)
{
    auto pane = MakePane({{"KLINE"}, {"VOL"}, {"MACD"}});
    // The old heights 200, 100 and 100 are a half and two quarters of 400. In 600 pixels they
    // become 300, 150 and 150, and the last group gives up one pixel at its top, so it spans 451
    // to 600.
    pane->figureGroups.GetAt(0)->bounds = CRect(0, 0, 500, 200);
    pane->figureGroups.GetAt(1)->bounds = CRect(0, 200, 500, 300);
    pane->figureGroups.GetAt(2)->bounds = CRect(0, 300, 500, 400);
    const RECT rect{0, 0, 500, 600};
    pane->Layout(&rect, &host, 1);
    const std::vector<CRect> rects = GroupRects(*pane);
    EXPECT_EQ(CRect(0, 0, 500, 300), rects[0]);
    EXPECT_EQ(CRect(0, 300, 500, 450), rects[1]) << "a middle group starts at the previous bottom";
    EXPECT_EQ(CRect(0, 451, 500, 600), rects[2]);
    // Without previous rectangles the fixed shares hold.
    auto fresh = MakePane({{"KLINE"}, {"VOL"}, {"MACD"}});
    const RECT small{0, 10, 500, 410};
    // Mode 1 has no old heights to scale here, so the first group gets 250 of 400 pixels, as in
    // the fixed table: 10 + 250 = 260.
    fresh->Layout(&small, &host, 1);
    EXPECT_EQ(260, GroupRects(*fresh)[0].bottom);
}

TEST_F(LayoutTest, MaximisedFigureTakesThePane)
{
    auto pane = MakePane({{"KLINE"}, {"VOL"}, {"MACD"}});
    // Taken from the middle group, whose figures carry no time axis in a normal layout. The flag
    // checked below can therefore come only from being maximised.
    auto* volume = static_cast<CDrawTechKLine*>(pane->figureGroups.GetAt(1)->FirstMember());
    pane->maximised = volume;
    const RECT rect{0, 10, 500, 410};
    pane->Layout(&rect, &host, 0);
    EXPECT_EQ(volume, pane->topFigure);
    EXPECT_EQ(volume, pane->bottomFigure);
    EXPECT_NE(0u, volume->GetPainter()->GetFlags() & kPainterTimeAxis);
    EXPECT_EQ(CRect(rect), volume->bounds);
}

// The count is the larger of the visible bars and 80, times the period's multiplier, capped at
// 32000. Period 7 with 20 bars gives 80 x 7 = 560. Period 8 with 2000 bars gives 60000, which
// would read as -5536 in the 16-bit field without the cap.
TEST_F(RequestTest, KLineRequestBytes)
{
    auto pane = MakePane({{"KLINE"}});
    auto stock = Stock(0x1101, "600000");
    CDrawTechKLine* main = pane->GetFigure(kFigureMainKLine);
    struct Case {
        int period, visible;
        int16_t multiplier, kind, count;
    } cases[] = {
        {6, 20, 1, 16, 80}, {7, 20, 7, 16, 560}, {8, 20, 30, 16, 2400},
        {8, 2000, 30, 16, 32000}, {8, 3000, 30, 16, 32000}, {6, 100, 1, 16, 100},
        {2, 20, 1, 48, 80}, {1, 20, 1, 192, 80},
    };
    for (const Case& c : cases) {
        pane->periodType = c.period;
        // Set back to 0 for each case because the offset goes into the packet; the field at byte
        // 24 is checked against it.
        pane->periodBlock.startOffset = 0;
        main->visibleCount = c.visible;
        int length = -1;
        // The builder returns an array allocated with new[] that the caller must release, hence
        // the array form of unique_ptr.
        std::unique_ptr<uint8_t[]> p(pane->BuildKLineRequest(&length, &stock->key, 0x5A, 1));
        ASSERT_NE(nullptr, p) << c.period;
        ASSERT_EQ(44, length);
        EXPECT_EQ(0x0402, ValueAt<uint16_t>(p.get(), 0));
        // The third argument travels unchanged in byte 2; 0x5A is picked to stand out from the
        // zeros around it.
        EXPECT_EQ(0x5A, p[2]);
        EXPECT_EQ(pane->id, ValueAt<int32_t>(p.get(), 4)) << "the requester is the pane's id";
        EXPECT_EQ(0, std::memcmp(p.get() + 8, &stock->key, 8));
        EXPECT_EQ(3, ValueAt<uint16_t>(p.get(), 16));
        EXPECT_EQ(0x80, ValueAt<uint16_t>(p.get(), 18));
        EXPECT_EQ(c.multiplier, ValueAt<int16_t>(p.get(), 20)) << c.period;
        EXPECT_EQ(0, ValueAt<uint16_t>(p.get(), 22));
        EXPECT_EQ(0, ValueAt<int32_t>(p.get(), 24));
        EXPECT_EQ(c.count, ValueAt<int16_t>(p.get(), 28)) << c.period << " " << c.visible;
        EXPECT_EQ(c.kind, ValueAt<int16_t>(p.get(), 30)) << c.period;
        // The stock key appears twice, at byte 8 in the header and again at byte 32 in the body,
        // and both copies must match.
        EXPECT_EQ(0, std::memcmp(p.get() + 32, &stock->key, 8));
    }
    // Starts at -1 so that the 0 expected below proves the builder wrote the length even though it
    // built nothing.
    int length = -1;
    pane->periodType = 11;
    EXPECT_EQ(nullptr, pane->BuildKLineRequest(&length, &stock->key, 1, 1)) << "an unknown period";
    EXPECT_EQ(0, length);
    // Back to a period that is known to work, so the next refusal is due to the mode byte alone.
    pane->periodType = 6;
    pane->modeByte = 1;
    EXPECT_EQ(nullptr, pane->BuildKLineRequest(&length, &stock->key, 1, 1)) << "analysis mode";
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, pane->BuildKLineRequest(&length, nullptr, 1, 1));
}

// An overlay added after the main security has loaded history must catch up. Its first request
// starts at offset 0 and asks for 100 + 300 = 400 bars, all that the main chart has gone through.
// Once its requested flag is set, it asks for the same stretch as the main chart: 100 bars from
// offset 300.
TEST_F(RequestTest, OverlayFirstRequestCoversTheMainHistory)
{
    auto pane = MakePane({{"KLINE"}});
    auto stock = Stock(0x1101, "600000");
    pane->SetStockRecord(stock.get());
    pane->mainDataSet->stockKey = stock->key;
    KLineDataSet* overlay = pane->AddDataSet(Stock(0x1100, "1A0001")->key);
    pane->GetFigure(kFigureMainKLine)->visibleCount = 20;
    pane->periodBlock.startOffset = 300;
    pane->periodBlock.count = 100;
    // The body starts after the 20 header bytes. It is copied out with memcpy because a byte
    // buffer gives no promise of alignment for the struct.
    auto bodyOf = [](const DispatchArgs& batch, size_t i) {
        KLineRequestBody body;
        std::memcpy(&body, batch.packets[i] + 20, sizeof body);
        return body;
    };
    {
        DispatchArgs batch(1);
        // The order of the packets matters to the lines below: money flow first, then the main
        // security, then the overlay.
        ASSERT_EQ(3, pane->BuildRequest(batch, nullptr, 1));
        EXPECT_EQ(kMoneyFlowRequestType, ValueAt<uint16_t>(batch.packets[0], 0));
        EXPECT_EQ(28, batch.lengths[0]);
        EXPECT_EQ(pane->id, ValueAt<int32_t>(batch.packets[0], 4));
        EXPECT_EQ(300, bodyOf(batch, 1).startOffset) << "main: its own offset";
        const KLineRequestBody first = bodyOf(batch, 2);
        EXPECT_EQ(400, first.count) << "count + offset";
        EXPECT_EQ(0, first.startOffset);
        EXPECT_EQ(overlay->stockKey, first.key);
        // BuildRequest sets this itself, and it is what makes the second batch differ from the
        // first.
        EXPECT_EQ(1, overlay->requested);
        EXPECT_EQ(1, pane->requestPending);
    }
    DispatchArgs batch(2);
    // requestPending is still 1 from the first batch, yet the packets are built: holding back is
    // the work of SendRequests, not of BuildRequest.
    pane->BuildRequest(batch, nullptr, 2);
    const KLineRequestBody later = bodyOf(batch, 2);
    EXPECT_EQ(100, later.count);
    EXPECT_EQ(300, later.startOffset) << "later: the main offset";
}

TEST_F(RequestTest, AnswerForAGonePaneReachesNothing)
{
    auto pane = MakePane({{"KLINE"}});
    auto stock = Stock(0x1101, "600000");
    int length = 0;
    std::unique_ptr<uint8_t[]> p(pane->BuildKLineRequest(&length, &stock->key, 1, 1));
    EXPECT_EQ(1, pane->IsTargetOf(p.get()));
    // The old pane is destroyed before the next is made, so the new one may get the same memory. A
    // match by address could then take the late answer; the id in the packet cannot.
    pane.reset();
    auto next = MakePane({{"KLINE"}});
    EXPECT_EQ(0, next->IsTargetOf(p.get())) << "ids are not reused";
}

TEST_F(StockTest, SameRecordSendsNothingAndShiftKeepsTheZoom)
{
    auto pane = MakePane({{"KLINE"}});
    auto stock = Stock(0x1101, "600000");
    ASSERT_EQ(1, pane->SetStock(stock.get()));
    // SetStock only queues its requests; without this flush nothing would have reached the
    // recorder yet.
    FlushPendingRequests();
    EXPECT_EQ(1, CountOfType(0x0402));
    EXPECT_EQ(1, CountOfType(kMoneyFlowRequestType));
    Sent().clear();

    // Clears the pending state as if the answers had come. Otherwise the silence checked below
    // could be due to pending requests rather than to the unchanged record.
    pane->requestPending = 0;
    EXPECT_EQ(0, pane->SetStock(stock.get()));
    FlushPendingRequests();
    EXPECT_TRUE(Sent().empty()) << "the same record and no period change";

    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. SetKeyboardState changes the calling thread's key table,
    // so the test can hold Shift without real input.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    // A level other than the default of 9, so that keeping it and resetting it give different
    // results.
    pane->zoomLevel = 5;
    pane->SetStock(Stock(0x1101, "600001").get());
    EXPECT_EQ(5, pane->zoomLevel) << "Shift held";
    // Releases Shift for the second half and also for later tests, which run on the same thread.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    pane->SetStock(Stock(0x1101, "600004").get());
    EXPECT_EQ(9, pane->zoomLevel) << "no level kept: the default level";
    FlushPendingRequests();
    Sent().clear();

    // Set by hand, so the empty result below is owed to the pending flag and not to what the
    // earlier calls left behind.
    pane->requestPending = 1;
    pane->SendRequests(&pane->stock->key, 6, -1, 0);
    FlushPendingRequests();
    EXPECT_TRUE(Sent().empty()) << "requests pending";
}

// A carried value of 0 moves on to the following period, and a nonzero one selects that period
// directly: from 6 the steps go to 7, then 8, then straight to 2, then 3. No answer arrives
// between steps and requestPending is not reset, yet each change of period must get its request
// out.
TEST_F(StockTest, PeriodCyclingAsksForTheNewPeriod)
{
    auto pane = MakePane({{"KLINE"}});
    pane->SetStock(Stock(0x1101, "600000").get());
    FlushPendingRequests();
    Sent().clear();
    struct Step {
        int carried, expectedType;
        int16_t multiplier, kind;
    } steps[] = {{0, 7, 7, 16}, {0, 8, 30, 16}, {2, 2, 1, 48}, {0, 3, 3, 48}};
    for (const Step& s : steps) {
        pane->CyclePeriod(s.carried, s.carried);
        FlushPendingRequests();
        EXPECT_EQ(s.expectedType, pane->periodType);
        // SentPackets returns copies, so the pointer found below stays valid until the end of the
        // round.
        const auto packets = SentPackets();
        const std::vector<uint8_t>* kline = nullptr;
        for (const auto& p : packets)
            if (ValueAt<uint16_t>(p.data(), 0) == 0x0402)
                kline = &p;
        ASSERT_NE(nullptr, kline) << s.expectedType;
        EXPECT_EQ(s.multiplier, ValueAt<int16_t>(kline->data(), 20));
        EXPECT_EQ(s.kind, ValueAt<int16_t>(kline->data(), 30));
        Sent().clear();
    }
    EXPECT_EQ(CString("15分钟"), pane->periodName);
    // The flag works in reverse: FALSE is what makes this a special page.
    host.SetFlag(kZqFlagSpecialPage, FALSE);
    // The pane still changes its period here; only the request that would normally follow is held
    // back.
    pane->CyclePeriod(0, 0);
    FlushPendingRequests();
    EXPECT_TRUE(Sent().empty()) << "a special page stops after the period change";
}

// The answer is the larger of half the offset and a minimum for the period, capped at 32000. A
// nonzero answer also sets moreHistoryPending, so the test clears it by hand where the next
// nonzero answer is wanted.
TEST_F(StockTest, MoreHistoryCounts)
{
    auto pane = MakePane({{"KLINE"}});
    pane->periodType = 8;
    pane->periodBlock.startOffset = 10000;
    EXPECT_EQ(5000, pane->GetMoreHistoryCount()) << "half the offset beats 3000";
    EXPECT_EQ(0, pane->GetMoreHistoryCount()) << "until the next full request";
    pane->moreHistoryPending = 0;
    // An offset of -1 says nothing is left to fetch. That 0 does not set the pending flag: the
    // call for offset 200 gives 100 with no reset in between.
    pane->periodBlock.startOffset = -1;
    EXPECT_EQ(0, pane->GetMoreHistoryCount()) << "all history loaded";
    pane->periodBlock.startOffset = 200;
    pane->periodType = 6;
    EXPECT_EQ(100, pane->GetMoreHistoryCount());
    pane->moreHistoryPending = 0;
    // Half of 100000 is 50000, above the cap.
    pane->periodBlock.startOffset = 100000;
    EXPECT_EQ(32000, pane->GetMoreHistoryCount());
}

TEST_F(RecordTest, PageRecordBytesAndTheDefaultSet)
{
    auto pane = MakePane({{"KLINE", "MA"}, {"VOL"}, {"MACD"}});
    // The values differ from the defaults, so a field left out of the record shows up when it is
    // read back.
    pane->paneKind = 3;
    pane->periodType = 7;
    pane->periodName = "周线";
    pane->zoomLevel = 4;
    EXPECT_EQ(CString("KLINE,MA;VOL;MACD;"), pane->IndicatorSetText());

    // Must exist before the folder path is asked for, so the settings file is written in the
    // test's folder.
    StoreFolders folders;  // a program folder of the test's own
    const CString folder = GetFolderPath(kFolderSetting);
    ::CreateDirectoryA(folder, NULL);
    const CString file = folder + "AdvanceFile.cfg";
    ::DeleteFileA(file);
    // Leaves an empty file behind, so text found later was written by the pane. The assertion
    // stops the test if the folder cannot be written to.
    HANDLE h = ::CreateFileA(file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ::CloseHandle(h);

    // The qualified call stores the base class part alone. Its length tells where the pane's own
    // bytes begin in the full record.
    const std::vector<uint8_t> base = ArchiveBytes([&](CArchive& ar) { pane->CCutBase::Serialize(ar); });
    const std::vector<uint8_t> all = ArchiveBytes([&](CArchive& ar) { pane->Serialize(ar); });
    // Rebuilds the pane's part by hand, and the width of each value counts. The kind is a single
    // byte, while period, zoom level, group count and member count are four-byte integers. Each
    // member then has a 1, its name, another 1 and its id.
    std::vector<uint8_t> expected = ArchiveBytes([&](CArchive& ar) {
        ar << static_cast<BYTE>(3) << 7;
        ar.WriteCString("周线");
        ar << 4 << 3;
        for (INT_PTR g = 0; g < 3; ++g) {
            const CFigureGroup* group = pane->figureGroups.GetAt(g);
            ar << static_cast<int>(group->memberIds.size());
            for (int32_t memberId : group->memberIds) {
                auto* figure = static_cast<CDrawTechKLine*>(pane->FindChildById(memberId));
                ar << 1;
                // The name is taken from the figure rather than from the literal passed to
                // MakePane, as the record stores what the series port reports.
                ar.WriteCString(figure->GetSeriesPort()->GetName());
                ar << 1 << memberId;
            }
        }
    });
    ASSERT_EQ(base.size() + expected.size(), all.size());
    EXPECT_EQ(expected, std::vector<uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end()));
    char text[128] = {};
    ::GetPrivateProfileStringA("日线初始指标组合", "日线初始指标组合", "", text, sizeof text, file);
    EXPECT_STREQ("KLINE,MA;VOL;MACD;", text);

    // A special page writes nothing.
    ::WritePrivateProfileStringA("日线初始指标组合", NULL, NULL, file);
    // The section was deleted just before, so an empty text after this second save means that the
    // save wrote nothing.
    host.SetFlag(kZqFlagSpecialPage, FALSE);
    ArchiveBytes([&](CArchive& ar) { pane->Serialize(ar); });
    text[0] = 0;
    ::GetPrivateProfileStringA("日线初始指标组合", "日线初始指标组合", "", text, sizeof text, file);
    EXPECT_STREQ("", text);

    // The record reads back past its groups.
    auto read = std::make_unique<CCutTechAnalysis>();
    EXPECT_EQ(0, LoadArchive(all, [&](CArchive& ar) { read->Serialize(ar); }));
    EXPECT_EQ(3, read->paneKind);
    EXPECT_EQ(7, read->periodType);
    EXPECT_EQ(CString("周线"), read->periodName);
    EXPECT_EQ(4, read->zoomLevel);
}

TEST_F(PaneTest, MakerBuildsTheDefaultGroups)
{
    PaneOpening opening;
    opening.host = &host;
    opening.period = 7;
    std::unique_ptr<CCutBase> made(MakeTechAnalysisPane(opening));
    auto* pane = dynamic_cast<CCutTechAnalysis*>(made.get());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(7, pane->periodType);
    EXPECT_EQ(CString("KLINE,MA,净值;VOL;MACD;"), pane->IndicatorSetText());
    EXPECT_NE(nullptr, pane->GetFigure(kFigureMainKLine));
    EXPECT_NE(nullptr, pane->GetFigure(kFigureVolume));
    EXPECT_NE(nullptr, pane->GetFigure(kFigureMacd));
    InstallTechAnalysisPane();
    // The maker sits in a table shared by the whole process, so it is taken out again below and
    // later tests start without it.
    EXPECT_EQ(&MakeTechAnalysisPane, GetPaneMaker(kPaneKLine));
    SetPaneMaker(kPaneKLine, nullptr);
}

namespace {
// Gives back a bare object with the rectangle it was handed, so the test can check the place the
// pane worked out.
CZqDrawObj* MakeBox(const RECT& rect, CZqView*)
{
    return new CZqDrawObj(rect);
}

// Notes the address of the pane that is going away and does nothing else with it.
class RecordingData : public MainDataObject {
public:
    void ClearPaneReference(const void* pane) override { cleared.push_back(pane); }
    std::vector<const void*> cleared;
};
}  // namespace

TEST_F(PaneTest, MagnifierBoxIsMadeOnceAtItsPlace)
{
    SetMagnifierBoxMaker(MakeBox);
    auto pane = MakePane({{"KLINE"}});
    ASSERT_EQ(1, pane->AttachHost(&host, 1));
    ASSERT_NE(nullptr, pane->magnifierBox);
    // The pane was not laid out, so its left and top are 0: 77 + 150 = 227 and 21 + 120 = 141.
    EXPECT_EQ(CRect(77, 21, 227, 141), pane->magnifierBox->bounds) << "(left + 77, top + 21), 150 x 120";
    EXPECT_TRUE(host.IsRegistered(pane->magnifierBox));
    CZqDrawObj* first = pane->magnifierBox;
    pane->AttachHost(&host, 1);
    EXPECT_EQ(first, pane->magnifierBox) << "re-attached, not made again";
    auto without = MakePane({{"KLINE"}});
    // A kind of 0 turns the box off even though a maker is installed.
    without->floatBoxKind = 0;
    without->AttachHost(&host, 1);
    EXPECT_EQ(nullptr, without->magnifierBox);
    // Drops the host's registrations while both panes and the box still exist; the fixture's host
    // outlives them all.
    host.UnregisterAll();
    SetMagnifierBoxMaker(nullptr);
}

// The kept data-maintenance window: what "Compile Data" brought it.
struct EditWindowProbe {
    // Static because a window procedure is called without an object to store into.
    static std::vector<LPARAM>& Notices()
    {
        static std::vector<LPARAM> notices;
        return notices;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The registered number is the same for the same text throughout the session, so the
        // sender and this window need to agree only on the string.
        if (message == ::RegisterWindowMessageA("Compile Data"))
            Notices().push_back(lParam);
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    EditWindowProbe()
    {
        WNDCLASSA type{};
        type.lpfnWndProc = &Proc;
        type.hInstance = ::GetModuleHandleA(nullptr);
        type.lpszClassName = "DataEditProbe";
        ::RegisterClassA(&type);
        // Created without WS_VISIBLE, so it stays hidden for the whole test.
        window = ::CreateWindowA("DataEditProbe", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, type.hInstance, nullptr);
        SetDataEditWindow(window);
        Notices().clear();
    }
    ~EditWindowProbe()
    {
        // The slot is emptied first, so it does not hold the handle of a destroyed window.
        SetDataEditWindow(NULL);
        ::DestroyWindow(window);
    }
    HWND window = NULL;
};

TEST_F(PaneTest, GoingAwayTellsTheEditWindowAndTheDataObject)
{
    RecordingData data;
    host.SetDataObject(&data);
    EditWindowProbe probe;
    auto pane = MakePane({{"KLINE"}});
    // Kept only to compare with what the data object was told; it is not dereferenced after the
    // pane is gone.
    const void* address = pane.get();
    pane.reset();
    // No message loop runs in between, so the notice has to be sent straight to the window; one
    // that was merely posted would not be counted here.
    ASSERT_EQ(1u, EditWindowProbe::Notices().size());
    EXPECT_EQ(0, EditWindowProbe::Notices().front()) << "told with a null pane, though the window is hidden";
    ASSERT_EQ(1u, data.cleared.size());
    EXPECT_EQ(address, data.cleared.front());
    // The data object is a local and dies with this test body, while the host lives on until the
    // fixture goes.
    host.SetDataObject(nullptr);
}

TEST_F(PaneTest, OwnAnswersNameADataSetsSecurity)
{
    auto pane = MakePane({{"KLINE"}});
    auto a = Stock(0x1101, "600000");
    pane->mainDataSet->stockKey = a->key;
    pane->AddDataSet(Stock(0x1100, "1A0001")->key);
    // The key takes bytes 20 to 27, so 28 bytes is the least that holds it; the length of 27 below
    // cuts its last byte.
    std::vector<uint8_t> answer(40, 0);
    // Index 0 is the main data set, so index 1 is the overlay added above.
    std::memcpy(answer.data() + 20, &pane->dataSets.GetAt(1)->stockKey, 8);
    EXPECT_EQ(1, pane->IsOwnStockAnswer(answer.data(), 40, nullptr)) << "an overlay's security";
    EXPECT_EQ(0, pane->IsOwnStockAnswer(answer.data(), 27, nullptr)) << "the key is cut";
    std::memcpy(answer.data() + 20, &Stock(0x1201, "600000")->key, 8);
    EXPECT_EQ(0, pane->IsOwnStockAnswer(answer.data(), 40, nullptr)) << "the whole key, not the code";
}
