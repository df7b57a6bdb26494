// The ranking items of the quote report and the keys that step through them.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "shared/market/LetterPairs.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/QuoteReportSort.h"
#include "tickdesk/reports/RankingMenu.h"

namespace {

// Checks how ranking items are decoded from text, stepped through by key and found by command, and
// then how both ways change a report's sort. An item is a fixed-size record of column, descending
// command and ascending command, written as two letters a byte. A menu is a row of slots, some of
// which may be empty. Key steps go by the built-in column cycle on ranking pages and by the menu's
// slots otherwise. The random tests feed damaged text to the same decoder and loader.
std::string Encode(int32_t column, int32_t descending, int32_t ascending, int length = kRankingRecordSize)
{
    uint8_t record[kRankingRecordSize] = {};
    std::memcpy(record, &column, 4);
    std::memcpy(record + 4, &descending, 4);
    std::memcpy(record + 8, &ascending, 4);
    return std::string(EncodeLetterPairs(record, length));
}

// A negative column makes an empty slot. Otherwise the commands follow from the column: 10057 gets
// 10058 for descending and 10059 for ascending.
RankingMenu Menu(std::initializer_list<int> columns)
{
    RankingMenu menu;
    for (int column : columns)
        menu.AddSlot(column < 0 ? std::nullopt : std::optional<RankingItem>(RankingItem{column, column + 1, column + 2}));
    return menu;
}

TEST(RankingMenuItems, AWholeRecordDecodesAndAShortOneGivesNoItem)
{
    const auto item = RankingMenu::DecodeItem(Encode(10057, 31001, 31002).c_str());
    ASSERT_TRUE(item);
    EXPECT_EQ(10057, item->columnId);
    EXPECT_EQ(31001, item->descendingCommand);
    EXPECT_EQ(31002, item->ascendingCommand);
    // Twelve bytes hold all three values, yet the item is refused: the record has to be complete,
    // and even one byte less is too short.
    EXPECT_FALSE(RankingMenu::DecodeItem(Encode(10057, 31001, 31002, 12).c_str()));
    EXPECT_FALSE(RankingMenu::DecodeItem(Encode(10057, 31001, 31002, kRankingRecordSize - 1).c_str()));
    EXPECT_FALSE(RankingMenu::DecodeItem(""));
    EXPECT_FALSE(RankingMenu::DecodeItem(nullptr));
}

// Slots are in the order they were added, not sorted by column, and the steps wrap: next from the
// last slot, 10051, gives 10057. A column the menu lacks, 10099, gives -1 in both directions.
TEST(RankingMenuItems, KeysStepThroughTheItemsInKeyOrder)
{
    const RankingMenu menu = Menu({10057, 10070, 10051});
    struct Case {
        int current;
        RankingStep step;
        int expected;
    } cases[] = {
        {10070, kRankingPrevious, 10057}, {10070, kRankingNext, 10051},
        {10057, kRankingPrevious, 10051}, {10057, kRankingNext, 10070},
        {10051, kRankingNext, 10057},     {10051, kRankingPrevious, 10070},
        {10099, kRankingNext, -1},        {10099, kRankingPrevious, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ResolveRankingKey(0, c.current, c.step, menu)) << c.current << " " << c.step;
    // From the scan's first key the answer is its last key, which may hold no item.
    const RankingMenu holed = Menu({10057, 10070, -1});
    // The second argument is 0 for a step back and 1 for a step forward. Going back from the first
    // slot lands on the last one, and because that is empty the answer is -1 and not 10070.
    EXPECT_EQ(-1, holed.NextRankingColumn(10057, 0));
    EXPECT_EQ(10057, holed.NextRankingColumn(10070, 0));
    EXPECT_EQ(-1, RankingMenu().NextRankingColumn(10057, 0));
}

TEST(RankingMenuItems, OpenType272CyclesItsBuiltInColumns)
{
    const RankingMenu menu = Menu({10057, 10070, 10051});
    EXPECT_EQ(10070, ResolveRankingKey(kOpenTypeRanking, 10057, GetRankingKeyStep(VK_DIVIDE, false), menu));
    // The menu alone would answer 10051 here, so 10071 shows that the built-in cycle goes first on
    // this open type.
    EXPECT_EQ(10071, ResolveRankingKey(kOpenTypeRanking, 10057, GetRankingKeyStep(VK_MULTIPLY, false), menu));
    EXPECT_EQ(10057, ResolveRankingKey(kOpenTypeRanking, 10071, kRankingNext, menu));
    EXPECT_EQ(10060, ResolveRankingKey(kOpenTypeRanking, 10051, kRankingNext, menu));
    // Not in the cycle: the ranking menu answers.
    EXPECT_EQ(-1, ResolveRankingKey(kOpenTypeRanking, 10099, kRankingNext, menu));
    // 10055 is not in the cycle but is the menu's first slot, so the step back wraps to the menu's
    // last, 10057.
    EXPECT_EQ(10057, ResolveRankingKey(kOpenTypeRanking, 10055, kRankingPrevious, Menu({10055, 10057})));
    // On a US keyboard Shift+8 types the star and the plain VK_OEM_2 key the slash, the signs of
    // the two number pad keys above. That is why the flag has opposite effects on these two keys.
    EXPECT_EQ(kRankingPrevious, GetRankingKeyStep('8', true));
    EXPECT_EQ(kRankingNone, GetRankingKeyStep('8', false));
    EXPECT_EQ(kRankingNext, GetRankingKeyStep(VK_OEM_2, false));
    EXPECT_EQ(kRankingNone, GetRankingKeyStep(VK_OEM_2, true));
}

TEST(RankingMenuItems, ACommandFindsItsItemAndItsDirection)
{
    RankingMenu menu;
    // The search has to pass over this empty slot to reach the items.
    menu.AddSlot(std::nullopt);
    menu.AddSlot(RankingItem{10057, 500, 501});
    menu.AddSlot(RankingItem{10070, 600, 600});
    // 501 is also the ascending command of the first item, so the order of the slots decides which
    // item it finds.
    menu.AddSlot(RankingItem{10051, 501, 700});
    RankingItem item;
    // Starts as true, so the first search has to write false itself for the check to hold.
    bool ascending = true;
    ASSERT_TRUE(menu.FindCommand(500, &item, &ascending));
    EXPECT_EQ(10057, item.columnId);
    EXPECT_FALSE(ascending);
    ASSERT_TRUE(menu.FindCommand(501, &item, &ascending));  // the first item with it
    EXPECT_EQ(10057, item.columnId);
    EXPECT_TRUE(ascending);
    ASSERT_TRUE(menu.FindCommand(600, &item, &ascending));  // both commands: ascending
    EXPECT_TRUE(ascending);
    EXPECT_FALSE(menu.FindCommand(999, &item, &ascending));
}

TEST(RankingMenuFile, ProfileKeysKeepTheirPlaces)
{
    MarketTempFolder folder;
    const std::string file = folder.File("Peltomark.ini");
    // The value of B is no whole record, but it still takes a slot, which makes the count four.
    const std::string text = std::string("[") + kRankingMenuSection + "]\r\nA=" + Encode(10057, 1, 2) +
                             "\r\nB=ZZ\r\nC=" + Encode(10070, 3, 4) + "\r\nD=" + Encode(10051, 5, 6) + "\r\n";
    MarketTempFolder::WriteBytes(file, text);
    const RankingMenu menu = RankingMenu::Load(file.c_str());
    ASSERT_EQ(4, menu.GetSlotCount());
    // From slot 2 the step back passes the empty slot 1 and reaches 10057. An empty slot in the
    // middle is skipped, unlike one at the end that a wrap lands on.
    EXPECT_EQ(10057, menu.NextRankingColumn(10070, 0));
    EXPECT_EQ(10051, menu.NextRankingColumn(10070, 1));
    // A missing file gives an empty menu.
    EXPECT_EQ(0, RankingMenu::Load(folder.File("none.ini").c_str()).GetSlotCount());
}

// Seeded random values: a value decodes to a whole item or to none, nothing reads past it.
TEST(RankingMenuFile, RandomValuesDecodeWholeOrNot)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(272);
    for (int round = 0; round < 20000; ++round) {
        std::string value;
        const int length = static_cast<int>(random() % 200);
        // About a quarter of the characters are picked from A to P and the rest from bytes 1 to
        // 255. Zero is left out, so the C string is as long as value and the size check below is
        // meaningful.
        for (int i = 0; i < length; ++i)
            value += static_cast<char>(random() % 4 == 0 ? 'A' + random() % 16 : random() % 255 + 1);
        const auto item = RankingMenu::DecodeItem(value.c_str());
        if (item)
            ASSERT_GE(value.size(), static_cast<size_t>(2 * kRankingRecordSize));
    }
    MarketTempFolder folder;
    const std::string file = folder.File("Peltomark.ini");
    for (int round = 0; round < 300; ++round) {
        std::string text = std::string("[") + kRankingMenuSection + "]\r\n";
        for (int k = static_cast<int>(random() % 6); k > 0; --k) {
            text += "K" + std::to_string(k) + "=";
            // Half of the values are encoded records cut at a random length, from nothing to the
            // whole; the others are up to 299 letters from A to T.
            if (random() % 2)
                text += Encode(10000 + random() % 100, random() % 9, random() % 9, random() % (kRankingRecordSize + 1));
            else
                for (int n = static_cast<int>(random() % 300); n > 0; --n)
                    text += static_cast<char>('A' + random() % 20);
            text += "\r\n";
        }
        MarketTempFolder::WriteBytes(file, text);
        const RankingMenu menu = RankingMenu::Load(file.c_str());
        // The results are ignored: the columns may or may not be in the menu, and the calls only
        // have to return.
        for (int column = 10000; column < 10100; column += 7) {
            menu.NextRankingColumn(column, 0);
            menu.NextRankingColumn(column, 1);
        }
    }
}

}  // namespace

namespace {

TEST(QuoteReportSortTest, ARankingCommandSetsColumnAndTheDirectionItFound)
{
    RankingMenu menu;
    menu.AddSlot(RankingItem{10057, 500, 501});
    menu.AddSlot(RankingItem{10070, 600, 601});
    // An ordinary open type starts unsorted, with -1 in both fields; the 3 is not used until a
    // command applies.
    QuoteReportSort sort = GetInitialQuoteSort(0, 3);
    EXPECT_EQ(-1, sort.index);
    EXPECT_EQ(-1, sort.columnId);
    ASSERT_TRUE(ApplyRankingCommandTo(menu, 601, 3, true, &sort));
    EXPECT_EQ(3, sort.index);
    EXPECT_EQ(10070, sort.columnId);
    EXPECT_TRUE(sort.ascending);
    ASSERT_TRUE(ApplyRankingCommandTo(menu, 500, 3, true, &sort));
    EXPECT_EQ(10057, sort.columnId);
    EXPECT_FALSE(sort.ascending);
    // Kept to show that a refused command leaves the sort as it was. 999 is in no item, and 601 is
    // refused because the flag is false although the menu has it.
    const QuoteReportSort before = sort;
    EXPECT_FALSE(ApplyRankingCommandTo(menu, 999, 3, true, &sort));
    EXPECT_FALSE(ApplyRankingCommandTo(menu, 601, 3, false, &sort));
    EXPECT_EQ(before.columnId, sort.columnId);
    EXPECT_EQ(before.ascending, sort.ascending);
}

TEST(QuoteReportSortTest, RankingPagesStartBy10057AndKeysMoveThroughTheCycle)
{
    // The menu is empty, so the steps below can only come from the built-in cycle.
    const RankingMenu menu;
    QuoteReportSort sort = GetInitialQuoteSort(kOpenTypeRanking, 3);
    EXPECT_EQ(3, sort.index);
    EXPECT_EQ(10057, sort.columnId);
    EXPECT_FALSE(sort.ascending);
    ASSERT_TRUE(ApplyRankingKeyTo(menu, kOpenTypeRanking, kRankingNext, 3, &sort));
    EXPECT_EQ(10070, sort.columnId);
    ASSERT_TRUE(ApplyRankingKeyTo(menu, kOpenTypeRanking, kRankingPrevious, 3, &sort));
    // The first step back returns from 10070 to 10057, and this one wraps round to 10071.
    ASSERT_TRUE(ApplyRankingKeyTo(menu, kOpenTypeRanking, kRankingPrevious, 3, &sort));
    EXPECT_EQ(10071, sort.columnId);
    QuoteReportSort unsorted;
    // A default sort has no column of the cycle to step from, so the key is refused.
    EXPECT_FALSE(ApplyRankingKeyTo(menu, kOpenTypeRanking, kRankingNext, 3, &unsorted));
}

}  // namespace
