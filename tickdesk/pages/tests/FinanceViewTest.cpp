// The finance chart view: its fields and request bytes, the answer's records, scrolling,
// keys, the wheel and the layout of its figures in a real window.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/ZqGraphicFinanceFigure.h"
#include "platform/classlib/Wnd.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include "tickdesk/pageviews/PageKeyCommands.h"

namespace {

// Tests the finance chart from its free functions up to a live child window. Record and Answer
// build reply packets whose values can be foretold, and Notify wraps a packet as a finished
// receive. CRecordingFinanceView replaces the ways out of the view, such as requests, keys and
// tips, with lists the tests read. The usual path is SetStock, which sends a request, then
// OnAnswer with a packet carrying the same sequence and requester id, then a look at records,
// figures or pixels. An answer that does not match the current request is dropped, so SetStock has
// to come first.
FinanceReportRecord Record(int32_t date, float first)
{
    FinanceReportRecord record{};
    record.date = date;
    // Each field differs from its neighbours, so a shifted read shows: a record started at 2 has
    // 40 in fields[38].
    for (int i = 0; i < kFinanceFieldCount; ++i)
        record.fields[i] = first + static_cast<float>(i);
    return record;
}

// An answer packet of type 0x0802: head, then the records.
std::vector<uint8_t> Answer(uint8_t sequence, uint32_t requester, const std::vector<FinanceReportRecord>& records,
                            int16_t count)
{
    // The vector starts zeroed, so head bytes not written below stay 0. The count is a separate
    // argument so that a test can claim more or fewer records than the packet holds.
    std::vector<uint8_t> packet(kFinanceAnswerHead + records.size() * sizeof(FinanceReportRecord));
    const uint16_t type = kFinanceRequestType;
    std::memcpy(&packet[0], &type, 2);
    packet[2] = sequence;
    std::memcpy(&packet[4], &requester, 4);
    std::memcpy(&packet[16], &count, 2);
    // Without records the packet ends at byte 20, and &packet[20] would index past the vector.
    if (!records.empty())
        std::memcpy(&packet[20], records.data(), records.size() * sizeof(FinanceReportRecord));
    return packet;
}

// The notification only points at the packet's bytes, so the packet must outlive it.
CommNotify Notify(const std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = sizeof(CommNotify);
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(packet.size());
    notify.done = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return notify;
}

class CRecordingFinanceView : public CZqGraphicFinanceView {
public:
    // Keeps a copy of the bytes and reports success without sending anything.
    int SendFinanceRequest(const uint8_t* packet, int length) override
    {
        requests.emplace_back(packet, packet + length);
        return 1;
    }
    // By default supplies the test's text with no chosen stock, and says true even for an empty
    // text. With frameWizard set, the real lookup runs.
    bool GetWizardInput(CString* text, StockEntry** chosen) override
    {
        if (frameWizard)
            return CZqGraphicFinanceView::GetWizardInput(text, chosen);
        *text = wizardText;
        *chosen = nullptr;
        return true;
    }
    // Answers true, as if the key had been taken, so what a test sees in handedKeys is the view's
    // decision alone.
    bool HandKeyOn(UINT nChar) override
    {
        handedKeys.push_back(nChar);
        return true;
    }
    // Stands for the base view's key handling; a key listed here was not consumed by the finance
    // view itself.
    int OnPageKey(UINT nChar, UINT, UINT) override
    {
        baseKeys.push_back(nChar);
        return 1;
    }
    void ShowTip(CPoint, const TipInfo& tip) override { tips.push_back(tip); }
    std::vector<std::vector<uint8_t>> requests;
    CString wizardText;
    bool frameWizard = false;  // the page frame's wizard record instead of wizardText
    std::vector<UINT> handedKeys;
    std::vector<UINT> baseKeys;
    std::vector<TipInfo> tips;
};

}  // namespace

TEST(FinanceReport, RequestBytesCarryTheKeyTwiceAndOneCount)
{
    const StockKey key = FixtureKey(0x1101, "600000");
    const auto bytes = BuildFinanceRequest(key, 0x5A, 0x01020304);
    ASSERT_EQ(bytes.size(), 28u);
    // Multi-byte values lie low byte first: type 0x0802 becomes 02 08, and the requester
    // 0x01020304 becomes 04 03 02 01.
    const uint8_t head[8] = {0x02, 0x08, 0x5A, 0x00, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0);
    EXPECT_EQ(std::memcmp(&bytes[8], &key, 8), 0);
    // The count 1 fills bytes 16 to 19; with the second key of 8 bytes after it the request ends
    // at 28.
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes[17], 0);
    EXPECT_EQ(bytes[18], 0);
    EXPECT_EQ(bytes[19], 0);
    EXPECT_EQ(std::memcmp(&bytes[20], &key, 8), 0);
}

TEST(FinanceReport, FieldsUnitsItemsAndColours)
{
    struct Case {
        int field;
        const char* name;
        int divisor;
        const char* unit;
    } cases[] = {{1, "应收款", 1000, "千元"}, {2, "备用", 1000000, "百万"}, {3, "总股本", 10000, "万股"},
                 {20, "每股公积金", 1, "元"}, {38, "股东权益比", 1, "％"},   {39, "资产收益率", 1, "％"}};
    for (const Case& c : cases) {
        const FinanceField* field = FinanceFieldOf(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_STREQ(field->name, c.name);
        const FinanceUnitDescriptor unit = FinanceUnitOf(c.field);
        EXPECT_EQ(unit.divisor, c.divisor);
        EXPECT_STREQ(unit.unit, c.unit);
    }
    // Field numbers run from 1 to 39, so both neighbours of that range must give no field.
    EXPECT_EQ(FinanceFieldOf(0), nullptr);
    EXPECT_EQ(FinanceFieldOf(40), nullptr);
    // The scroll position is an index into this order, not a field number: item 1 shows field 22.
    const int order[19] = {1, 22, 30, 23, 31, 32, 12, 19, 20, 35, 36, 37, 21, 26, 38, 39, 16, 17, 18};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(FinanceItemField(i), order[i]) << i;
    // Past the 19 items the result is 0, which is no valid field number.
    EXPECT_EQ(FinanceItemField(19), 0);
    EXPECT_EQ(FinanceBarColour(0), RGB(0, 128, 0));
    EXPECT_EQ(FinanceBarColour(11), RGB(0, 128, 0));
    EXPECT_EQ(FinanceBarColour(9), RGB(128, 9, 9));
    EXPECT_EQ(FinanceBarColour(4), FinanceBarColour(7));
}

TEST(FinanceReport, OnlyTheLastReportOfEachYearStays)
{
    FinanceRecords records;
    // The middle of 2005 goes because a later report of that year follows. The 2006 report stays
    // although it is not a year's end, being the last one there is.
    for (int32_t date : {20041231, 20050630, 20051231, 20060331})
        records.push_back(std::make_unique<FinanceReportRecord>(Record(date, 0)));
    KeepLastRecordPerYear(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->date, 20041231);
    EXPECT_EQ(records[1]->date, 20051231);
    EXPECT_EQ(records[2]->date, 20060331);

    FinanceRecords empty;
    // An empty list has no last record to start from and must pass through unchanged.
    KeepLastRecordPerYear(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(FinanceReport, ViewTextLeavesOutWhatIsEmpty)
{
    // With both parts empty the separator goes as well, leaving only the fixed words.
    EXPECT_STREQ(FinanceViewText("", "").GetString(), "多股财务图");
    EXPECT_STREQ(FinanceViewText("浦发银行", "600000").GetString(), "浦发银行 600000 - 多股财务图");
    EXPECT_STREQ(FinanceViewText("", "600000").GetString(), "600000 - 多股财务图");
}

TEST(FinanceReport, AnswerCountsAreBoundedByTheBytesReceived)
{
    const std::vector<FinanceReportRecord> two = {Record(20041231, 1), Record(20051231, 2)};
    FinanceRecords out;
    auto packet = Answer(1, 7, two, 2);
    ASSERT_TRUE(ParseFinanceAnswer(packet.data(), packet.size(), &out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->date, 20051231);
    // The last field of the second record: 2 + 38 = 40, which confirms the record size and the
    // offset of the fields.
    EXPECT_FLOAT_EQ(out[1]->fields[38], 40.0f);

    out.clear();
    // Three records need 20 + 3 * 160 = 500 bytes, while the packet has 340.
    auto past = Answer(1, 7, two, 3);  // one record more than the packet holds
    EXPECT_FALSE(ParseFinanceAnswer(past.data(), past.size(), &out));
    auto negative = Answer(1, 7, two, -1);
    EXPECT_FALSE(ParseFinanceAnswer(negative.data(), negative.size(), &out));
    // The count at bytes 16 and 17 lies within 19 bytes, but the head is incomplete and the packet
    // is refused.
    EXPECT_FALSE(ParseFinanceAnswer(packet.data(), 19, &out));
    // One byte short of the second record.
    EXPECT_FALSE(ParseFinanceAnswer(packet.data(), packet.size() - 1, &out));
    // Refusal is all or nothing: even the packet that still held one whole record added none.
    EXPECT_TRUE(out.empty());
}

TEST(FinanceReport, MutatedAnswersNeverReadPastThePacket)
{
    std::mt19937 random(122);
    const std::vector<FinanceReportRecord> base = {Record(20041231, 1), Record(20051231, 2), Record(20060331, 3)};
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> packet = Answer(1, 7, base, 3);
        // The modulus is the size plus one, so the cut may leave anything from nothing to the
        // complete 500 bytes.
        const size_t cut = random() % (packet.size() + 1);
        packet.resize(cut);
        for (int flips = random() % 6; flips > 0 && !packet.empty(); --flips)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        // Copy into an exact-size heap block, so that a read past it is a real overrun.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size() + 1]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        FinanceRecords out;
        if (ParseFinanceAnswer(exact.get(), packet.size(), &out)) {
            ASSERT_GE(packet.size(), 20u);
            ASSERT_LE(out.size() * sizeof(FinanceReportRecord), packet.size() - 20);
            // Read back after the flips, since they may have changed the count; the parser has to
            // agree with the packet as it now stands.
            int16_t count = 0;
            std::memcpy(&count, &packet[16], 2);
            ASSERT_EQ(static_cast<int>(out.size()), count);
            // A record is 160 bytes: a date of 4 and 39 floats of 4.
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(std::memcmp(out[i].get(), &packet[20 + i * 160], 160), 0);
        } else {
            ASSERT_TRUE(out.empty());
        }
    }
}

TEST(FinanceReport, FirstItemStaysWithinTheFields)
{
    // The arguments are a line of 1, a page of 3 and 19 fields, so the result stays within 0 to
    // 18. From 16 a page down would be 19 and becomes 18. The last field may stand in the first
    // cell, which leaves the cells after it without one.
    struct Case {
        int first;
        UINT code;
        int position;
        int expected;
    } cases[] = {{16, SB_PAGEDOWN, 0, 18}, {5, SB_BOTTOM, 0, 18}, {1, SB_PAGEUP, 0, 0}, {4, SB_THUMBPOSITION, 19, 18},
                 {4, SB_THUMBTRACK, 7, 7},  {0, SB_LINEUP, 0, 0},   {18, SB_LINEDOWN, 0, 18}, {9, SB_TOP, 0, 0},
                 {9, SB_ENDSCROLL, 0, 9},   {9, SB_LINEDOWN, 0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(StepFinanceFirstItem(c.first, c.code, c.position, 1, 3, 19), c.expected) << c.first << " " << c.code;
}

// The markets and the host window are made once for the suite; each test gets its own view, so
// records, requests and scroll position never carry over.
class FinanceViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFixtureMarkets();
        parent = new CWnd;
        parent->CreateEx(0, nullptr, "finance view host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 520, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        // The host window goes before the markets are freed, and by then each test has already
        // destroyed its view.
        parent->DestroyWindow();
        delete parent;
        parent = nullptr;
        FreeAllMarkets();
    }
    void SetUp() override
    {
        view = new CRecordingFinanceView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 500), parent, AFX_IDW_PANE_FIRST));
        // The entry is looked up in the tables registered for the suite, which own it; the fixture
        // only borrows the pointer.
        stock = FindStockByCode("600000", 0, 1, false);
        ASSERT_NE(stock, nullptr);
    }
    void TearDown() override
    {
        // A test that destroys the view itself has to null the pointer, or this would touch a
        // deleted object.
        if (view != nullptr)
            view->DestroyWindow();
    }
    // Calls the handler directly, so the effect is complete on return and no window needs the
    // focus.
    void Key(UINT key, UINT repeat = 1, UINT flags = 0) { view->OnKeyDown(key, repeat, flags); }
    std::string Title(int cell) { return view->GetFigures()[static_cast<size_t>(cell)]->title.GetString(); }

    static CWnd* parent;
    CRecordingFinanceView* view = nullptr;
    StockEntry* stock = nullptr;
};

CWnd* FinanceViewTest::parent = nullptr;

// Creation's line step divides by the fields less the cells plus one: a view with as many
// cells as fields or more is made without a division by zero, and once sized it moves by a
// row of its page.
TEST(FinanceViewCells, AsManyCellsAsFieldsOrMoreAreMadeAndStepByARow)
{
    class CCellsView : public CRecordingFinanceView {
    public:
        CSize LineStep() const { return m_lineDev; }
        CSize PageStep() const { return m_pageDev; }
    };
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "finance cells host", WS_POPUP, 0, 0, 300, 900, NULL, NULL));
    // With 19 fields the divisor 19 - rows + 1 is 1 for 19 rows, 0 for 20 and -5 for 25.
    for (int rows : {19, 20, 25}) {
        auto* view = new CCellsView;  // deletes itself with its window
        // Creation builds one figure per row, so the number has to be set before it.
        view->rows = rows;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 880), &host, AFX_IDW_PANE_FIRST));
        EXPECT_EQ(static_cast<int>(view->GetFigures().size()), rows);
        EXPECT_GT(view->PageStep().cy, 0) << rows;
        EXPECT_EQ(view->LineStep().cy, view->PageStep().cy / rows) << rows;
        view->DestroyWindow();
    }
    host.DestroyWindow();
}

TEST_F(FinanceViewTest, CreationMakesTheBarAndThreeFigures)
{
    EXPECT_EQ(view->GetFigures().size(), 3u);
    CWnd* bar = view->GetDlgItem(kFinanceScrollBarId);
    ASSERT_NE(bar, nullptr);
    CRect rect;
    bar->GetWindowRect(&rect);
    // This is the width that the layout takes away from the cells on the right.
    EXPECT_EQ(rect.Width(), 16);
    EXPECT_GT(view->GetTitleHeight(), 30);
}

TEST_F(FinanceViewTest, SetStockNamesTheViewAndRequestsWithTheLiveId)
{
    view->SetStock(stock, 1);
    EXPECT_STREQ(view->m_strViewText.GetString(), "浦发银行 600000 - 多股财务图");
    ASSERT_EQ(view->requests.size(), 1u);
    const auto& request = view->requests[0];
    ASSERT_EQ(request.size(), 28u);
    // Advancing by 0 reads the current sequence number without using up a new one; the tests below
    // rely on this to forge matching answers.
    EXPECT_EQ(request[2], AdvanceRequestSequence(0));
    uint32_t requester = 0;
    std::memcpy(&requester, &request[4], 4);
    EXPECT_EQ(requester, view->RequesterId());
    // The packet carries an id that is looked up again, not an address, so an answer arriving
    // after the view's end can be recognised.
    EXPECT_EQ(CZqGraphicFinanceView::FromRequesterId(requester), view);
    EXPECT_EQ(std::memcmp(&request[8], &stock->key, 8), 0);
}

TEST_F(FinanceViewTest, AnswerTakenOnlyForTheCurrentRequestOfThisView)
{
    view->SetStock(stock, 1);
    const uint8_t sequence = AdvanceRequestSequence(0);
    const std::vector<FinanceReportRecord> records = {Record(20041231, 1), Record(20050630, 2), Record(20051231, 3),
                                                      Record(20060331, 4)};
    // The cast makes the predecessor wrap within a byte, so sequence 0 gives 255.
    auto stale = Answer(static_cast<uint8_t>(sequence - 1), view->RequesterId(), records, 4);
    CommNotify notify = Notify(stale);
    EXPECT_EQ(view->OnAnswer(&notify), 0);
    auto other = Answer(sequence, view->RequesterId() + 1, records, 4);
    notify = Notify(other);
    EXPECT_EQ(view->OnAnswer(&notify), 0);
    auto partial = Answer(sequence, view->RequesterId(), records, 4);
    notify = Notify(partial);
    // Same valid packet, but marked as still in progress: incomplete data must not be parsed.
    notify.subKind = kCommProgressing;
    EXPECT_EQ(view->OnAnswer(&notify), 0);
    EXPECT_TRUE(view->GetRecords().empty());

    notify = Notify(partial);
    EXPECT_EQ(view->OnAnswer(&notify), 1);
    // Four records came in and three stay, since the 2005 mid-year report gives way to that year's
    // last.
    ASSERT_EQ(view->GetRecords().size(), 3u);
    EXPECT_EQ(view->GetRecords()[1]->date, 20051231);
    // Cell 0 shows field 1 (value index 0): one bar per kept record.
    EXPECT_EQ(view->GetFigures()[0]->GetItemCount(), 3);

    // An empty answer keeps what is there.
    auto empty = Answer(sequence, view->RequesterId(), {}, 0);
    // Sequence and requester match here, so it is the zero count that makes the view return 0 and
    // keep its three records.
    notify = Notify(empty);
    EXPECT_EQ(view->OnAnswer(&notify), 0);
    EXPECT_EQ(view->GetRecords().size(), 3u);
}

TEST_F(FinanceViewTest, AnAnswerForADeadViewFindsNoView)
{
    // Taken while the view lives, because afterwards there is no object to ask.
    const uint32_t id = view->RequesterId();
    view->DestroyWindow();
    view = nullptr;
    EXPECT_EQ(CZqGraphicFinanceView::FromRequesterId(id), nullptr);
}

TEST_F(FinanceViewTest, MutatedAnswersLeaveTheViewSound)
{
    view->SetStock(stock, 1);
    std::mt19937 random(7122);
    const std::vector<FinanceReportRecord> base = {Record(20041231, 1), Record(20051231, 2)};
    for (int round = 0; round < 2000; ++round) {
        auto packet = Answer(AdvanceRequestSequence(0), view->RequesterId(), base, 2);
        packet.resize(random() % (packet.size() + 1));
        // Flips start at byte 8 and spare the type, sequence and requester, so a packet cut no
        // shorter than its head still passes the view's matching and reaches the parser.
        for (int flips = random() % 4; flips > 0 && packet.size() > 8; --flips)
            packet[8 + random() % (packet.size() - 8)] = static_cast<uint8_t>(random());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size() + 1]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        // The sizes are taken from the packet and the data pointer is then turned to the heap
        // copy, which has the same length of data.
        CommNotify notify = Notify(packet);
        notify.data = exact.get();
        view->OnAnswer(&notify);
        // The packet never exceeds 340 bytes, so a changed count can never yield more than two
        // records.
        ASSERT_LE(view->GetRecords().size(), 2u);
    }
}

TEST_F(FinanceViewTest, ScrollingKeepsTheFirstItemWithinTheFields)
{
    view->SetStock(stock, 1);
    // Scroll messages and keys share one table because both have to end in the same clamped range.
    struct Case {
        int first;
        UINT message;  // 0: a key
        UINT code;
        UINT position;
        int expected;
    } cases[] = {{16, WM_VSCROLL, SB_PAGEDOWN, 0, 18}, {3, WM_VSCROLL, SB_BOTTOM, 0, 18},
                 {1, WM_VSCROLL, SB_PAGEUP, 0, 0},     {2, WM_VSCROLL, SB_THUMBPOSITION, 19, 18},
                 {16, 0, VK_NEXT, 0, 18},              {4, 0, VK_END, 0, 18},
                 {1, 0, VK_PRIOR, 0, 0},               {7, 0, VK_HOME, 0, 0},
                 {7, 0, VK_DOWN, 0, 8},                {0, 0, VK_UP, 0, 0}};
    for (const Case& c : cases) {
        // Each case sets its own start, so the order of the cases does not matter.
        view->SetFirstItem(c.first);
        if (c.message == WM_VSCROLL)
            view->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.position), 0);
        else
            Key(c.code);
        EXPECT_EQ(view->GetFirstItem(), c.expected) << c.first << " " << c.code;
        SCROLLINFO info = {sizeof(info), SIF_POS};
        ::GetScrollInfo(view->GetDlgItem(kFinanceScrollBarId)->m_hWnd, SB_CTL, &info);
        // The scroll bar must agree with the view's own item, or the next drag would start from a
        // wrong place.
        EXPECT_EQ(info.nPos, c.expected);
    }
}

TEST_F(FinanceViewTest, TheLastCellsPastTheFieldsAreEmptied)
{
    view->SetStock(stock, 1);
    // Cells 0 to 2 would show items 17, 18 and 19; the last item is 18, so the third cell has
    // nothing to show.
    view->SetFirstItem(17);
    // Called directly because the titles are read at once, without waiting for a paint.
    view->LayoutFigures(nullptr);
    // Finding the name at position 0 makes this a test for the beginning only; whatever follows
    // the name is left open.
    EXPECT_EQ(Title(0).rfind("流动负债", 0), 0u) << Title(0);
    EXPECT_EQ(Title(1).rfind("长期负债", 0), 0u) << Title(1);
    EXPECT_EQ(Title(2), "");
    EXPECT_EQ(view->GetFigures()[2]->column, -1);
    // Item 17 is field 17, and columns count from 0, hence 16. An emptied cell has -1, so it
    // cannot be taken for a real column.
    EXPECT_EQ(view->GetFigures()[0]->column, 16);
    EXPECT_EQ(view->GetFigures()[0]->unitDescriptor.divisor, 1000);
}

TEST_F(FinanceViewTest, CellsLieBelowTheTitleBandAndTheTitleBandHitsNoFigure)
{
    view->SetStock(stock, 1);
    // Sent by hand with a known client size, so the figures are laid out before the bounds are
    // read.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 500));
    const int title = view->GetTitleHeight();
    const CRect first = view->GetFigures()[0]->bounds;
    EXPECT_EQ(first.top, title);
    // The scroll bar's 16 pixels are not part of a cell.
    EXPECT_EQ(first.Width(), 400 - 16);
    EXPECT_EQ(view->GetFigures()[1]->bounds.top, first.bottom);
    EXPECT_EQ(view->HitTestFigure(CPoint(100, title / 2)), nullptr);
    EXPECT_EQ(view->HitTestFigure(CPoint(100, title + 5)), view->GetFigures()[0]);
    view->OnMouseMove(0, CPoint(100, title / 2));
    // The title band lies above all cells, so moving over it must not raise a tip.
    EXPECT_TRUE(view->tips.empty());
    view->OnMouseMove(0, CPoint(100, title + 5));
    ASSERT_EQ(view->tips.size(), 1u);
    EXPECT_EQ(view->tips[0].flags, 0x20000);
    EXPECT_STREQ(view->tips[0].key.GetString(), "财务图示提示");
}

TEST_F(FinanceViewTest, AWheelDeltaOfMinus240PostsTwoPageDowns)
{
    MSG msg;
    // Scroll messages left over from creation would be counted below, so they are removed first.
    while (::PeekMessage(&msg, view->m_hWnd, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    }
    // One wheel notch is 120, so -240 is two notches downwards.
    view->OnMouseWheel(0, -240, CPoint(10, 10));
    int pageDowns = 0, others = 0;
    // The messages are taken out and counted but not dispatched, so the view does not scroll here.
    while (::PeekMessage(&msg, view->m_hWnd, WM_VSCROLL, WM_VSCROLL, PM_REMOVE))
        (LOWORD(msg.wParam) == SB_PAGEDOWN ? pageDowns : others)++;
    EXPECT_EQ(pageDowns, 2);
    EXPECT_EQ(others, 0);
}

TEST_F(FinanceViewTest, TheFramesWizardRecordReachesTheViewWithItsPickedStockFirst)
{
    const StockEntry* other = FindStockByCode("600001", 0, 1, false);
    ASSERT_NE(other, nullptr);
    view->SetStock(other, 1);
    // SetStock has just sent a request of its own; clearing it makes any later entry the wizard's
    // doing.
    view->requests.clear();
    view->frameWizard = true;
    DragStockInfo wizard;
    SetKeyboardWizardRecord(&wizard);

    Key(VK_RETURN, 0x1000, 0);
    EXPECT_TRUE(view->handedKeys.empty() && view->baseKeys.empty()) << "an empty wizard hands nothing on";
    // With two digits the text names a function key: "04" becomes F4.
    wizard.SetText("04");
    Key(VK_RETURN, 0x1000, 0);
    EXPECT_EQ(view->handedKeys, std::vector<UINT>{VK_F4});

    // The typed code names 600001, the wizard picked 600000: the picked stock wins.
    wizard.SetText("600001");
    // The key contradicts the typed text on purpose, so the resulting stock shows which of the two
    // was followed.
    wizard.key = FixtureKey(0x1101, "600000");
    Key(VK_RETURN, 0x1000, 0);
    // The record is a local variable, so it is withdrawn before the assertions that could leave
    // the test early.
    SetKeyboardWizardRecord(nullptr);
    ASSERT_NE(view->GetStock(), nullptr);
    EXPECT_STREQ(view->GetStock()->GetCode().GetString(), "600000");
    EXPECT_FALSE(view->requests.empty());
}

TEST_F(FinanceViewTest, WizardTextsPickAPageKeyTheBaseViewOrAStock)
{
    const StockEntry* other = FindStockByCode("600001", 0, 1, false);
    ASSERT_NE(other, nullptr);
    view->SetStock(other, 1);
    view->requests.clear();

    view->wizardText = "04";
    Key(VK_RETURN, 0x1000, 0);
    EXPECT_EQ(view->handedKeys, std::vector<UINT>{VK_F4});
    EXPECT_TRUE(view->baseKeys.empty());

    // One digit is not a page key: the Return itself goes to the base view, and handedKeys keeps
    // its single entry from before.
    view->wizardText = "4";
    Key(VK_RETURN, 0x1000, 0);
    EXPECT_EQ(view->handedKeys.size(), 1u);
    EXPECT_EQ(view->baseKeys, std::vector<UINT>{VK_RETURN});
    EXPECT_TRUE(view->requests.empty());

    view->wizardText = "600000";
    Key(VK_RETURN, 0x1000, 0);
    ASSERT_NE(view->GetStock(), nullptr);
    EXPECT_STREQ(view->GetStock()->GetCode().GetString(), "600000");
    EXPECT_FALSE(view->requests.empty());
}

namespace {
// Pixels that differ between two pictures of one size.
int Differing(const MemoryPixels& a, const MemoryPixels& b, int width, int height)
{
    // The caller must pass a size that fits both pictures; each unequal pixel adds one.
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}
}  // namespace

TEST_F(FinanceViewTest, AnUnchangedViewRepaintsItsKeptFrameAndAChangedOneDrawsAgain)
{
    view->SetStock(stock, 1);
    const std::vector<FinanceReportRecord> records = {Record(20041231, 1000), Record(20051231, 3000),
                                                      Record(20061231, 2000)};
    auto packet = Answer(AdvanceRequestSequence(0), view->RequesterId(), records, 3);
    CommNotify notify = Notify(packet);
    ASSERT_EQ(view->OnAnswer(&notify), 1);
    CRect client;
    view->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // Each state: the kept frame's pixels are those of a frame drawn afresh.
    auto paintMatchesFresh = [&](const char* what) {
        SCOPED_TRACE(what);
        MemoryPixels kept(w, h);
        // The two pictures start with different colours, so a pixel that neither drawing covers
        // also counts as a difference.
        kept.Fill(RGB(9, 9, 9));
        ASSERT_TRUE(view->PaintFrame(&kept.dc));
        MemoryPixels fresh(w, h);
        fresh.Fill(RGB(0, 0, 0));
        view->DrawAll(&fresh.dc);
        EXPECT_EQ(Differing(kept, fresh, w, h), 0);
    };
    paintMatchesFresh("first paint");
    // The window may paint itself as well: only the counts around one call are certain.
    int drawn = view->FramesDrawn();
    MemoryPixels again(w, h);
    ASSERT_TRUE(view->PaintFrame(&again.dc));
    ASSERT_TRUE(view->PaintFrame(&again.dc));
    // Two paints of an unchanged view leave the counter where it was: both came from the kept
    // frame.
    EXPECT_EQ(view->FramesDrawn(), drawn);

    // New values, a scroll, another stock: each draws the frame again.
    const std::vector<FinanceReportRecord> changed = {Record(20041231, 1000), Record(20051231, 500),
                                                      Record(20061231, 2000)};
    // No new request was sent in between, so the current sequence still matches and the second
    // answer is accepted.
    auto second = Answer(AdvanceRequestSequence(0), view->RequesterId(), changed, 3);
    notify = Notify(second);
    ASSERT_EQ(view->OnAnswer(&notify), 1);
    auto drawsAgain = [&](const char* what) {
        drawn = view->FramesDrawn();
        paintMatchesFresh(what);
        // The count rises by exactly one, from PaintFrame; the DrawAll used for the comparison
        // does not count as a drawn frame.
        EXPECT_EQ(view->FramesDrawn(), drawn + 1) << what;
    };
    drawsAgain("new values");
    // The message is sent, so the first item has moved before the next paint is compared.
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    drawsAgain("scrolled");
    view->SetStock(FindStockByCode("000001", 0, 1, false), 1);
    drawsAgain("another stock");
}
