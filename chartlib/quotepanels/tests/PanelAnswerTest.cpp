/*
 * Checks which received packets TakePanelAnswer lets through to a panel, using a small panel that
 * records what it was given and repaints. Packets are built as bytes, wrapped in a notice and
 * passed to the panel's OnUpdate; the fixture supplies the host, the stock and the request
 * sequence number they must match. History mode and the host's active pane change the outcome, so
 * tests set both explicitly. The last test repeats this with cut and damaged packets against a
 * guard page.
 */
#include <cstring>
#include <random>
#include "TableFixture.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

constexpr int kShareEntry = 192 + 112;  // an A share's quote entry

// A panel that takes what the common checks let through and repaints.
class AnswerPanel : public CDrawRTable {
public:
    using CDrawRTable::CDrawRTable;
    int OnUpdate(void* pNewData, CZqView* pView) override
    {
        PanelAnswer answer;
        // A refused answer returns before anything is recorded, so a changed taken count is the
        // sign of acceptance.
        if (TakePanelAnswer(*this, pNewData, pView, &answer) == 0)
            return 0;
        ++taken;
        last = answer;
        // What a panel reads: the fields inside the bytes received.
        if (answer.entry != nullptr)
            sum += ValueAt<int32_t>(answer.entry, static_cast<size_t>(answer.entryLength) - 4);
        RepaintTable(pView);
        return 1;
    }
    int taken = 0;
    PanelAnswer last;
    int64_t sum = 0;
};

// The host's pane pointer also accepts a bare CCutBase; the shown day comes only with the second
// base, which is what separates this pane from plainPane below.
class TrendPane : public CCutBase, public ZqTrendDayPane {
public:
    int32_t GetShownDay() const override { return day; }
    int32_t day = 20070305;
};

// Builds the 20-byte head. The word at 16 holds an entry count for quotes and a day such as
// 20070305 for trend answers.
std::vector<uint8_t> Head(uint16_t type, uint8_t sequence, const StockKey& key, int32_t word16)
{
    std::vector<uint8_t> p(20);
    PutValue<uint16_t>(p.data(), 0, type);
    p[2] = sequence;
    PutValue<StockKey>(p.data(), 8, key);
    PutValue<int32_t>(p.data(), 16, word16);
    return p;
}

std::vector<uint8_t> QuotePush(std::initializer_list<StockKey> keys)
{
    // The head carries sequence 0 and an empty key, so the stock is found through the keys of the
    // entries. With two keys the entries start at 20 and 324 and the packet is 628 bytes long.
    std::vector<uint8_t> p = Head(0x0A01, 0, StockKey{}, static_cast<int32_t>(keys.size()));
    for (const StockKey& key : keys) {
        const size_t at = p.size();
        p.resize(at + kShareEntry, 0x11);
        PutValue<StockKey>(p.data(), at, key);
    }
    return p;
}

CommNotify Notice(const std::vector<uint8_t>& packet, int32_t kind = kCommComplete, int length = -1)
{
    CommNotify n{};
    n.size = sizeof n;
    n.event = kCommReceived;
    n.subKind = kind;
    // A negative length means the whole packet; a given one claims fewer bytes than the vector
    // holds.
    n.total = length < 0 ? static_cast<int32_t>(packet.size()) : length;
    // The notice only points into the packet, which must outlive it. A temporary packet inside a
    // Takes call is fine, since it lives until the full expression ends.
    n.data = packet.data();
    return n;
}

class PanelAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        own = FixtureKey(0x1101, "600000");
        other = FixtureKey(0x1101, "600001");
        StockEntry* entry = FindStockOrDefault(&own, false);
        ASSERT_NE(nullptr, entry);
        panel.SetHost(&host);
        panel.SetStocks(entry, 1, &host);
        sequence = AdvanceRequestSequence(1);
    }
    // Runs after the locals of the test body are gone, so a pane left active there would be a
    // dangling pointer.
    void TearDown() override { host.activePane = nullptr; }

    // Whether the panel took the notice (and repainted for it).
    bool Takes(const CommNotify& notice)
    {
        const int before = panel.taken;
        // Emptied first, so that the check below sees only repaints caused by this notice.
        host.redraws.clear();
        panel.OnUpdate(const_cast<CommNotify*>(&notice), &host);
        if (panel.taken != before) {
            EXPECT_FALSE(host.redraws.empty());
        }
        return panel.taken != before;
    }

    // Declared before the panel and therefore destroyed after it, as the panel keeps a pointer to
    // the host.
    PlainHost host;
    AnswerPanel panel{nullptr};
    StockKey own{};
    StockKey other{};
    uint8_t sequence = 0;
};

TEST_F(PanelAnswers, OnlyCompletedAnswersOfTheRequestAndTheStockAreTaken)
{
    const std::vector<uint8_t> mine = Head(0x0201, sequence, own, 1);
    EXPECT_TRUE(Takes(Notice(mine)));
    EXPECT_EQ(0x0201, panel.last.type);
    EXPECT_EQ(20, panel.last.length);
    EXPECT_EQ(nullptr, panel.last.entry);

    EXPECT_FALSE(Takes(Notice(mine, kCommProgressing)));
    // The cast keeps the number a byte: after 255 comes 0, which still differs from the expected
    // one.
    EXPECT_FALSE(Takes(Notice(Head(0x0201, static_cast<uint8_t>(sequence + 1), own, 1))));
    EXPECT_FALSE(Takes(Notice(Head(0x0201, sequence, other, 1))));
    EXPECT_FALSE(Takes(Notice(mine, kCommComplete, 19)));  // shorter than a head

    AnswerPanel stockless(nullptr);

    stockless.SetHost(&host);
    CommNotify notice = Notice(mine);
    // The same notice was accepted above, so the refusal here comes from the panel having no
    // stock.
    EXPECT_EQ(0, stockless.OnUpdate(&notice, &host));
}

TEST_F(PanelAnswers, APushedQuoteAnswerGivesTheTablesOwnEntryOutsideHistoryMode)
{
    const std::vector<uint8_t> push = QuotePush({other, own});
    ASSERT_TRUE(Takes(Notice(push)));
    // The own stock is the second entry, so the pointer must skip the head and one entry: 20 + 304
    // = 324.
    EXPECT_EQ(push.data() + 20 + kShareEntry, panel.last.entry);
    EXPECT_EQ(kShareEntry, panel.last.entryLength);

    EXPECT_FALSE(Takes(Notice(QuotePush({other}))));
    // The entry must lie whole inside the bytes received.
    EXPECT_FALSE(Takes(Notice(push, kCommComplete, static_cast<int>(push.size()) - 1)));

    panel.AddStyle(kTableHistoryMode);
    EXPECT_FALSE(Takes(Notice(push)));
}

TEST_F(PanelAnswers, TrendAnswersCountInHistoryModeForTheShownDayOnly)
{
    TrendPane trend;
    host.activePane = &trend;
    // Both packets match in sequence and stock and differ only in the day, so the day alone
    // decides.
    const std::vector<uint8_t> shownDay = Head(kTrendAnswer, sequence, own, 20070305);
    const std::vector<uint8_t> otherDay = Head(kTrendAnswer, sequence, own, 20070302);
    EXPECT_FALSE(Takes(Notice(shownDay)));  // not in history mode

    panel.AddStyle(kTableHistoryMode);
    EXPECT_TRUE(Takes(Notice(shownDay)));
    EXPECT_FALSE(Takes(Notice(otherDay)));
    EXPECT_TRUE(Takes(Notice(Head(kTrendAnswer2, sequence, own, 20070305))));
    EXPECT_FALSE(Takes(Notice(Head(kTrendAnswer2, sequence, own, 20070301))));

    // A current pane that is no trend pane lets every day through.
    CCutBase plainPane;
    host.activePane = &plainPane;
    EXPECT_TRUE(Takes(Notice(otherDay)));
    host.activePane = nullptr;
    EXPECT_TRUE(Takes(Notice(otherDay)));
}

TEST_F(PanelAnswers, RandomAndCutAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    TrendPane trend;
    host.activePane = &trend;
    const std::vector<std::vector<uint8_t>> seeds = {
        QuotePush({other, own}), QuotePush({own}), QuotePush({other, other, own}),
        Head(0x0201, sequence, own, 1), Head(kTrendAnswer, sequence, own, 20070305),
        Head(kTrendAnswer2, sequence, own, 20070305),
    };
    auto check = [&](const std::vector<uint8_t>& bytes, size_t length, bool history) {
        // The style stays on the panel between calls, so each call sets or clears it.
        if (history)
            panel.AddStyle(kTableHistoryMode);
        else
            panel.ClearStyle(kTableHistoryMode);
        const uint8_t* placed = guard.Place(bytes.data(), length);
        CommNotify n{};
        n.subKind = kCommComplete;
        n.total = static_cast<int32_t>(length);
        n.data = placed;
        const int before = panel.taken;
        panel.OnUpdate(&n, &host);
        // Refused answers leave the previous result in panel.last, whose pointer belongs to an
        // earlier placement; only a fresh one is checked.
        if (panel.taken != before && panel.last.entry != nullptr) {
            EXPECT_GE(panel.last.entry, placed + 20);
            EXPECT_LE(panel.last.entry + panel.last.entryLength, placed + length);
        }
    };
    for (const auto& seed : seeds)
        for (size_t cut = 0; cut <= seed.size(); ++cut) {
            check(seed, cut, false);
            check(seed, cut, true);
        }
    std::mt19937 random(0x72);
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        switch (random() % 4) {
        case 0:
            // States up to 65535 entries while at most three are present, so a loop trusting the
            // count would leave the buffer.
            PutValue<int32_t>(bytes.data(), 16, static_cast<int32_t>(random() % 65536));
            break;
        case 1:
            for (int k = 0; k < 8; ++k)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            break;
        case 2:
            bytes.resize(random() % 1200, static_cast<uint8_t>(random()));
            break;
        default:
            // Gives counts from 0 down to -4, which would turn huge if read as unsigned.
            PutValue<int32_t>(bytes.data(), 16, -static_cast<int32_t>(random() % 5));
            // Seeds that are a bare head have exactly 20 bytes and no entry to damage.
            if (bytes.size() > 20)
                PutValue<uint16_t>(bytes.data(), 20 + (random() % 3) * 8, static_cast<uint16_t>(random()));
            break;
        }
        // A resized packet can be empty, which would make the modulus below zero. With 20 bytes
        // the cut is 0 to 19, so at least one byte remains.
        if (bytes.size() < 20)
            bytes.resize(20);
        check(bytes, bytes.size() - random() % std::min<size_t>(bytes.size(), 40), random() % 2 == 0);
    }
}

}  // namespace
