// The K-line pane's answers: bars merged into the raw table as a table of cases, the bytes of
// the bar answers and the counts they are trusted with, the history notices, the snapshot
// quotes, bars aggregated to the pane's period, and mutated answers of every type.
#include <gtest/gtest.h>
#include <windows.h>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/settings/MainDataObject.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/CommNotify.h"
#include "shared/market/Dates.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/GuardedBuffer.h"

namespace {
// Fields not named here stay zero, so whole records can be compared byte for byte. Volume defaults
// to 1, which makes a summed volume equal to the number of bars joined: twelve bars give 12.
BarRecord Bar(uint32_t date, int open, int high, int low, int close, uint16_t flags = 0, uint32_t volume = 1)
{
    BarRecord b{};
    b.date = static_cast<int32_t>(date);
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.flags = flags;
    b.volume = volume;
    return b;
}

// Lets a test choose what the data object says of an answer: 0 for one it has not taken yet, 1 for
// one it has. The pane treats the bars of the two differently.
class AnswerData : public MainDataObject {
public:
    int IsAnswerReceived(const void*, int) const override { return received; }
    int received = 0;
};

// Builds a bar answer as bytes: type at +0, sequence at +2, requester at +4, security key at +8,
// count at +16, then 32 bytes a bar. A negative count is replaced by the real number of bars,
// except -2, which is written as it is so that a test can send a negative count.
std::vector<uint8_t> BarsAnswer(uint16_t type, uint32_t requester, const StockKey& key, const std::vector<BarRecord>& bars,
                                int32_t count = -1, int32_t start = 0)
{
    // 0x0409 has four more head bytes, the start offset at +20, so its bars begin at +24.
    const size_t at = type == 0x0409 ? 24 : 20;
    std::vector<uint8_t> p(at + 32 * bars.size(), 0);
    PutValue<uint16_t>(p.data(), 0, type);
    // The sequence is the one current when the packet is built; the pane drops a bar answer that
    // carries another.
    p[2] = AdvanceRequestSequence(0);
    PutValue<uint32_t>(p.data(), 4, requester);
    std::memcpy(p.data() + 8, &key, sizeof(key));
    PutValue<int32_t>(p.data(), 16, count < 0 && count != -2 ? static_cast<int32_t>(bars.size()) : count);
    if (type == 0x0409)
        PutValue<int32_t>(p.data(), 20, start);
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(p.data() + at + 32 * i, &bars[i], 32);
    return p;
}

// Gives each test a pane of its own with one main figure and one security, wired to a plain host.
// Tests hand it answers through Deliver and look at the raw table through Raw.
class AnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlushPendingRequests();
        // What the pane asks for while it works goes to an empty sender, so the tests deal with
        // answers alone.
        SetDataRequestSender([](const void*, int, uint32_t, int) {});
        host.SetDataObject(&data);
        pane = std::make_unique<CCutTechAnalysis>();
        pane->host = &host;
        auto* main = new CDrawTechKLine(RECT{0, 0, 400, 300}, &host, "KLINE", -1, nullptr, nullptr);
        // The tests find this figure again by its id, so it has to be set before the group is
        // used.
        main->id = kFigureMainKLine;
        pane->AddFigureGroup({main});
        record.key.type = 0x1101;
        record.key.SetCode("600000");
        pane->SetStockRecord(&record);
        // The record and the main data set have to name the same security, as answers are matched
        // against it. A test that changes the record's key changes this one with it.
        pane->mainDataSet->stockKey = record.key;
    }
    void TearDown() override
    {
        // The pane goes first, while the host and data object it worked with still stand. The
        // flush comes before the sender is taken away, so a request still waiting does not meet a
        // null sender.
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
    }
    // Hands the answer over as a complete notice. A length of -1 means all its bytes; a smaller
    // one announces a cut packet while the vector still holds the rest, so a wrong bounds check
    // shows up as bars taken. The data pointer is good for this call only.
    int Deliver(const std::vector<uint8_t>& answer, int length = -1)
    {
        CommNotify notice{};
        notice.size = sizeof(notice);
        notice.event = kCommLoggedIn;
        notice.subKind = kCommComplete;
        notice.total = length < 0 ? static_cast<int>(answer.size()) : length;
        notice.data = answer.data();
        return pane->OnUpdate(&notice, &host);
    }
    std::vector<uint8_t> Answer(uint16_t type, const std::vector<BarRecord>& bars, int32_t count = -1)
    {
        return BarsAnswer(type, static_cast<uint32_t>(pane->id), record.key, bars, count);
    }
    // Copies the bars, so the result outlives later merges. rawBarCount says how many are valid,
    // not the size of rawBars.
    std::vector<BarRecord> Raw() const
    {
        const KLineDataSet* set = pane->mainDataSet;
        return std::vector<BarRecord>(set->rawBars.begin(), set->rawBars.begin() + set->rawBarCount);
    }

    // The pane is declared last and so destroyed first: it keeps pointers to the host and the
    // record above it.
    PlainHost host;
    FakeServices services;
    AnswerData data;
    StockEntry record;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

TEST_F(AnswerTest, MergeBarsAsATable)
{
    // For one date twice, 10/12/9/11 met by 11/15/10/14 gives open 11, high 15 (the larger), low 9
    // (the smaller) and close 14. An incoming bar flagged 0x0800 gives its open and widens the
    // extremes, but the close stays 11. When the stored bar has the flag, its open 10 and its
    // marks stay and the new close 7 is taken. In the week case 3 January 2025 is a Friday and the
    // 6th and 7th are the next Monday and Tuesday, so three days end as two bars, the second dated
    // by its last day.
    struct Case {
        const char* what;
        int period;
        std::vector<BarRecord> raw, incoming;
        std::vector<BarRecord> want;
    } cases[] = {
        {"one date twice: the later with both extremes", 6,
         {Bar(20250102, 10, 12, 9, 11)},
         {Bar(20250102, 11, 15, 10, 14), Bar(20250103, 14, 15, 13, 14)},
         {Bar(20250102, 11, 15, 9, 14), Bar(20250103, 14, 15, 13, 14)}},
        {"close or a price not above 0 is dropped", 6,
         {},
         {Bar(20250102, 10, 12, 9, 0), Bar(20250103, 10, 12, 9, -1), Bar(20250106, 0, 1, 1, 1), Bar(0, 1, 1, 1, 1),
          Bar(20250107, 1, 2, 1, 2)},
         {Bar(20250107, 1, 2, 1, 2)}},
        {"the multiple period replaces the raw table", 9,
         {Bar(20240102, 1, 1, 1, 1)},
         {Bar(20250102, 2, 2, 2, 2)},
         {Bar(20250102, 2, 2, 2, 2)}},
        {"other periods add to it, sorted", 6,
         {Bar(20250106, 3, 3, 3, 3)},
         {Bar(20250102, 2, 2, 2, 2)},
         {Bar(20250102, 2, 2, 2, 2), Bar(20250106, 3, 3, 3, 3)}},
        {"a received bar keeps the older close", 6,
         {Bar(20250102, 10, 12, 9, 11)},
         {Bar(20250102, 5, 13, 8, 7, 0x0800)},
         {Bar(20250102, 5, 13, 8, 11, 0x0800)}},
        {"over a received bar the open and marks stay", 6,
         {Bar(20250102, 10, 12, 9, 11, 0x0880)},
         {Bar(20250102, 5, 13, 8, 7)},
         {Bar(20250102, 10, 13, 8, 7, 0x0880)}},
        {"a week period joins the days of one week", 7,
         {Bar(20250103, 10, 12, 9, 11)},
         {Bar(20250106, 11, 13, 10, 12), Bar(20250107, 12, 20, 3, 15)},
         {Bar(20250103, 10, 12, 9, 11), Bar(20250107, 12, 20, 3, 15)}},
    };
    for (const Case& c : cases) {
        pane->periodType = c.period;
        // Period 9 is the multiple period and needs a multiplier above 1; the other cases count
        // single units.
        pane->periodBlock.multiplier = static_cast<int16_t>(c.period == 9 ? 10 : 1);
        // Sets the table afresh, so no case sees the bars of the one before.
        pane->mainDataSet->SetRawBars(c.raw.data(), static_cast<int>(c.raw.size()));
        ASSERT_EQ(1, pane->MergeBars(pane->mainDataSet, c.incoming.data(), static_cast<int>(c.incoming.size()), nullptr,
                                     0, 1))
            << c.what;
        const auto raw = Raw();
        // The sizes must agree before the bytes are compared, or the comparison would read past
        // the shorter table. The wanted bars all have volume 1, so a merge that added up the
        // volumes of one date would fail here too.
        ASSERT_EQ(c.want.size(), raw.size()) << c.what;
        EXPECT_EQ(0, std::memcmp(c.want.data(), raw.data(), raw.size() * sizeof(BarRecord))) << c.what;
        // A merge also has to bring the processed bars up to date, or the pane would draw fewer
        // bars than it holds.
        EXPECT_EQ(pane->mainDataSet->rawBarCount, pane->mainDataSet->barCount) << "processed: " << c.what;
    }
    // Null bars with a count, and bars with a count of 0, are both refused with 0 instead of the 1
    // of a merge.
    EXPECT_EQ(0, pane->MergeBars(pane->mainDataSet, nullptr, 3, nullptr, 0, 1));
    const BarRecord one = Bar(20250102, 1, 1, 1, 1);
    EXPECT_EQ(0, pane->MergeBars(pane->mainDataSet, &one, 0, nullptr, 0, 1));
}

TEST_F(AnswerTest, BarAnswersFillTheRawTableAndTheFigure)
{
    // Starts away from 0 so that growing can be told from setting: 5 and three bars give 8.
    pane->periodBlock.startOffset = 5;
    pane->moreHistoryPending = 1;
    const std::vector<BarRecord> bars = {Bar(20250102, 1, 2, 1, 2), Bar(20250103, 2, 3, 2, 3), Bar(20250106, 3, 4, 3, 4)};
    EXPECT_EQ(1, Deliver(Answer(0x0402, bars)));
    const auto raw = Raw();
    ASSERT_EQ(3u, raw.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(&bars[i], &raw[i], 32)) << i;
    EXPECT_EQ(8, pane->periodBlock.startOffset) << "grows by n";
    EXPECT_EQ(0, pane->moreHistoryPending);
    CDrawTechKLine* main = pane->GetFigure(kFigureMainKLine);
    EXPECT_EQ(3, main->barCount);
    EXPECT_EQ(pane->mainDataSet->GetBars(), main->bars);
    EXPECT_EQ(1, main->flagByte) << "the drawn lines are loaded on the first load";

    // Bars the data object has taken already: marked, counted in the held word, not in the offset.
    data.received = 1;
    // Read after the first load, so the check is on the growth by one and not on a value the first
    // answer may have left.
    const uint16_t held = pane->periodBlock.held;
    Deliver(Answer(0x0402, {Bar(20250107, 4, 5, 4, 5)}));
    EXPECT_EQ(8, pane->periodBlock.startOffset);
    EXPECT_EQ(held + 1, pane->periodBlock.held);
    // The new bar has the latest date and the table is sorted, so it is the last one.
    ASSERT_EQ(4u, Raw().size());
    EXPECT_EQ(0x0800, Raw().back().flags & 0x0800);
    // Back to an answer not yet taken, or the next one would be handled as received as well.
    data.received = 0;

    // 0x0409: the start offset from +20, the bars from +24.
    Deliver(BarsAnswer(0x0409, static_cast<uint32_t>(pane->id), record.key, {Bar(20241231, 1, 1, 1, 1)}, -1, 77));
    // The offset is set to the packet's 77, not added to the 8 from before. The bar of 31 December
    // 2024 is older than the others and so sorts to the front.
    EXPECT_EQ(77, pane->periodBlock.startOffset);
    EXPECT_EQ(20241231, Raw().front().date);
}

TEST_F(AnswerTest, BarAnswersAreTakenOnlyWhenTheyFitAndAreThePanes)
{
    // Two bars make 84 bytes from +20. A count of 3 would need 116; the cut packet announces 83,
    // one byte short. For 0x0409 two bars need 88 and 76 are announced. In both cut packets the
    // first bar is whole, yet nothing is taken: an answer that does not fit is refused entirely.
    const std::vector<BarRecord> bars = {Bar(20250102, 1, 2, 1, 2), Bar(20250103, 2, 3, 2, 3)};
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
        int length;
    } cases[] = {
        {"count past the bytes", Answer(0x0402, bars, 3), -1},
        {"negative count", Answer(0x0402, bars, -2), -1},
        {"the last bar cut", Answer(0x0402, bars), 20 + 32 + 31},
        {"0x0409 counts from +24", BarsAnswer(0x0409, static_cast<uint32_t>(pane->id), record.key, bars), 24 + 32 + 20},
        {"another requester", BarsAnswer(0x0402, static_cast<uint32_t>(pane->id) + 1, record.key, bars), -1},
        {"another security", BarsAnswer(0x0402, static_cast<uint32_t>(pane->id), StockKey{0x1201, {}}, bars), -1},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so a count of 0 afterwards means this answer was refused.
        pane->mainDataSet->SetRawBars(nullptr, 0);
        Deliver(c.answer, c.length);
        EXPECT_EQ(0, pane->mainDataSet->rawBarCount) << c.what;
    }
    auto stale = Answer(0x0402, bars);
    // The cast lets 255 wrap to 0, so the byte differs from the current sequence whatever that is.
    stale[2] = static_cast<uint8_t>(stale[2] + 1);
    Deliver(stale);
    EXPECT_EQ(0, pane->mainDataSet->rawBarCount) << "another request sequence";
    // The answer sent next is a good one in every other way, so the missing data object alone is
    // the cause.
    host.SetDataObject(nullptr);
    Deliver(Answer(0x0402, bars));
    EXPECT_EQ(0, pane->mainDataSet->rawBarCount) << "no data object";
}

TEST_F(AnswerTest, HistoryNoticesQuotesAndAnalysisMode)
{
    auto start = Answer(0x020C, {});
    // In this type the word at +16 is the start offset, where a bar answer has its count.
    PutValue<int32_t>(start.data(), 16, 345);
    Deliver(start);
    EXPECT_EQ(345, pane->periodBlock.startOffset);
    // The word at +16 needs 20 bytes and 17 are announced. The packet holds 0 there, so an offset
    // still at 345 shows that it was not read.
    Deliver(Answer(0x020C, {}), 17);
    EXPECT_EQ(345, pane->periodBlock.startOffset) << "+16 outside the packet";

    pane->moreHistoryPending = 1;
    Deliver(Answer(0x0206, {}));
    // An offset of -1 marks the end of the history; the count of older bars to ask for is 0 from
    // then on.
    EXPECT_EQ(-1, pane->periodBlock.startOffset);
    EXPECT_EQ(0, pane->moreHistoryPending);
    EXPECT_EQ(0, pane->GetMoreHistoryCount()) << "no older bars are asked for";

    // Analysis mode: nothing changes, the money flow included.
    pane->modeByte = 1;
    // Moved off -1 first: 0x0206 sets -1, so without this the check could not tell an ignored
    // notice from a taken one.
    pane->periodBlock.startOffset = 3;
    Deliver(Answer(0x0206, {}));
    Deliver(Answer(0x0402, {Bar(20250102, 1, 1, 1, 1)}));
    EXPECT_EQ(3, pane->periodBlock.startOffset);
    EXPECT_EQ(0, pane->mainDataSet->rawBarCount);
    pane->modeByte = 0;
}

TEST_F(AnswerTest, ShorterBarsBecomeBarsOfThePeriod)
{
    // A 60-minute pane answered with five-minute bars in the store's 1990-based minute dates.
    pane->periodType = 5;
    // Twelve bars of five minutes make one of sixty.
    pane->periodBlock.multiplier = 12;
    pane->periodBlock.kind = 48;
    std::vector<BarRecord> fives;
    // Counts in clock numbers, so 960 to 995 are no times and are skipped. That leaves 5 bars up
    // to 9:55, 12 from 10:00 and 7 from 11:00 to 11:30, 24 in all.
    for (int t = 935; t <= 1130; t += 5) {
        if (t % 100 >= 60)
            continue;
        // The opens vary, 104 at 9:35 and 102 at 9:40, so the hour's open can be seen to come from
        // its first bar.
        fives.push_back(Bar(MakeMinuteDate(2025, 3, 4, t / 100, t % 100), 100 + t % 7, 110 + t % 5, 90, 100, 0, 1));
    }
    ASSERT_EQ(24u, fives.size());
    Deliver(Answer(0x0402, fives));
    const auto raw = Raw();
    ASSERT_EQ(2u, raw.size());
    // 2025 is year 15 from 2010, and 4 March adds 3040000. A bar is dated by its end, so the first
    // one, 9:35 to 10:30, has the key 1503041030.
    const uint32_t day = 15u * 100000000u + 3040000u;  // the chart's 2010-based key
    EXPECT_EQ(static_cast<int32_t>(day + 1030), raw[0].date);
    EXPECT_EQ(static_cast<int32_t>(day + 1130), raw[1].date);
    EXPECT_EQ(12u, raw[0].volume);
    EXPECT_EQ(fives[0].open, raw[0].open);
    EXPECT_EQ(fives[11].close, raw[0].close);
    // The same bars again change nothing: the raw table holds bars of the period.
    Deliver(Answer(0x0402, fives));
    EXPECT_EQ(2u, Raw().size());
    EXPECT_EQ(12u, Raw()[0].volume);
}

TEST_F(AnswerTest, SnapshotQuotesSetTheRunningTotals)
{
    // One 0x0201 record of the pane's security: key, then the totals at +208 and +212.
    auto quote = [&](MarketType type) {
        // A head of 20 bytes and one record of 304. The count at +16 is 16 bits wide here, unlike
        // that of the bar answers.
        std::vector<uint8_t> p(20 + 304, 0);
        PutValue<uint16_t>(p.data(), 0, 0x0201);
        p[2] = AdvanceRequestSequence(0);
        PutValue<uint32_t>(p.data(), 4, static_cast<uint32_t>(pane->id));
        StockKey key = record.key;
        key.type = type;
        std::memcpy(p.data() + 8, &key, 8);
        PutValue<int16_t>(p.data(), 16, 1);
        std::memcpy(p.data() + 20, &key, 8);
        PutValue<int32_t>(p.data(), 20 + 208, 4321);
        PutValue<int32_t>(p.data(), 20 + 212, 999);
        return p;
    };
    Deliver(quote(0x1101));
    EXPECT_EQ(4321, pane->mainDataSet->lastPushVolume);
    int32_t word = 0;
    // The amount is a float whose four bytes hold an integer. Read as a float, 999 would be about
    // 1.4e-42, so the bytes are copied out instead.
    std::memcpy(&word, &pane->mainDataSet->lastPushAmount, 4);
    EXPECT_EQ(999, word) << "the amount word holds the int32";
    // A foreign-exchange security: both 0.
    record.key.type = 0x8101;
    pane->SetStockRecord(&record);
    pane->mainDataSet->stockKey = record.key;
    Deliver(quote(0x8101));
    EXPECT_EQ(0, pane->mainDataSet->lastPushVolume);
    EXPECT_EQ(0.0f, pane->mainDataSet->lastPushAmount);
}

TEST_F(AnswerTest, MainSeriesKindGoesToTheMainAndOverlayFigures)
{
    auto* overlay = new CDrawTechKLine(RECT{0, 0, 400, 300}, &host, "KLINE", -1, nullptr, nullptr);
    // This style alone marks the figure as an overlay for the pane; it gets no id as the main
    // figure does.
    overlay->AddStyle(kOverlayFigureStyle);
    pane->AddFigureGroup({overlay});
    EXPECT_EQ(1, pane->SetMainSeriesKind("CLOSE", &host));
    // A figure without a series gives an empty name, so the check fails with a message instead of
    // reading through null.
    auto name = [](const CDrawTechKLine* f) {
        return f->GetSeriesPort() != nullptr ? std::string(f->GetSeriesPort()->GetName()) : std::string();
    };
    EXPECT_EQ("CLOSE", name(pane->GetFigure(kFigureMainKLine)));
    EXPECT_EQ("CLOSE", name(overlay));
    // With no series to be had the call returns 0, and the figure keeps the one it has rather than
    // losing it first.
    services.refuse = true;
    EXPECT_EQ(0, pane->SetMainSeriesKind("BAR", &host)) << "a series that cannot be made: logged";
    EXPECT_EQ("CLOSE", name(pane->GetFigure(kFigureMainKLine)));
    services.refuse = false;
}

namespace {
// A 160-byte record: day at +0, market type at +4, six code bytes at +6. The fill covers the rest,
// so records can be told apart in a stored file. The code needs six readable bytes, as no
// terminator is looked for.
std::vector<uint8_t> FlowRecord(const char* code6, int day, uint8_t fill)
{
    std::vector<uint8_t> r(160, fill);
    PutValue<int32_t>(r.data(), 0, day);
    PutValue<uint16_t>(r.data(), 4, 0x1101);
    std::memcpy(r.data() + 6, code6, 6);
    return r;
}

// INT32_MIN stands for the real number of records, because 0 and -1 are themselves counts the
// tests send. Requester and key stay zero: the head names no pane.
std::vector<uint8_t> FlowAnswer(const std::vector<std::vector<uint8_t>>& records, int32_t count = INT32_MIN)
{
    std::vector<uint8_t> p(20, 0);
    PutValue<uint16_t>(p.data(), 0, 2829);
    p[2] = static_cast<uint8_t>(AdvanceRequestSequence(0) + 5);  // any sequence is filed
    PutValue<int32_t>(p.data(), 16, count == INT32_MIN ? static_cast<int32_t>(records.size()) : count);
    for (const auto& r : records)
        p.insert(p.end(), r.begin(), r.end());
    return p;
}

// The file's bytes, or "<none>" when there is no such file.
std::string Slurp(const std::string& path)
{
    // Keeps a missing file apart from an empty one, which would give an empty string.
    return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? "<none>" : ReadFileBytes(path);
}

// A static list, because the message box lambda captures nothing and needs a place it can reach.
// It outlives a test, so it is cleared before boxes are counted.
std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}
}  // namespace

TEST(MoneyFlowFile, RecordsAreStoredByteForByteAndReplaced)
{
    MarketTempFolder temp;
    const CString folder = CString(temp.Path().c_str()) + "data\\zjlxday\\";
    const auto a = FlowRecord("600000", 20250102, 0x11), b = FlowRecord("600000", 20250103, 0x22),
               c = FlowRecord("600000", 20250106, 0x33);
    // 20 head bytes and three records of 160. The temporary packet lives until the end of the
    // statement, so its pointer holds during the call.
    EXPECT_EQ(3, StoreMoneyFlowAnswer(FlowAnswer({a, b, c}).data(), 20 + 480, folder, NULL));
    const std::string path = std::string(folder) + "600000.zjlx";
    std::string want(a.begin(), a.end());
    want.append(b.begin(), b.end());
    want.append(c.begin(), c.end());
    EXPECT_EQ(want, Slurp(path));
    // Refused answers leave the file as it was.
    for (int32_t n : {0, -1, 4}) {
        const auto answer = FlowAnswer({b}, n);
        EXPECT_EQ(0, StoreMoneyFlowAnswer(answer.data(), static_cast<int>(answer.size()), folder, NULL)) << n;
        EXPECT_EQ(want, Slurp(path)) << n;
    }
    // A second answer leaves only its records.
    const auto second = FlowAnswer({c});
    EXPECT_EQ(1, StoreMoneyFlowAnswer(second.data(), static_cast<int>(second.size()), folder, NULL));
    EXPECT_EQ(std::string(c.begin(), c.end()), Slurp(path));
    // A write that fails leaves the last good file.
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    EXPECT_EQ(0, StoreMoneyFlowAnswer(FlowAnswer({a}).data(), 180, folder, NULL));
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(std::string(c.begin(), c.end()), Slurp(path));
}

TEST(MoneyFlowFile, CodesBecomePlainNamesOnly)
{
    MarketTempFolder temp;
    const CString folder = CString(temp.Path().c_str()) + "zjlxday\\";
    const auto blanks = FlowAnswer({FlowRecord("2A01  ", 20250102, 1)});
    EXPECT_EQ(1, StoreMoneyFlowAnswer(blanks.data(), static_cast<int>(blanks.size()), folder, NULL));
    EXPECT_NE("<none>", Slurp(std::string(folder) + "2A01  .zjlx")) << "blanks kept before the extension";
    // Each literal holds at least six bytes, zeros included, so it is copied by length. The one
    // with \x01 is split because c and d are hex digits and would be read as part of the escape.
    for (const char* code : {"..\\ab\0", "a/b\0\0\0", "c:\0\0\0\0", "\0\0\0\0\0\0", "..\0\0\0\0", "ab\x01" "cd\0"}) {
        char six[6];
        std::memcpy(six, code, 6);
        const auto answer = FlowAnswer({FlowRecord(six, 20250102, 1)});
        EXPECT_EQ(0, StoreMoneyFlowAnswer(answer.data(), static_cast<int>(answer.size()), folder, NULL));
        EXPECT_TRUE(MoneyFlowFilePath(six, folder).IsEmpty());
    }
    // From the folder zjlxday, the code ..\ab would lead to this very path one level up.
    EXPECT_EQ("<none>", Slurp(temp.Path() + "ab.zjlx")) << "nothing outside the folder";
}

TEST_F(AnswerTest, MoneyFlowAnswersAreFiledBeforeAnyOtherCheck)
{
    MarketTempFolder temp;
    const CString module = GetModuleFolder();
    // The money flow folder is found from the module folder, so moving that into the temporary
    // folder keeps the files there. The old value is put back at the end.
    SetModuleFolder(temp.Path().c_str());
    SetPaneMessageBox([](HWND, const char* text, const char*, UINT) {
        Boxes().push_back(text);
        return IDOK;
    });
    // This answer has a foreign sequence and no requester or key, which would stop a bar answer,
    // yet it is stored and 1 is returned. Only the 160 record bytes reach the file, not the head.
    const auto answer = FlowAnswer({FlowRecord("600000", 20250102, 7)});
    EXPECT_EQ(1, Deliver(answer));
    EXPECT_EQ(160u, Slurp(std::string(MoneyFlowFolder()) + "600000.zjlx").size());
    // A folder that cannot be made: the message, nothing stored.
    SetModuleFolder((temp.Path() + "sub\\").c_str());
    // CreateDirectoryA makes one level at a time, so the parents come first. A plain file named
    // zjlxday then takes the name, and the folder cannot be made.
    CreateDirectoryA((temp.Path() + "sub").c_str(), nullptr);
    CreateDirectoryA(std::string(GetFolderPath(kFolderData)).c_str(), nullptr);
    const std::string file = std::string(GetFolderPath(kFolderData)) + "zjlxday";
    CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Boxes().clear();
    Deliver(answer);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("创建资金流向目录失败", Boxes().front());
    SetPaneMessageBox(nullptr);
    SetModuleFolder(module);
}

TEST_F(AnswerTest, MutatedAnswersOfEveryTypeStayInsideTheirBytes)
{
    MarketTempFolder temp;
    const CString module = GetModuleFolder();
    SetModuleFolder(temp.Path().c_str());
    SetPaneMessageBox([](HWND, const char*, const char*, UINT) { return IDOK; });
    // A stand-in information-list reader: a complete 0x0501 answer is a list of channel 105.
    SetKLineInfoListReader([](const void* notice, int channel, std::vector<CString>* items) {
        const auto* n = static_cast<const CommNotify*>(notice);
        if (channel != 105 || n->total < 20 || ValueAt<uint16_t>(n->data, 0) != 0x0501)
            return 0;
        items->push_back("item");
        return 1;
    });
    pane->AddDataSet(StockKey{0x1100, {'1', 'A', '0', '0', '0', '1'}});
    // A fixed seed repeats the same packets on every run, so a failure can be traced.
    std::mt19937 random(7600);
    GuardedBuffer guarded;
    const std::vector<BarRecord> bars = {Bar(20250102, 1, 2, 1, 2), Bar(20250103, 2, 3, 2, 3), Bar(20250106, 3, 4, 3, 4)};
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t type : {0x0400, 0x0402, 0x0409, 0x0201, 0x020C, 0x0206, 0x0A01, 0x0501})
        seeds.push_back(Answer(type, bars));
    seeds.push_back(FlowAnswer({FlowRecord("600000", 20250102, 3), FlowRecord("600000", 20250103, 4)}));
    int taken = 0;
    for (const auto& seed : seeds) {
        for (int round = 0; round < 2000; ++round) {
            // Bars with dates already in the table merge without changing its size. Emptying it
            // now and then lets the count move again, which is what the tally below relies on.
            if (round % 50 == 0)
                pane->mainDataSet->SetRawBars(nullptr, 0);
            const int before = pane->mainDataSet->rawBarCount;
            std::vector<uint8_t> bytes = seed;
            const int flips = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < flips; ++k) {
                // For a packet of 116 bytes about 64 of 100 changes land in the first 32 bytes,
                // the others anywhere behind them.
                const size_t at = random() % bytes.size();
                // Mostly the head and counts, where a lie does harm.
                bytes[at < 32 || random() % 2 ? random() % std::min<size_t>(bytes.size(), 32) : at] =
                    static_cast<uint8_t>(random());
            }
            // Done after the changes, which could undo it. Without a right sequence and requester
            // in some rounds, most packets would be dropped before their counts are looked at.
            if (random() % 3 == 0)
                bytes[2] = AdvanceRequestSequence(0);
            if (random() % 3 == 0)
                PutValue<uint32_t>(bytes.data(), 4, static_cast<uint32_t>(pane->id));
            // Half the rounds keep the full length; the others cut it anywhere from 0 to all
            // bytes.
            const size_t n = random() % 2 ? bytes.size() : random() % (bytes.size() + 1);
            // The pane gets the guarded copy of just the announced bytes; the vector holds more
            // when the packet is cut and would hide a read past its end.
            const uint8_t* placed = guarded.Place(bytes.data(), n);
            CommNotify notice{};
            notice.event = kCommLoggedIn;
            notice.subKind = kCommComplete;
            notice.total = static_cast<int>(n);
            notice.data = placed;
            pane->OnUpdate(&notice, &host);
            ASSERT_GE(pane->mainDataSet->rawBarCount, 0);
            // The count before was read after the emptying, so that is not tallied, only what the
            // answer did.
            taken += pane->mainDataSet->rawBarCount != before ? 1 : 0;
        }
    }
    // Out of 18000 rounds; without this the test would also pass if each packet were refused at
    // the head.
    EXPECT_GT(taken, 100) << "the mutations reach the bar merging";
    // Only plain names were filed.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(MoneyFlowFolder()) + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            EXPECT_EQ(0u, found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) << name;
            // A name shorter than five characters is compared whole, since size minus 5 would wrap
            // round and substr would throw.
            EXPECT_EQ(".zjlx", name.substr(name.size() >= 5 ? name.size() - 5 : 0)) << name;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetKLineInfoListReader(nullptr);
    EXPECT_EQ(1, pane->skipRightPane) << "an information list was taken";
    SetPaneMessageBox(nullptr);
    SetModuleFolder(module);
}

TEST_F(AnswerTest, AReceivedAnswerOfThePageRoadIsTakenOnceWhole)
{
    const auto answer = Answer(0x0402, {Bar(20250102, 10, 12, 9, 11), Bar(20250103, 11, 13, 10, 12)});
    CommNotify notice{};
    notice.size = sizeof(notice);
    notice.event = kCommReceived;
    notice.subKind = kCommBegun;
    // The bytes are all there from the start and only the state says begun, so the refusal comes
    // from the notice and not from a short packet.
    notice.total = static_cast<int>(answer.size());
    notice.data = answer.data();
    EXPECT_EQ(0, pane->OnUpdate(&notice, &host)) << "begun: not yet whole";
    EXPECT_TRUE(Raw().empty());
    notice.subKind = kCommComplete;
    // The finished notice counts as many bytes done as announced. This road has the event
    // kCommReceived, where Deliver uses kCommLoggedIn; both lead to the same merge.
    notice.done = notice.total;
    EXPECT_EQ(1, pane->OnUpdate(&notice, &host));
    EXPECT_EQ(2u, Raw().size());
}
