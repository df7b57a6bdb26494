// The composite ranking page and the multi-chart view: the ranking request's bytes, the
// answer split into single rankings and filled into the grids, the layout option, paging
// through a stock list, the periods of the multi-period cells and the saved form.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/MultiChartOpen.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/RankingDefinition.h"
#include "tickdesk/pageviews/VelGridTableSpe.h"
#include "tickdesk/pageviews/ViewMulti.h"

namespace {

// A pane that records the requests it is opened with.
class OpenedPane : public CCutBase {
public:
    // Counts instead of asking for data, so opening a cell in these tests sends nothing through
    // the pane.
    void RequestData() override { ++requests; }
    int requests = 0;
};

// The list is a function-local static, so it is ready on first use, and a pane maker, which is a
// plain function without state, can reach it. It lasts for the whole process, which is why SetUp
// clears it.
std::vector<ChartOpenRequest>& Opened()
{
    static std::vector<ChartOpenRequest> opened;
    return opened;
}

// Stands in for the real pane makers. The request is copied by value because the opening only
// lends a pointer. A null pointer still adds an entry, a default request, so the list has one
// entry per opened pane. The pane is handed to the caller with its host already set.
CCutBase* MakeOpenedPane(const PaneOpening& opening)
{
    auto* pane = new OpenedPane;
    pane->SetHost(opening.host);
    Opened().push_back(opening.request != nullptr ? *opening.request : ChartOpenRequest());
    return pane;
}

// Builds a ranking answer: a head of kRankingAnswerHead bytes, then one 16-byte entry per pair.
// The mask and count are written exactly as given and are not derived from the entries, so a test
// can make a head that disagrees with its body. With mask 0x003 and count 9 a consistent packet
// needs 2 * 9 = 18 entries.
std::vector<uint8_t> RankingAnswer(uint16_t mask, uint16_t count, uint8_t sequence,
                                   const std::vector<std::pair<StockKey, int32_t>>& entries, uint16_t minutes = 0)
{
    // The whole head starts as zeros, so fields not written below read as 0.
    std::vector<uint8_t> b(kRankingAnswerHead, 0);
    const uint16_t type = kRankingPacketType;
    std::memcpy(b.data(), &type, 2);
    b[2] = sequence;
    std::memcpy(b.data() + kRankingMaskOffset, &mask, 2);
    std::memcpy(b.data() + kRankingCountOffset, &count, 2);
    std::memcpy(b.data() + kRankingMinutesOffset, &minutes, 2);
    for (const auto& [key, value] : entries) {
        // Entry layout: market word at 0, six code bytes at 2, price at 8, value at 12. memcpy is
        // used because the fields go into a byte buffer that promises no alignment.
        uint8_t e[16] = {};
        std::memcpy(e, &key.type, 2);
        std::memcpy(e + 2, key.code, 6);
        // The price is 0 in every entry, and the fill test relies on it: a price of 0 makes the
        // grid show the previous close.
        const int32_t price = 0;
        std::memcpy(e + 8, &price, 4);
        std::memcpy(e + 12, &value, 4);
        b.insert(b.end(), e, e + 16);
    }
    return b;
}

// Gives each test two small markets, the recording pane in every slot and a hidden-free popup host
// that parents the pages. Definitions, pane makers, markets and handlers are process-wide, so
// TearDown puts them back, while the layout option is left to the tests.
class MultiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Code "000001" exists here as an index and in market 0x1200 as a stock, so a lookup by
        // code alone would be ambiguous. The A-share category holds six stocks in a fixed order
        // that the paging tests count on; "000000" comes last and serves the saved-form test.
        RegisterMarketInfo(BuildMarket(0x1100, 20261216,
            {{"指数", 0x1100, 1000, 0, {{"000001", "上证指数", "SZZS", 3000000}}},
             {"A股", 0x1101, 1000, 0,
              {{"600000", "浦发银行", "PFYH", 10000}, {"600004", "白云机场", "BYJC", 8000},
               {"600006", "东风汽车", "DFQC", 5000}, {"600007", "中国国贸", "ZGGM", 20000},
               {"600008", "首创股份", "SCGF", 4000}, {"000000", "零号股份", "LHGF", 1000}}}}));
        RegisterMarketInfo(BuildMarket(0x1200, 20261216,
            {{"深A", 0x1201, 1000, 0, {{"000001", "平安银行", "PAYH", 12000}}}}));
        BuildColumnDictionary();
        // Loaded once per process by the static. A changed option therefore stays changed for the
        // tests that follow, which is why tests that set an unusual layout put "2*2" back at the
        // end.
        static const bool loaded = GetPublicData()->LoadDefaults() != 0;
        ASSERT_TRUE(loaded);
        // Each slot gets the recorder first. A test that needs real figures calls
        // InstallTechAnalysisPane() or InstallStockTrendPane() afterwards, which must come after
        // SetUp to take effect.
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, MakeOpenedPane);
        Opened().clear();
        host.CreateEx(0, nullptr, "multi host", WS_POPUP, 0, 0, 800, 600, NULL, NULL);
        // Reports no active frame, so the grids of these tests work without a main window.
        SetGridActiveFrameHandler([] { return static_cast<CWnd*>(nullptr); });
    }
    void TearDown() override
    {
        // Destroying the host also destroys its child windows, so a page left behind by a failed
        // ASSERT goes too. This runs before the markets are freed, while the stocks the pages
        // refer to still exist.
        if (host.m_hWnd != NULL)
            host.DestroyWindow();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        SetGridActiveFrameHandler(nullptr);
        // The definitions outlive the test but the grids do not; a pointer left here would lead
        // the next test to a grid that is gone.
        for (int i = 0; i < kRankingCount; ++i)
            GetRankingDefinitions()[i].grid = nullptr;
        FreeAllMarkets();
    }

    // Creates a page the way a frame would: window, data object, first update. Returns null if the
    // window cannot be created, and callers assert on that. The tests end a page with
    // DestroyWindow(), not with delete.
    CViewMulti* MakeMulti(const CRect& rect = CRect(0, 0, 800, 600))
    {
        auto* page = new CViewMulti;
        if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, &host, 0xE900 + 100, nullptr)) {
            // Without a window there is no window destruction to end the object, so it is deleted
            // here.
            delete page;
            return nullptr;
        }
        // The data object is set before OnInitialUpdate(), so the first update already finds it.
        page->SetDataObject(&data);
        page->OnInitialUpdate();
        return page;
    }

    // A new page loaded from the saved form of page.
    CViewMulti* SavedAndLoaded(CViewMulti* page)
    {
        // Only the serialized state passes to the new page. No cells are built from it here: the
        // tests call RebuildAfterLoad() themselves, which lets them check the loaded fields and
        // the rebuilt layout separately.
        CMemFile file;
        {
            // The inner scope matters: the archive buffers its output, and its destructor flushes
            // it into the file before the file is rewound.
            CArchive ar(&file, CArchive::store);
            page->Serialize(ar);
        }
        file.SeekToBegin();
        CViewMulti* loaded = MakeMulti();
        if (loaded != nullptr) {
            CArchive ar(&file, CArchive::load);
            loaded->Serialize(ar);
        }
        return loaded;
    }

    // Looks up by market word and code together, since the fixture registers "000001" in two
    // markets.
    static StockEntry* Stock(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    // The first n A shares in registration order. n must not exceed 5, the length of the code
    // table; "000000" is left out.
    std::vector<StockEntry*> List(int n)
    {
        const char* codes[] = {"600000", "600004", "600006", "600007", "600008"};
        std::vector<StockEntry*> list;
        for (int i = 0; i < n; ++i)
            list.push_back(Stock(0x1101, codes[i]));
        return list;
    }
    // Writes the process-wide option text that the page reads as "rows*columns". If the option is
    // absent nothing is set, and the page lays out by whatever applied before.
    static void SetLayoutOption(const char* text)
    {
        if (OptionItem* option = GetPublicData()->FindOptionByKey(kMultiChartOptionKey))
            option->value = text;
    }
    // Calls the handler directly with the page itself as sender. The result is 1 for a key that
    // was taken, even when it had no effect, and 0 for a key left to others.
    static LRESULT SendKey(CViewMulti* page, UINT key)
    {
        const MSG record = MakeParentKeyRecord(key, 1, 0);
        return page->OnParentKey(page, &record);
    }
    static CString CellCode(CViewMulti* cell) { return cell->GetOpenRequest()->key.GetCode(); }

    MainDataObject data;
    CWnd host;
};

}  // namespace

// Three different defaults are told apart: an empty text gives 2 by 2, a malformed one 2 by 3, and
// a null pointer 3 by 3. Numbers that do parse are clamped to 1 to 4 separately, so "0*7" becomes
// 1 by 4. A half-valid text such as "3*" loses its valid half too and gives 2 by 3.
TEST(MultiChartOptionTest, RowsAndColumnsAreClampedAndABadTextGivesTwoByThree)
{
    struct Case {
        const char* text;
        int rows, columns;
    } cases[] = {{"3*1", 3, 1}, {"2*2", 2, 2}, {"4*4", 4, 4}, {"", 2, 2}, {"9", 2, 3}, {"0*7", 1, 4},
                 {"100*100", 4, 4}, {"a*b", 2, 3}, {"3*", 2, 3}, {"99999999999*2", 4, 2}};
    for (const Case& c : cases) {
        const MultiGridSize size = ParseMultiChartOption(c.text);
        EXPECT_EQ(size.rows, c.rows) << c.text;
        EXPECT_EQ(size.columns, c.columns) << c.text;
    }
    const MultiGridSize missing = ParseMultiChartOption(nullptr);
    // Both sizes are single digits, so rows * 10 + columns checks them in one number: 33 is 3 by
    // 3.
    EXPECT_EQ(missing.rows * 10 + missing.columns, 33);
}

// The entries carry the values 0 to 17, so a value tells which position it had in the packet. With
// two mask bits and a count of 9, the first single must hold 0 to 8 and the second 9 to 17.
TEST(RankingAnswerSplitTest, EachSetBitGetsItsOwnRunAndLyingPacketsAreDropped)
{
    std::vector<std::pair<StockKey, int32_t>> entries;
    for (int i = 0; i < 18; ++i)
        entries.push_back({FixtureKey(0x1101, "600000"), i});
    const auto packet = RankingAnswer(0x003, 9, 0, entries);
    const auto singles = SplitRankingAnswer(packet.data(), packet.size());
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles[0].kindBit, 0x001);
    EXPECT_EQ(singles[1].kindBit, 0x002);
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(singles[s].bytes.size(), kRankingAnswerHead + 9 * 16);
        // Each single is a complete answer with its own head, whose mask is cut down to the one
        // bit it stands for. A grid can therefore compare it with its definition without knowing
        // about the combined packet.
        EXPECT_EQ(ValueAt<uint16_t>(singles[s].bytes.data(), kRankingMaskOffset), singles[s].kindBit);
        // First and last value of the run: offset 12 is the value within an entry, and entry 8
        // starts 8 * 16 bytes after the head. For s = 1 these must be 9 and 17.
        EXPECT_EQ(ValueAt<int32_t>(singles[s].bytes.data(), kRankingAnswerHead + 12), s * 9);
        EXPECT_EQ(ValueAt<int32_t>(singles[s].bytes.data(), kRankingAnswerHead + 8 * 16 + 12), s * 9 + 8);
    }
    // A count that claims more than arrived, a cut packet, a mask of 0, a short packet.
    auto lying = packet;
    // Changes the low byte of the count. Two runs of 10 would need 320 entry bytes, but only 288
    // arrived, so the whole packet is refused and not shortened to what fits.
    lying[kRankingCountOffset] = 10;
    EXPECT_TRUE(SplitRankingAnswer(lying.data(), lying.size()).empty());
    EXPECT_TRUE(SplitRankingAnswer(packet.data(), packet.size() - 1).empty());
    auto noMask = packet;
    // Clearing the low byte is enough, because mask 0x003 has nothing in its high byte.
    noMask[kRankingMaskOffset] = 0;
    EXPECT_TRUE(SplitRankingAnswer(noMask.data(), noMask.size()).empty());
    EXPECT_TRUE(SplitRankingAnswer(packet.data(), 39).empty());
}

// Damages a packet at random and checks that the splitter does not hand out more than it was
// given. It may drop or split a damaged packet as it likes.
TEST(RankingAnswerSplitTest, MutatedPacketsSplitOnlyIntoBytesThatArrived)
{
    // A fixed seed repeats the same packets in every run, so a failing round can be reproduced.
    std::mt19937 random(108);
    std::vector<std::pair<StockKey, int32_t>> entries(27, {FixtureKey(0x1101, "600000"), 1});
    const auto base = RankingAnswer(0x1C1, 9, 0, entries);
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> p = base;
        // One to six bytes are overwritten, then the packet is cut to any length from 0 to full,
        // so head fields and missing bytes are disturbed together.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        p.resize(random() % (p.size() + 1));
        // The packet's own heap block, so a read past its end is a fault the checked build sees.
        auto copy = std::make_unique<uint8_t[]>(p.size() + 1);
        // The block is one byte longer than the packet so that it has a size even when the cut
        // leaves nothing; the length passed on stays p.size().
        std::memcpy(copy.get(), p.data(), p.size());
        const auto singles = SplitRankingAnswer(copy.get(), p.size());
        // Sums the entry bytes only, because each single brings a head of its own while the packet
        // had just one.
        size_t total = 0;
        for (const auto& s : singles)
            total += s.bytes.size() - kRankingAnswerHead;
        // One head plus all entry bytes handed out may not exceed what arrived. The max covers
        // packets shorter than a head, for which the total has to be 0.
        ASSERT_LE(total + kRankingAnswerHead, std::max<size_t>(p.size(), kRankingAnswerHead));
        // The title reader gets the same damaged bytes; the test only asks that it copes with
        // them.
        SetMinuteRankingTitles(copy.get(), p.size());
    }
    // The ranking names are process-wide, so the last damaged packet could leave an odd minute
    // count in them; an empty answer brings back the 5-minute names.
    SetMinuteRankingTitles(nullptr, 0);
}

// Only the head matters for the titles, so these answers have no entries. The minute field changes
// the rise and fall names at indexes 1 and 4 together: 3 gives "3分钟", while 0 and a missing answer
// give "5分钟".
TEST(RankingAnswerSplitTest, MinuteTitlesFollowTheAnswer)
{
    const auto three = RankingAnswer(0x004, 0, 0, {}, 3);
    SetMinuteRankingTitles(three.data(), three.size());
    EXPECT_STREQ(GetRankingDefinitions()[1].name, "3分钟涨幅排名");
    EXPECT_STREQ(GetRankingDefinitions()[4].name, "3分钟跌幅排名");
    const auto zero = RankingAnswer(0x004, 0, 0, {}, 0);
    SetMinuteRankingTitles(zero.data(), zero.size());
    EXPECT_STREQ(GetRankingDefinitions()[1].name, "5分钟涨幅排名");
    SetMinuteRankingTitles(nullptr, 0);
    EXPECT_STREQ(GetRankingDefinitions()[4].name, "5分钟跌幅排名");
}

// Compares the request byte for byte, since the layout is fixed by the receiving side. The grid
// has no window here, so nothing but the definition, sequence and id shapes the packet.
TEST_F(MultiTest, RankingRequestBytesForPlainAndRangeIds)
{
    CVelGridTableSpe grid;
    int length = -1;
    EXPECT_EQ(grid.MakeReportRequest(7, &length, 0x0001), nullptr);  // no definition
    RankingDefinition definition{"今日涨幅排名", 0, 0x001, nullptr};
    grid.SetDefinition(&definition);
    // SetDefinition() links both ways: the definition now points at the grid, which is how the
    // page finds the grid for a ranking.
    EXPECT_EQ(definition.grid, &grid);
    for (uint16_t id : {uint16_t(0x0001), uint16_t(0x0041)}) {
        // The packet is allocated as an array and belongs to the caller, so it is held in an array
        // unique_ptr.
        std::unique_ptr<uint8_t[]> packet(grid.MakeReportRequest(7, &length, id));
        ASSERT_NE(packet, nullptr);
        ASSERT_EQ(length, 36);
        // An id with bit 0x40 is replaced: 0x0041 goes out as 0x1301, while 0x0001 is sent
        // unchanged.
        const uint16_t sent = id & 0x40 ? 0x1301 : id;
        // The first two bytes are the little-endian word 0x0205, followed by the sequence 7. Bytes
        // not filled below must be 0 in the packet as well.
        uint8_t expected[36] = {0x05, 0x02, 7, 0};
        const uint32_t requester = grid.RequesterId();
        std::memcpy(expected + 4, &requester, 4);
        std::memcpy(expected + 8, &sent, 2);
        expected[16] = 2;
        // The id stands in the packet twice, at 8 and at 20, and both places must hold the
        // replaced value.
        std::memcpy(expected + 20, &sent, 2);
        expected[22] = 9;  // no grandparent: 9 rows
        // Together these two bytes are the little-endian word 0x01FF, the nine low bits set.
        expected[24] = 0xFF;
        expected[25] = 0x01;
        EXPECT_EQ(std::vector<uint8_t>(packet.get(), packet.get() + 36), std::vector<uint8_t>(expected, expected + 36))
            << std::hex << id;
        EXPECT_NE(requester, 0u);
        // Making a request also stores its row count process-wide; filling an answer later uses
        // that count as its limit.
        EXPECT_EQ(GetRankingVisibleRows(), 9);
    }
}

// The grid sits in a window that itself has a parent, so this time the row count follows from the
// available height and not from the default of 9.
TEST_F(MultiTest, RankingRequestRowsComeFromTheSectionHeight)
{
    CWnd outer;
    outer.CreateEx(0, nullptr, "outer", WS_CHILD, 0, 0, 400, 400, host.m_hWnd, reinterpret_cast<HMENU>(5));
    ASSERT_NE(outer.m_hWnd, nullptr);
    auto* grid = new CVelGridTableSpe;
    ASSERT_NE(grid->Create(CRect(0, 0, 300, 200), &outer, 1), 0);
    RankingDefinition definition{"今日涨幅排名", 0, 0x001, nullptr};
    grid->SetDefinition(&definition);
    grid->InitDefaultTable();
    int length = 0;
    std::unique_ptr<uint8_t[]> packet(grid->MakeReportRequest(1, &length, 1));
    ASSERT_NE(packet, nullptr);
    RECT section;
    grid->GetSectionRect(&section);
    // The row after the fixed ones may have no height before an answer has filled the grid; the
    // default height then takes its place, in the expectation as in the request.
    int rowHeight = grid->GetRowHeight(grid->GetFixedRowCount());
    if (rowHeight <= 0)
        rowHeight = grid->GetDefaultRowHeightValue();
    ASSERT_GT(rowHeight, 0);
    // A section taller than two rows gives a quotient of at least 2 and so at least one row, which
    // keeps the expectation clear of the fallback to 9.
    ASSERT_GT(section.bottom - section.top, 2 * rowHeight);
    // The half pixel keeps an exactly filled section from counting its last row, and one more row
    // is taken off. With a height of 200 and rows of 20: 199.5 / 20 = 9.975, cut to 9, less 1
    // gives 8.
    int rows = static_cast<int>((section.bottom - section.top - 0.5) / rowHeight) - 1;
    if (rows <= 0)
        rows = 9;
    EXPECT_EQ(ValueAt<uint16_t>(packet.get(), 22), rows);
    // The number sent and the number remembered must agree, or the grid would show fewer or more
    // rows than it asked for.
    EXPECT_EQ(GetRankingVisibleRows(), rows);
    grid->DestroyWindow();
    outer.DestroyWindow();
    const bool left = definition.grid == nullptr;
    EXPECT_TRUE(left);  // a destroyed grid leaves its definition
}

// Follows one answer into the grid: which entries become rows, which stock a row gets, and how
// price and value are written.
TEST_F(MultiTest, RankingAnswerFillsRowsByTheWholeKeyAndFormatsByKind)
{
    auto* grid = new CVelGridTableSpe;
    ASSERT_NE(grid->Create(CRect(0, 0, 300, 300), &host, 1), 0);
    // Without a definition an answer changes nothing.
    const auto some = RankingAnswer(0x001, 1, 0, {{FixtureKey(0x1101, "600000"), 5}});
    // Without a definition the grid cannot tell whether the ranking is its own, so the answer is
    // dropped.
    grid->OnRankingAnswer(some.data(), some.size(), 0);
    EXPECT_EQ(grid->GetRowStockCount(), 0);
    RankingDefinition definition{"今日涨幅排名", 0, 0x001, nullptr};
    grid->SetDefinition(&definition);
    grid->InitDefaultTable();
    const int fixed = grid->GetFixedRowCount();
    // The limit counts entries of the answer, not rows filled. Of the first four, two cannot be
    // matched to a stock, which leaves two rows; the fifth and sixth do not move up to take their
    // places.
    SetRankingVisibleRows(4);
    const auto packet = RankingAnswer(0x001, 6, 0,
                                      {{FixtureKey(0x1201, "000001"), 123},
                                       {FixtureKey(0, "600000"), 1},           // market word 0
                                       {FixtureKey(0x1101, "999999"), 1},      // unknown code
                                       {FixtureKey(0x1101, "600004"), 2000000000},
                                       {FixtureKey(0x1101, "600006"), 1},      // beyond the visible count
                                       {FixtureKey(0x1101, "600007"), 1}});
    grid->OnRankingAnswer(packet.data(), packet.size(), 0);
    ASSERT_EQ(grid->GetRowCount(), fixed + 2);
    const int name = grid->GetColumnIndexById(kColName);
    const int price = grid->GetColumnIndexById(kColPrice);
    const int value = grid->GetColumnIndexById(kRankingValueColumn);
    ASSERT_GE(name, 0);
    ASSERT_GE(price, 0);
    ASSERT_GE(value, 0);
    // "000001" is also the index in market 0x1100. Getting the 0x1201 stock shows that the market
    // word takes part in the lookup.
    EXPECT_EQ(grid->GetRowStock(fixed), Stock(0x1201, "000001"));  // the answer's market wins
    EXPECT_EQ(grid->GetRowStock(fixed + 1), Stock(0x1101, "600004"));
    // Price 0 shows the previous close: 12.000 in units of 1000 (decimals of the market).
    EXPECT_NE(grid->GetItemText(fixed, price).Find("12"), -1) << (LPCSTR)grid->GetItemText(fixed, price);
    // Kind 0 under the answer-sequence switch: the value over 100 with "%".
    EXPECT_EQ(grid->GetItemText(fixed + 1, value), " 20000000.00%");
    // Kind 7: no "%"; a ranking id that is not the definition's is ignored.
    grid->OnRankingAnswer(packet.data(), packet.size(), 7);
    EXPECT_EQ(grid->GetItemText(fixed, value).Find("%"), -1);
    auto other = packet;
    // The mask now says 0x02 while the definition says 0x001, and the length is cut as well; the
    // rows of the earlier answer must stay as they were.
    other[kRankingMaskOffset] = 0x02;
    grid->OnRankingAnswer(other.data(), 30, 2);
    EXPECT_EQ(grid->GetRowCount(), fixed + 2);
    // Puts back the process-wide count of 9 that other tests expect.
    SetRankingVisibleRows(9);
    grid->DestroyWindow();
}

// In a cell 120 pixels wide the three columns have to shrink so that the value column, the last
// one, is not cut off.
TEST_F(MultiTest, RankingColumnsFitASmallCell)
{
    auto* grid = new CVelGridTableSpe;
    ASSERT_NE(grid->Create(CRect(0, 0, 120, 200), &host, 1), 0);
    RankingDefinition definition{"今日涨幅排名", 0, 0x001, nullptr};
    grid->SetDefinition(&definition);
    grid->InitDefaultTable();
    const auto packet = RankingAnswer(0x001, 2, 0, {{FixtureKey(0x1101, "600000"), 715},
                                                    {FixtureKey(0x1101, "600004"), -320}});
    grid->OnRankingAnswer(packet.data(), packet.size(), 0);
    ASSERT_EQ(grid->GetColumnCount(), 3);
    CRect client;
    grid->GetClientRect(&client);
    int right = 0;
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
        EXPECT_GT(grid->GetColumnWidth(col), 0) << col;
        // The column widths summed from the left give the right edge of the last column.
        right += grid->GetColumnWidth(col);
    }
    EXPECT_LE(right, client.Width()) << "the value column ends inside the cell";
    // A wide cell keeps the planned widths.
    grid->MoveWindow(0, 0, 1200, 200);
    // The same answer is fed again after the resize, and the widths are read after it. They must
    // grow back, which shows that shrinking does not overwrite the planned widths.
    grid->OnRankingAnswer(packet.data(), packet.size(), 0);
    int wide = 0;
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        wide += grid->GetColumnWidth(col);
    EXPECT_GT(wide, right);
    grid->DestroyWindow();
}

namespace {
// Width of what was drawn in a cell: the span of pixels that differ from its top-left corner.
int InkSpan(const MemoryPixels& pixels, const RECT& cell)
{
    const COLORREF back = pixels.At(cell.left, cell.top);
    int first = cell.right, last = cell.left - 1;
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
        for (int x = cell.left + 1; x < cell.right - 1; ++x)
            if (pixels.At(x, y) != back) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}
}  // namespace

// Checks the pixels and not just the text, because a minus present in the item text could still be
// lost in drawing. The cell is drawn twice, with and without the sign, and the widths are
// compared.
TEST_F(MultiTest, AFallRankingDrawsItsValuesWithTheMinus)
{
    auto* grid = new CVelGridTableSpe;
    ASSERT_NE(grid->Create(CRect(0, 0, 400, 200), &host, 1), 0);
    RankingDefinition definition{"今日跌幅排名", 3, 0x002, nullptr};
    grid->SetDefinition(&definition);
    grid->InitDefaultTable();
    const auto packet = RankingAnswer(0x002, 1, 0, {{FixtureKey(0x1101, "600000"), -777}});
    grid->OnRankingAnswer(packet.data(), packet.size(), 3);
    // The first row after the fixed ones holds the only entry of the answer.
    const int row = grid->GetFixedRowCount();
    const int value = grid->GetColumnIndexById(kRankingValueColumn);
    ASSERT_GE(value, 0);
    const CString signed_ = grid->GetItemText(row, value);
    ASSERT_EQ(signed_.Left(1), "-") << (LPCSTR)signed_;
    // The cell is drawn into a bitmap of its own at the origin, independent of where the grid
    // would place it.
    RECT cell = {0, 0, 120, 24};
    MemoryPixels withSign(120, 24);
    grid->DrawCell(&withSign.dc, row, value, &cell, TRUE);
    CString unsigned_ = signed_;
    // A blank replaces the minus, so the text keeps its length and its digits; the sign is the
    // only difference between the two drawings.
    unsigned_.SetAt(0, ' ');
    grid->SetItemText(row, value, unsigned_);
    MemoryPixels withoutSign(120, 24);
    grid->DrawCell(&withoutSign.dc, row, value, &cell, TRUE);
    EXPECT_GT(InkSpan(withSign, cell), InkSpan(withoutSign, cell)) << "the \"-\" is drawn";
    grid->DestroyWindow();
}

// Kind 7 has no "%" and ignores the scale flag; the other kinds here end in "%". With the flag set
// 523 is written as 5.23, without it as 52300.00, a hundred times the raw value. A positive number
// starts with a blank in place of the sign.
TEST(RankingValueTest, KindsChooseDecimalsPercentAndScale)
{
    struct Case {
        int32_t value;
        int kind;
        bool unscaled;
        const char* text;
    } cases[] = {{523, 0, true, " 5.23%"}, {523, 0, false, " 52300.00%"}, {523, 2, true, " 5.23%"},
                 {-523, 2, false, "-52300.00%"}, {523, 7, true, " 5.23"}, {523, 7, false, " 5.23"},
                 {2000000000, 0, false, " 200000000000.00%"}, {1234, 3, true, " 12.340%"}};
    for (const Case& c : cases) {
        char text[64];
        // Kind 3 is run with three decimals to show that the decimals change only the digits
        // written and not the divisor: 1234 becomes 12.340.
        FormatRankingValue(c.value, c.kind, c.kind == 3 ? 3 : 2, c.unscaled, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value << " kind " << c.kind;
    }
}

// Five stocks in four cells is the smallest case where paging has to wrap. Fewer stocks than cells
// and exactly as many are tried on the same page, which also shows that a new ShowMultiChart()
// replaces the old layout.
TEST_F(MultiTest, MultiStockPagesThroughItsListAndLeavesSpareCellsEmpty)
{
    SetLayoutOption("2*2");
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    std::vector<StockEntry*> five = List(5);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &five);
    ASSERT_EQ(page->GetMode(), kMultiStock);
    ASSERT_EQ(page->GetCells().size(), 4u);
    CString title;
    page->GetTitleText(&title);
    EXPECT_EQ(title, "多股票组合");
    EXPECT_EQ(CellCode(page->GetCells()[3]), "600007");
    EXPECT_EQ(SendKey(page, VK_NEXT), 1);
    // PgDn moves by the number of cells: 0 + 4 = 4. The cells then show the list positions 4, 0, 1
    // and 2.
    EXPECT_EQ(page->GetFirstIndex(), 4);
    const char* expected[] = {"600008", "600000", "600004", "600006"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(CellCode(page->GetCells()[k]), expected[k]) << k;
    EXPECT_EQ(SendKey(page, VK_HOME), 1);
    EXPECT_EQ(page->GetFirstIndex(), 0);
    EXPECT_EQ(SendKey(page, VK_END), 1);
    // End shows the last full page: 5 stocks less 4 cells makes 1 the first index.
    EXPECT_EQ(page->GetFirstIndex(), 1);
    EXPECT_EQ(SendKey(page, 'Q'), 0);

    // Four stocks in four cells: PgDn is taken without effect.
    std::vector<StockEntry*> four = List(4);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &four);
    // The key is still reported as taken, so it does not go on to another handler although the
    // first index stays 0.
    EXPECT_EQ(SendKey(page, VK_NEXT), 1);
    EXPECT_EQ(page->GetFirstIndex(), 0);
    // Three stocks: the fourth cell opens nothing and is not listed.
    std::vector<StockEntry*> three = List(3);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &three);
    EXPECT_EQ(page->GetCells().size(), 3u);
    // The splitter keeps its 2 by 2 grid; only the list of cells is shorter. Code that walks the
    // cells must go by GetCells() and not by rows times columns.
    EXPECT_EQ(page->GetSplitter()->GetRowCount() * page->GetSplitter()->GetColumnCount(), 4);
    page->DestroyWindow();
}

// With a null list the page gathers the stocks itself from the request. The category 0x1101 has
// six stocks and "600006" is at index 2, so the cells show the positions 2 to 5, ending with
// "000000".
TEST_F(MultiTest, WithoutAGivenListTheStocksTheRequestNamesFillTheCells)
{
    SetLayoutOption("2*2");
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    request.subType = kSelectMarketOrCategory;
    request.stock = FixtureKey(0x1101, "600006");
    // The stock selects the list, the key selects where in the list the page starts.
    request.key = request.stock;
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, nullptr);
    EXPECT_EQ(page->GetListSize(), 6) << "the category of the request's stock";
    ASSERT_EQ(page->GetCells().size(), 4u);
    EXPECT_EQ(page->GetFirstIndex(), 2);
    EXPECT_EQ(CellCode(page->GetCells()[0]), "600006");
    EXPECT_EQ(CellCode(page->GetCells()[3]), "000000");
    // A request naming nothing leaves the page without cells.
    ChartOpenRequest none;
    none.openType = 96;
    // The page still has its cells from the first request, and an empty result must clear them.
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &none, nullptr);
    EXPECT_TRUE(page->GetCells().empty());
    page->DestroyWindow();
}

// "3*1" on a page 600 high gives rows of 600 / 3 = 200. The list has five stocks, but the grid
// decides how many cells are opened.
TEST_F(MultiTest, LayoutOptionSetsTheCellGridEvenly)
{
    SetLayoutOption("3*1");
    CViewMulti* page = MakeMulti(CRect(0, 0, 600, 600));
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    std::vector<StockEntry*> list = List(5);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    CSplitterWnd* s = page->GetSplitter();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRowCount(), 3);
    EXPECT_EQ(s->GetColumnCount(), 1);
    // The ideal height is what the splitter was told to use, so the even division can be checked
    // exactly.
    EXPECT_EQ(s->GetRowIdeal(0), 200);
    // Day K-line cells: each pane lays its figures out in its cell.
    InstallTechAnalysisPane();
    ChartOpenRequest day;
    day.openType = 105;
    // Replaces the recorder in the pane's slot, so the cells opened next contain real figures.
    // TearDown clears the slots again.
    day.subType = 6;
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &day, &list);
    ASSERT_EQ(page->GetCells().size(), 3u);
    for (CViewMulti* cell : page->GetCells()) {
        CCutBase* pane = cell->GetActivePane();
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->figures.GetSize(), 0);
        RECT main{};
        static_cast<CZqBase*>(pane->figures.GetAt(0))->GetRect(&main);
        // Loose limits: they only show that the figure was laid out in the size of its cell and
        // did not keep an empty rectangle.
        EXPECT_GT(main.bottom - main.top, 50);
        EXPECT_GT(main.right - main.left, 300);
    }
    SetLayoutOption("9");
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    // The malformed "9" falls back to 2 by 3, here read through the splitter as 23.
    EXPECT_EQ(page->GetSplitter()->GetRowCount() * 10 + page->GetSplitter()->GetColumnCount(), 23);
    SetLayoutOption("2*2");
    page->DestroyWindow();
}

// One stock fills all eight cells, and the request of each cell differs only in chart type and
// period.
TEST_F(MultiTest, MultiPeriodCellsOpenTheMinuteChartThenSevenPeriodsAndTakeTheWizardsStock)
{
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    request.key = FixtureKey(0x1101, "600000");
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiPeriodCommand, &request, nullptr);
    ASSERT_EQ(page->GetCells().size(), 8u);
    CString title;
    page->GetTitleText(&title);
    EXPECT_EQ(title, "多周期组合");
    // The first entry is a filler: cell 0 is the minute chart and is compared with 0x20030 below.
    // The others rise by one from 0x10002 to 0x10008.
    const uint32_t periods[] = {0, 0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008};
    for (int k = 0; k < 8; ++k) {
        const ChartOpenRequest* r = page->GetCells()[k]->GetOpenRequest();
        EXPECT_EQ(r->openType, k == 0 ? 96 : 105) << k;
        EXPECT_EQ(r->subType, k == 0 ? 0x20030u : periods[k]) << k;
        EXPECT_EQ(CellCode(page->GetCells()[k]), "600000");
    }
    // The keyboard wizard's stock goes to all eight cells, which keep their periods.
    DragStockInfo wizard;
    // The wizard's text reaches the page through a process-wide pointer, not through the key
    // event. kWizardKeyRepeat in the repeat count tells the page that the key comes with such a
    // record.
    wizard.SetText("600007");
    SetKeyboardWizardRecord(&wizard);
    page->OnKeyDown('6', kWizardKeyRepeat, 0);
    // The pointer refers to a local object, so it is taken back as soon as the key has been
    // handled.
    SetKeyboardWizardRecord(nullptr);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(CellCode(page->GetCells()[static_cast<size_t>(k)]), "600007") << k;
    // Cell 5 still has 0x10006: the wizard changes the stock and leaves the rest of the cell's
    // request alone.
    EXPECT_EQ(page->GetCells()[5]->GetOpenRequest()->subType, periods[5]);
    page->DestroyWindow();
}

// The page saves which stock comes first, not only its mode. Here the request's key "600004" is at
// index 1 of the list, so the first stock differs from the start of the list.
TEST_F(MultiTest, SavedMultiStockPageKeepsModeAndFirstStockAndZerosBuildNothing)
{
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.key = FixtureKey(0x1101, "600004");
    std::vector<StockEntry*> list = List(3);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    EXPECT_EQ(page->GetFirstIndex(), 1);
    EXPECT_EQ(page->GetFirstStock().GetCode(), "600004");
    CViewMulti* loaded = SavedAndLoaded(page);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMode(), kMultiStock);
    EXPECT_EQ(loaded->GetFirstStock().GetCode(), "600004");
    // Loading restores only the fields; the splitter and cells appear with this separate call.
    loaded->RebuildAfterLoad();
    EXPECT_NE(loaded->GetSplitter(), nullptr) << "a saved first stock builds the layout";
    loaded->DestroyWindow();

    // A page saved with the first stock "000000" builds nothing when loaded.
    std::vector<StockEntry*> zeros = {Stock(0x1101, "000000")};
    ASSERT_NE(zeros[0], nullptr);
    // The key still names "600004", which the new list does not contain, so it is moved to the
    // stock that is in it.
    request.key = zeros[0]->key;
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &zeros);
    ASSERT_EQ(page->GetFirstStock().GetCode(), "000000");
    CViewMulti* empty = SavedAndLoaded(page);
    ASSERT_NE(empty, nullptr);
    empty->RebuildAfterLoad();
    EXPECT_EQ(empty->GetSplitter(), nullptr);
    EXPECT_TRUE(empty->GetCells().empty());
    empty->DestroyWindow();
    page->DestroyWindow();
}

// Sends combined answers through the page's data entry point and checks that each mask bit reaches
// its own grid. The grids are found through the process-wide definitions, which the page fills
// when it is laid out and which must be empty again after it is destroyed.
TEST_F(MultiTest, RankingPageFeedsItsNineGridsAndStartsTheRefreshOnceForBit100)
{
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.key.type = 0x1101;
    page->ShowMultiChart(RUNTIME_CLASS(CVelGridTableSpe), kRankingPageCommand, &request, nullptr);
    ASSERT_EQ(page->GetMode(), kMultiRanking);
    EXPECT_EQ(GetRankingDefinitions()[0].grid->GetFixedRowCount(), 1) << "the title row";
    for (int i = 0; i < kRankingCount; ++i)
        ASSERT_NE(GetRankingDefinitions()[i].grid, nullptr) << i;
    std::vector<std::pair<StockKey, int32_t>> entries;
    const char* codes[] = {"600000", "600004", "600006"};
    // The first nine entries and the next nine name different stocks, so the first row of a grid
    // shows which run it was given.
    for (int i = 0; i < 18; ++i)
        entries.push_back({FixtureKey(0x1101, codes[i < 9 ? 0 : 1]), i});
    // The answer carries this sequence in its third byte. The checks on the grids below apply only
    // where answers are compared by sequence.
    const uint8_t sequence = AdvanceRequestSequence(0);
    auto packet = RankingAnswer(0x003, 9, sequence, entries);
    CommNotify notify = {};
    // The notification only points at the packet, so the vector must stay alive and unchanged
    // until OnCommData() returns.
    notify.size = sizeof notify;
    notify.event = 4;
    notify.subKind = 4;
    notify.total = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    // All nine entries of a run may be shown; a smaller count left by a request would cut the
    // rows.
    SetRankingVisibleRows(9);
    page->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
    if (IsAnswerSequenceChecked()) {
        EXPECT_EQ(GetRankingDefinitions()[0].grid->GetRowStock(1), Stock(0x1101, "600000"));
        // Bit order is not grid order: bit 0x002 belongs to definition 3, and bit 0x100 further
        // down to definition 8.
        EXPECT_EQ(GetRankingDefinitions()[3].grid->GetRowStock(1), Stock(0x1101, "600004"));
        // Neither bit 0x001 nor 0x002 starts the timer; it is still 0 until an answer with bit
        // 0x100 arrives.
        EXPECT_EQ(CViewMulti::GetRefreshTimer(), 0u);
        // A third bit needs a third run, so nine more entries are added: 3 * 9 = 27. With only 18
        // the splitter would drop the whole packet.
        auto withTotal = RankingAnswer(0x103, 9, sequence, [&] {
            auto more = entries;
            for (int i = 0; i < 9; ++i)
                more.push_back({FixtureKey(0x1101, "600006"), i});
            return more;
        }());
        notify.data = withTotal.data();
        notify.total = static_cast<int32_t>(withTotal.size());
        page->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
        EXPECT_NE(CViewMulti::GetRefreshTimer(), 0u);
        EXPECT_EQ(page->GetRefreshState(), 2);
        EXPECT_EQ(GetRankingDefinitions()[8].grid->GetRowStock(1), Stock(0x1101, "600006"));
    }
    // Truncated and mutated answers: nothing breaks.
    std::mt19937 random(26);
    // One byte is changed and the packet cut at a random length, then it goes through the whole
    // path of page, splitter and grids. Only survival is tested, so the results are not looked at.
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> p = packet;
        p[random() % p.size()] = static_cast<uint8_t>(random());
        p.resize(random() % (p.size() + 1));
        auto copy = std::make_unique<uint8_t[]>(p.size() + 1);
        std::memcpy(copy.get(), p.data(), p.size());
        notify.data = copy.get();
        // The announced size follows the cut, so the page is told truthfully how many bytes it may
        // read.
        notify.total = static_cast<int32_t>(p.size());
        page->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
    }
    CString title;
    page->GetTitleText(&title);
    // The 8 counts bytes: the four characters of the suffix take two bytes each in this encoding.
    // More than 8 means that a market name stands in front of it.
    ASSERT_GT(title.GetLength(), 8);
    EXPECT_EQ(title.Right(8), "综合排名");
    // Each grid's title: the page's market, then the ranking's name.
    EXPECT_EQ(GetRankingDefinitions()[0].grid->GetRankingTitle(), title.Left(title.GetLength() - 8) + "今日涨幅排名");
    EXPECT_TRUE(GetRankingDefinitions()[8].grid->IsTitleMode());
    page->DestroyWindow();
    // The timer is shared by the class, so the page has to stop it when it goes; a timer left
    // running would outlive its page.
    EXPECT_EQ(CViewMulti::GetRefreshTimer(), 0u);
    for (int i = 0; i < kRankingCount; ++i)
        EXPECT_EQ(GetRankingDefinitions()[i].grid, nullptr) << i;
}

// Both pages are alive together, and destroying the first must not touch the cells, list or
// position of the second.
TEST_F(MultiTest, TwoMultiPagesKeepTheirOwnCells)
{
    CViewMulti* first = MakeMulti(CRect(0, 0, 400, 300));
    CViewMulti* second = MakeMulti(CRect(0, 300, 400, 600));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ChartOpenRequest request;
    std::vector<StockEntry*> list = List(5);
    SetLayoutOption("2*2");
    first->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    second->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    first->DestroyWindow();
    ASSERT_EQ(second->GetCells().size(), 4u);
    EXPECT_EQ(SendKey(second, VK_NEXT), 1);
    // After PgDn the first index is 4, and position 4 of the five stocks is "600008".
    EXPECT_EQ(CellCode(second->GetCells()[0]), "600008");
    // A cell destroyed leaves the list.
    second->GetCells()[3]->DestroyWindow();
    EXPECT_EQ(second->GetCells().size(), 3u);
    second->DestroyWindow();
}

// The message carries the sender in WPARAM and the key record in LPARAM. The page acts only if the
// sender is one of its own cells, so a stray message cannot page it.
TEST_F(MultiTest, ParentKeysAreTakenOnlyFromThePagesOwnCells)
{
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    std::vector<StockEntry*> list = List(5);
    SetLayoutOption("2*2");
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    ASSERT_EQ(page->GetCells().size(), 4u);
    // The record is local, which works because SendMessage() returns only after the page has
    // handled it.
    const MSG record = MakeParentKeyRecord(VK_NEXT, 1, 0);
    // Another window names itself as the sender: refused, nothing moves.
    EXPECT_EQ(page->SendMessage(GetParentKeyMessage(), reinterpret_cast<WPARAM>(&host),
                                reinterpret_cast<LPARAM>(&record)),
              0);
    EXPECT_EQ(page->GetFirstIndex(), 0);
    // A cell's PgDn reaches the page through its key handler.
    page->GetCells()[1]->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_EQ(page->GetFirstIndex(), 4);
    page->DestroyWindow();
}

namespace {

// The multi-chart page frame: a frame whose active page is a multi page.
class MultiFrame : public CFrameWnd, public PageFrameHost {
public:
    MultiFrame() { Create(NULL, "multi frame", WS_POPUP, CRect(0, 0, 800, 600)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    CWnd* GetFrameFocusView() override { return focus; }
    void SetFrameFocusView(CView* view) override { focus = view; }
    CWnd* focus = nullptr;
    void ActivateFrame(int) override { ++activations; }
    // The base class deletes the frame after its window is destroyed. This frame lives on the
    // stack, so the override must stay empty.
    void PostNcDestroy() override {}
    CViewCutPage* active = nullptr;
    int activations = 0;
};

// The finders below are lambdas without captures, so they reach the frame through this global. It
// must be cleared before the frame leaves scope.
MultiFrame* g_multiFrame = nullptr;

// A multi page that records the keys its page-key handling gets.
class KeyRecordingMulti : public CViewMulti {
public:
    int OnPageKey(UINT nChar, UINT, UINT) override
    {
        pageKeys.push_back(nChar);
        return 1;
    }
    std::vector<UINT> pageKeys;
};

}  // namespace

// Runs the command from an ordinary page to the multi-chart frame, then from inside the multi
// page, then changes it to the ranking page. The activation count is followed through all of it to
// show when a frame is brought to the front.
TEST_F(MultiTest, MultiChartCommandLaysOutTheSourcePagesStocksInTheMultiFrame)
{
    SetLayoutOption("2*2");
    CViewMulti* source = MakeMulti();
    ASSERT_NE(source, nullptr);
    std::vector<StockKey> keys;
    for (StockEntry* s : List(5))
        keys.push_back(s->key);
    // The source page gives keys, not stock entries, so the stocks have to be looked up when the
    // command runs.
    source->SetStepStocks(keys);
    ChartOpenRequest request;
    request.openType = 96;
    request.key = FixtureKey(0x1101, "600007");
    source->SetOpenRequest(request);
    EXPECT_EQ(OpenMultiChartPage(source, kMultiStockCommand), 0) << "no multi-chart frame: nothing";

    MultiFrame frame;
    auto* multi = new KeyRecordingMulti;
    // Created directly and not with MakeMulti(), because it needs the recording class and the
    // frame as its parent.
    ASSERT_TRUE(multi->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, 0xE900, nullptr));
    multi->SetDataObject(&data);
    multi->OnInitialUpdate();
    frame.active = multi;
    g_multiFrame = &frame;
    // Answers only for the multi-chart page type; a search for any other type finds no frame.
    SetPageFrameOfTypeFinder([](int type) -> CFrameWnd* { return type == kMultiChartPageType ? g_multiFrame : nullptr; });
    EXPECT_EQ(OpenMultiChartPage(source, 26201), 0) << "only the two multi-chart commands";
    ASSERT_EQ(OpenMultiChartPage(source, kMultiStockCommand), 1);
    EXPECT_EQ(multi->GetMode(), kMultiStock);
    EXPECT_EQ(multi->GetListSize(), 5);
    // "600007" is at index 3 of the source's list. The cells then show the positions 3, 4, 0 and
    // 1, so the last one is "600004".
    EXPECT_EQ(multi->GetFirstIndex(), 3) << "the source page's stock comes first";
    ASSERT_EQ(multi->GetCells().size(), 4u);
    EXPECT_EQ(CellCode(multi->GetCells()[0]), "600007");
    EXPECT_EQ(CellCode(multi->GetCells()[3]), "600004") << "the list wraps";
    EXPECT_EQ(frame.activations, 1);
    EXPECT_EQ(frame.focus, multi->GetCells()[0]) << "the first cell takes the frame's keys";

    // With a focus view in the active frame: F8 is the page's key; F5 swaps every cell's chart.
    SetActivePageFrameFinder([] { return static_cast<CFrameWnd*>(g_multiFrame); });
    multi->OnKeyDown(VK_F8, 1, 0);
    EXPECT_EQ(multi->pageKeys, std::vector<UINT>{VK_F8});
    multi->OnKeyDown(VK_F5, 1, 0);
    for (CViewMulti* cell : multi->GetCells())
        EXPECT_EQ(cell->GetOpenRequest()->openType, 105) << "minute chart to day K-line";
    // F5 was handled by the multi page itself and did not reach OnPageKey(), so F8 is still the
    // only recorded key.
    EXPECT_EQ(multi->pageKeys.size(), 1u);
    SetActivePageFrameFinder(nullptr);

    // From the multi page itself: its own list, looked up again, survives the new layout.
    ASSERT_EQ(OpenMultiChartPage(multi->GetCells()[0], kMultiPeriodCommand), 1);
    EXPECT_EQ(multi->GetMode(), kMultiPeriods);
    EXPECT_EQ(multi->GetCells().size(), 8u);
    EXPECT_EQ(multi->GetListSize(), 5);
    EXPECT_EQ(CellCode(multi->GetCells()[7]), "600007");

    // A ranking request from any page rebuilds the multi page as nine ranking grids.
    ChartOpenRequest ranking;
    // openType 272 with this subType is what the test sends as a ranking request; only the market
    // word of the key is filled in.
    ranking.openType = 272;
    ranking.subType = 0x804A;
    ranking.key.type = 0x1101;
    EXPECT_EQ(source->OpenInRankingPage(ranking), 1);
    EXPECT_EQ(multi->GetMode(), kMultiRanking);
    // The nine grids are found through the definitions and are not listed as chart cells.
    EXPECT_TRUE(multi->GetCells().empty());
    int grids = 0;
    for (int i = 0; i < kRankingCount; ++i)
        grids += GetRankingDefinitions()[i].grid != nullptr;
    EXPECT_EQ(grids, kRankingCount);
    // Three so far: the multi-stock command, the multi-period command and the ranking request. The
    // two refused commands added nothing.
    EXPECT_EQ(frame.activations, 3);
    // On the ranking page itself it stays there (no other frame is activated).
    EXPECT_EQ(multi->OpenInRankingPage(ranking), 1);
    EXPECT_EQ(frame.activations, 3);

    // The finder goes first, then the global, then the windows, so no lookup can return a frame
    // that is being destroyed.
    SetPageFrameOfTypeFinder(nullptr);
    g_multiFrame = nullptr;
    multi->DestroyWindow();
    frame.DestroyWindow();
    source->DestroyWindow();
}

// F5 switches between minute chart and day K-line, F8 steps to the next period, and both act on
// all cells at once. In multi-period mode F5 is refused, since the periods are what that page
// shows.
TEST_F(MultiTest, F5AndF8SwitchEveryMultiStockCellButNotMultiPeriodCells)
{
    SetLayoutOption("1*2");
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    std::vector<StockEntry*> list = List(2);
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &list);
    ASSERT_EQ(page->GetCells().size(), 2u);
    EXPECT_EQ(SendKey(page, VK_F5), 1);
    for (CViewMulti* cell : page->GetCells()) {
        EXPECT_EQ(cell->GetOpenRequest()->openType, 105) << "minute chart to day K-line";
        EXPECT_EQ(cell->GetOpenRequest()->subType, 0x20006u);
    }
    EXPECT_EQ(SendKey(page, VK_F8), 1);
    // F8 adds one step: 0x20006 becomes 0x20007.
    EXPECT_EQ(page->GetCells()[1]->GetOpenRequest()->subType, 0x20007u) << "the next period";
    EXPECT_EQ(CellCode(page->GetCells()[1]), "600004") << "each cell keeps its stock";
    // From any K-line period F5 leads back to the minute chart, openType 96.
    EXPECT_EQ(SendKey(page, VK_F5), 1);
    EXPECT_EQ(page->GetCells()[0]->GetOpenRequest()->openType, 96);

    request.key = FixtureKey(0x1101, "600000");
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiPeriodCommand, &request, &list);
    EXPECT_EQ(SendKey(page, VK_F5), 0) << "the multi-period cells keep their periods";
    // The refused key must also have left the cells alone; cell 1 still has the first period of
    // its row.
    EXPECT_EQ(page->GetCells()[1]->GetOpenRequest()->subType, 0x10002u);
    SetLayoutOption("2*2");
    page->DestroyWindow();
}

namespace {
// Gives the scale bits of a cell's minute figure. A missing figure or painter gives all ones and
// not 0, because 0 is a valid result here: a middle column without a scale.
uint32_t AxisOf(CCutStockTrend* trend)
{
    auto* figure = dynamic_cast<CZqMinuteFigure*>(trend->mainFigure);
    return figure != nullptr && figure->GetPainter() != nullptr ? figure->GetPainter()->GetFlags() & kPainterAxisMask
                                                                : 0xFFFFFFFFu;
}

// A function-local static again, so the key handler, a lambda without captures, can add to it.
std::vector<std::pair<CString, UINT>>& HandedKeys()
{
    static std::vector<std::pair<CString, UINT>> keys;
    return keys;
}
}  // namespace

// Six cells show the same stock on six consecutive days. The real trend pane is installed because
// the day and the scales are read from the pane and its painter, not just from the request.
TEST_F(MultiTest, MultiDayCellsShowConsecutiveDaysWithOuterScalesAndFollowTheWizard)
{
    InstallStockTrendPane();
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    request.key = FixtureKey(0x1101, "600000");
    // In multi-stock mode an empty list would leave nothing to show; here the stock comes from the
    // request's key, so the fill goes on.
    const std::vector<StockEntry*> none;
    page->ShowLayout(kMultiDays, 2, 3, &request, &none);
    ASSERT_EQ(page->GetMode(), kMultiDays);
    ASSERT_EQ(page->GetCells().size(), 6u) << "an empty list does not end a multi-day fill";
    CString title;
    page->GetTitleText(&title);
    EXPECT_EQ(title, "多分时组合");
    EXPECT_EQ(page->GetDaysTitle(), "浦发银行--多日分时走势图");
    // Indexed by column, k % 3: the left column has its scale on the left, the right one on the
    // right, and the middle one has none.
    const uint32_t axis[] = {kPainterAxisLeft, 0, kPainterAxisRight};
    for (int k = 0; k < 6; ++k) {
        CViewMulti* cell = page->GetCells()[static_cast<size_t>(k)];
        EXPECT_EQ(cell->GetHistoryDay(), k - 5) << "top left -5 ... bottom right the latest day";
        EXPECT_EQ(cell->GetDisplayMode(), 2);
        auto* trend = dynamic_cast<CCutStockTrend*>(cell->GetActivePane());
        ASSERT_NE(trend, nullptr) << k;
        EXPECT_NE(trend->style & kTrendPastDay, 0u) << k;
        // Copied to a local first, because EXPECT_EQ takes its arguments by reference and a packed
        // field cannot be bound to one.
        const int32_t date = trend->dayRecord.date;  // a packed field
        EXPECT_EQ(date, k - 5) << k;
        EXPECT_EQ(AxisOf(trend), axis[k % 3]) << k;
        EXPECT_EQ(CellCode(cell), "600000");
    }
    // The splitter sits below the title strip.
    CRect strip;
    page->GetSplitter()->GetWindowRect(&strip);
    // GetWindowRect() gives screen coordinates; they are turned into the page's own before the top
    // is compared with the title height.
    page->ScreenToClient(&strip);
    EXPECT_EQ(strip.top, page->GetTitleHeight());

    // The keyboard wizard's stock: every cell shows it and keeps its day; the page takes it.
    DragStockInfo wizard;
    wizard.SetText("600004");
    SetKeyboardWizardRecord(&wizard);
    // The key goes to one cell, yet all six must change: the cell passes the wizard's stock up to
    // the page, which spreads it.
    page->GetCells()[4]->OnKeyDown('6', kWizardKeyRepeat, 0);
    for (int k = 0; k < 6; ++k) {
        CViewMulti* cell = page->GetCells()[static_cast<size_t>(k)];
        EXPECT_EQ(CellCode(cell), "600004") << k;
        auto* trend = dynamic_cast<CCutStockTrend*>(cell->GetActivePane());
        ASSERT_NE(trend, nullptr) << k;
        const int32_t date = trend->dayRecord.date;  // a packed field
        // Changing the stock reopens the charts, so day and scales are checked again; they belong
        // to the cell's place and not to the stock.
        EXPECT_EQ(date, k - 5) << k;
        EXPECT_EQ(AxisOf(trend), axis[k % 3]) << k;
    }
    // The page's own request follows as well, since the title and the keys handed on are taken
    // from the page's stock.
    EXPECT_EQ(page->GetOpenRequest()->key.GetCode(), "600004");
    EXPECT_EQ(page->GetDaysTitle(), "白云机场--多日分时走势图");
    // Two typed characters are the wizard's own: nothing changes.
    wizard.SetText("60");
    page->OnKeyDown('0', kWizardKeyRepeat, 0);
    EXPECT_EQ(CellCode(page->GetCells()[0]), "600004");

    // F3, F4, F5 go to the default chart page with the page's stock.
    HandedKeys().clear();
    // The handler notes an empty code for a null stock, so a missing stock would show as a failed
    // comparison and not as a crash.
    SetMultiChartKeyHandler([](const StockEntry* stock, UINT key, LPARAM) {
        HandedKeys().push_back({stock != nullptr ? stock->GetCode() : CString(), key});
    });
    page->OnKeyDown(VK_F4, 1, 0);
    SetMultiChartKeyHandler(nullptr);
    ASSERT_EQ(HandedKeys().size(), 1u);
    EXPECT_EQ(HandedKeys()[0], std::make_pair(CString("600004"), static_cast<UINT>(VK_F4)));
    // The wizard record stayed set during the key test and points at a local, so it is withdrawn
    // before the function ends.
    SetKeyboardWizardRecord(nullptr);
    page->DestroyWindow();
}

// The request arrives as openType 96, but the mode decides: the cells and the page's own request
// are all turned into kOpen132Type, with the stock kept.
TEST_F(MultiTest, AnOpenType132PageOpensThePagesRequestInEveryCell)
{
    CViewMulti* page = MakeMulti();
    ASSERT_NE(page, nullptr);
    ChartOpenRequest request;
    request.openType = 96;
    request.key = FixtureKey(0x1101, "600006");
    // Sizes passed directly are limited like those of the option: 0 rows become 1 and 7 columns
    // become 4, read below as 14.
    page->ShowLayout(kMultiOpen132, 0, 7, &request, nullptr);
    ASSERT_EQ(page->GetMode(), kMultiOpen132);
    ASSERT_NE(page->GetSplitter(), nullptr);
    EXPECT_EQ(page->GetSplitter()->GetRowCount() * 10 + page->GetSplitter()->GetColumnCount(), 14) << "clamped to 1-4";
    ASSERT_EQ(page->GetCells().size(), 4u);
    for (CViewMulti* cell : page->GetCells()) {
        EXPECT_EQ(cell->GetOpenRequest()->openType, kOpen132Type);
        EXPECT_EQ(CellCode(cell), "600006");
    }
    EXPECT_EQ(page->GetOpenRequest()->openType, kOpen132Type);
    // No stock list is built in this mode, so there is nothing to page through.
    EXPECT_EQ(page->GetListSize(), 0);
    page->DestroyWindow();
}

// Both modes must come back with the same grid, stock and chart type after saving, loading and
// rebuilding, and the multi-day page with the day of each cell too.
TEST_F(MultiTest, SavedMultiDayAndOpenType132PagesComeBackBuilt)
{
    InstallStockTrendPane();
    // The option agrees with the 2 by 3 passed to ShowLayout(), so the rebuilt page has six cells
    // whether its size comes from the saved form or from the option.
    SetLayoutOption("2*3");
    for (const int mode : {kMultiDays, kMultiOpen132}) {
        CViewMulti* page = MakeMulti();
        ASSERT_NE(page, nullptr);
        ChartOpenRequest request;
        request.openType = 96;
        request.key = FixtureKey(0x1101, "600007");
        page->ShowLayout(mode, 2, 3, &request, nullptr);
        ASSERT_EQ(page->GetCells().size(), 6u) << mode;
        CViewMulti* loaded = SavedAndLoaded(page);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetMode(), mode);
        loaded->RebuildAfterLoad();
        ASSERT_NE(loaded->GetSplitter(), nullptr) << mode;
        EXPECT_EQ(loaded->GetSplitter()->GetRowCount() * 10 + loaded->GetSplitter()->GetColumnCount(), 23) << mode;
        ASSERT_EQ(loaded->GetCells().size(), 6u) << mode;
        for (size_t k = 0; k < 6; ++k) {
            CViewMulti* cell = loaded->GetCells()[k];
            EXPECT_EQ(CellCode(cell), "600007") << mode << " cell " << k;
            EXPECT_EQ(cell->GetOpenRequest()->openType, mode == kMultiDays ? 96 : kOpen132Type) << mode;
            if (mode == kMultiDays) {
                // The cast comes before the subtraction: k is unsigned, and k - 5 would wrap to a
                // huge number for the first five cells.
                EXPECT_EQ(cell->GetHistoryDay(), static_cast<int>(k) - 5);
            }
        }
        loaded->DestroyWindow();
        page->DestroyWindow();
    }
    SetLayoutOption("2*2");
}
