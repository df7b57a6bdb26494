/*
 * Feeds hand-built quote answers to the stock info table and compares the text of its cells.
 * ShareQuote lays the numbers out as packet bytes, Update wraps them in a completed notice for
 * OnUpdate, and Cell reads back what the table would show. Cells are numbered down the left half
 * and then down the right, so the right neighbour of cell i is i + rowsPerGroup. The fixture
 * redirects the module folder before any table exists and restores it afterwards, because a pushed
 * quote writes a snapshot file.
 */
#include <cstring>
#include <random>
#include <string>
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/MoneyFlowSnapshot.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

std::vector<std::string> Labels(const CDrawRTable& table)
{
    std::vector<std::string> out;
    for (const auto& row : table.rowDefs)
        out.push_back(row->label);
    return out;
}

// Indexes of the rows with a separator line after them.
std::vector<int> Lines(const CDrawRTable& table)
{
    std::vector<int> out;
    for (size_t i = 0; i < table.rowDefs.size(); ++i)
        if (table.rowDefs[i]->separatorPenStyle != kLineNoSeparator)
            out.push_back(static_cast<int>(i));
    return out;
}

// A 0x0201 answer for a share: quote block at +212, common part at +28.
struct ShareQuote {
    // Prices are raw integers; with the share's price unit of 1000, 10500 is shown as 10.50.
    int32_t open = 0, high = 0, low = 0, last = 0;
    uint32_t total = 0;
    float amount = 0;
    // Index 0 is the level nearest the market: bids[0] appears as 买① and asks[4] as 卖⑤.
    int32_t bids[5] = {}, bidVolumes[5] = {}, asks[5] = {}, askVolumes[5] = {};
    int32_t current = 0, outer = 0, inner = 0, fundTotal = 0, extra = 0;
    uint16_t minute = 0;

    std::vector<uint8_t> Answer(const StockKey& key, uint8_t sequence) const
    {
        // A 20-byte header, the entry key at 20, the common part at 28 and a quote block of 112
        // bytes at 212 make 324 bytes. Fields not written below stay zero.
        std::vector<uint8_t> p(212 + 112, 0);
        PutValue<uint16_t>(p.data(), 0, 0x0201);
        p[2] = sequence;
        PutValue<StockKey>(p.data(), 8, key);
        PutValue<uint16_t>(p.data(), 16, 1);
        PutValue<StockKey>(p.data(), 20, key);
        uint8_t* c = p.data() + 28;
        PutValue<uint16_t>(c, 0, minute);
        PutValue<int32_t>(c, 4, current);
        PutValue<int32_t>(c, 8, outer);
        PutValue<int32_t>(c, 12, inner);
        PutValue<int32_t>(c, 16, fundTotal);
        uint8_t* q = p.data() + 212;
        const int32_t prices[] = {open, high, low, last};
        for (int i = 0; i < 4; ++i)
            PutValue<int32_t>(q, 4 * i, prices[i]);
        PutValue<uint32_t>(q, 16, total);
        PutValue<float>(q, 20, amount);
        // Price and volume pairs take 8 bytes each: bids run from 24 to 63 and asks follow
        // directly from 64 to 103. The word at 104 stays zero before extra at 108.
        for (int k = 0; k < 5; ++k) {
            PutValue<int32_t>(q, 24 + 8 * k, bids[k]);
            PutValue<int32_t>(q, 28 + 8 * k, bidVolumes[k]);
            PutValue<int32_t>(q, 64 + 8 * k, asks[k]);
            PutValue<int32_t>(q, 68 + 8 * k, askVolumes[k]);
        }
        PutValue<int32_t>(q, 108, extra);
        return p;
    }
};

class StockInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        // Kept for the whole test, because ShareQuote::Answer puts it in byte 2 of each answer.
        sequence = AdvanceRequestSequence(1);
        // Snapshots go to a folder of the test's own, and no message box stops it.
        saved = GetModuleFolder();
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        folder = CString(temp) + "qp_stockinfo\\";
        ::CreateDirectoryA(folder, nullptr);
        // The previous folder has to be read before this call, or TearDown would have nothing to
        // restore.
        SetModuleFolder(folder);
        SetSnapshotMessage([](const char*) {});
        const StockKey key = FixtureKey(0x1101, "600000");
        share = FindStockOrDefault(&key, false);
        ASSERT_NE(nullptr, share);
    }
    void TearDown() override
    {
        // The host is declared before the data object and so outlives it; the link is cut while
        // both still exist.
        host.SetDataObject(nullptr);
        SetSnapshotMessage(nullptr);
        SetModuleFolder(saved);
    }
    std::unique_ptr<CDrawRStockInfo> Make(int kind, StockEntry* stock)
    {
        auto table = std::make_unique<CDrawRStockInfo>(nullptr, kind);
        table->SetHost(&host);
        // An EXPECT is used because a googletest ASSERT returns without a value and would not
        // compile in a function that returns the table.
        EXPECT_EQ(1, table->BuildRows(&host));
        table->SetStocks(stock, 1, &host);
        table->filledRows = static_cast<int>(table->rowDefs.size());
        return table;
    }
    bool Update(CDrawRTable& table, const std::vector<uint8_t>& packet)
    {
        CommNotify n{};
        n.subKind = kCommComplete;
        n.total = static_cast<int32_t>(packet.size());
        // The notice just points into the packet, which therefore has to stay alive through the
        // OnUpdate call.
        n.data = packet.data();
        return table.OnUpdate(&n, &host) != 0;
    }
    CString Cell(const CDrawRTable& table, int index)
    {
        CString text;
        table.GetCellText(index, text);
        return text;
    }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
    StockEntry* share = nullptr;
    CString saved;
    CString folder;
};

TEST_F(StockInfo, EachKindHasItsRowsAndSeparators)
{
    const std::vector<std::string> left = {"委比", "卖⑤", "卖④", "卖③", "卖②", "卖①", "买①", "买②", "买③",
                                           "买④", "买⑤", "成交", "涨跌", "幅度", "总手"};
    // The ten volume cells beside the ask and bid prices have empty labels.
    const std::vector<std::string> volumes(10, "");
    struct Case {
        int kind;
        std::vector<std::string> leftTail, rightTail;
        std::vector<int> lines;  // with the display option of mask 4 off
    };
    const Case cases[] = {
        {kStockInfoStock, {"换手", "现手", "外盘"}, {" 总额", " 内盘"}, {0, 5, 10, 16, 17, 18, 23, 28, 34, 35}},
        {kStockInfoBond, {"换手", "利息"}, {" 全价"}, {0, 5, 10, 15, 17, 22, 27, 32}},
        {kStockInfoFund, {"净值", "外盘", "累计净值"}, {" 内盘", " "}, {0, 5, 10, 15, 16, 18, 23, 28, 33, 34}},
    };
    for (const Case& c : cases) {
        auto table = Make(c.kind, share);
        // For a stock the left half has 15 + 3 = 18 rows and the right half 1 + 10 + 5 + 2 = 18,
        // so rowsPerGroup is 18. Separator indexes count through both halves: 5 follows 卖① on the
        // left, and 23 is its counterpart on the right, 18 + 5.
        std::vector<std::string> expected = left;
        expected.insert(expected.end(), c.leftTail.begin(), c.leftTail.end());
        expected.push_back(" 委差");
        expected.insert(expected.end(), volumes.begin(), volumes.end());
        for (const char* label : {" 均价", " 开盘", " 最高", " 最低", " 量比"})
            expected.push_back(label);
        expected.insert(expected.end(), c.rightTail.begin(), c.rightTail.end());
        EXPECT_EQ(expected, Labels(*table)) << c.kind;
        EXPECT_EQ(static_cast<int>(expected.size() / 2), table->rowsPerGroup);
        EXPECT_EQ(c.lines, Lines(*table)) << c.kind;
        // This compares addresses, so the row must point at kTableBlack itself; another black
        // would fail.
        EXPECT_EQ(&kTableBlack, table->rowDefs[5]->rowSeparatorColor);
        EXPECT_EQ("[个股-右小图基本信息]", table->GetName());
    }
}

TEST_F(StockInfo, TheQuoteFillsTheCellsOfTheCases)
{
    auto table = Make(kStockInfoStock, share);  // previous close 10000, price unit 1000
    ShareQuote q;
    q.last = 10500, q.open = 10100, q.high = 10600, q.low = 9900;
    // Bids run down from 10400 to 10360 and asks up from 10500 to 10540. The table lists asks from
    // the fifth down to the first, so cell 1 shows asks[4], 10.54, and cell 6 shows bids[0],
    // 10.40.
    for (int k = 0; k < 5; ++k) {
        q.bids[k] = 10400 - 10 * k;
        q.asks[k] = 10500 + 10 * k;
        // Volumes are in shares and a lot is 100: five bids of 6000 make 300 lots and five asks of
        // 2000 make 100. The difference is 200 lots and the ratio 200 / 400, or 50 percent.
        q.bidVolumes[k] = 6000;
        q.askVolumes[k] = 2000;
    }
    // 2000000 shares are 20000 lots, shown as 2.00万 because 万 is ten thousand. The 900000 of outer
    // are 9000 lots and stay below that step, and an amount of 5.0e8 is 5.00亿, 亿 being a hundred
    // million.
    q.total = 2000000;
    q.current = 300;
    q.outer = 900000;
    q.amount = 5.0e8f;
    ASSERT_TRUE(Update(*table, q.Answer(share->key, sequence)));
    // With 18 rows per half, h + 1 is the volume beside 卖⑤ and h + 16 is 总额, after 委差, ten volumes
    // and five price rows.
    const int h = table->rowsPerGroup;
    EXPECT_STREQ("+50.00%", Cell(*table, 0));   // 委比 of 300 bids and 100 asks
    EXPECT_STREQ("+200", Cell(*table, h));      // 委差 over W
    EXPECT_STREQ("+10.54", Cell(*table, 1));    // 卖⑤
    EXPECT_STREQ("+10.40", Cell(*table, 6));    // 买①
    EXPECT_STREQ("+10.50", Cell(*table, 11));   // 成交
    EXPECT_STREQ("+0.50", Cell(*table, 12));    // 涨跌
    EXPECT_STREQ("+5.00%", Cell(*table, 13));   // 幅度
    EXPECT_STREQ(" 2.00万", Cell(*table, 14));  // 总手: 20000 lots
    EXPECT_STREQ(kNoValueText, Cell(*table, 15));  // 换手 without financial data
    EXPECT_STREQ("+3", Cell(*table, 16));       // 现手
    EXPECT_STREQ(" 9000", Cell(*table, 17));    // 外盘: 9000 lots
    EXPECT_STREQ("+20", Cell(*table, h + 1));   // ask volume 5
    EXPECT_STREQ(" 5.00亿", Cell(*table, h + 16));

    // The opening auction: bid 1 equal to ask 1 is the price; no last price, no change.
    q.last = 0;
    q.bids[0] = q.asks[0] = 10300;
    // Each bid volume is made equal to its ask volume, so the two sides cancel and the ratio cell
    // shows the no-value text instead of zero.
    q.bidVolumes[0] = q.askVolumes[0];
    for (int k = 1; k < 5; ++k)
        q.bidVolumes[k] = q.askVolumes[k];
    ASSERT_TRUE(Update(*table, q.Answer(share->key, sequence)));
    EXPECT_STREQ("+10.30", Cell(*table, 11));
    EXPECT_STREQ(kNoValueText, Cell(*table, 0));  // equal sides
    ShareQuote none = q;
    // Bid 10200 no longer meets ask 10300, so neither a last price nor an auction price exists to
    // measure a change from.
    none.bids[0] = 10200;
    ASSERT_TRUE(Update(*table, none.Answer(share->key, sequence)));
    EXPECT_STREQ(kNoValueText, Cell(*table, 12));
    EXPECT_STREQ(kNoValueText, Cell(*table, 13));
}

TEST_F(StockInfo, AFundShowsItsAccumulatedValueAndABlankLastRow)
{
    const StockKey key = FixtureKey(0x1104, "500001");
    StockEntry* fund = FindStockOrDefault(&key, false);
    ASSERT_NE(nullptr, fund);
    auto table = Make(kStockInfoFund, fund);
    ShareQuote q;
    q.last = 1000;
    // Both fund values are scaled by 10000, unlike the share's prices: 23456 is 2.3456, shown as
    // 2.35, and 12300 is 1.23.
    q.fundTotal = 23456;
    q.extra = 12300;
    ASSERT_TRUE(Update(*table, q.Answer(fund->key, sequence)));
    EXPECT_STREQ("+2.35", Cell(*table, 17));  // 累计净值
    EXPECT_STREQ("+1.23", Cell(*table, 15));  // 净值
    EXPECT_STREQ(" ", Cell(*table, table->CellCount() - 1));
}

TEST_F(StockInfo, APushedQuoteRefreshesTheMoneyFlowSnapshot)
{
    ::DeleteFileA(GetMoneyFlowSnapshotPath());

    auto table = Make(kStockInfoStock, share);
    ShareQuote q;
    q.last = 10100;
    const std::vector<uint8_t> answer = q.Answer(share->key, sequence);
    // The pushed form has the same 304-byte entry after its header, so bytes 20 to 323 can be
    // copied from an ordinary answer. The header gets just a type and a count, leaving the entry's
    // key to name the stock.
    std::vector<uint8_t> push(20 + 304, 0);
    PutValue<uint16_t>(push.data(), 0, 0x0A01);
    PutValue<int32_t>(push.data(), 16, 1);
    std::memcpy(push.data() + 20, answer.data() + 20, 304);
    PutValue<int32_t>(push.data(), 20 + 68, 77);  // class 0 count B
    ASSERT_TRUE(Update(*table, push));
    EXPECT_STREQ("+10.10", Cell(*table, 11));
    // Any earlier snapshot was deleted at the start, so a file that opens here was written by this
    // push.
    const HANDLE file = ::CreateFileA(GetMoneyFlowSnapshotPath(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // The buffer is larger than the expected 156 bytes so that a longer file shows up in the count
    // read.
    uint8_t bytes[200];
    DWORD read = 0;
    ::ReadFile(file, bytes, sizeof bytes, &read, nullptr);
    ::CloseHandle(file);
    EXPECT_EQ(156u, read);
    EXPECT_EQ(77, ValueAt<int32_t>(bytes, 10));
}

TEST_F(StockInfo, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    auto table = Make(kStockInfoStock, share);
    ShareQuote q;
    q.last = 10100;
    q.total = 1000;
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t type : {0x0A01, 0x0201, 0x0301, 0x0305, 0x0304, 0x0309}) {
        std::vector<uint8_t> p = q.Answer(share->key, sequence);
        // All six types reuse one body. For some the fields are not where their reader expects
        // them, which is acceptable because no cell text is checked here.
        PutValue<uint16_t>(p.data(), 0, type);
        if (type == 0x0A01)
            PutValue<int32_t>(p.data(), 16, 1);
        seeds.push_back(p);
    }
    std::mt19937 random(104);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        for (int k = 0; k < 4; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // Lengths run from 20 to the full 324, since random() % 305 gives 0 to 304. The header may
        // be damaged but is never cut.
        const size_t length = 20 + random() % (bytes.size() - 19);
        if (random() % 2 == 0)
            table->AddStyle(kTableHistoryMode);
        else
            table->ClearStyle(kTableHistoryMode);
        const uint8_t* placed = guard.Place(bytes.data(), length);
        CommNotify n{};
        n.subKind = kCommComplete;
        n.total = static_cast<int32_t>(length);
        n.data = placed;
        // The result is ignored because taking and refusing are both acceptable; a read past the
        // end would fault on the guard page.
        table->OnUpdate(&n, &host);
    }
    // Two halves of 18 rows: no answer may add or drop any.
    EXPECT_EQ(36, table->CellCount());
}

}  // namespace

// A panel whose host window is hidden takes the quote into its cells but asks no repaint;
// once the window shows, the next quote repaints it.
TEST_F(StockInfo, AHiddenHostsPanelFillsItsCellsWithoutARepaint)
{
    class WindowHost : public PlainHost {
    public:
        WindowHost()
        {
            // The style lacks WS_VISIBLE, so the window really exists but stays hidden until
            // ShowWindow.
            window = ::CreateWindowExA(0, "STATIC", "hidden host", WS_POPUP, 0, 0, 300, 500, NULL, NULL,
                                       ::GetModuleHandleA(nullptr), nullptr);
        }
        ~WindowHost() override { ::DestroyWindow(window); }
        HWND GetHostWindow() const override { return window; }
        HWND window = NULL;
    } hidden;
    hidden.SetDataObject(host.GetDataObject());
    auto table = std::make_unique<CDrawRStockInfo>(nullptr, kStockInfoStock);
    table->SetHost(&hidden);
    ASSERT_EQ(1, table->BuildRows(&hidden));
    table->SetStocks(share, 1, &hidden);
    ShareQuote q;
    q.last = 10500;
    CommNotify n{};
    n.subKind = kCommComplete;
    std::vector<uint8_t> packet = q.Answer(share->key, sequence);
    n.total = static_cast<int32_t>(packet.size());
    n.data = packet.data();
    // Drops any repaint recorded during setup, so that the list reflects the answer alone.
    hidden.redraws.clear();
    EXPECT_EQ(1, table->OnUpdate(&n, &hidden));
    EXPECT_STREQ("+10.50", Cell(*table, 11));
    EXPECT_TRUE(hidden.redraws.empty());

    ::ShowWindow(hidden.window, SW_SHOWNA);
    q.last = 10600;
    packet = q.Answer(share->key, sequence);
    // The assignment may have moved the packet's buffer, so the pointer is taken again. The length
    // is the same for each ShareQuote answer, so n.total still holds.
    n.data = packet.data();
    EXPECT_EQ(1, table->OnUpdate(&n, &hidden));
    EXPECT_STREQ("+10.60", Cell(*table, 11));
    EXPECT_FALSE(hidden.redraws.empty());
    hidden.SetDataObject(nullptr);
}
