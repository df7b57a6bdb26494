// The index minute panes under the keys and the pointer: the cursor key table, the data tip's
// rows, paging, Enter, and the information mines (marks, hint, the library's list, mutated
// notices).
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/MinuteMath.h"
#include "chartlib/panes/tests/IndexPaneFixture.h"
#include "chartlib/panes/tests/InputTestSupport.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/RequestSequence.h"

namespace {

// A host that records the hints the pane hands it.
class HintHost : public PlainHost {
public:
    using PlainHost::PlainHost;
    int ChartCommand(int command, LPARAM param) override
    {
        // The param of each recorded command must point to a hint. Title and text are copied into
        // one string joined by a bar, so nothing here refers to the hint after the call returns.
        const auto* hint = reinterpret_cast<const InfoMineHint*>(param);
        commands.push_back(command);
        hints.push_back(std::string(hint->title) + "|" + hint->text);
        return 1;
    }
    std::vector<int> commands;
    std::vector<std::string> hints;
};

// The bytes the stand-by library callback hands out. They sit behind a function because the
// callback is a plain function pointer with no object to keep them in; an empty vector means the
// library has no answer.
std::vector<uint8_t>& LibraryAnswer()
{
    static std::vector<uint8_t> answer;
    return answer;
}

int WINAPI IndexPaneOutData(OutDataBuffer* buffer, void* arguments, int code)
{
    // The arguments are checked for null and not read any further. A wrong code, null arguments or
    // an empty answer give 0 and leave the buffer untouched.
    const auto* input = static_cast<const OutDataBuffer*>(arguments);
    if (code != 0x101 || input == nullptr || LibraryAnswer().empty())
        return 0;
    // Resizing has to come before the copy, which writes the full answer length into the buffer's
    // data.
    buffer->Resize(static_cast<int>(LibraryAnswer().size()));
    std::memcpy(buffer->data, LibraryAnswer().data(), LibraryAnswer().size());
    return 1;
}

// Reads a test answer of type 0x0502 as a list: its bytes from +28 in the list's flat form.
int ReadListAnswer(const uint8_t* packet, int length, int code, InfoMineList* out)
{
    // The length test must come before the type is read, and it also keeps length - 28 from going
    // negative and wrapping to a huge size_t. A packet of exactly 28 bytes passes on an empty list
    // form.
    if (code != 96 || length < 28 || ValueAt<uint16_t>(packet, 0) != 0x0502)
        return 0;
    return out->Read(packet + 28, static_cast<size_t>(length - 28)) ? 1 : 0;
}

// What the last browse call was given, plus how many calls there were. SetUp assigns a fresh one,
// so counts start at 0 in each test.
struct BrowsedItem {
    int calls = 0;
    CString title;
    int separator = 0;
};
BrowsedItem& Browsed()
{
    static BrowsedItem browsed;
    return browsed;
}

int RecordBrowse(HWND, const InfoMineItem* item, const StockEntry*, const InfoMineList*, LPCSTR, LPCSTR, int mode)
{
    ++Browsed().calls;
    // A null item is recorded as a readable title, so a call without an item shows up in a
    // comparison instead of crashing the recorder.
    Browsed().title = item != nullptr ? item->title : CString("(none)");
    Browsed().separator = mode;
    return 1;
}

// A pane whose minutes carry another day's time (03-04 10:15).
class OtherDayTrend : public CCutMajorIndexTrend {
public:
    using CCutMajorIndexTrend::CCutMajorIndexTrend;
    // The minute and the remaining arguments are ignored, so the tip gets eight digits whichever
    // minute it asks about.
    void GetTimeTip(CString* out, int, CString*, int) const override { *out = "03041015"; }
};

// Holds one pane of each kind on a shared host. Reader, plugin source, service sequence and
// browser are set through free functions, so they outlast a test unless TearDown puts them back.
class IndexPaneInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterIndexMarkets();
        Browsed() = BrowsedItem{};
    }
    void TearDown() override
    {
        // The panes were given stock entries found in the market tables, so they are destroyed
        // before FreeAllMarkets runs at the end.
        trend.reset();
        adl.reset();
        SetInfoMineListReader(nullptr);
        SetInfoMinePluginSource(nullptr);
        SetInfoServiceSequence(-1);
        SetInfoMineBrowser(nullptr);
        LibraryAnswer().clear();
        FreeAllMarkets();
    }
    StockEntry* Find(MarketType word, const char* code)
    {
        StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    // Opens a trend pane and lays it out in the host's rectangle. Assigning to trend destroys the
    // pane opened before, so a reference from an earlier call is dead after the next one.
    CCutMajorIndexTrend& OpenTrend(int openType, MarketType word, const char* code)
    {
        // The open type is put into the host's request before the pane is constructed, so that the
        // pane can find it there.
        host.GetOpenRequest()->openType = openType;
        trend = std::make_unique<CCutMajorIndexTrend>(host.drawRect, Find(word, code), &host);
        trend->SetBounds(&host.drawRect, &host);
        return *trend;
    }
    // n minutes of the pane's stock: price 300000 + i, cumulative volume 100 (i + 1).
    std::vector<uint8_t> Minutes(const CCutBase& pane, uint16_t type, int n)
    {
        // Record size by packet type: 16 bytes for 0x0702 and from 0x0705 up, 12 for 0x0704, 8 for
        // the others. Thirty minutes of 0x0703 make 100 + 8 * 30 = 340 bytes.
        const size_t size = type == 0x0702 || type >= 0x0705 ? 16 : type == 0x0704 ? 12 : 8;
        std::vector<uint8_t> p(100 + size * static_cast<size_t>(n), 0);
        PutValue<uint16_t>(p.data(), 0, type);
        // Sequence, pane id and stock key are taken from the current state and from the pane
        // itself, so the packet must be built for the pane that will receive it.
        p[2] = AdvanceRequestSequence(0);
        PutValue<int32_t>(p.data(), 4, pane.id);
        PutValue(p.data(), 8, pane.stock->key);
        PutValue<int16_t>(p.data(), 96, static_cast<int16_t>(n));
        for (int i = 0; i < n; ++i) {
            PutValue<int32_t>(p.data(), 100 + size * static_cast<size_t>(i), 300000 + i);
            // The volume is a running total: minute 0 holds 100, minute 1 holds 200. The
            // difference between neighbours is 100, which is what a minute's own volume must come
            // out as.
            PutValue<uint32_t>(p.data(), 104 + size * static_cast<size_t>(i), 100u * static_cast<uint32_t>(i + 1));
        }
        return p;
    }
    // Four items that make three marks: the first two fall at 10:31:00 and 10:31:40 and share a
    // minute. The blanks around the first title let a test tell a trimmed title from the stored
    // one.
    static InfoMineList TwoGroups()
    {
        InfoMineList list;
        list.groups.push_back({{103100, "  公告一 "}, {103140, "公告二"}, {140000, "午后"}});
        list.groups.push_back({{133000, "其他"}});
        return list;
    }
    // A 28-byte header followed by the list's flat form, the layout ReadListAnswer expects.
    std::vector<uint8_t> ListAnswer(const CCutBase& pane, const InfoMineList& list)
    {
        std::vector<uint8_t> p(28, 0);
        PutValue<uint16_t>(p.data(), 0, 0x0502);
        p[2] = AdvanceRequestSequence(0);
        PutValue(p.data(), 8, pane.stock->key);
        const std::vector<uint8_t> flat = list.Write();
        p.insert(p.end(), flat.begin(), flat.end());
        return p;
    }
    // Counts marks over the whole capacity and not just the filled minutes, so a mark on a minute
    // that has no data yet is counted too.
    int Marked(const CCutMajorIndexTrend& pane) const
    {
        int n = 0;
        for (int i = 0; i < pane.minutes.Capacity(); ++i)
            n += (PointFlags(pane.minutes.Minutes().data(), i) & kPricePointMark) != 0 ? 1 : 0;
        return n;
    }

    // Declared before the panes so that it is destroyed after them; they are constructed with a
    // pointer to it.
    HintHost host{CRect(0, 0, 600, 300)};
    std::unique_ptr<CCutMajorIndexTrend> trend;
    std::unique_ptr<CCutMajorIndexADLBBI> adl;
};

}  // namespace

TEST_F(IndexPaneInput, CursorKeysFollowTheTable)
{
    CCutMajorIndexTrend& pane = OpenTrend(16, 0x1100, "1A0002");
    // No minutes: the keys that need them leave the cursor alone.
    EXPECT_EQ(1, pane.OnKey(VK_HOME, &host));
    // The key is still answered with 1; it is the cursor that must stay off while there are no
    // minutes.
    EXPECT_EQ(-1, pane.cursorIndex);
    ASSERT_EQ(1, DeliverTo(pane, &host, Minutes(pane, 0x0703, 30)));
    // The table below counts on an unscrolled day: Left at minute 0 is refused there because
    // nothing lies further left.
    ASSERT_EQ(0, pane.priceFigure->firstVisible);

    struct Step {
        UINT key;
        bool ctrl;
        int handled;
        int cursor;
    };
    // With 80 visible minutes the quarter is 20 and Ctrl+Left goes from 29 to 9. With 240 it is
    // 60, 29 - 60 is negative, and the key is refused with the cursor still at 29.
    const int v4 = pane.priceFigure->visibleCount / 4;
    // The steps form one sequence: each starts from the cursor the step before it left, so
    // inserting or moving a row changes what the later rows must expect.
    const Step steps[] = {
        {VK_ESCAPE, false, 0, -1},  // cursor off: Esc is not the pane's
        {VK_RIGHT, false, 1, 0},    // off: the first visible minute
        {VK_RIGHT, false, 1, 1},
        {VK_HOME, false, 1, 0},
        {VK_LEFT, false, 0, 0},     // minute 0 of an unscrolled day
        {VK_END, true, 1, 29},      // Ctrl+End: the last filled minute
        {VK_RIGHT, false, 1, 29},   // held at the last filled minute
        // Ctrl+Left: a quarter of the view back; before minute 0 of an unscrolled day not taken.
        {VK_LEFT, true, 29 - v4 >= 0 ? 1 : 0, 29 - v4 >= 0 ? 29 - v4 : 29},
        {VK_HOME, true, 1, 0},
        {VK_ESCAPE, false, 1, -1},
        {VK_LEFT, false, 1, 29},    // off: as End
        {VK_ESCAPE, false, 1, -1},
        {VK_END, false, 1, 29},
        {'A', false, 0, 29},
    };
    for (const Step& s : steps) {
        // Ctrl is held for one step only, as the object dies at the end of the loop body; a step
        // without Ctrl gets a null pointer.
        std::unique_ptr<CtrlHeld> ctrl(s.ctrl ? new CtrlHeld : nullptr);
        EXPECT_EQ(s.handled, pane.OnKey(s.key, &host)) << s.key;
        EXPECT_EQ(s.cursor, pane.cursorIndex) << s.key;
        EXPECT_EQ(s.cursor >= 0 ? 1 : 0, pane.crossHair != 0 ? 1 : 0) << "cursor mode follows the index";
    }
    // The cross-hair stands on the cursor minute, from under the price plot's top to the pane's
    // bottom less the volume plot's bottom margin.
    const CrossHairLines lines = pane.CurrentCrossHair();
    // The last steps leave the cursor at 29, so the line must stand on that bar.
    EXPECT_EQ(static_cast<int>(pane.volumeFigure->GetBarX(29)), lines.x);
    EXPECT_GT(lines.bottom, lines.top);
    EXPECT_LE(lines.bottom, pane.bounds.bottom);
}

TEST_F(IndexPaneInput, TheTipShowsTodaysClockOrTheWholeTime)
{
    CCutMajorIndexTrend& pane = OpenTrend(16, 0x1100, "1A0002");
    ASSERT_EQ(1, DeliverTo(pane, &host, Minutes(pane, 0x0703, 60)));
    // The offset comes from the market's own sessions instead of a fixed number. It has to fall
    // among the 60 minutes sent, or there would be no tip to check.
    const int m = ClockToMinuteOffset(pane.stock->key.type, 1015);
    ASSERT_GT(m, 0);
    ASSERT_LT(m, 60);
    pane.SetCursorIndex(m, &host);
    ASSERT_EQ(4u, pane.cursorTip.size());
    EXPECT_EQ(CString("+10:15"), pane.cursorTip[0]);
    // The total at minute m is 100 (m + 1) and at m - 1 it is 100 m, so the row must end in 100.
    EXPECT_EQ(CString("100"), pane.cursorTip[3].Right(3)) << "the minute's own volume";
    EXPECT_EQ(-1, pane.cursorTip[3].Find("200"));
    // Sixty minutes fill the indices 0 to 59, so 60 is the first one without data.
    EXPECT_TRUE(pane.CursorTipRows(60).empty()) << "past the filled minutes";

    // A minute of another day: the time in full.
    OtherDayTrend other(host.drawRect, pane.stock, &host);
    // The packet is built anew for this pane because it carries the receiving pane's id.
    ASSERT_EQ(1, DeliverTo(other, &host, Minutes(other, 0x0703, 60)));
    const std::vector<CString> rows = other.CursorTipRows(m);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(-1, rows[0].Find(':'));
    EXPECT_NE(-1, rows[0].Find("03041015")) << (LPCSTR)rows[0];
    EXPECT_EQ(rows[1], pane.cursorTip[1]) << "the same price row";
}

TEST_F(IndexPaneInput, PagingKeysPageAPlainIndexOnly)
{
    // OnPaneKey refuses the key while OnKeyDown still reports it as taken; both have to leave the
    // stock as it was.
    CCutMajorIndexTrend& composite = OpenTrend(18, 0x1100, "1A0001");
    StockEntry* before = composite.stock;
    EXPECT_EQ(0, composite.OnPaneKey(VK_NEXT, &host));
    EXPECT_EQ(1, composite.OnKeyDown(VK_NEXT, 1, 0, &host)) << "taken, so that the page does not page either";
    EXPECT_EQ(before, composite.stock);
    EXPECT_EQ(CString("1A0001"), composite.stock->GetCode());

    CCutMajorIndexTrend& plain = OpenTrend(16, 0x1100, "1A0002");
    // Minutes are loaded first so that the later check for zero filled minutes proves they were
    // dropped by the paging.
    ASSERT_EQ(1, DeliverTo(plain, &host, Minutes(plain, 0x0703, 5)));
    // Read before the key is pressed: a request made by paging must leave a different sequence
    // behind.
    const uint8_t sequence = AdvanceRequestSequence(0);
    EXPECT_EQ(1, plain.OnPaneKey(VK_PRIOR, &host));
    EXPECT_EQ(CString("1A0001"), plain.stock->GetCode());
    EXPECT_EQ(0, plain.minutes.Filled()) << "the new index starts empty";
    EXPECT_NE(sequence, AdvanceRequestSequence(0)) << "and asks for its minutes";
    FlushPendingRequests();
}

TEST_F(IndexPaneInput, EnterIsTheTrendPanesOnly)
{
    CCutMajorIndexTrend& pane = OpenTrend(16, 0x1100, "1A0002");
    EXPECT_EQ(1, pane.OnKey(VK_RETURN, &host));
    {
        // The block limits how long Ctrl is held; with it Enter answers 2 instead of 1, and the
        // ADL checks below run without it.
        CtrlHeld ctrl;
        EXPECT_EQ(2, pane.OnKey(VK_RETURN, &host));
    }
    host.GetOpenRequest()->openType = 21;
    adl = std::make_unique<CCutMajorIndexADLBBI>(host.drawRect, &host, Find(0x1100, "1A0001"), 21);
    EXPECT_EQ(0, adl->OnKey(VK_RETURN, &host));
    EXPECT_EQ(0, adl->OnKeyDown(VK_RETURN, 1, 0, &host));
    // Level 7 is taken as the last one, so Up must be refused and must not step past it.
    adl->zoomLevel = 7;
    EXPECT_EQ(0, adl->OnKeyDown(VK_UP, 1, 0, &host));
    EXPECT_EQ(7, adl->zoomLevel) << "Up at the last level";
}

TEST_F(IndexPaneInput, TheAdlPaneMovesItsBandsCursorToo)
{
    host.GetOpenRequest()->openType = 22;
    adl = std::make_unique<CCutMajorIndexADLBBI>(host.drawRect, &host, Find(0x1100, "1A0001"), 22);
    adl->SetBounds(&host.drawRect, &host);
    ASSERT_EQ(1, DeliverTo(*adl, &host, Minutes(*adl, 0x0705, 8)));
    EXPECT_EQ(1, adl->OnKey(VK_RIGHT, &host));
    // Right with the cursor off starts at the first visible minute. The pane, its price figure and
    // its band each keep an index, and the three must agree.
    EXPECT_EQ(0, adl->cursorIndex);
    EXPECT_EQ(0, adl->subFigure->cursorIndex);
    EXPECT_EQ(0, adl->priceFigure->cursorIndex);
    const CrossHairLines lines = adl->CurrentCrossHair();
    EXPECT_GT(lines.bottom, adl->subFigure->bounds.top) << "down into the band";
}

TEST_F(IndexPaneInput, TheMinesMarkTheirMinutesAndShowTheHint)
{
    // The reader has to be installed before the list packet is delivered, since it is what turns
    // that packet into a list.
    SetInfoMineListReader(ReadListAnswer);
    SetInfoMineBrowser(RecordBrowse);
    CCutMajorIndexTrend& pane = OpenTrend(18, 0x1100, "1A0001");
    ASSERT_EQ(1, DeliverTo(pane, &host, Minutes(pane, 0x0702, 200)));
    EXPECT_EQ(300000, pane.priceFigure->reference) << "the composite's own previous close";
    ASSERT_EQ(1, DeliverTo(pane, &host, ListAnswer(pane, TwoGroups())));
    EXPECT_EQ(1, pane.infoMinesTaken);
    const MarketType word = pane.stock->key.type;
    const int m = ClockToMinuteOffset(word, 1031), later = ClockToMinuteOffset(word, 1400);
    ASSERT_GT(m, 3);
    EXPECT_EQ(3, Marked(pane)) << "10:31, 13:30 and 14:00";
    // A marked minute's value is the number of its group counted from 1: 10:31 and 14:00 come from
    // the first group and give 1, 13:30 from the second gives 2.
    EXPECT_EQ(1, PointValue(pane.minutes.Minutes().data(), m));
    EXPECT_EQ(2, PointValue(pane.minutes.Minutes().data(), ClockToMinuteOffset(word, 1330)));
    EXPECT_EQ(1, PointValue(pane.minutes.Minutes().data(), later));

    // Two minutes left of the mark, inside the band of 17 pixels at the plot's top.
    const RECT plot = pane.priceFigure->GetPainter()->GetPlotRect();
    const int x = static_cast<int>(pane.priceFigure->GetBarX(m - 2));
    // Makes sure that cutting the bar's position down to whole pixels still lands on minute m - 2;
    // otherwise the hint checks would test another distance.
    ASSERT_EQ(m - 2, pane.priceFigure->PointToBar(x, plot.top + 5, 0));
    // The hint numbers the items and drops the blanks around the first title. The 14:00 item
    // belongs to the same group but to another minute, so it is left out.
    EXPECT_EQ(CString("1、公告一\r\n2、公告二"), pane.GetInfoMineTip(x, plot.top + 5)) << "the minute's items only";
    // The band covers offsets 0 to 16 from the plot's top, so 16 is its last row and 17 is already
    // outside.
    EXPECT_EQ(1, pane.OnMouseMoveAfter(0, x, plot.top + 16, 0, 0));
    ASSERT_EQ(1u, host.commands.size());
    EXPECT_EQ(30220, host.commands[0]);
    EXPECT_EQ("大盘信息地雷|1、公告一\r\n2、公告二", host.hints[0]);
    EXPECT_TRUE(pane.GetInfoMineTip(x, plot.top + 17).IsEmpty()) << "below the band";
    const int away = static_cast<int>(pane.priceFigure->GetBarX(m - 5));
    EXPECT_TRUE(pane.GetInfoMineTip(away, plot.top + 5).IsEmpty()) << "outside the search window";

    // A double click opens the nearest marked minute's first item.
    pane.SetCursorIndex(m + 1, &host);
    // The cursor is one minute right of the mark. The item is handed over as stored, so its title
    // keeps the blanks that the hint removed.
    EXPECT_EQ(1, pane.OpenInfoMine());
    EXPECT_EQ(1, Browsed().calls);
    EXPECT_EQ(CString("  公告一 "), Browsed().title);
    EXPECT_EQ('-', Browsed().separator);
    pane.SetCursorIndex(100, &host);
    EXPECT_EQ(0, pane.OpenInfoMine()) << "no mark near";

    // Once a list was taken the batch asks for none, until a new stock.
    DispatchArgs batch(3);
    int16_t length = 0;
    // The returned array belongs to the caller and is freed with delete[]; the batch is checked
    // separately for packets added to it.
    std::unique_ptr<uint8_t[]> own(pane.BuildRequests(nullptr, 3, &length, &batch));
    EXPECT_TRUE(batch.packets.empty());
    // Setting the very same index again is enough to drop the list and clear the taken flag.
    pane.SetStock(Find(0x1100, "1A0001"));
    EXPECT_EQ(0, pane.infoMinesTaken);
    EXPECT_EQ(nullptr, pane.infoMines);
}

TEST_F(IndexPaneInput, TheLibrarysListReplacesTheOldOneOnlyWhenItAnswers)
{
    // Static because the lambda below has no capture and can name the plugin only if it has static
    // storage.
    static OutDataPlugin plugin("");
    SetInfoMinePluginSource([]() { return &plugin; });
    // Must equal byte 2 of the notice, which is 7 below; a notice with 8 is refused.
    SetInfoServiceSequence(7);
    CCutMajorIndexTrend& pane = OpenTrend(16, 0x1100, "1A0002");
    ASSERT_EQ(1, DeliverTo(pane, &host, Minutes(pane, 0x0703, 100)));
    std::vector<uint8_t> notice(40, 0);
    PutValue<uint16_t>(notice.data(), 0, 0x0113);
    notice[2] = 7;
    // Sends the notice through the pane's message entry point. The notice and its packet need to
    // live only for the duration of this call.
    auto send = [&](const std::vector<uint8_t>& packet) {
        CommNotify n = ReceivedNotice(packet);
        return pane.OnNotifyData(reinterpret_cast<WPARAM>(&n), 0);
    };
    plugin.getOutData = IndexPaneOutData;
    LibraryAnswer() = TwoGroups().Write();
    ASSERT_EQ(1, send(notice));
    EXPECT_EQ(3, Marked(pane));

    InfoMineList one;
    one.groups.push_back({{100000, "一条"}});
    // The library already offers the one-item list while the refused notices are sent. If one of
    // them were taken, the mark count would fall from 3 to 1.
    LibraryAnswer() = one.Write();
    std::vector<uint8_t> other = notice;
    other[2] = 8;
    EXPECT_EQ(0, send(other)) << "another request's sequence";
    other = notice;
    PutValue<uint16_t>(other.data(), 0, 0x0114);
    EXPECT_EQ(0, send(other)) << "not a list type";
    plugin.getOutData = nullptr;
    EXPECT_EQ(0, send(notice)) << "without the library";
    EXPECT_EQ(3, Marked(pane)) << "the old list stays";
    plugin.getOutData = IndexPaneOutData;
    ASSERT_EQ(1, send(notice));
    // The three old marks must be cleared as the new list comes in, leaving the one at 10:00.
    EXPECT_EQ(1, Marked(pane));
    // The plugin is static and outlives the test, so its function is taken out again.
    plugin.getOutData = nullptr;
}

TEST_F(IndexPaneInput, MutatedListsAndNoticesStayInsideTheirBytes)
{
    static OutDataPlugin plugin("");
    plugin.getOutData = IndexPaneOutData;
    SetInfoMinePluginSource([]() { return &plugin; });
    SetInfoServiceSequence(7);
    SetInfoMineListReader(ReadListAnswer);
    CCutMajorIndexTrend& pane = OpenTrend(18, 0x1100, "1A0001");
    ASSERT_EQ(1, DeliverTo(pane, &host, Minutes(pane, 0x0702, 50)));
    const std::vector<uint8_t> list = ListAnswer(pane, TwoGroups());
    const std::vector<uint8_t> flat = TwoGroups().Write();
    std::vector<uint8_t> notice(40, 0);
    PutValue<uint16_t>(notice.data(), 0, 0x0113);
    notice[2] = 7;
    // A fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(9191);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = list;
        std::vector<uint8_t> answer = flat;
        for (int k = 0; k < 4; ++k) {
            // Positions start at 28 so that the header stays intact and the damaged bytes get as
            // far as the list reader.
            packet[28 + random() % (packet.size() - 28)] = static_cast<uint8_t>(random());
            answer[random() % answer.size()] = static_cast<uint8_t>(random());
        }
        // Every third round cuts the packet to a length from 28 up to its full size, so the header
        // survives here too.
        if (round % 3 == 0)
            packet.resize(28 + random() % (packet.size() - 27));
        // The new length runs from 0 to one less than the old one; at 0 the library callback
        // reports no answer.
        if (round % 5 == 0)
            answer.resize(random() % answer.size());
        // The result is ignored, since a damaged list may be accepted or refused. DeliverTo still
        // checks that the packet was not changed.
        DeliverTo(pane, &host, packet);
        LibraryAnswer() = answer;
        CommNotify n = ReceivedNotice(notice);
        pane.OnNotifyData(reinterpret_cast<WPARAM>(&n), 0);
        const RECT plot = pane.priceFigure->GetPainter()->GetPlotRect();
        // Fifty minutes are filled and the index runs from 0 to 59, so the hint is also asked for
        // beyond the data.
        pane.GetInfoMineTip(static_cast<int>(pane.priceFigure->GetBarX(static_cast<int>(random() % 60))), plot.top + 3);
        ASSERT_LE(pane.minutes.Filled(), pane.minutes.Capacity());
        if (pane.infoMines != nullptr) {
            // A point's value is a group number counted from 1, so one above the group count would
            // lead past the end of the current list.
            for (int i = 0; i < pane.minutes.Capacity(); ++i)
                ASSERT_LE(PointValue(pane.minutes.Minutes().data(), i), static_cast<int32_t>(pane.infoMines->groups.size()));
        }
    }
    plugin.getOutData = nullptr;
}

TEST_F(IndexPaneInput, TheTitleBandSwitchesForAPlainIndexOnly)
{
    CCutMajorIndexTrend& composite = OpenTrend(27, 0x1200, "2A01");
    FigurePainterPort* painter = composite.priceFigure->GetPainter();
    ASSERT_NE(nullptr, painter);
    const uint32_t flags = painter->GetFlags();
    EXPECT_NE(0u, flags & 0x20000) << "the composite's title strip";
    // The composite's flags must come out identical, so asking for the band to be switched off has
    // no effect there.
    composite.SetTitleBand(0);
    EXPECT_EQ(flags, painter->GetFlags()) << "a composite index keeps its band";
    EXPECT_EQ(1, composite.IsTitleBandOn());

    CCutMajorIndexTrend& plain = OpenTrend(16, 0x1100, "1A0002");
    // Fetched again because opening the plain pane destroyed the composite one together with its
    // figures.
    painter = plain.priceFigure->GetPainter();
    EXPECT_EQ(-1, plain.IsTitleBandOn());
    plain.SetTitleBand(1);
    // Comparing against both bits of the mask requires the two of them to be set together;
    // switching off must clear both.
    EXPECT_EQ(0x20020u, painter->GetFlags() & 0x20020);
    EXPECT_EQ(1, plain.IsTitleBandOn());
    plain.SetTitleBand(0);
    EXPECT_EQ(0u, painter->GetFlags() & 0x20020);
    // The price plot's top to the volume plot's bottom must again span the full height of the
    // host's rectangle, 300 pixels.
    EXPECT_EQ(host.drawRect.Height(), plain.volumeFigure->bounds.bottom - plain.priceFigure->bounds.top)
        << "laid out again in its own rectangle";

    host.GetOpenRequest()->openType = 23;
    adl = std::make_unique<CCutMajorIndexADLBBI>(host.drawRect, &host, Find(0x1100, "1A0001"), 23);
    adl->SetTitleBand(1);
    EXPECT_EQ(0x20020u, adl->priceFigure->GetPainter()->GetFlags() & 0x20020) << "every index on the ADL pane";
}
