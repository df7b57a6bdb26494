// The broker seat window as a real window: lookups, the seat list, the 0x0805 request bytes,
// the answers it reads (its own only, bounded by their bytes) and its single slot.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/BrokerQueueAnswer.h"
#include "tickdesk/tools/DlgBrokerList.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Boxes raised since SetUp, each kept as "caption|text". Tests compare the whole vector, so an
// extra box fails them as surely as a wrong text.
std::vector<std::string> g_boxes;

// Installed by SetUp in place of the real message box. It answers IDOK at once, because a modal
// box would stop the test until somebody clicked it.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// Keeps what the window asks of the frame, in call order, and sends nothing on. Answers therefore
// arrive only when a test hands them in through Deliver or the registered message.
class RecordingFrame : public ToolFrameStandIn {
public:
    void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        // Copied here, since the sender's buffer need not outlive the call while the tests compare
        // the bytes later.
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
        // The parameter has the member's name and hides it, so the member needs this->.
        this->flags.push_back(flags);
    }
    void AddNotifyWindow(CWnd* pWnd) override { notified.push_back(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { removed.push_back(pWnd); }
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> kinds;
    std::vector<uint32_t> flags;
    std::vector<CWnd*> notified, removed;
};

// One answer: groups of (seat, items).
struct Item {
    MarketType word;
    const char* code;
    int side, level, count;
};
// Builds the answer's bytes: the header from 0 with the owner in its tag, the group count at 16,
// and the groups from 20. A group is four seat bytes, a 32-bit item count and its items. With the
// 12-byte items the random test counts on, one group of two items takes 20 + 8 + 2 x 12 = 52
// bytes.
std::vector<uint8_t> Answer(uint32_t owner, const std::vector<std::pair<std::string, std::vector<Item>>>& groups)
{
    std::vector<uint8_t> bytes(20, 0);
    PacketHeader header{};
    header.type = kBrokerQueueType;
    header.tag = owner;
    std::memcpy(bytes.data(), &header, sizeof header);
    const int32_t count = static_cast<int32_t>(groups.size());
    std::memcpy(bytes.data() + 16, &count, 4);
    for (const auto& group : groups) {
        // Four bytes are taken unconditionally, so a seat passed in here must have at least four
        // characters.
        bytes.insert(bytes.end(), group.first.begin(), group.first.begin() + 4);
        const int32_t n = static_cast<int32_t>(group.second.size());
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
        for (const Item& item : group.second) {
            BrokerQueueItem raw{};
            raw.key = FixtureKey(item.word, item.code);
            // Side, level and count travel as signed bytes; test values have to stay within -128
            // to 127.
            raw.side = static_cast<int8_t>(item.side);
            raw.level = static_cast<int8_t>(item.level);
            raw.count = static_cast<int8_t>(item.count);
            bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&raw), reinterpret_cast<uint8_t*>(&raw) + sizeof raw);
        }
    }
    return bytes;
}

// Calls the handler directly, without the registered message, and returns its result: 1 for an
// answer taken, 0 for one left alone. The notification points into the caller's packet, which must
// live until the call returns.
LRESULT Deliver(CDlgBrokerList& window, const std::vector<uint8_t>& packet, int subKind = kCommComplete)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = subKind;
    notify.total = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return window.OnCommData(&notify);
}

// Reads a list view back through messages, its four columns joined by "|". An empty list gives an
// empty vector, which the tests use to see that nothing was shown.
std::vector<std::string> Rows(HWND window, int id)
{
    const HWND list = ::GetDlgItem(window, id);
    std::vector<std::string> rows;
    const int n = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row;
        for (int column = 0; column < 4; ++column) {
            // Cleared for each cell, so a column without text reads as an empty string and not as
            // the cell before it. Longer texts are cut at 63 bytes.
            char text[64] = {};
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            row += (column ? "|" : "") + std::string(text);
        }
        rows.push_back(row);
    }
    return rows;
}

// Returns the seat list box from top to bottom, including the "All" entry at index 0.
std::vector<std::string> SeatList(HWND window)
{
    std::vector<std::string> seats;
    const int n = static_cast<int>(::SendDlgItemMessageA(window, kBrokerSeatList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer size, so an entry has to fit in these 32 bytes with its null.
        // Seats of four characters and "All" do.
        char text[32] = {};
        ::SendDlgItemMessageA(window, kBrokerSeatList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        seats.push_back(text);
    }
    return seats;
}

// LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE that a user's click would cause is
// sent by hand. Without it the selection would move and the window would never hear of it. Index 0
// is "All", which puts the first seat at 1.
void ChooseSeat(HWND window, int index)
{
    ::SendDlgItemMessageA(window, kBrokerSeatList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kBrokerSeatList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, kBrokerSeatList)));
}

// Types a seat and presses the lookup button. The command is sent, not posted, so the lookup, its
// request and any box are done when this returns.
void TypeSeat(HWND window, const char* text)
{
    ::SetDlgItemTextA(window, kBrokerSeatEdit, text);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kBrokerLookup, BN_CLICKED), 0);
}

// Gives each test two known brokers, the fixture markets and a recording frame. The frame is a
// member and so outlives the window that TearDown destroys, which still has to take itself off the
// frame's notify list.
class BrokerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        previousBox = SetToolMessageBox(RecordBox);
        RegisterFixtureMarkets();
        const std::string file = folder.File("broker.ini");
        // The first broker has the range 1000 to 1001 and the single seat 2005, which makes three
        // seats. The second has a range that starts and ends at 3000, which makes one.
        MarketTempFolder::WriteBytes(file, "[BROKER]\r\nNUM=2\r\n[DETAIL]\r\n"
                                           "NC0=演示证券\r\nNE0=Demo Securities\r\nCS0=1000\r\nCE0=1001\r\nCO0=2005\r\n"
                                           "NC1=另一家\r\nNE1=Other\r\nCS1=3000\r\nCE1=3000\r\n");
        FreeBrokerTable(false);
        // A fatal failure here skips the test body, but TearDown still runs and puts the global
        // state back.
        ASSERT_EQ(LoadBrokerFile(*GetBrokerTable(), file.c_str()), 2);
    }
    void TearDown() override
    {
        // A test that closed its window has emptied the slot, so there is nothing left to destroy.
        // One that stopped early still has its window open, and it must go before the broker table
        // does.
        if (CDlgBrokerList* open = GetBrokerList())
            open->DestroyWindow();
        FreeBrokerTable(true);
        SetToolMessageBox(previousBox);
        // The market tables are global and would carry these entries into the next test.
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    MarketTempFolder folder;
    RecordingFrame frame;
    ToolMessageBoxFn previousBox = nullptr;
};

}  // namespace

// Pins the request byte by byte: the type 0x0805 low byte first, the request number at 2, the
// owner at 4, the seat count at 16 and the seats from 20. One seat makes 20 + 4 = 24 bytes. Seat
// texts are cut at four characters, or earlier at a null.
TEST(BrokerQueueBytes, RequestsAndSeatTexts)
{
    const std::vector<uint8_t> one = BuildBrokerQueueRequest(7, 0x01020304, {"1000"});
    std::vector<uint8_t> expected(24, 0);
    expected[0] = 0x05;
    expected[1] = 0x08;
    expected[2] = 7;
    expected[4] = 0x04, expected[5] = 0x03, expected[6] = 0x02, expected[7] = 0x01;
    expected[16] = 1;
    std::memcpy(expected.data() + 20, "1000", 4);
    EXPECT_EQ(one, expected);
    EXPECT_EQ(BrokerSeatText("12345"), "1234");
    EXPECT_EQ(BrokerSeatText("12\0\0"), "12");
}

// Feeds the reader 3000 packets that are noise apart from plausible counts. The seed is fixed, so
// a failing round comes back on the next run and can be found by its number.
TEST(BrokerQueueBytes, RandomAnswersAreReadOnlyWithinTheirBytes)
{
    std::mt19937 random(1805);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 8192. Below 20 bytes there is no room for the group count, and the
        // packet stays pure noise.
        const size_t length = random() % 8193;
        // The bytes the answer holds, in a buffer whose end is the packet's end.
        std::vector<uint8_t> packet(length);
        for (auto& b : packet)
            b = static_cast<uint8_t>(random());
        if (length >= 20) {
            // From -4 to 35: negative, zero, ordinary, and more than the 16 groups the reader may
            // return.
            const int32_t groups = static_cast<int32_t>(random() % 40) - 4;
            std::memcpy(packet.data() + 16, &groups, 4);
            size_t at = 20;
            // Walks the packet as the reader would, so that later item counts land where it will
            // look for them. With 100 items in the first group, the next one starts at 20 + 8 +
            // 1200 = 1228. The bound keeps the four bytes written at offset 4 inside the packet.
            for (int g = 0; g < 20 && at + 8 <= length; ++g) {
                const int32_t items = static_cast<int32_t>(random() % 900) - 20;
                std::memcpy(packet.data() + at + 4, &items, 4);
                // A negative count moves on by the group's own 8 bytes, as if it had no items.
                at += 8 + static_cast<size_t>(items > 0 ? items : 0) * 12;
            }
        }
        std::vector<uint8_t> exact(packet);  // exactly sized: a read past it traps under checks
        size_t used = 20;
        const std::vector<BrokerQueueGroup> groups = ReadBrokerQueueAnswer(exact.data(), exact.size());
        ASSERT_LE(groups.size(), 16u);
        // Adds up the bytes the returned groups must have come from. Groups of 3 and 5 items need
        // 20 + 44 + 68 = 132 bytes, and a packet shorter than that could not have held them.
        for (const BrokerQueueGroup& group : groups)
            used += 8 + group.items.size() * 12;
        // With no groups the sum is still 20, which a shorter packet would fail without anything
        // having been read.
        if (!groups.empty())
            ASSERT_LE(used, length) << round;
    }
}

// Follows one lookup from the typed seat to the filled tables, then a failed lookup, which must
// leave the broker, both tables and the request count as they were.
TEST_F(BrokerList, LookupShowsTheBrokerAndSendsOneSeat)
{
    CDlgBrokerList* window = ShowBrokerList(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShowBrokerList(nullptr), window) << "one window";
    const HWND w = window->GetSafeHwnd();
    ASSERT_EQ(frame.notified, std::vector<CWnd*>{window});
    TypeSeat(w, "1001");
    ASSERT_EQ(frame.requests.size(), 1u);
    // The first request carries number 1, and the owner is the window's identity, by which its
    // answers are recognised.
    EXPECT_EQ(frame.requests[0], BuildBrokerQueueRequest(1, window->Identity(), {"1001"}));
    EXPECT_EQ(frame.kinds[0], 5);
    EXPECT_EQ(frame.flags[0], 2u);
    char name[64] = {}, text[64] = {};
    ::GetDlgItemTextA(w, kBrokerName, name, sizeof name);
    ::GetDlgItemTextA(w, kBrokerText, text, sizeof text);
    EXPECT_STREQ(name, "演示证券");
    EXPECT_STREQ(text, "Demo Securities");
    EXPECT_EQ(SeatList(w), (std::vector<std::string>{"All", "1000", "1001", "2005"}));
    // "All" takes index 0, so 1001, the second seat, is at 2.
    EXPECT_EQ(::SendDlgItemMessageA(w, kBrokerSeatList, LB_GETCURSEL, 0, 0), 2);

    // A seat of this broker's answer fills the tables; an unknown seat keeps all of it.
    ASSERT_EQ(Deliver(*window, Answer(window->Identity(), {{"1001", {{0x1101, "600000", 1, 2, 3}, {0x1201, "000001", 0, 1, 4}}}})), 1);
    // The item with side 1 belongs in the buy list, the one with side 0 in the sell list.
    const std::vector<std::string> buy = Rows(w, kBrokerBuyList), sell = Rows(w, kBrokerSellList);
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0].substr(0, 7), "600000|");
    EXPECT_EQ(buy[0].substr(buy[0].size() - 4), "|2|3");
    ASSERT_EQ(sell.size(), 1u);
    TypeSeat(w, "9999");
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|无此经纪席位号，请校对后重新输入!"});
    EXPECT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(Rows(w, kBrokerBuyList), buy);
    EXPECT_EQ(Rows(w, kBrokerSellList), sell);
    EXPECT_EQ(window->Broker(), FindBroker("1001"));
    // With FALSE the miss is told by the result alone; the box count below stays at 1.
    EXPECT_EQ(window->ShowSeat("9999", FALSE), 0);
    EXPECT_EQ(g_boxes.size(), 1u);

    window->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(GetBrokerList(), nullptr) << "the slot is cleared when it closes";
    EXPECT_EQ(frame.removed.size(), 1u);
}

// Delivers the same three-group answer twice, first with seat 1000 chosen and then with all seats.
// The difference between the two lists shows what the seat filter does.
TEST_F(BrokerList, AllSeatsGoInOneRequestAndOtherGroupsWaitForIt)
{
    CDlgBrokerList* window = ShowBrokerList(nullptr);
    ASSERT_NE(window, nullptr);
    const HWND w = window->GetSafeHwnd();
    ASSERT_EQ(window->ShowSeat("1000", TRUE), 1);
    // The second item of seat 1000 has a code of null bytes. It is on the buy side, so the empty
    // buy list below also shows that it was dropped.
    const auto answer = Answer(window->Identity(), {{"2005", {{0x1101, "600000", 1, 5, 6}}},
                                                    {"1000", {{0x1201, "000001", 0, 1, 2}, {0x1101, "\0\0\0\0\0\0", 1, 1, 1}}},
                                                    {"1001", {{0x1101, "600000", 0, 7, 8}}}});
    ASSERT_EQ(Deliver(*window, answer), 1);
    EXPECT_TRUE(Rows(w, kBrokerBuyList).empty()) << "another seat's group is skipped";
    ASSERT_EQ(Rows(w, kBrokerSellList).size(), 1u) << "the matching group after it is shown";
    EXPECT_EQ(Rows(w, kBrokerSellList)[0].substr(0, 7), "000001|");

    ChooseSeat(w, 0);  // All
    EXPECT_TRUE(window->AllSeats());
    ASSERT_EQ(frame.requests.size(), 2u);
    // Three seats of four bytes follow the 20 fixed ones, with no separators and in the list's
    // order. This is the window's second request, hence the 2.
    std::vector<uint8_t> expected(20 + 12, 0);
    expected[0] = 0x05, expected[1] = 0x08, expected[2] = 2;
    const uint32_t id = window->Identity();
    std::memcpy(expected.data() + 4, &id, 4);
    expected[16] = 3;
    std::memcpy(expected.data() + 20, "100010012005", 12);
    EXPECT_EQ(frame.requests[1], expected);
    // Choosing another entry empties the tables before its answer arrives, so rows of the old
    // choice are never shown under the new one.
    EXPECT_TRUE(Rows(w, kBrokerBuyList).empty() && Rows(w, kBrokerSellList).empty()) << "both emptied";
    ASSERT_EQ(Deliver(*window, answer), 1);
    // Now the group of 2005 gives the buy row, and those of 1000 and 1001 give one sell row each.
    // The item without a code is still missing.
    EXPECT_EQ(Rows(w, kBrokerBuyList).size(), 1u);
    EXPECT_EQ(Rows(w, kBrokerSellList).size(), 2u);

    ChooseSeat(w, 3);  // 2005
    EXPECT_FALSE(window->AllSeats());
    EXPECT_EQ(frame.requests.back(), BuildBrokerQueueRequest(3, id, {"2005"}));
}

// The refused packets come first, while the list is still empty, so a row from any of them would
// show.
TEST_F(BrokerList, OnlyCompleteAnswersOfThisWindowAreRead)
{
    CDlgBrokerList* window = ShowBrokerList(nullptr);
    ASSERT_NE(window, nullptr);
    const HWND w = window->GetSafeHwnd();
    ASSERT_EQ(window->ShowSeat("3000", TRUE), 1);
    const auto group = std::vector<std::pair<std::string, std::vector<Item>>>{{"3000", {{0x1101, "600000", 1, 1, 1}}}};
    EXPECT_EQ(Deliver(*window, Answer(window->Identity() + 1, group)), 0) << "another owner";
    EXPECT_EQ(Deliver(*window, Answer(window->Identity(), group), kCommProgressing), 0);
    // Bytes 05 0A are the type 0x0A05, which the window takes without showing a row. Changed to
    // 0x0205, the same packet is not its own.
    std::vector<uint8_t> push(20, 0);
    push[0] = 0x05, push[1] = 0x0A;
    EXPECT_EQ(Deliver(*window, push), 1);
    push[1] = 0x02;
    EXPECT_EQ(Deliver(*window, push), 0);
    EXPECT_TRUE(Rows(w, kBrokerBuyList).empty());
    // Through the registered message, as the frame's broadcast brings it.
    auto answer = Answer(window->Identity(), group);
    CommNotify notify{sizeof(CommNotify), 0, kCommReceived, 5, kCommComplete, 0, static_cast<int32_t>(answer.size()), 0,
                      answer.data()};
    EXPECT_EQ(AfxSendInProcess(w, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify)), 1);
    EXPECT_EQ(window->SendMessage(::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify)), 0)
        << "an address from any sender is not believed";
    // One row after two sends: the in-process one filled the list, the plain one added nothing.
    EXPECT_EQ(Rows(w, kBrokerBuyList).size(), 1u);
    // A group count past what the bytes hold: what fits is shown, nothing past the end read.
    answer.resize(answer.size() - 1);
    // The answer was 20 + 8 + 12 = 40 bytes and is now 39, so its single item no longer fits. It
    // still counts as this window's answer, and the old row goes.
    EXPECT_EQ(Deliver(*window, answer), 1);
    EXPECT_TRUE(Rows(w, kBrokerBuyList).empty());
    EXPECT_EQ(FindBrokerListByIdentity(window->Identity()), window);
    // Read before the close, because the window object may not be used after it.
    const uint32_t identity = window->Identity();
    window->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(FindBrokerListByIdentity(identity), nullptr);
}
