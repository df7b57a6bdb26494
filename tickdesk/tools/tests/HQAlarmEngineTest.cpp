// The quote alarm engine: the checks and their reason texts, hits filed without duplicates, the
// packet walk bounded by the bytes received, HqAlarm.Dat byte for byte, and the list window
// taking a push while alarms run.
#include <gtest/gtest.h>
#include "tickdesk/tools/tests/CompileDataRecorder.h"
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/HQAlarmManager.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Size of a whole stock record. The part specific to the market starts at byte 192, and an index
// record is shorter, ending at 272.
constexpr size_t kStockRecord = 304;

// A domestic stock's real-time record: latest price in price units (1000 a yuan).
struct Quote {
    // The defaults describe a quote at 10.00, the previous close the tests work from, so a case
    // names just the fields that matter to it.
    const char* code = "600000";
    int32_t latest = 10000;
    int32_t open = 10000;
    int32_t low = 10000;
    uint32_t total = 100000;
    uint32_t trade = 100;
    float amount = 1e6f;
    uint16_t minute = 0;
    int32_t bid = 0, ask = 0;  // each of the five levels
};

// Lays the quote out at the byte offsets the engine reads. Bytes not written stay zero.
std::vector<uint8_t> Record(const Quote& q)
{
    std::vector<uint8_t> r(kStockRecord);
    PutValue(r.data(), 0, FixtureKey(0x1101, q.code));
    PutValue(r.data(), 8, q.minute);
    PutValue(r.data(), 12, q.trade);
    PutValue(r.data(), 192, q.open);
    PutValue(r.data(), 200, q.low);
    PutValue(r.data(), 204, q.latest);
    PutValue(r.data(), 208, q.total);
    PutValue(r.data(), 212, q.amount);
    // Five levels eight bytes apart: bids at 220 to 252, asks at 260 to 292. The four bytes
    // between neighbouring values stay zero.
    for (size_t i = 0; i < 5; ++i) {
        PutValue(r.data(), 220 + 8 * i, q.bid);
        PutValue(r.data(), 260 + 8 * i, q.ask);
    }
    // Shares per hand. A trade of 250 shares is therefore 2 whole hands, and 600000 shares are
    // 6000.
    PutValue<int32_t>(r.data(), 296, 100);
    return r;
}

// A 20-byte header with the type at 0 and the record count at 16, then the records back to back.
// The count is the caller's and is not checked against the records, so a test can make the header
// claim more than it carries.
std::vector<uint8_t> Packet(uint16_t type, int32_t count, const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> p(20);
    PutValue(p.data(), 0, type);
    PutValue(p.data(), 16, count);
    for (const auto& r : records)
        p.insert(p.end(), r.begin(), r.end());
    return p;
}

class AlarmEngineTest : public ::testing::Test {
protected:
    // The markets come first, since Watch reads the previous close from their tables. The engine's
    // file does not exist yet in the new folder, so it starts from its defaults.
    void SetUp() override
    {
        RegisterFixtureMarkets();
        SetAlarmRunning(1);
        engine = std::make_unique<CHQAlarmManager>(CString(folder.File("HqAlarm.Dat").c_str()));
        Watch("600000");
    }
    void TearDown() override
    {
        // An engine saves its file when it is destroyed, so it goes first, while the folder and
        // the market tables still exist.
        engine.reset();
        FreeAllMarkets();
        SetAlarmRunning(-1);
    }
    // The returned reference stays valid when more stocks are added: the list holds pointers, so
    // growing it does not move the stock.
    HQAlarmStock& Watch(const char* code)
    {
        auto stock = std::make_unique<HQAlarmStock>();
        // The previous close is passed in yuan and 0.05 is the distance of the break prices: 10.00
        // gives 10.50 above and 9.50 below.
        stock->Init(FixtureKey(0x1101, code), 0, GetPrevCloseValue(FixtureKey(0x1101, code), true), 0.05);
        engine->Stocks().push_back(std::move(stock));
        return *engine->Stocks().back();
    }
    // Evaluates one record without filing the hit, which is why the hit list is still empty at the
    // end of the test that uses it.
    std::string Reason(const Quote& q)
    {
        HQAlarmHit hit;
        const auto r = Record(q);
        return engine->EvaluateStock(r.data(), r.size(), hit) ? hit.reason : "(none)";
    }
    // Declared before the engine so that it is destroyed after it; the engine's last save needs
    // the folder.
    MarketTempFolder folder;
    std::unique_ptr<CHQAlarmManager> engine;
};

}  // namespace

TEST_F(AlarmEngineTest, ChecksAndTheirReasons)
{
    HQAlarmStock& stock = *engine->Stocks()[0];
    EXPECT_DOUBLE_EQ(stock.upper, 10.5);
    EXPECT_DOUBLE_EQ(stock.lower, 9.5);
    EXPECT_EQ(stock.highest, 10000) << "the extremes start at the previous close in price units";

    // In the order-book case the five levels add up to 100000 bid against 25000 asked. In the
    // big-order case one trade makes up 600000 of the 1000000 shares of the day.
    struct Case {
        const char* name;
        uint32_t flags;
        Quote quote;
        const char* reason;
    } cases[] = {
        {"flags 0: break price only", 0, {.latest = 11000}, "冲破上破价预警"},
        {"at the break price: nothing", 0, {.latest = 10500}, "(none)"},
        {"below the lower break price", 0, {.latest = 9400}, "冲破下破价预警"},
        {"upper break, rise, new high in order", kAlarmDefaultFlags, {.latest = 11000}, "冲破上破价预警|涨幅预警|创新高预警"},
        {"halt replaces all", kAlarmDefaultFlags | kAlarmHalt,
         {.latest = 0, .open = 0, .low = 0, .total = 0, .amount = 0.0f}, "停板预警"},
        {"price 0 without the halt check", kAlarmDefaultFlags,
         {.latest = 0, .open = 0, .low = 0, .total = 0, .amount = 0.0f}, "冲破下破价预警|跌幅预警|创新低预警"},
        {"a rise of 0 is up: no fall", kAlarmFall, {.latest = 10000}, "(none)"},
        {"order ratio and difference", kAlarmOrderRatio | kAlarmOrderDifference,
         {.bid = 20000, .ask = 5000}, "委差预警|委比预警"},
        {"big order amount and share", kAlarmBigOrderAmount | kAlarmBigOrderShare,
         {.total = 1000000, .trade = 600000}, "大笔限值预警|大笔份额预警"},
    };
    // The cases share one stock, and a break price fires again only after the price has come back
    // across it. Their order therefore matters: if the two cases at 11.00 stood next to each
    // other, the second would lose its break reason.
    for (const Case& c : cases) {
        // A new high or low moves these extremes, so they go back to the previous close before
        // each case; otherwise an earlier case would hide the next one's new high.
        stock.highest = stock.lowest = 10000;
        engine->m_flags = c.flags;
        EXPECT_EQ(Reason(c.quote), c.reason) << c.name;
    }

    engine->m_flags = kAlarmNewHigh;
    stock.highest = stock.lowest = 10000;
    // 10.20 lies under the upper break price of 10.50, so the new high is the sole reason.
    EXPECT_EQ(Reason({.latest = 10200}), "创新高预警");
    EXPECT_EQ(Reason({.latest = 10200}), "(none)") << "the same price is no longer a new high";
    EXPECT_EQ(stock.highest, 10200);

    EXPECT_EQ(Reason({.code = "600001", .latest = 99000}), "(none)") << "not watched";
    EXPECT_EQ(engine->Hits().size(), 0u);
}

TEST_F(AlarmEngineTest, AnIndexRecordHasNoOrderBookNorSharesPerHand)
{
    // The index's record ends 80 bytes after the common part: the stock's order book and
    // shares per hand would lie beyond it.
    const StockKey index = FixtureKey(0x1100, "000001");
    auto watched = std::make_unique<HQAlarmStock>();
    // The same previous close and distance as the stock has, so 11.00 breaks the upper price in
    // both records and the difference in reasons comes from the market alone.
    watched->Init(index, 0, 10.0, 0.05);
    engine->Stocks().push_back(std::move(watched));
    std::vector<uint8_t> record = Record({.latest = 11000, .total = 1000000, .trade = 600000, .bid = 20000});
    PutValue(record.data(), 0, index);
    // Cuts the record to 272 bytes. The shares per hand at 296 are gone, so no number of hands can
    // be worked out and hands stays 0.
    record.resize(192 + 80);
    engine->m_flags = kAlarmOrderRatio | kAlarmOrderDifference | kAlarmBigOrderAmount | kAlarmBigOrderShare |
                      kAlarmBigTradeMove;
    HQAlarmHit hit;
    ASSERT_EQ(engine->EvaluateStock(record.data(), record.size(), hit), 1);
    EXPECT_EQ(hit.reason, "冲破上破价预警") << "no order-book or big-order alarm for an index";
    EXPECT_EQ(hit.hands, 0);
    // The same values in a stock's record fire them.
    std::vector<uint8_t> stock = Record({.latest = 11000, .total = 1000000, .trade = 600000, .bid = 20000});
    ASSERT_EQ(engine->EvaluateStock(stock.data(), stock.size(), hit), 1);
    EXPECT_EQ(hit.reason, "冲破上破价预警|大笔限值预警|大笔份额预警|委差预警|委比预警");
    EXPECT_EQ(hit.hands, 6000);
}

TEST_F(AlarmEngineTest, PacketFilesHitsWithoutDuplicates)
{
    const Quote high{.latest = 11000, .total = 10000000, .trade = 250, .minute = 121};
    const auto push = Packet(0x0A03, 1, {Record(high)});
    EXPECT_EQ(engine->EvaluatePacket(push.data(), push.size()), 1);
    ASSERT_EQ(engine->Hits().size(), 1u);
    const HQAlarmHit& hit = *engine->Hits()[0];
    EXPECT_EQ(hit.time, 1301) << "offset 121: the second afternoon minute";
    EXPECT_EQ(hit.FormatTime(), "13:01");
    EXPECT_DOUBLE_EQ(hit.price, 11.0);
    // 250 shares at 100 a hand: the half hand is dropped.
    EXPECT_EQ(hit.hands, 2);
    EXPECT_EQ(engine->Stocks()[0]->lastVolume, high.total);
    // Delivered again: neither the new high nor the break price fires again, so the hit
    // differs and is filed.
    EXPECT_EQ(engine->EvaluatePacket(push.data(), push.size()), 1);
    EXPECT_EQ(engine->Hits()[1]->reason, "涨幅预警");
    // This third delivery gives the same time, price and reason as the second, so nothing is filed
    // and the count returned is 0.
    EXPECT_EQ(engine->EvaluatePacket(push.data(), push.size()), 0) << "an equal hit is dropped";
    EXPECT_EQ(engine->Hits().size(), 2u);

    // The header's count beyond the bytes: the records that came are walked, no further.
    GuardedBuffer guard;
    // The header claims 1000 records and two follow. The first stock is not watched, so the one
    // hit has to come from the second record, which shows that the walk reached it.
    const auto lying = Packet(0x0201, 1000, {Record({.code = "600001"}), Record({.latest = 12000})});
    const uint8_t* placed = guard.Place(lying.data(), lying.size());
    EXPECT_EQ(engine->EvaluatePacket(placed, lying.size()), 1);
    EXPECT_EQ(engine->Hits().back()->price, 12.0);
    // One byte short, the second record has 303 of its 304 bytes and is left out as a whole. The
    // first is complete but not watched, so the result is 0.
    EXPECT_EQ(engine->EvaluatePacket(placed, lying.size() - 1), 0) << "a cut last record is not read";
}

TEST_F(AlarmEngineTest, RandomPacketsStayInsideAndFileOnlyWatchedStocks)
{
    Watch("600001");
    // A fixed seed, so a failing round comes up again when the same build is run again.
    std::mt19937 random(1131);
    GuardedBuffer guard;
    for (int round = 0; round < 3000; ++round) {
        // The count runs from 0 to 5 with two records present, so the header claims too few as
        // often as it claims too many.
        auto packet = Packet(random() % 2 ? 0x0201 : 0x0A03, static_cast<int32_t>(random() % 6),
                             {Record({.latest = static_cast<int32_t>(random() % 20000)}),
                              Record({.code = "600001", .latest = static_cast<int32_t>(random() % 20000)})});
        // Overwrites up to seven bytes anywhere, which can hit the type, the count or a stock key
        // as well as the prices.
        for (int flips = random() % 8; flips > 0; --flips)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        // The + 1 lets the full length come up as well as 0, so empty, cut and whole packets all
        // occur.
        const size_t length = random() % (packet.size() + 1);
        const uint8_t* placed = guard.Place(packet.data(), length);
        ASSERT_GE(engine->EvaluatePacket(placed, length), 0);
    }
    // An overwritten key may name some other stock; such a record must not have been filed.
    for (const auto& hit : engine->Hits())
        ASSERT_NE(engine->IndexOf(hit->key), -1) << "a hit for a stock that is not watched";
}

TEST_F(AlarmEngineTest, AlarmFileBytesRoundTripAndDamage)
{
    engine->m_flags = 0x5A;
    engine->m_thresholds[kThresholdOrderDifference] = 777.0;
    SetAlarmPopupFlag(0);
    const std::vector<uint8_t> image = engine->Serialize();
    // 76 bytes of header, 37 for a stock with a six-character code and 4 for the pop-up flag at
    // the end.
    ASSERT_EQ(image.size(), 76u + 37u + 4u);
    // The stock count at 64 follows eight doubles of thresholds; the order difference read below
    // at 56 is the last of them.
    EXPECT_EQ(ReadI32(&image[64]), 1);
    EXPECT_EQ(ReadI32(&image[68]), 0x5A);
    EXPECT_EQ(ReadI32(&image[72]), 0);
    EXPECT_EQ(ValueAt<double>(image.data(), 56), 777.0);
    // The code is stored with its length in front: 6 at byte 76, the characters at 77 to 82, then
    // the market at 83 and the upper break price at 85.
    EXPECT_EQ(image[76], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[77]), 6), "600000");
    EXPECT_EQ(ReadU16(&image[83]), 0x1101);
    EXPECT_EQ(ValueAt<double>(image.data(), 85), 10.5);
    EXPECT_EQ(ReadI32(&image[113]), 0) << "the pop-up flag ends the file";

    const std::string path = folder.File("HqAlarm.Dat");
    ASSERT_EQ(engine->Save(path.c_str()), 1);
    // Set to the opposite of what was saved, so the 0 found after loading must have come from the
    // file.
    SetAlarmPopupFlag(1);
    CHQAlarmManager loaded(path.c_str());
    EXPECT_EQ(loaded.Serialize(), image);
    EXPECT_EQ(GetAlarmPopupFlag(), 0);

    // Cut inside the entry: what came before stays, the file goes.
    MarketTempFolder::WriteBytes(path, std::string(image.begin(), image.begin() + 90));
    CHQAlarmManager cut(CString(folder.File("none.Dat").c_str()));
    // A result of 0 does not mean nothing was loaded: the flags read before the cut are already in
    // effect.
    EXPECT_EQ(cut.Load(path.c_str()), 0);
    EXPECT_EQ(cut.m_flags, 0x5Au);
    EXPECT_EQ(cut.Stocks().size(), 0u);
    EXPECT_FALSE(MarketTempFolder::Exists(path));
    EXPECT_EQ(cut.Load(path.c_str()), 0) << "no file: the defaults stay";
    // The pop-up flag belongs to the program, not to the engine, so it is set back to 1 for the
    // tests that follow.
    SetAlarmPopupFlag(1);
}

TEST_F(AlarmEngineTest, DamagedFileIsSetAsideKeepingWhatPrecededTheCut)
{
    Watch("600001");
    engine->m_thresholds[kThresholdRise] = 7.5;
    engine->m_flags = 0x1B;
    const std::vector<uint8_t> image = engine->Serialize();
    ASSERT_EQ(image.size(), 76u + 2 * 37u + 4u);
    const std::string path = folder.File("cut.Dat");
    // Cut inside the second entry.
    const std::string cutBytes(image.begin(), image.begin() + 76 + 37 + 20);
    MarketTempFolder::WriteBytes(path, cutBytes);
    // An earlier .bad file is already there, so setting the new one aside has to replace it rather
    // than fail.
    MarketTempFolder::WriteBytes(path + ".bad", "an older damaged file");
    {
        CHQAlarmManager loaded(path.c_str());
        EXPECT_DOUBLE_EQ(loaded.m_thresholds[kThresholdRise], 7.5);
        EXPECT_EQ(loaded.m_flags, 0x1Bu);
        ASSERT_EQ(loaded.Stocks().size(), 1u) << "the entry before the cut is in effect";
        EXPECT_EQ(loaded.Stocks()[0]->key, FixtureKey(0x1101, "600000"));
        EXPECT_FALSE(MarketTempFolder::Exists(path));
        EXPECT_EQ(MarketTempFolder::ReadBytes(path + ".bad"), cutBytes) << "set aside, the older one replaced";
    }  // the engine's save writes a whole file
    // By now the file was moved to .bad on loading and written anew when the engine above was
    // destroyed, with the one stock that survived.
    CHQAlarmManager again(path.c_str());
    EXPECT_EQ(again.Stocks().size(), 1u);
    const std::string saved = MarketTempFolder::ReadBytes(path);
    EXPECT_EQ(saved.size(), 76u + 37u + 4u);
    // Starts on a file that does not exist, so that Load can be called by hand and its result
    // seen; a constructor cannot return one.
    CHQAlarmManager check(CString(folder.File("none.Dat").c_str()));
    EXPECT_EQ(check.Load(path.c_str()), 1) << "the next save writes a file that loads whole";

    // Counts no file can hold: damage, found without allocating for them.
    for (int32_t count : {-1, 0x7FFFFFFF, 3}) {
        std::vector<uint8_t> lying = image;
        PutValue(lying.data(), 64, count);
        MarketTempFolder::WriteBytes(path, std::string(lying.begin(), lying.end()));
        // A different name for each count, so the engine finds no file of its own and the damaged
        // one is read by the explicit Load.
        CHQAlarmManager damaged(CString(folder.File("fresh" + std::to_string(count) + ".Dat").c_str()));
        EXPECT_EQ(damaged.Load(path.c_str()), 0) << count;
        EXPECT_LE(damaged.Stocks().size(), 2u) << count;
        EXPECT_TRUE(MarketTempFolder::Exists(path + ".bad")) << count;
    }
    SetAlarmPopupFlag(1);
}

TEST_F(AlarmEngineTest, SaveFailingAtAnyStepLeavesTheEarlierFile)
{
    const std::string path = folder.File("steps.Dat");
    ASSERT_EQ(engine->Save(path.c_str()), 1);
    const std::string earlier = MarketTempFolder::ReadBytes(path);
    Watch("600001");
    int steps = 0;
    // This hook lets every step pass and just counts them, so the loop below knows how many steps
    // there are to fail.
    FileWriteAside::SetFailureHook([&](int) {
        ++steps;
        return false;
    });
    ASSERT_EQ(engine->Save(path.c_str()), 1);
    // With fewer steps the loop below would show little; at 0 it would not run at all.
    ASSERT_GE(steps, 3);
    // The counting save replaced the file with one of two stocks, so the earlier bytes are put
    // back for the comparisons.
    MarketTempFolder::WriteBytes(path, earlier);
    for (int failing = 0; failing < steps; ++failing) {
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        EXPECT_EQ(engine->Save(path.c_str()), 0) << "step " << failing;
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), earlier) << "step " << failing;
        // A failed save also has to clear away its temporary file, whichever step failed.
        EXPECT_FALSE(MarketTempFolder::Exists(path + ".tmp")) << "step " << failing;
    }
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(engine->Save(path.c_str()), 1);
    // With the hook gone the same save succeeds and adds the second stock's 37 bytes.
    EXPECT_EQ(MarketTempFolder::ReadBytes(path).size(), earlier.size() + 37u);
}

namespace {
// Global because the sound player is a plain function and can carry no state of its own; the
// status window's handle below is global for the same reason.
std::vector<std::string> g_sounds;
// Notes the sound instead of playing it. Flags other than an asynchronous play from a file are
// marked in the text, so a test finds them by looking for "(flags)".
BOOL RecordSound(LPCSTR sound, DWORD flags)
{
    g_sounds.push_back(std::string(sound) + (flags == (SND_ASYNC | SND_FILENAME) ? "" : " (flags)"));
    return TRUE;
}

using StatusStandIn = CompileDataRecorder;
HWND g_status = NULL;
HWND TheStatus() { return g_status; }

// Delivers a packet as a completed receive and returns the window's answer: the number of hits
// filed, 0 when the packet is ignored, -1 when the evaluation fails. The notice lies on the stack
// and points into packet, so both have to live until the send returns.
LRESULT SendPush(HWND list, const std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return AfxSendInProcess(list, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
}
}  // namespace

TEST_F(AlarmEngineTest, ListTakesPushesWhileAlarmsRun)
{
    StatusStandIn status;
    ASSERT_TRUE(status.CreateEx(0, nullptr, "status", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    g_status = status.m_hWnd;
    SetAlarmStatusQuery(&TheStatus);
    const AlarmSoundPlayer previous = SetAlarmSoundPlayer(&RecordSound);
    const std::string file = folder.File("list.Dat");
    // The list window builds an engine of its own from this file, which is how it comes to watch
    // 600000. The fixture's engine takes no part in the pushes.
    engine->Save(file.c_str());
    CDlgHQAlarmList* list = nullptr;
    auto* made = new CDlgHQAlarmList(nullptr, &list, file.c_str());
    ASSERT_TRUE(made->Create(kAlarmListDialog, nullptr));
    list = made;
    const HWND rows = ::GetDlgItem(list->m_hWnd, kAlarmListRows);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(list->m_hWnd, kAlarmListClear))) << "no hits";

    SetAlarmPopupFlag(0);
    EXPECT_EQ(SendPush(list->m_hWnd, Packet(0x0A03, 1, {Record({.latest = 11000})})), 1);
    // The hit is filed in the list's engine all the same; it appears as the first of the two rows
    // once the pop-up is allowed.
    EXPECT_EQ(ListView_GetItemCount(rows), 0) << "without the pop-up the list stays";
    ASSERT_FALSE(status.seen.empty());
    EXPECT_EQ(status.seen.back(), std::make_pair(WPARAM(0), LPARAM(0))) << "the status bar blinks";
    EXPECT_FALSE(::IsWindowVisible(list->m_hWnd));

    SetAlarmPopupFlag(1);
    g_sounds.clear();
    // 9.00 is below the lower break price of 9.50, so this is a second, different hit, with the
    // type 0x0201 instead of 0x0A03.
    EXPECT_EQ(SendPush(list->m_hWnd, Packet(0x0201, 1, {Record({.latest = 9000})})), 1);
    EXPECT_TRUE(::IsWindowVisible(list->m_hWnd)) << "a new alarm shows the hidden list";
    ASSERT_EQ(ListView_GetItemCount(rows), 2);
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    // The second row, since hits are appended: row 0 is the earlier one at 11.00.
    item.iItem = 1;
    ListView_GetItem(rows, &item);
    EXPECT_EQ(item.iImage, 3) << "the new hit is marked";
    char text[64] = {};
    ListView_GetItemText(rows, 1, 5, text, sizeof text);
    EXPECT_STREQ(text, "冲破下破价预警|跌幅预警|创新低预警");
    ListView_GetItemText(rows, 1, 1, text, sizeof text);
    EXPECT_STREQ(text, "浦发银行");
    ASSERT_FALSE(g_sounds.empty());
    EXPECT_NE(g_sounds.back().find("AlarmSound.wav"), std::string::npos);
    EXPECT_EQ(g_sounds.back().find("(flags)"), std::string::npos);
    EXPECT_EQ(status.seen.back(), std::make_pair(WPARAM(1), LPARAM(1))) << "shown: blinking stops";

    // Taken before the two ignored pushes; the count has to be the same after them, which a result
    // of 0 alone would not show.
    const size_t before = list->Engine().Hits().size();
    EXPECT_EQ(SendPush(list->m_hWnd, Packet(0x0A02, 1, {Record({.latest = 20000})})), 0) << "other types";
    SetAlarmRunning(-1);
    EXPECT_EQ(SendPush(list->m_hWnd, Packet(0x0A03, 1, {Record({.latest = 20000})})), 0) << "alarms stopped";
    EXPECT_EQ(list->Engine().Hits().size(), before);
    EXPECT_EQ(::SendMessageA(list->m_hWnd, ::RegisterWindowMessageA("VEL Comm Data"), 0, 0), 0);

    // The list goes first, while the recording player and the status query are still in place. The
    // status window goes last, after the query that returns its handle has been taken out.
    list->DestroyWindow();
    SetAlarmSoundPlayer(previous);
    SetAlarmStatusQuery(nullptr);
    status.DestroyWindow();
}

TEST_F(AlarmEngineTest, ListShowsABreakOnceUntilThePriceCrossesAgain)
{
    const std::string file = folder.File("cross.Dat");
    // Set before the save, because the list's engine takes its flags from the file. With 0 the
    // rise, fall, high and low checks stay out of the rows.
    engine->m_flags = 0;   // break prices only
    engine->Save(file.c_str());
    SetAlarmPopupFlag(1);
    const AlarmSoundPlayer previous = SetAlarmSoundPlayer(&RecordSound);
    CDlgHQAlarmList* list = nullptr;
    auto* made = new CDlgHQAlarmList(nullptr, &list, file.c_str());
    ASSERT_TRUE(made->Create(kAlarmListDialog, nullptr));
    list = made;
    const HWND rows = ::GetDlgItem(list->m_hWnd, kAlarmListRows);
    // Collects column 5, the reason, row by row from the window itself, so the result shows what
    // is displayed and not just what the engine filed.
    auto reasons = [&] {
        std::vector<std::string> out;
        char text[64] = {};
        for (int i = 0; i < ListView_GetItemCount(rows); ++i) {
            ListView_GetItemText(rows, i, 5, text, sizeof text);
            out.push_back(text);
        }
        return out;
    };
    // The upper break price is 10.50: quotes above it, minute after minute.
    const struct {
        int32_t latest;
        uint16_t minute;
    } quotes[] = {{10400, 0}, {10600, 1}, {10700, 2}, {10650, 3}, {10300, 4}, {10800, 5}, {9400, 6}, {9300, 7}};
    // 10.60 breaks upwards; 10.70 and 10.65 stay above and add nothing; 10.30 falls back, so 10.80
    // breaks again; 9.40 breaks downwards and 9.30 stays below. Minute and trade differ from quote
    // to quote, so a missing row cannot be put down to the dropping of equal hits.
    for (const auto& q : quotes)
        SendPush(list->m_hWnd, Packet(0x0A03, 1, {Record({.latest = q.latest, .trade = 100u + q.minute, .minute = q.minute})}));
    EXPECT_EQ(reasons(), (std::vector<std::string>{"冲破上破价预警", "冲破上破价预警", "冲破下破价预警"}))
        << "one row per crossing: up at 10.60, up again at 10.80 after falling back, down at 9.40";
    ASSERT_EQ(list->Engine().Hits().size(), 3u);
    EXPECT_DOUBLE_EQ(list->Engine().Hits()[1]->price, 10.8);
    list->DestroyWindow();
    SetAlarmSoundPlayer(previous);
}

namespace {
// An engine whose evaluation fails.
class ThrowingEngine : public CHQAlarmManager {
public:
    using CHQAlarmManager::CHQAlarmManager;
    // Thrown from inside the window's message handler. The window has to catch it there, prompt
    // and answer -1.
    int EvaluatePacket(const void*, size_t) override { throw std::runtime_error("evaluation"); }
    // Reached through the "Compile Data" message rather than a push, so the second handler's own
    // catch is tried too.
    int CopyWatchedStocks(std::vector<StockKey>*) const override { throw std::runtime_error("copy"); }
};
}  // namespace

TEST_F(AlarmEngineTest, ListNamesUnlistedStocksWithBlanksAndPromptsAFailingEvaluation)
{
    // Collects the prompts as text, so a failing evaluation can be checked here without a message
    // box waiting for a click.
    ToolFrameStandIn services;
    const AlarmSoundPlayer previous = SetAlarmSoundPlayer(&RecordSound);
    const std::string file = folder.File("blank.Dat");
    Watch("699999");  // not in the tables
    engine->Save(file.c_str());
    CDlgHQAlarmList* list = nullptr;
    auto* made = new CDlgHQAlarmList(nullptr, &list, file.c_str());
    ASSERT_TRUE(made->Create(kAlarmListDialog, nullptr));
    list = made;
    SetAlarmPopupFlag(1);
    // A stock absent from the tables is still evaluated and filed; it is the display that has to
    // cope with the missing name.
    EXPECT_EQ(SendPush(list->m_hWnd, Packet(0x0A03, 1, {Record({.code = "699999", .latest = 20000})})), 1);
    const HWND rows = ::GetDlgItem(list->m_hWnd, kAlarmListRows);
    ASSERT_EQ(ListView_GetItemCount(rows), 1);
    char text[64] = {};
    ListView_GetItemText(rows, 0, 0, text, sizeof text);
    EXPECT_STREQ(text, "699999");
    ListView_GetItemText(rows, 0, 1, text, sizeof text);
    EXPECT_STREQ(text, "___") << "no entry: no borrowed name";
    EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(rows, LVSIL_SMALL)), 4) << "the marks of bitmap 7107";
    EXPECT_TRUE(services.prompts.empty());
    list->DestroyWindow();

    CDlgHQAlarmList* failing = nullptr;
    // Here the engine is handed over ready-made and the window owns it from then on; the file path
    // serves as the engine's own argument.
    auto* throwing = new CDlgHQAlarmList(nullptr, &failing, std::make_unique<ThrowingEngine>(CString(file.c_str())));
    ASSERT_TRUE(throwing->Create(kAlarmListDialog, nullptr));
    failing = throwing;
    EXPECT_EQ(SendPush(failing->m_hWnd, Packet(0x0201, 1, {Record({.latest = 11000})})), -1);
    // Exactly one prompt: the exception was turned into a message and a result, and did not leave
    // the window procedure.
    ASSERT_EQ(services.prompts.size(), 1u);
    EXPECT_EQ(services.prompts[0], "预警计算发生异常!");
    std::vector<StockKey> watched;
    // Asks the window for its watched stocks. The 7 passed here comes back at the start of the
    // prompt, and the answer is 0 where a failed push gives -1.
    EXPECT_EQ(AfxSendInProcess(failing->m_hWnd, ::RegisterWindowMessageA("Compile Data"), 7,
                               reinterpret_cast<LPARAM>(&watched)),
              0);
    ASSERT_EQ(services.prompts.size(), 2u);
    EXPECT_EQ(services.prompts[1], "7:预警消息响应发生异常!");
    failing->DestroyWindow();
    SetAlarmSoundPlayer(previous);
}
