// 系统选股 as a real window over a recording frame: the tabs of condition.ini, the condition
// requests' bytes, the rows of a 0x0408 answer, their quote request, the quote answers and
// pushes that fill them, and packets that lie about their lengths.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/NoValueText.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/OrnDlgSrvCondition.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Takes the place of the program's frame and keeps what the dialog sends, registers and opens, in
// call order. Entry i of requests and entry i of kinds belong to the same call.
class RecordingFrame : public ToolFrameStandIn {
public:
    void SendRequestToServer(const void* packet, int length, uint32_t, int serverKind) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
    }
    void AddNotifyWindow(CWnd* pWnd) override { notified.push_back(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { removed.push_back(pWnd); }
    // The request form of the report tables: type, sequence, requester, count, the keys.
    uint8_t* BuildQuoteListRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence, uint32_t requester,
                                   int* pLength) override
    {
        quoteStocks.push_back(stocks);
        // A header of 20 bytes and 8 bytes a key: two stocks make 36 bytes.
        const int size = 20 + 8 * static_cast<int>(stocks.size());
        // The () zeroes the buffer, so header bytes not set below equal those of the zero-filled
        // request a test builds. The array passes to the caller with its size in *pLength; the
        // frame keeps no pointer to it.
        auto* p = new uint8_t[size]();
        // Low byte first: 0x01, 0x02 is the type 0x0201 that the answers carry too.
        p[0] = 0x01;
        p[1] = 0x02;
        p[2] = sequence;
        std::memcpy(p + 4, &requester, 4);
        const auto count = static_cast<uint16_t>(stocks.size());
        std::memcpy(p + 16, &count, 2);
        for (size_t i = 0; i < stocks.size(); ++i)
            std::memcpy(p + 20 + 8 * i, &stocks[i]->key, 8);
        *pLength = size;
        return p;
    }
    void OpenStockChart(const StockEntry* pStock, bool bTechnical) override
    {
        opened.emplace_back(pStock, bTechnical);
    }
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> kinds;
    std::vector<CWnd*> notified, removed;
    std::vector<std::vector<const StockEntry*>> quoteStocks;
    std::vector<std::pair<const StockEntry*, bool>> opened;
};

// A global because the sender is a plain function and can carry no state; SetUp empties it, so a
// test counts its own batches.
std::vector<std::vector<uint8_t>> g_composites;
void RecordComposite(const void* composite, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(composite);
    g_composites.emplace_back(bytes, bytes + length);
}

// Finds needle as one unbroken run of bytes. A batch may hold more than the request, so a test for
// equality would be too strict.
bool Contains(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// Sections become tabs, keys conditions and values descriptions. Three cases are built in: 说明 gets
// no tab, 空条件 has no value, and 其他 gives a second tab to change to.
constexpr char kConditions[] =
    "[说明]\r\n总述=服务器选股说明\r\n"
    "[演示选股]\r\n今日涨幅大于3%=涨幅超过三个百分点\r\n空条件=\r\n成交额前十=成交额最大\r\n"
    "[其他]\r\n放量=量比大于二\r\n";

// Written out byte by byte, apart from BuildConditionRequest, so that the two can be held against
// each other. The name takes bytes 24 to 55 at most and the rest stays zero.
std::vector<uint8_t> ConditionRequestBytes(const char* name, uint32_t requester, uint8_t sequence)
{
    std::vector<uint8_t> bytes(64, 0);
    bytes[0] = 0x08;
    bytes[1] = 0x04;
    bytes[2] = sequence;
    std::memcpy(&bytes[4], &requester, 4);
    bytes[16] = 64;
    std::memcpy(&bytes[24], name, std::min<size_t>(std::strlen(name), 32));
    return bytes;
}

// The 0x0408 answer: the length 4 + 8n at 48, the block mark at 52, the keys from 56.
std::vector<uint8_t> ConditionAnswer(uint32_t requester, const std::vector<StockKey>& keys)
{
    std::vector<uint8_t> bytes(56 + 8 * keys.size(), 0);
    bytes[0] = 0x08;
    bytes[1] = 0x04;
    // Adding 0 reads the current sequence number without moving it on, so the answer belongs to
    // the latest request; a later advance makes it stale.
    bytes[2] = AdvanceRequestSequence(0);
    std::memcpy(&bytes[4], &requester, 4);
    // Counts the mark and the keys but not itself: two keys give 20 in a packet of 72 bytes, and
    // no keys give 4.
    const int32_t length = static_cast<int32_t>(4 + 8 * keys.size());
    std::memcpy(&bytes[48], &length, 4);
    const int32_t mark = 888;
    std::memcpy(&bytes[52], &mark, 4);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(&bytes[56 + 8 * i], &keys[i], 8);
    return bytes;
}

// Prices as the packets carry them, in thousandths for the markets used here: 10500 is shown as
// 10.50.
struct Quote {
    StockKey key;
    int32_t open, current;
};

// Quote records of the 0x0201 form: 192 common bytes from the key, then the domestic part
// of 112 bytes, its open at 192 and its price at 204.
std::vector<uint8_t> QuoteAnswer(uint16_t type, uint32_t requester, uint8_t sequence, const std::vector<Quote>& quotes)
{
    // The count is 32 bits wide here and 16 in IndexPush. Records of 304 bytes follow the 20-byte
    // header, so the second one starts at 324.
    std::vector<uint8_t> bytes(20, 0);
    std::memcpy(&bytes[0], &type, 2);
    bytes[2] = sequence;
    std::memcpy(&bytes[4], &requester, 4);
    const uint32_t count = static_cast<uint32_t>(quotes.size());
    std::memcpy(&bytes[16], &count, 4);
    for (const Quote& q : quotes) {
        std::vector<uint8_t> record(192 + 112, 0);
        std::memcpy(&record[0], &q.key, 8);
        std::memcpy(&record[192], &q.open, 4);
        std::memcpy(&record[204], &q.current, 4);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// The index push: 16-bit count at 16, 32-byte entries from 20 (key, price at 8).
std::vector<uint8_t> IndexPush(const std::vector<std::pair<StockKey, int32_t>>& entries)
{
    std::vector<uint8_t> bytes(20 + 32 * entries.size(), 0);
    bytes[0] = 0x02;
    bytes[1] = 0x0A;
    const auto count = static_cast<uint16_t>(entries.size());
    std::memcpy(&bytes[16], &count, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(&bytes[20 + 32 * i], &entries[i].first, 8);
        std::memcpy(&bytes[28 + 32 * i], &entries[i].second, 4);
    }
    return bytes;
}

// The bytes at the very end of a readable page, with no access after it: a read past the
// packet faults.
class GuardedPacket {
public:
    explicit GuardedPacket(const std::vector<uint8_t>& bytes)
    {
        // The pages the bytes need, rounded up, plus one to close. 628 bytes take 1 + 1 pages and
        // start at offset 4096 - 628 = 3468, so their last byte touches the closed page; exactly
        // 4096 bytes still take one data page.
        const size_t pages = (bytes.size() + 4095) / 4096 + 1;
        base_ = static_cast<uint8_t*>(::VirtualAlloc(nullptr, pages * 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base_ + (pages - 1) * 4096, 4096, PAGE_NOACCESS, &old);
        data_ = base_ + (pages - 1) * 4096 - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    // MEM_RELEASE wants size 0 and the address VirtualAlloc returned, which is why base_ is kept
    // beside data_.
    ~GuardedPacket() { ::VirtualFree(base_, 0, MEM_RELEASE); }
    // A copy would release the same pages a second time.
    GuardedPacket(const GuardedPacket&) = delete;
    GuardedPacket& operator=(const GuardedPacket&) = delete;
    const uint8_t* data() const { return data_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
};

// The dialog writes its address into the dialog member and clears it when destroyed. Tests work on
// it from outside, by window messages and packets, and read its controls and the recording frame.
class ServerScreening : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last number of a stock is the base for sign and percentage: 10000 for 600000, so a
        // price of 10500 shows as +10.50 and +5.00%.
        RegisterMarketInfo(BuildMarket(0x1100, 20090305,
            {{"指数", 0x1100, 1000, 2, {{"1A0001", "上证指数", "SZZS", 3000000}}},
             {"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}}}}));
        RegisterMarketInfo(BuildMarket(0x1200, 20090305, {{"A股", 0x1201, 1000, 2, {{"000001", "深发展A", "SFZA", 8000}}}}));
        file = folder.File("condition.ini");
        MarketTempFolder::WriteBytes(file, kConditions);
        frameWindow = ::CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        // A window handle here means an active page frame; tests set NULL to have none.
        frame.frame = frameWindow;
        g_composites.clear();
        previousSender = GetDataRequestSender();
        SetDataRequestSender(RecordComposite);
    }
    // The order counts: the dialog goes first, then what is still queued is flushed while
    // RecordComposite is the sender, and after that the earlier sender returns and the markets go.
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->DestroyWindow();
        FlushPendingRequests();
        SetDataRequestSender(previousSender);
        ::DestroyWindow(frameWindow);
        RemoveMarketInfo(0x1100);
        RemoveMarketInfo(0x1200);
    }

    void Open()
    {
        new OrnDlgSrvCondition(nullptr, &dialog, file.c_str());
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetSafeHwnd(), (HWND)NULL);
    }
    HWND Item(int id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
    std::string Text(int id) const
    {
        char text[512] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        for (int i = 0; i < TabCtrl_GetItemCount(Item(kSrvConditionTabs)); ++i) {
            char text[128] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            TabCtrl_GetItem(Item(kSrvConditionTabs), i, &item);
            tabs.push_back(text);
        }
        return tabs;
    }
    // Joins the columns of a row with "|". An empty cell keeps its bar, so a row without a quote
    // reads "600000|浦发银行|" over three columns.
    std::vector<std::string> Rows(int id, int columns) const
    {
        std::vector<std::string> rows;
        const HWND list = Item(id);
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            std::string row;
            for (int c = 0; c < columns; ++c) {
                char text[64] = {};
                ListView_GetItemText(list, i, c, text, sizeof text);
                row += (c ? "|" : "") + std::string(text);
            }
            rows.push_back(row);
        }
        return rows;
    }
    void ChooseTab(int index)
    {
        TabCtrl_SetCurSel(Item(kSrvConditionTabs), index);
        // Setting the tab by message sends no TCN_SELCHANGE, so the notice that a user's click
        // would cause is sent by hand.
        NMHDR header{Item(kSrvConditionTabs), static_cast<UINT_PTR>(kSrvConditionTabs), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(dialog->GetSafeHwnd(), WM_NOTIFY, kSrvConditionTabs, reinterpret_cast<LPARAM>(&header));
    }
    void ChooseCondition(int row)
    {
        // A list view reports a state change to its parent by itself, so no notice is needed here.
        ListView_SetItemState(Item(kSrvConditionNames), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void Click(int id) { ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // total and done are equal, which makes the packet complete. The send returns after the dialog
    // has handled it, so temporaries can be passed.
    LRESULT Deliver(const uint8_t* packet, size_t length)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(length);
        notify.done = static_cast<int32_t>(length);
        notify.data = packet;
        static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
        return AfxSendInProcess(dialog->GetSafeHwnd(), message, 0, reinterpret_cast<LPARAM>(&notify));
    }
    LRESULT Deliver(const std::vector<uint8_t>& packet) { return Deliver(packet.data(), packet.size()); }
    // Opens, answers the first condition with the two known shares and one unknown.
    void OpenWithRows()
    {
        Open();
        Deliver(ConditionAnswer(dialog->GetRequesterId(), {a, unknown, b}));
        ASSERT_EQ(frame.quoteStocks.size(), 1u);
    }

    MarketTempFolder folder;
    std::string file;
    RecordingFrame frame;
    HWND frameWindow = NULL;
    OrnDlgSrvCondition* dialog = nullptr;
    DataRequestSender previousSender = nullptr;
    const StockKey a = FixtureKey(0x1101, "600000");
    const StockKey b = FixtureKey(0x1201, "000001");
    const StockKey unknown = FixtureKey(0x1101, "699999");
};

}  // namespace

TEST(ServerScreeningBytes, ConditionRequestIsSixtyFourBytesWithTheNameCutAtThirtyTwo)
{
    const auto request = BuildConditionRequest("成交额前十", 0x01020304, 9);
    EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.end()), ConditionRequestBytes("成交额前十", 0x01020304, 9));
    const std::string longName(40, 'x');
    // Forty characters against a field of 32: bytes 24 to 55 are all x, and byte 56 must not take
    // the 33rd.
    const auto cut = BuildConditionRequest(longName.c_str(), 27190, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cut.data()) + 24, 32), std::string(32, 'x'))
        << "32 bytes, not terminated";
    EXPECT_EQ(cut[56], 0);
}

TEST_F(ServerScreening, TabsSkipTheExplanationAndEveryTabAsksForItsFirstCondition)
{
    Open();
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"演示选股", "其他"}));
    EXPECT_EQ(Rows(kSrvConditionNames, 1), (std::vector<std::string>{"今日涨幅大于3%", "空条件", "成交额前十"}));
    ASSERT_EQ(frame.requests.size(), 1u) << "opening asks for the first condition";
    EXPECT_NE(frame.requests[0][2], 0);
    // The sequence number is not known beforehand, so it is taken from the request itself, after
    // the check that it is not 0.
    EXPECT_EQ(frame.requests[0], ConditionRequestBytes("今日涨幅大于3%", dialog->GetRequesterId(), frame.requests[0][2]));
    EXPECT_EQ(frame.kinds[0], 1);
    EXPECT_EQ(Text(kSrvConditionText), "涨幅超过三个百分点");
    EXPECT_EQ(frame.notified, (std::vector<CWnd*>{dialog}));

    ChooseTab(1);
    EXPECT_EQ(Rows(kSrvConditionNames, 1), (std::vector<std::string>{"放量"}));
    ASSERT_EQ(frame.requests.size(), 2u);
    EXPECT_EQ(frame.requests[1], ConditionRequestBytes("放量", dialog->GetRequesterId(), frame.requests[1][2]));
    EXPECT_EQ(Text(kSrvConditionText), "量比大于二");

    // The third request comes from returning to the first tab. Choosing 空条件 adds none, and
    // choosing row 2 makes the fourth.
    ChooseTab(0);
    ChooseCondition(1);
    EXPECT_EQ(frame.requests.size(), 3u) << "only the tab's first condition was asked for";
    EXPECT_EQ(Text(kSrvConditionText), "涨幅超过三个百分点") << "an empty value leaves the description";
    ChooseCondition(2);
    ASSERT_EQ(frame.requests.size(), 4u);
    EXPECT_EQ(frame.requests[3], ConditionRequestBytes("成交额前十", dialog->GetRequesterId(), frame.requests[3][2]));
}

TEST_F(ServerScreening, NoActiveFrameSendsNothing)
{
    // Set before Open, since opening already asks for the first condition. The description still
    // appears, so it does not depend on a request.
    frame.frame = NULL;
    Open();
    EXPECT_TRUE(frame.requests.empty());
    EXPECT_EQ(Text(kSrvConditionText), "涨幅超过三个百分点");
}

TEST_F(ServerScreening, AnswerRowsTheirQuoteRequestAndQuotesInPlace)
{
    OpenWithRows();
    EXPECT_EQ(Rows(kSrvConditionResults, 2), (std::vector<std::string>{"600000|浦发银行", "000001|深发展A"}))
        << "the unknown share is left out";
    ASSERT_EQ(frame.quoteStocks[0].size(), 2u);
    EXPECT_EQ(frame.quoteStocks[0][0], FindStock(&a, false));
    EXPECT_EQ(frame.quoteStocks[0][1], FindStock(&b, false));
    // Condition requests reach the frame at once; the quote request waits in the queue until this
    // flush sends it in a batch.
    FlushPendingRequests();
    ASSERT_EQ(g_composites.size(), 1u) << "one batch with the quote request";
    // Read after the flush, so that it is the number the sent request carries and the answers
    // below must repeat.
    const uint8_t sequence = AdvanceRequestSequence(0);
    std::vector<uint8_t> request(20 + 16, 0);
    request[0] = 0x01, request[1] = 0x02, request[2] = sequence;
    const uint32_t id = dialog->GetRequesterId();
    std::memcpy(&request[4], &id, 4);
    request[16] = 2;
    std::memcpy(&request[20], &a, 8);
    std::memcpy(&request[28], &b, 8);
    EXPECT_TRUE(Contains(g_composites[0], request));

    // A current price of 0 counts as no price: price and percentage show the no-value text, while
    // the open of 8100, above the base of 8000, shows as +8.10.
    Deliver(QuoteAnswer(0x0201, id, sequence, {{a, 10100, 10500}, {b, 8100, 0}}));
    const std::string none = static_cast<const char*>(GetNoValueText());
    EXPECT_EQ(Rows(kSrvConditionResults, 5),
              (std::vector<std::string>{"600000|浦发银行|+10.50|+10.10|+5.00%", "000001|深发展A|" + none + "|+8.10|" + none}));
    // The records come in the other order, as rows are found by key and not by position. The minus
    // marks a price below the base: 7600 against 8000 gives -7.60 and -5.00%.
    Deliver(QuoteAnswer(0x0201, id, sequence, {{b, 7900, 7600}, {a, 10100, 9800}}));
    EXPECT_EQ(Rows(kSrvConditionResults, 5),
              (std::vector<std::string>{"600000|浦发银行|-9.80|+10.10|-2.00%", "000001|深发展A|-7.60|-7.90|-5.00%"}))
        << "the same rows, in place";

    // Another requester's answer and a stale one are not this dialog's.
    Deliver(QuoteAnswer(0x0201, id + 1, sequence, {{a, 10000, 11000}}));
    // The cast wraps 256 to 0, so the number differs from the current one at 255 too.
    Deliver(QuoteAnswer(0x0201, id, static_cast<uint8_t>(sequence + 1), {{a, 10000, 11000}}));
    EXPECT_EQ(Rows(kSrvConditionResults, 3)[0], "600000|浦发银行|-9.80");

    // The quote push of the same form, whatever its requester, and the index push.
    Deliver(QuoteAnswer(0x0A01, 0, 0, {{a, 10100, 10600}}));
    EXPECT_EQ(Rows(kSrvConditionResults, 5)[0], "600000|浦发银行|+10.60|+10.10|+6.00%");
    // An index push carries no open, so the 10.10 of the earlier quote stays; 10300 against 10000
    // gives +3.00%.
    Deliver(IndexPush({{FixtureKey(0x1201, "600000"), 1}, {a, 10300}}));
    EXPECT_EQ(Rows(kSrvConditionResults, 5)[0], "600000|浦发银行|+10.30|+10.10|+3.00%")
        << "the whole key matches: 600000 of Shenzhen is another share";
}

TEST_F(ServerScreening, ButtonsExplanationChartsAndClose)
{
    OpenWithRows();
    EXPECT_TRUE(::IsWindowVisible(Item(kSrvConditionResults)));
    EXPECT_FALSE(::IsWindowVisible(Item(kSrvConditionText)));
    Click(kSrvConditionExplain);
    EXPECT_FALSE(::IsWindowVisible(Item(kSrvConditionResults)));
    EXPECT_TRUE(::IsWindowVisible(Item(kSrvConditionText)));
    Click(kSrvConditionExplain);
    EXPECT_TRUE(::IsWindowVisible(Item(kSrvConditionResults)));

    Click(kSrvConditionTechnical);
    EXPECT_TRUE(frame.opened.empty()) << "no row selected";
    // Row 1 is 000001. Both chart buttons act on it, with true for the technical chart and false
    // for the trend.
    ListView_SetItemState(Item(kSrvConditionResults), 1, LVIS_SELECTED, LVIS_SELECTED);
    Click(kSrvConditionTechnical);
    Click(kSrvConditionTrend);
    ASSERT_EQ(frame.opened.size(), 2u);
    EXPECT_EQ(frame.opened[0], std::make_pair(static_cast<const StockEntry*>(FindStock(&b, false)), true));
    EXPECT_EQ(frame.opened[1], std::make_pair(static_cast<const StockEntry*>(FindStock(&b, false)), false));

    Click(IDOK);
    ASSERT_NE(dialog, nullptr) << "Enter changes nothing";
    // Closing clears dialog, so the address is kept to look for it in removed; it is compared and
    // not dereferenced.
    CWnd* const gone = dialog;
    Click(IDCANCEL);
    EXPECT_EQ(dialog, nullptr) << "关闭 destroys the dialog and clears the slot";
    EXPECT_NE(std::find(frame.removed.begin(), frame.removed.end(), gone), frame.removed.end());
}

TEST_F(ServerScreening, LengthsAndCountsBeyondThePacketEndTheWalk)
{
    OpenWithRows();
    const uint32_t id = dialog->GetRequesterId();
    // A length below 4 lists nothing; a length beyond the packet lists what the bytes hold.
    std::vector<uint8_t> answer = ConditionAnswer(id, {a, b});
    // 3 is less than the 4 bytes of the mark; 8004 claims 1000 keys where the 72 bytes received
    // hold 2.
    const int32_t small = 3, large = 4 + 8 * 1000;
    std::memcpy(&answer[48], &small, 4);
    Deliver(answer);
    EXPECT_TRUE(Rows(kSrvConditionResults, 1).empty());
    std::memcpy(&answer[48], &large, 4);
    Deliver(answer);
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"600000", "000001"}));
    FlushPendingRequests();
    const uint8_t sequence = AdvanceRequestSequence(0);
    // A record of an unknown class size ends the walk instead of being read again.
    std::vector<uint8_t> quotes = QuoteAnswer(0x0201, id, sequence, {{a, 10100, 10500}, {b, 8100, 8200}});
    // Put over the type of the first record. Without a known size the start of the next record
    // cannot be told, so the valid quote for 000001 behind it stays unread too.
    const uint16_t strange = 0x9100;
    std::memcpy(&quotes[20], &strange, 2);
    std::memset(&quotes[8], 0, 8);
    Deliver(quotes);
    EXPECT_EQ(Rows(kSrvConditionResults, 3), (std::vector<std::string>{"600000|浦发银行|", "000001|深发展A|"}));
}

TEST_F(ServerScreening, RandomPacketsChangeNothingButRowsAndStayInsideTheirBytes)
{
    OpenWithRows();
    FlushPendingRequests();
    const uint32_t id = dialog->GetRequesterId();
    const auto tabs = Tabs();
    const auto names = Rows(kSrvConditionNames, 1);
    const std::string description = Text(kSrvConditionText);
    const size_t requests = frame.requests.size();
    // The fixed seed makes the packets repeatable, so the round named in a failure can be run
    // again.
    std::mt19937 random(118);
    const uint16_t types[] = {0x0408, 0x0201, 0x0A01, 0x0A02};
    for (int round = 0; round < 1500; ++round) {
        const uint16_t type = types[random() % 4];
        const uint8_t sequence = AdvanceRequestSequence(0);
        std::vector<uint8_t> packet;
        if (type == 0x0408) {
            packet = ConditionAnswer(id, {a, b, unknown});
            // From -20 to 179, against a true 28 for three keys, so negative, short and overlong
            // lengths can all occur.
            const int32_t length = static_cast<int32_t>(random() % 200) - 20;
            std::memcpy(&packet[48], &length, 4);
        } else if (type == 0x0A02) {
            packet = IndexPush({{a, static_cast<int32_t>(random())}, {b, 5}});
        } else {
            packet = QuoteAnswer(type, id, sequence, {{a, 1, static_cast<int32_t>(random())}, {b, 2, 3}});
        }
        // Up to 69999. The index push takes the low 16 bits, so 65536 becomes 0 there.
        const uint32_t count = random() % 70000;
        if (type == 0x0A02)
            std::memcpy(&packet[16], &count, 2);
        else if (type != 0x0408)
            std::memcpy(&packet[16], &count, 4);
        // Up to three bytes from offset 20 on are overwritten. Type, sequence and requester stay
        // intact, so the packet is not turned away before its contents are walked.
        for (int flips = static_cast<int>(random() % 4); flips > 0; --flips)
            packet[20 + random() % (packet.size() - 20)] = static_cast<uint8_t>(random());
        // Cuts to a length from 20 to the full size, at times ahead of the length field at 48 or
        // inside a record.
        packet.resize(20 + random() % (packet.size() - 19));
        // Code and name are the two columns a quote may not change; prices are free to.
        const auto before = Rows(kSrvConditionResults, 2);
        const GuardedPacket guarded(packet);
        Deliver(guarded.data(), packet.size());
        if (type != 0x0408)
            ASSERT_EQ(Rows(kSrvConditionResults, 2), before) << "round " << round;
        for (const std::string& row : Rows(kSrvConditionResults, 2))
            ASSERT_TRUE(row == "600000|浦发银行" || row == "000001|深发展A") << row;
    }
    EXPECT_EQ(Tabs(), tabs);
    EXPECT_EQ(Rows(kSrvConditionNames, 1), names);
    EXPECT_EQ(Text(kSrvConditionText), description);
    EXPECT_EQ(frame.requests.size(), requests) << "answers send no condition request";
}

TEST_F(ServerScreening, ConditionAnswersOnlyOfThisDialogAndTheCurrentRequest)
{
    OpenWithRows();
    const uint32_t id = dialog->GetRequesterId();
    const std::vector<std::string> two = {"600000", "000001"};
    // No keys: the list empties and no quote request goes out.
    Deliver(ConditionAnswer(id, {}));
    EXPECT_TRUE(Rows(kSrvConditionResults, 1).empty());
    // The one request is from opening; an empty answer asks for no quotes.
    EXPECT_EQ(frame.quoteStocks.size(), 1u);
    Deliver(ConditionAnswer(id, {b, unknown, a}));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"000001", "600000"}));
    Deliver(ConditionAnswer(id, {a, unknown, b}));
    ASSERT_EQ(Rows(kSrvConditionResults, 1), two);

    // Another owner's answer (the frame's 系统股票池 asks with 27190), a stale one, and one
    // without an active page frame leave the rows.
    Deliver(ConditionAnswer(27190, {b}));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), two);
    // Built with the current number but delivered after the advance, so it is one behind.
    const std::vector<uint8_t> stale = ConditionAnswer(id, {b});
    AdvanceRequestSequence(1);
    Deliver(stale);
    EXPECT_EQ(Rows(kSrvConditionResults, 1), two);
    frame.frame = NULL;
    Deliver(ConditionAnswer(id, {b}));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), two);
    frame.frame = frameWindow;

    // An all-zero key names no stock, not even the default one.
    Deliver(ConditionAnswer(id, {StockKey{}, b}));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"000001"}));
    // A length that claims 100 keys over 3 received reads the 3.
    std::vector<uint8_t> claim = ConditionAnswer(id, {a, b, a});
    // The bytes received set the limit, and the repeated share is listed twice, not merged.
    const int32_t hundred = 4 + 8 * 100;
    std::memcpy(&claim[48], &hundred, 4);
    Deliver(claim);
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"600000", "000001", "600000"}));
    // Only the bytes done count: a notice of 56 + 8 bytes done holds one key.
    const std::vector<uint8_t> three = ConditionAnswer(id, {b, a, a});
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(three.size());
    // 64 of 80 bytes: total covers three keys, but done covers the first alone.
    notify.done = 56 + 8;
    notify.data = three.data();
    AfxSendInProcess(dialog->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"000001"}));
    // A notice of another sub-kind is not looked at.
    notify.done = notify.total;
    notify.subKind = kCommComplete + 1;
    AfxSendInProcess(dialog->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(Rows(kSrvConditionResults, 1), (std::vector<std::string>{"000001"}));
}

TEST_F(ServerScreening, PushesOfAnyRequesterRefreshOnlyWithRecords)
{
    OpenWithRows();
    Deliver(IndexPush({{a, 10400}}));
    EXPECT_EQ(Rows(kSrvConditionResults, 3)[0], "600000|浦发银行|+10.40");
    // The entry with 9000 lies in the packet, but the count of 0 written below keeps it from being
    // read.
    std::vector<uint8_t> empty = IndexPush({{a, 9000}});
    const uint16_t zero = 0;
    std::memcpy(&empty[16], &zero, 2);
    Deliver(empty);
    EXPECT_EQ(Rows(kSrvConditionResults, 3)[0], "600000|浦发银行|+10.40");
}
