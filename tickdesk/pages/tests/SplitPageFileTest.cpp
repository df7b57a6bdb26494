// Split pages in the page file: the sizes in their cells, the unit tree written and read back
// with its units, and split records that are damaged, nested too deep or mutated.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "UnitTestSupport.h"

namespace {

// Host frame for the pages under test. Both list getters hand out the same vector, so the list
// that splitting rebuilds is also the one that ForgetFramePage prunes.
class SplitFileFrame : public CFrameWnd, public PageFrameHost {
public:
    BOOL IsSplitFrame() const override { return TRUE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &pages; }
    void ForgetFramePage(CViewCutPage* pPage) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), pPage), pages.end());
    }
    std::vector<CViewCutPage*> pages;
};

// Copies four bytes rather than casting the pointer, so the offset need not be aligned. There is
// no range check, so the caller must first make sure that at + 4 bytes exist.
int32_t IntAt(const std::vector<BYTE>& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class SplitPageFileTest : public ::testing::Test {
protected:
    // PageFileVersion is global: the old value is kept here and put back in TearDown, so later
    // tests don't inherit this one.
    void SetUp() override
    {
        saved = PageFileVersion;
        PageFileVersion = kPageFileVersion;
        frame = new SplitFileFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "split file", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 400, NULL, NULL));
    }
    void TearDown() override
    {
        // This also frees the frame, so the pointer must not be used or deleted afterwards.
        frame->DestroyWindow();
        PageFileVersion = saved;
    }
    // Each call adds another view to the same frame, which lets a test hold the written page and
    // the page read back side by side.
    CViewQuote* Root() { return MakeView<CViewQuote>(frame, CRect(0, 0, 600, 400)); }
    // Gives null when the page has no splitter or one of another class, so callers assert on it
    // before use.
    static ST_SplitterWnd* SplitterOf(CViewCutPage* page) { return dynamic_cast<ST_SplitterWnd*>(page->splitter); }

    SplitFileFrame* frame = nullptr;
    WORD saved = 0;
};

}  // namespace

TEST_F(SplitPageFileTest, TwoColumnsKeepTheirSizesAndRatio)
{
    CViewQuote* page = Root();
    ASSERT_EQ(page->SplitUnit(2), 1);
    ST_SplitterWnd* splitter = SplitterOf(page);
    ASSERT_NE(splitter, nullptr);
    splitter->SetColumnInfo(0, 300, 20);
    splitter->RecalcLayout();
    splitter->SetSplitRatio(0.25f);
    int current = 0, minimum = 0;
    splitter->GetColumnInfo(0, current, minimum);
    ASSERT_EQ(current, 300);
    const std::vector<BYTE> bytes = StoreRecord(page);
    // 2 bytes of mode, 16 of cell sizes, 2 more and a marker make 21, so the reads below, up to
    // index 20, stay inside the record.
    ASSERT_GE(bytes.size(), 2u + 16 + 2 + 1);
    EXPECT_EQ(bytes[0], 2) << "two columns";
    // The cell packs both sizes: the low word 0x012C is the width 300, the high word 0x0014 is the
    // minimum 20.
    EXPECT_EQ(IntAt(bytes, 2), 0x0014012C) << "a: column 0";
    float ratio = 0;
    // The second cell, at offset 6, holds the float's raw bits, so it is copied and not converted.
    // 0.25 is exact in binary.
    std::memcpy(&ratio, bytes.data() + 6, 4);
    EXPECT_FLOAT_EQ(ratio, 0.25f) << "b: the ratio's bits";
    EXPECT_EQ(bytes[2 + 16 + 2], 1) << "the first unit's marker";

    CViewQuote* read = Root();
    ASSERT_TRUE(LoadRecord(read, bytes));
    ST_SplitterWnd* again = SplitterOf(read);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(read->GetSplitMode(), 2);
    EXPECT_EQ(again->GetColumnIdeal(0), 300);
    again->GetColumnInfo(0, current, minimum);
    EXPECT_EQ(minimum, 20);
    EXPECT_FLOAT_EQ(again->GetSplitRatio(), 0.25f);
    EXPECT_NE(AsSplitUnit(read->GetLiveUnit(0)), nullptr);
    EXPECT_NE(AsSplitUnit(read->GetLiveUnit(1)), nullptr);
    // firstUnit and secondUnit must be the very objects that sit in the panes, not further pages.
    EXPECT_EQ(read->firstUnit, read->GetLiveUnit(0));
    EXPECT_EQ(read->secondUnit, read->GetLiveUnit(1));
}

TEST_F(SplitPageFileTest, ANestedTreeComesBackWithItsUnits)
{
    CViewQuote* page = Root();
    ASSERT_EQ(page->SplitUnit(1), 1);
    CViewCutPage* top = page->GetLiveUnit(0);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->SplitUnit(2), 1) << "the upper unit is cut into two columns";
    // Only the lower unit gets a number, so units read back into the wrong cells would show up
    // below.
    AsSplitUnit(page->GetLiveUnit(1))->SetUnitNumber(7);
    const std::vector<BYTE> bytes = StoreRecord(page);
    CViewQuote* read = Root();
    ASSERT_TRUE(LoadRecord(read, bytes));
    ASSERT_EQ(read->GetSplitMode(), 1);
    CViewCutPage* readTop = read->GetLiveUnit(0);
    ASSERT_NE(readTop, nullptr);
    EXPECT_EQ(readTop->GetSplitMode(), 2);
    EXPECT_NE(readTop->GetLiveUnit(0), nullptr);
    EXPECT_NE(readTop->GetLiveUnit(1), nullptr);
    ASSERT_NE(read->GetLiveUnit(1), nullptr);
    EXPECT_EQ(read->GetLiveUnit(1)->GetSplitMode(), 0);
    EXPECT_EQ(AsSplitUnit(read->GetLiveUnit(1))->GetUnitNumber(), 7);
    // The outer split writes its sizes again (the inner cells are laid out anew, to the pixel).
    const std::vector<BYTE> again = StoreRecord(read);
    // 18 bytes are the outer split's mode (2) and its cell sizes (16); the comparison stops before
    // the first unit's own data.
    ASSERT_GE(again.size(), 18u);
    EXPECT_TRUE(std::equal(again.begin(), again.begin() + 18, bytes.begin()));
}

TEST_F(SplitPageFileTest, DeepOrDamagedSplitsAreRefused)
{
    // Twenty levels of first units, each split in two rows: refused past sixteen.
    std::vector<BYTE> deep;
    // Each level adds 2 + 16 + 3 = 21 bytes. Its closing marker 1 announces a unit, so the next
    // block is read as that unit's own split.
    for (int level = 0; level < 20; ++level) {
        deep.insert(deep.end(), {1, 0});
        deep.insert(deep.end(), 16, 0);
        deep.insert(deep.end(), {0xFF, 0xFF, 1});
    }
    EXPECT_FALSE(LoadRecord(Root(), deep));
    // The modes written by real splits here are 1 for rows and 2 for columns; 3 is neither, so the
    // record must be refused.
    std::vector<BYTE> badMode = {3, 0};
    badMode.insert(badMode.end(), 18, 0);
    EXPECT_FALSE(LoadRecord(Root(), badMode));
    // Mutated records of a real split page: read whole or refused, never a crash.
    CViewQuote* page = Root();
    ASSERT_EQ(page->SplitUnit(2), 1);
    const std::vector<BYTE> good = StoreRecord(page);
    // The fixed seed yields the same mutations on every run, so a failing round can be repeated.
    std::mt19937 random(1071);
    for (int round = 0; round < 150; ++round) {
        std::vector<BYTE> bytes = good;
        // One to three changes per round. The check for empty matters because a truncation can
        // leave no bytes, and the next modulo would divide by zero.
        for (int n = 1 + static_cast<int>(random() % 3); n > 0 && !bytes.empty(); --n) {
            switch (random() % 3) {
            // The new length is 0 to size - 1, so this case shortens the record every time.
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1: bytes[random() % bytes.size()] = static_cast<BYTE>(random()); break;
            default: bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), static_cast<BYTE>(random()));
            }
        }
        // Loading changes the page, so each round starts from a fresh one.
        CViewQuote* target = Root();
        ASSERT_NE(target, nullptr);
        // A damaged record may still be accepted, but what the page then stores must be loadable
        // again.
        if (LoadRecord(target, bytes)) {
            const std::vector<BYTE> again = StoreRecord(target);
            EXPECT_TRUE(LoadRecord(Root(), again)) << round;
        }
        // Removes the round's target at once; the page made for the second load stays with the
        // frame until TearDown.
        target->DestroyWindow();
    }
}
