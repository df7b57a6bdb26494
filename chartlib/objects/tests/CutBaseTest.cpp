// The pane base over stub figures: clicks, maximising, the floating box, time tips,
// registrations and the pane's page-file form.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "ChartTestHost.h"
#include "ArchiveBytes.h"

namespace {

// Tests the pane base with stub figures that note each call in this shared list, so a test can
// tell which child was reached and in what order. The fixture builds a pane on a windowless host
// with three children over the same rectangle, which leaves only their style and state to decide
// between them. Stored and Load pass a pane through archive bytes, and RegisterShanghai supplies
// the market tables that a loaded stock is looked up in. SetUp empties the list, and TearDown
// releases the pane's data before it frees the markets.
std::vector<CZqBase*> g_calls;

// Records itself on a click or an update. The click answer 7 is unlike the pane's own 0, so a test
// can see that the child's answer was passed on.
class StubFigure : public CZqDrawObj {
public:
    StubFigure(const RECT& rect, uint8_t bits) : CZqDrawObj(rect) { stateBits = bits; }
    int OnLButtonDown(UINT, int, int, int) override
    {
        g_calls.push_back(this);
        return 7;
    }
    int OnUpdate(void*, CZqView*) override
    {
        g_calls.push_back(this);
        return 0;
    }
};

class CutBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        // The order of adding matters: the hidden figure comes first although it is interactive,
        // then one without click bits, so a click has to pass over both to reach the third.
        hidden = new StubFigure(CRect(0, 0, 100, 100), kZqStateInteractive);
        hidden->AddStyle(kZqStyleHidden);
        plain = new StubFigure(CRect(0, 0, 100, 100), 0);
        clicks = new StubFigure(CRect(0, 0, 100, 100), kZqStateClicks);
        pane.AddFigure(hidden);
        pane.AddFigure(plain);
        pane.AddFigure(clicks);
    }
    void TearDown() override
    {
        pane.ReleaseData();
        FreeAllMarkets();
    }

    // Declared before the pane, so it is destroyed after it; the pane holds a pointer to this
    // host.
    PlainHost host;
    CCutBase pane{CRect(0, 0, 400, 300), nullptr, &host, 0};
    StubFigure* hidden = nullptr;
    StubFigure* plain = nullptr;
    StubFigure* clicks = nullptr;
};

std::vector<uint8_t> Stored(CZqBase& object)
{
    return ArchiveBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// Answers false for any library exception, not only an archive one. The object may then be partly
// filled.
bool Load(CZqBase& object, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

void RegisterShanghai()
{
    // The tests rely on these values: the date gives the "01/02" in a time tip, and 600000 is the
    // code whose name is looked up again after loading.
    RegisterMarketInfo(BuildMarket(0x1100, 20240102,
        {{"指数", 0x1100, 1000, 0, {{"000001", "上证指数", "SZZS", 0}}},
         {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
}

}  // namespace

TEST_F(CutBaseTest, AClickReachesTheFirstVisibleChildThatTakesClicks)
{
    EXPECT_EQ(pane.OnLButtonDown(0, 50, 50, 0), 7);
    EXPECT_EQ(g_calls, std::vector<CZqBase*>{clicks});
    EXPECT_EQ(pane.OnLButtonDown(0, 150, 50, 0), 0);  // outside every child
    EXPECT_EQ(g_calls.size(), 1u);
    // Unlike a click, the search by point needs no click bits: it passes over the hidden figure
    // and stops at the plain one.
    EXPECT_EQ(pane.FigureAt(CPoint(50, 50)), plain);
    EXPECT_EQ(pane.context, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
}

TEST_F(CutBaseTest, AnswersGoToEveryFigureInListOrder)
{
    pane.OnUpdate(nullptr, &host);
    // The hidden figure is included, so hiding a child does not cut it off from updates.
    EXPECT_EQ(g_calls, (std::vector<CZqBase*>{hidden, plain, clicks}));
}

TEST_F(CutBaseTest, ToggleMaximiseTwiceShowsEveryChildAgain)
{
    pane.ToggleMaximise(plain);
    EXPECT_EQ(pane.maximised, plain);
    EXPECT_NE(hidden->TestStyle(kZqStyleHidden), 0u);
    EXPECT_NE(clicks->TestStyle(kZqStyleHidden), 0u);
    EXPECT_EQ(plain->TestStyle(kZqStyleHidden), 0u);
    // Only the figure shown and the pane take answers meanwhile.
    EXPECT_EQ(host.registered.GetSize(), 2);
    EXPECT_TRUE(host.IsRegistered(plain));
    CRect whole(0, 0, 400, 300);
    // Layout answers 1 while a figure is maximised and gives it the whole rectangle; after the
    // second toggle it answers 0.
    EXPECT_EQ(pane.Layout(&whole, &host, 0), 1);
    EXPECT_EQ(plain->bounds, whole);
    // The second call names a different figure on purpose: while one is maximised, a call restores
    // the pane and does not switch over.
    pane.ToggleMaximise(clicks);
    EXPECT_EQ(pane.maximised, nullptr);
    // Even the figure that was hidden before the first toggle is visible now; its earlier state is
    // not brought back.
    for (CZqBase* f : {static_cast<CZqBase*>(hidden), static_cast<CZqBase*>(plain), static_cast<CZqBase*>(clicks)})
        EXPECT_EQ(f->TestStyle(kZqStyleHidden), 0u);
    EXPECT_EQ(host.registered.GetSize(), 4);
    EXPECT_EQ(pane.Layout(&whole, &host, 0), 0);
}

TEST_F(CutBaseTest, AttachHostRegistersEachFigureOnce)
{
    EXPECT_EQ(pane.AttachHost(nullptr, 1), 0);
    EXPECT_EQ(pane.AttachHost(&host, 0), 1);
    EXPECT_EQ(pane.AttachHost(&host, 1), 1);
    // Three figures and the pane. Attaching twice must not count any of them again.
    EXPECT_EQ(host.registered.GetSize(), 4);
    for (CZqBase* f : {static_cast<CZqBase*>(hidden), static_cast<CZqBase*>(plain), static_cast<CZqBase*>(clicks)})
        EXPECT_EQ(f->host, &host);
    // The two cursor labels are made and registered; no box can be made yet.
    pane.hasCursorLabels = 1;
    pane.floatBoxKind = 1;
    pane.AttachHost(&host, 1);
    ASSERT_NE(pane.timeLabel, nullptr);
    ASSERT_NE(pane.valueLabel, nullptr);
    EXPECT_NE(pane.timeLabel->TestStyle(kCutTimeLabelStyle), 0u);
    EXPECT_NE(pane.valueLabel->TestStyle(kCutValueLabelStyle), 0u);
    EXPECT_EQ(pane.floatBox, nullptr);
    // The four from before plus the two labels. Detaching then removes the pane and its figures, 6
    // - 4 = 2.
    EXPECT_EQ(host.registered.GetSize(), 6);
    EXPECT_EQ(pane.DetachFromHost(nullptr, 1), nullptr);
    EXPECT_EQ(host.registered.GetSize(), 2) << "the labels are no figures: they stay until the pane drops them";
}

TEST_F(CutBaseTest, RestoreStateAnswersTheOldCrossHairButTwo)
{
    pane.SetMode(2);
    // Mode 2 is answered as 0 while 3 comes back as 3, but the cross-hair is reset in both cases.
    EXPECT_EQ(pane.RestoreState(), 0);
    EXPECT_EQ(pane.crossHair, 0);
    pane.SetMode(3);
    EXPECT_EQ(pane.RestoreState(), 3);
    EXPECT_EQ(pane.crossHair, 0);
}

TEST_F(CutBaseTest, PlaceFloatingMovesTheBoxOnlyForARectangle)
{
    pane.PlaceFloating(1, CRect(10, 10, 20, 20));  // no box: nothing
    pane.floatBox = new StubFigure(CRect(5, 5, 85, 65), 0);
    // A zero first argument hides the box and ignores the empty rectangle, so the old place is
    // kept.
    pane.PlaceFloating(0, CRect());
    EXPECT_EQ(pane.floatBox->bounds, CRect(5, 5, 85, 65));
    EXPECT_EQ(pane.floatBox->IsVisible(), 0);
    pane.PlaceFloating(1, CRect(100, 100, 300, 300));
    // The height of 60 is kept: the top is the rectangle's 100 plus 14, and 114 + 60 = 174. The
    // left edge goes to 0, not to the rectangle's 100, and the width drops from 80 to 50.
    EXPECT_EQ(pane.floatBox->bounds, CRect(0, 114, 50, 174));
    EXPECT_EQ(pane.floatBox->IsVisible(), 1);
    // A reference into settings shared by the whole program, so the old value is saved and put
    // back for the other tests.
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = options;
    options |= kOptionFloatBoxRight;
    pane.floatBoxKind = 4;
    pane.PlaceFloating(1, CRect(100, 100, 300, 300));
    options = saved;
    // With this kind and option the box starts at the rectangle's top, 100, and ends one pixel
    // inside its right edge, 300. The height is still 60.
    EXPECT_EQ(pane.floatBox->bounds, CRect(250, 100, 299, 160));
}

TEST_F(CutBaseTest, TimeTipsOfTheSecurity)
{
    // Starts non-empty, so the empty result shows that the tip was cleared and not just left
    // alone.
    CString tip("x");
    pane.GetTimeTip(&tip, 0, nullptr, 3);
    EXPECT_EQ(tip, "");  // no stock
    RegisterShanghai();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    pane.SetStockRecord(FindStock(&key, false));
    pane.GetTimeTip(&tip, -1, nullptr, 3);
    EXPECT_EQ(tip, "");
    // Offset 0 is the opening; the first minute ends at 09:31.
    pane.GetTimeTip(&tip, 1, nullptr, 3);
    EXPECT_EQ(tip, "09:31");
    // Counted plainly, 235 is 120 morning minutes plus 115 after 13:00, which is 14:55; the
    // expected 15:00 is the snapping.
    pane.GetTimeTip(&tip, 235, nullptr, 4);  // the last bars snap to the close
    EXPECT_EQ(tip, "15:00");
    pane.GetTimeTip(&tip, 1, nullptr, 1);
    EXPECT_EQ(tip, "01/02-09:31");
    pane.GetTimeTip(&tip, 1, nullptr, 7);
    // Four characters come before the time, which is written without a colon here. Only the length
    // and the time are checked.
    EXPECT_EQ(tip.GetLength(), 8);
    EXPECT_EQ(tip.Right(4), "0931");
}

TEST_F(CutBaseTest, TheStockIsReadBackFromTodaysTables)
{
    RegisterShanghai();
    CCutBase saved;
    CCutBase loaded;
    // A pane without a stock must load as one without a stock, not with the default entry.
    EXPECT_TRUE(Load(loaded, Stored(saved)));
    EXPECT_EQ(loaded.stock, nullptr);
    StockEntry record;
    record.key.type = 0x1101;
    record.key.SetCode("600000");
    saved.SetStockRecord(&record);  // no name in the saved copy
    EXPECT_TRUE(Load(loaded, Stored(saved)));
    ASSERT_NE(loaded.stock, nullptr);
    // The stored record had only its key filled in, so this name can come only from the registered
    // tables.
    EXPECT_EQ(loaded.stock->GetName(), "浦发银行");
    record.key.SetCode("999999");
    saved.SetStockRecord(&record);
    EXPECT_TRUE(Load(loaded, Stored(saved)));
    ASSERT_NE(loaded.stock, nullptr);
    // A code the tables don't know falls back to the default entry, so the pointer is not null
    // after such a load.
    EXPECT_TRUE(loaded.stock->key == GetDefaultStockEntry()->key);
}

TEST_F(CutBaseTest, MutatedPaneBytesNeverTrap)
{
    RegisterShanghai();
    CCutBase saved;
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    saved.SetStockRecord(FindStock(&key, false));
    const std::vector<uint8_t> good = Stored(saved);
    std::mt19937 random(6104);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        // The new length may be anything from 0 to the full size. The check for empty bytes below
        // is needed because taking a remainder by a size of 0 is undefined.
        if (round % 4 == 0)
            bytes.resize(random() % (good.size() + 1));
        for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k)
            if (!bytes.empty())
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        CCutBase loaded;
        // A refused load and a pane without a stock are both acceptable results; only a stock that
        // was really set is examined.
        if (Load(loaded, bytes) && loaded.stock != nullptr) {
            // Whatever loaded names a security of the tables or the default one.
            StockEntry* found = FindStock(&loaded.stock->key, false);
            ASSERT_TRUE(found != nullptr || loaded.stock->key == GetDefaultStockEntry()->key);
        }
    }
}
