// The A/H price comparison over fixture markets: the pairs of HACompare.txt, the two price
// requests with the push registrations, the answers and pushes that fill the prices and
// the differences, and the push list emptied when the window goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/ComparisonRequestHooks.h"
#include "tickdesk/tools/Stock2HKDlg.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Each composite handed to the data sender, copied whole and in order of sending. The list
// outlives a test, so SetUp empties it.
std::vector<std::vector<uint8_t>> g_composites;
// The push list as last set through the hook. SetPushStocks replaces it whole, so an empty list
// here after a close means the dialog really set an empty one.
std::vector<StockKey> g_pushStocks;

// Copies the bytes, so a test can take the composite apart after the send has returned.
void RecordComposite(const void* composite, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(composite);
    g_composites.emplace_back(bytes, bytes + length);
}
void SetPushStocks(const std::vector<StockKey>& stocks) { g_pushStocks = stocks; }
// One registration of 20 + 8n bytes for the push list, as the frame's road builds it.
int BuildRegistrations(std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths)
{
    // Zero requests leave both vectors untouched, so an empty push list adds no registration.
    if (g_pushStocks.empty())
        return 0;
    // For the two stocks of one pair this is 20 + 16 = 36 bytes: the count 2 at +16, the A key at
    // +20 and the H key at +28.
    const size_t size = 20 + 8 * g_pushStocks.size();
    // The parentheses zero the header bytes that are not set below. The array passes to the caller
    // through requests and is not freed here.
    auto* packet = new uint8_t[size]();
    PutValue<uint16_t>(packet, 0, 0x0A01);
    PutValue<int16_t>(packet, 16, static_cast<int16_t>(g_pushStocks.size()));
    // The keys go in as raw bytes, which relies on a StockKey being exactly 8 bytes without
    // padding.
    std::memcpy(packet + 20, g_pushStocks.data(), 8 * g_pushStocks.size());
    requests.push_back(packet);
    lengths.push_back(static_cast<uint16_t>(size));
    return 1;
}

class FrameStandIn : public ToolFrameStandIn {
public:
    void AddNotifyWindow(CWnd* pWnd) override { notified.push_back(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { removed.push_back(pWnd); }
    CWnd* OpenStockAnalysisPage(const StockEntry* pStock) override
    {
        // Only the code is kept, so the expectation on opened says nothing of the market type.
        opened.push_back(pStock->key.GetCode().GetString());
        return CWnd::FromHandle(frame);
    }
    std::vector<CWnd*> notified, removed;
    std::vector<std::string> opened;
};

// The entries of a 0x8FFE composite: count at +16, their lengths from +18.
std::vector<std::vector<uint8_t>> Entries(const std::vector<uint8_t>& composite)
{
    std::vector<std::vector<uint8_t>> entries;
    const int count = ValueAt<int16_t>(composite.data(), 16);
    // The entries start behind the length table. With three entries the lengths lie at 18, 20 and
    // 22 and the first entry's bytes begin at 24.
    size_t at = 18 + 2 * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        const size_t length = static_cast<size_t>(ValueAt<int16_t>(composite.data(), 18 + 2 * static_cast<size_t>(i)));
        entries.emplace_back(composite.begin() + static_cast<std::ptrdiff_t>(at),
                             composite.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return entries;
}

// Runs the message queue until done() holds or 15 seconds have passed. It does not report which of
// the two ended it, so the caller has to check the condition again.
void Pump(const std::function<bool()>& done)
{
    const ULONGLONG until = ::GetTickCount64() + 15000;
    MSG msg;
    while (!done() && ::GetTickCount64() < until) {
        // A timer message reaches its window only through this queue, so without the loop the
        // dialog's timed request would not be sent. The wait below wakes after at most 20 ms to
        // ask done() again.
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

class Stock2HKTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before GetFolderPath is asked for the setting folder, so that HACompare.txt is
        // written to and read from the temporary folder.
        SetModuleFolder(folder_.Path().c_str());
        RegisterMarketInfo(BuildMarket(0x1100, 20070305,
            {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}}}}));
        RegisterMarketInfo(BuildMarket(0x2100, 20070305,
            {{"H股", 0x2101, 1000, 3, {{"00939", "建设银行", "JSYH", 5000}, {"01398", "工商银行", "GSYH", 4000}}}}));
        MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "HACompare.txt",
                                     "600000,00939,备注\r\n600001\r\n600001,99999\r\n88888,01398\r\n");
        ASSERT_TRUE(frameWindow_.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        frame_.frame = frameWindow_.m_hWnd;
        ComparisonRequestHooks hooks;
        hooks.setPushStocks = &SetPushStocks;
        hooks.buildPushRequests = &BuildRegistrations;
        SetComparisonRequestHooks(hooks);
        SetDataRequestSender(&RecordComposite);
        SetMultiServerSwitch(0);
        // Both lists are globals shared by the tests of this file. Without clearing them, Pump
        // could return at once on a composite of the test before.
        g_composites.clear();
        g_pushStocks.clear();
    }
    void TearDown() override
    {
        // Takes back the process-wide settings of SetUp, so that a later test does not reach this
        // one's recorders or markets.
        SetMultiServerSwitch(1);
        SetDataRequestSender(nullptr);
        SetComparisonRequestHooks(ComparisonRequestHooks());
        frameWindow_.DestroyWindow();
        RemoveMarketInfo(0x1100);
        RemoveMarketInfo(0x2100);
        SetModuleFolder("");
    }

    // A complete notice of the packet, sent as the frame's broadcast is.
    static void Deliver(CStock2HKDlg* dialog, std::vector<uint8_t> packet)
    {
        // Advancing by 0 gives the current sequence without changing it. The packet is a copy, so
        // the stamp does not reach the caller's bytes.
        packet[2] = AdvanceRequestSequence(0);
        // One guard serves all calls, so the next Place reuses it and the placed bytes must not be
        // kept by the receiver.
        static GuardedBuffer guard;  // a read past the packet traps
        const uint8_t* placed = guard.Place(packet.data(), packet.size());
        CommNotify notice{};
        notice.size = sizeof notice;
        notice.event = 4;
        notice.subKind = kCommComplete;
        // The total equals the placed size, so the receiver is told the true length even when a
        // test has cut the packet.
        notice.total = static_cast<int32_t>(packet.size());
        notice.data = placed;
        AfxSendInProcess(dialog->m_hWnd, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notice));
    }
    // An answer with one record. The owner at +4 must be the dialog's Identity() for it to be
    // read, unlike a push, which carries no owner.
    static std::vector<uint8_t> QuoteAnswer(uint32_t owner, MarketType word, const char* code, int32_t price)
    {
        // The record's length depends on the market word: 192 + 112 = 304 bytes for 0x1101 and 192
        // + 108 = 300 for 0x2101, so the packets are 324 and 320 bytes long.
        const size_t record = 192 + (word >= 0x2000 ? 108 : 112);
        std::vector<uint8_t> packet(20 + record, 0);
        PutValue<uint16_t>(packet.data(), 0, 0x0201);
        PutValue<uint32_t>(packet.data(), 4, owner);
        PutValue<int16_t>(packet.data(), 16, 1);
        const StockKey key = FixtureKey(word, code);
        std::memcpy(packet.data() + 20, &key, 8);
        // The price lies 204 bytes into the record, which is byte 224 of the packet for both
        // record lengths.
        PutValue<int32_t>(packet.data(), 20 + 204, price);
        return packet;
    }
    // A push of one 32-byte record, 52 bytes in all. The price follows the 8-byte key directly, at
    // 28, and not at the answer's offset.
    static std::vector<uint8_t> Push(MarketType word, const char* code, int32_t price)
    {
        std::vector<uint8_t> packet(20 + 32, 0);
        PutValue<uint16_t>(packet.data(), 0, 0x0A02);
        PutValue<int16_t>(packet.data(), 16, 1);
        const StockKey key = FixtureKey(word, code);
        std::memcpy(packet.data() + 20, &key, 8);
        PutValue<int32_t>(packet.data(), 28, price);
        return packet;
    }

    MarketTempFolder folder_;
    FrameStandIn frame_;
    CWnd frameWindow_;
};

}  // namespace

TEST_F(Stock2HKTest, PairsRequestsAnswersAndDifferences)
{
    CStock2HKDlg* dialog = ShowStock2HKDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShowStock2HKDialog(nullptr), dialog) << "single";
    // One field, an unknown H code, an unknown A code: only the first line.
    ASSERT_EQ(dialog->Pairs().size(), 1u);
    EXPECT_EQ(std::string(dialog->LineText(0, 0)), "600000");
    EXPECT_EQ(std::string(dialog->LineText(0, 1)), "00939");
    EXPECT_EQ(std::string(dialog->LineText(0, 2)), "浦发银行");
    ASSERT_EQ(frame_.notified.size(), 1u);

    // The timer: the A packet, then the H packet, of one sequence, then the registration.
    Pump([] { return !g_composites.empty(); });
    // The three requests travel in a single composite. This also catches a Pump that ran out of
    // time.
    ASSERT_EQ(g_composites.size(), 1u);
    const std::vector<std::vector<uint8_t>> entries = Entries(g_composites[0]);
    ASSERT_EQ(entries.size(), 3u);
    // Read after the send, advancing by 0, so it is the number the sent packets should carry.
    const uint8_t sequence = AdvanceRequestSequence(0);
    EXPECT_EQ(entries[0], dialog->BuildPriceRequest(false, sequence));
    EXPECT_EQ(entries[1], dialog->BuildPriceRequest(true, sequence));
    // The A request written out by hand, so that its layout is checked against fixed bytes and not
    // only against BuildPriceRequest itself. It has a 20-byte header and one 16-byte entry whose
    // last 8 bytes stay zero.
    std::vector<uint8_t> a(36, 0);
    PutValue<uint16_t>(a.data(), 0, 0x0201);
    a[2] = sequence;
    PutValue<uint32_t>(a.data(), 4, dialog->Identity());
    PutValue<int16_t>(a.data(), 16, 1);
    const StockKey pufa = FixtureKey(0x1101, "600000");
    std::memcpy(a.data() + 20, &pufa, 8);
    EXPECT_EQ(entries[0], a);
    EXPECT_EQ(ValueAt<uint16_t>(entries[2].data(), 0), 0x0A01);
    // The pair gives its A stock first and its H stock second.
    ASSERT_EQ(g_pushStocks.size(), 2u);
    EXPECT_EQ(g_pushStocks[1], FixtureKey(0x2101, "00939"));

    // The H price alone: column 3 with its sign, no differences yet.
    Deliver(dialog, QuoteAnswer(dialog->Identity(), 0x2101, "00939", 4500));
    // The price counts in thousandths: 4500 is 4.500, with the three decimals of the H group. The
    // minus agrees with the 5000 the fixture gave this stock.
    EXPECT_EQ(std::string(dialog->LineText(0, 3)), "-4.500");
    EXPECT_EQ(std::string(dialog->LineText(0, 5)), "");
    // Another owner's answer is not read; a push is.
    Deliver(dialog, QuoteAnswer(dialog->Identity() + 1, 0x1101, "600000", 9000));
    EXPECT_EQ(std::string(dialog->LineText(0, 4)), "");
    Deliver(dialog, Push(0x1101, "600000", 11000));
    EXPECT_EQ(std::string(dialog->LineText(0, 4)), "+11.00");
    // H minus A: 4.50 - 11.00 = -6.50. The two currencies are not converted.
    EXPECT_EQ(std::string(dialog->LineText(0, 5)), "-6.50");
    // The difference as a percentage of the A price: -6.50 / 11.00 = -59.09.
    EXPECT_EQ(std::string(dialog->LineText(0, 6)), "-59.09");
    // A push of a code in the other group names no pair.
    Deliver(dialog, Push(0x2101, "600000", 1));
    EXPECT_EQ(std::string(dialog->LineText(0, 4)), "+11.00");

    EXPECT_TRUE(dialog->OpenLineStock(0, 1));
    // Column 1 holds the H code and opens that stock. Column 2 holds the name and opens nothing,
    // so opened keeps a single entry.
    EXPECT_FALSE(dialog->OpenLineStock(0, 2));
    EXPECT_EQ(frame_.opened, (std::vector<std::string>{"00939"}));

    // Closing: the window goes, its slot is cleared and the push list emptied.
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The dialog pointer is not used from here on, since the close has cleared the slot it came
    // from.
    EXPECT_EQ(GetStock2HKDialog(), nullptr);
    EXPECT_TRUE(g_pushStocks.empty());
    EXPECT_EQ(frame_.removed.size(), 1u);
}

TEST_F(Stock2HKTest, RandomAnswersStayWithinTheirBytes)
{
    CStock2HKDlg* dialog = ShowStock2HKDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    // The fixed seed gives the same packets and files on every run, so a failure can be repeated.
    std::mt19937 random(159);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> packet = random() % 2 ? QuoteAnswer(dialog->Identity(), 0x1101, "600000", 1)
                                                   : Push(0x2101, "00939", 1);
        // A 324-byte answer becomes 20 to 343 bytes long, a 52-byte push 20 to 71. The 20 header
        // bytes always remain, so the writes at 2 and 16 stay inside.
        packet.resize(20 + random() % packet.size());
        for (int i = random() % 8; i > 0; --i)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        // Written last, so the count is random in every round: it may be negative or claim far
        // more records than the packet holds.
        PutValue<int16_t>(packet.data(), 16, static_cast<int16_t>(random()));
        packet.shrink_to_fit();
        // Nothing is expected of the cells. The round fails by the guard trapping a read beyond
        // the packet.
        Deliver(dialog, packet);
    }
    // Random files: the pairs are always lines of the list.
    const std::string file = std::string(GetFolderPath(kFolderSetting)) + "HACompare.txt";
    // Codes can join without a comma and line ends can appear in halves. The modulus 10 below must
    // match the number of pieces.
    const char* pieces[] = {"600000", "00939", "600001", "01398", ",", "\r\n", "\r", "\n", " ", "x"};
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        for (int i = random() % 30; i > 0; --i)
            text += pieces[random() % 10];
        MarketTempFolder::WriteBytes(file, text);
        dialog->LoadPairs();
        // Each pair's line must equal its position, also after rejected lines in between. A file
        // without a valid pair passes with no check.
        for (size_t i = 0; i < dialog->Pairs().size(); ++i)
            EXPECT_EQ(dialog->Pairs()[i]->line, static_cast<int>(i));
    }
    // The dialog is single, so one left open would be handed to the next test that shows it.
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}
