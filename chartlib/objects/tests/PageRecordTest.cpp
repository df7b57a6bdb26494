// The page record regions: figure layouts, the code table, the text list and the period
// name; and the maximised-page word.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include "chartlib/objects/MaximisedPages.h"
#include "chartlib/objects/PageRecord.h"
#include "ChartTestHost.h"

namespace {

// Builds a page record by hand, byte for byte as the reader walks it: groups follow each other
// without gaps, each a 4-byte count and then that many figure entries. The field at is the offset
// of the next free byte. Callers have to keep the groups inside the block and each name within 32
// bytes.
struct RecordFixture {
    RecordFixture() : record(new PageRecord) { ResetPageRecord(record.get()); }
    // Appends a group of figures at the write position.
    void AddGroup(std::initializer_list<const char*> names)
    {
        int32_t count = static_cast<int32_t>(names.size());
        std::memcpy(record->layout.groupBlock + at, &count, 4);
        at += 4;
        for (const char* n : names) {
            // Zeroed first, so a name shorter than the field ends in a zero; a name of 32 bytes
            // fills it and has none.
            FigureEntry e{};
            e.formulaType = 1;
            std::memcpy(e.formulaName, n, std::strlen(n));
            std::memcpy(record->layout.groupBlock + at, &e, sizeof e);
            at += sizeof e;
        }
        // The reader goes by this number, so a group written without counting it would stay
        // unseen.
        ++record->layout.groupCount;
    }
    std::unique_ptr<PageRecord> record;
    size_t at = 0;
};

}  // namespace

TEST(PageRecordLayout, GroupsOfTwoOneAndZeroFiguresReadBackAsThreeEntries)
{
    RecordFixture f;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(GroupBlock(&f.record->layout)), f.record->layout.groupBlock);
    f.AddGroup({"MACD", "KDJ"});
    f.AddGroup({"VOL"});
    f.AddGroup({});
    IndicatorSet set;
    // The first figure of a group becomes the leading name and the rest go to further. The group
    // without figures still gives an entry, with an empty leading name, so positions in the set
    // match the groups.
    ASSERT_EQ(ReadIndicatorSet(&f.record->layout, set), 3);
    EXPECT_EQ(set[0].leading, "MACD");
    ASSERT_EQ(set[0].further.size(), 1u);
    EXPECT_EQ(set[0].further[0], "KDJ");
    EXPECT_EQ(set[1].leading, "VOL");
    EXPECT_TRUE(set[1].further.empty());
    EXPECT_EQ(set[2].leading, "");
    // Appends to what the set holds.
    EXPECT_EQ(ReadIndicatorSet(&f.record->layout, set), 6);
    // Block and count are cleared separately; the count of 0 is what makes the walk return
    // nothing.
    ClearGroupBlock(&f.record->layout);
    f.record->layout.groupCount = 0;
    IndicatorSet none;
    EXPECT_EQ(ReadIndicatorSet(&f.record->layout, none), 0);
}

TEST(PageRecordLayout, ANameOfThirtyTwoBytesHasNoTerminator)
{
    RecordFixture f;
    const char name[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes
    // The reader has to stop at the field size here, since no zero marks the end of the name.
    f.AddGroup({name});
    IndicatorSet set;
    ASSERT_EQ(ReadIndicatorSet(&f.record->layout, set), 1);
    EXPECT_EQ(set[0].leading, name);
}

TEST(PageRecordLayout, CountsThatRunPastTheBlockEndTheWalk)
{
    RecordFixture f;
    f.AddGroup({"A"});
    // The first group takes 4 + 36 = 40 bytes, and this one would need 2056 more. It is left out
    // whole, not read in part, and the groupCount of 5 does not force the walk further.
    int32_t huge = 57;  // 4 + 57 x 36 bytes do not fit behind the first group
    std::memcpy(f.record->layout.groupBlock + f.at, &huge, 4);
    f.record->layout.groupCount = 5;
    IndicatorSet set;
    EXPECT_EQ(ReadIndicatorSet(&f.record->layout, set), 1);
    int32_t negative = -1;
    std::memcpy(f.record->layout.groupBlock + f.at, &negative, 4);
    // Reading appends, so without this the entry from the first walk would be counted again.
    set.clear();
    EXPECT_EQ(ReadIndicatorSet(&f.record->layout, set), 1);
}

TEST(PageRecordLayout, RandomLayoutsNeverWalkOutOfTheBlock)
{
    // A fixed seed gives the same layouts on each run, so a failing round can be repeated.
    std::mt19937 random(61);
    // Guard bytes behind the block: a read past it would meet them as names.
    struct Guarded {
        PageLayoutRecord layout;
        char guard[64];
    };
    auto g = std::make_unique<Guarded>();
    std::memset(g->guard, 'Z', sizeof g->guard);
    for (int round = 0; round < 3000; ++round) {
        for (auto& b : g->layout.groupBlock)
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() % 0x50 : 0);  // never the guard byte
        // Small counts so that walks go far.
        for (int k = 0; k < 8; ++k) {
            // Gives counts from -5 to 64. The cast comes before the subtraction because the
            // generator is unsigned and would wrap instead of going negative.
            int32_t count = static_cast<int32_t>(random() % 70) - 5;
            // The offset goes up to kGroupBlockSize - 4, the last place where four bytes still
            // fit.
            size_t at = random() % (kGroupBlockSize - 3);
            std::memcpy(g->layout.groupBlock + at, &count, 4);
        }
        g->layout.groupCount = static_cast<int32_t>(random() % 200) - 20;
        IndicatorSet set;
        const int n = ReadIndicatorSet(&g->layout, set);
        ASSERT_GE(n, 0);
        // A negative groupCount must act like 0; otherwise the walk may end early but not give
        // more entries than groups.
        ASSERT_LE(n, g->layout.groupCount < 0 ? 0 : g->layout.groupCount);
        for (const auto& e : set) {
            // The random bytes stay below 0x50 and the counts hold no 0x5A, so a Z in a name can
            // only have come from the guard.
            ASSERT_EQ(e.leading.Find('Z'), -1);
            for (const auto& name : e.further)
                ASSERT_LE(name.GetLength(), kFigureNameSize);
        }
    }
}

TEST(PageRecordCodes, HasCodeTestsPositionsInOrder)
{
    PageCodeTable table{}, other{};
    // Without a second table the question is whether any position holds a code other than 0. With
    // one, the same code has to stand at the same position in both.
    EXPECT_EQ(HasCode(&table, nullptr), 0);
    table.codes[11] = 7;
    EXPECT_EQ(HasCode(&table, nullptr), 1);
    other.codes[3] = 7;  // the same code elsewhere
    EXPECT_EQ(HasCode(&table, &other), 0);
    other.codes[11] = 7;
    EXPECT_EQ(HasCode(&table, &other), 1);
    PageCodeTable zeros{};
    EXPECT_EQ(HasCode(&zeros, &zeros), 0);  // zero is no code even when equal
}

TEST(PageRecordTextList, PacksWithPairsAndUnpacksWithATrailingEmptyEntry)
{
    auto block = std::make_unique<PageTextList>();
    // Filled with x beforehand, so the zeros checked below must have been written by the packing.
    std::memset(block.get(), 'x', sizeof(*block));
    PackTextList(block.get(), {"A", "B"});
    // Seven bytes: twice a letter with its line end, then the terminating zero.
    EXPECT_EQ(std::memcmp(block->text, "A\r\nB\r\n\0", 7), 0);
    EXPECT_EQ(block->closing[0], 0);
    EXPECT_EQ(block->closing[1], 0);
    std::vector<CString> items{"old"};
    // The old content of items is replaced. Text after the last line end counts as an entry as
    // well, so two items come back as three and an empty list as one.
    ASSERT_EQ(UnpackTextList(block.get(), items), 3);
    EXPECT_EQ(items[0], "A");
    EXPECT_EQ(items[1], "B");
    EXPECT_EQ(items[2], "");
    PackTextList(block.get(), {});
    EXPECT_EQ(UnpackTextList(block.get(), items), 1);
    EXPECT_EQ(items[0], "");
    PackTextList(block.get(), {"", "C"});
    ASSERT_EQ(UnpackTextList(block.get(), items), 3);
    EXPECT_EQ(items[0], "");
    EXPECT_EQ(items[1], "C");
}

TEST(PageRecordTextList, ItemsBeyondTheBlockAreLeftOutAndTheClosingBytesStayZero)
{
    auto block = std::make_unique<PageTextList>();
    std::vector<CString> items;
    CString item('a', 998);  // 1000 bytes with the pair
    for (int i = 0; i < 20; ++i)
        items.push_back(item);
    items.push_back("tail");
    PackTextList(block.get(), items);
    EXPECT_EQ(block->closing[0], 0);
    EXPECT_EQ(block->closing[1], 0);
    std::vector<CString> back;
    // 14 items fill 14,000 bytes; the 15th does not fit, the short tail does.
    ASSERT_EQ(UnpackTextList(block.get(), back), 16);
    EXPECT_EQ(back[13], item);
    EXPECT_EQ(back[14], "tail");
    // An item that exactly fills the text fits; one byte more does not.
    PackTextList(block.get(), {CString('b', kTextListSize - 2)});
    // The line end takes the last byte of the text, which leaves no room for a zero inside it;
    // that is where the closing zeros matter.
    EXPECT_EQ(block->text[kTextListSize - 1], '\n');
    PackTextList(block.get(), {CString('b', kTextListSize - 1)});
    EXPECT_EQ(block->text[0], 0);
}

TEST(PageRecordPeriodName, KeepsThirtyTwoBytesWithoutSplittingACharacter)
{
    RecordFixture f;
    StorePeriodName(&f.record->layout, "0123456789012345678901234567890123456789");
    // The 40 digits are cut after the 32nd, and loading works without a terminator in the field.
    EXPECT_EQ(LoadPeriodName(&f.record->layout), "01234567890123456789012345678901");
    // 31 ASCII bytes, then a double-byte character whose lead is byte 32.
    std::string gbk(31, 'a');
    gbk += "\xC8\xD5\xCF\xDF";
    StorePeriodName(&f.record->layout, gbk.c_str());
    EXPECT_EQ(LoadPeriodName(&f.record->layout), CString(std::string(31, 'a').c_str()));
    // Half a character must not be stored, so byte 32 becomes 0 and the name ends up one byte
    // shorter than the field.
    EXPECT_EQ(f.record->layout.periodName[31], 0);
    // 30 ASCII bytes and a whole character fit in 32.
    std::string fits(30, 'a');
    fits += "\xC8\xD5";
    StorePeriodName(&f.record->layout, (fits + "xyz").c_str());
    EXPECT_EQ(LoadPeriodName(&f.record->layout), CString(fits.c_str()));
    // Follows a name that filled the field, so a rest of the longer one would show up here.
    StorePeriodName(&f.record->layout, "日线");
    EXPECT_EQ(LoadPeriodName(&f.record->layout), "日线");
}

TEST(MaximisedPagesTest, EachCommandHasItsOwnBit)
{
    MaximisedPages pages;
    pages.SetPageMaximised(40031, true);
    EXPECT_EQ(pages.bytes[0], 0);
    // Command 40031 lands in the second byte and 40004 in the first, both with value 0x08, so the
    // byte index tells them apart.
    EXPECT_EQ(pages.bytes[1], 0x08);
    pages.SetPageMaximised(40004, true);
    EXPECT_EQ(pages.bytes[0], 0x08);
    EXPECT_TRUE(pages.IsPageMaximised(40004, nullptr));
    EXPECT_FALSE(pages.IsPageMaximised(40001, nullptr));
    pages.SetPageMaximised(40031, false);
    EXPECT_EQ(pages.bytes[1], 0);
    // This command has no bit: setting it changes neither byte, and the query stays false until
    // the host's flag answers for all pages.
    pages.SetPageMaximised(40099, true);
    EXPECT_EQ(pages.bytes[0], 0x08);
    EXPECT_EQ(pages.bytes[1], 0);
    PlainHost host;
    EXPECT_FALSE(pages.IsPageMaximised(40099, &host));
    host.SetPageFlags(kPageFlagAllMaximised, FALSE);
    // The host's flag outranks the bits, even for 40001, whose own bit is clear.
    EXPECT_TRUE(pages.IsPageMaximised(40099, &host));
    EXPECT_TRUE(pages.IsPageMaximised(40001, &host));
}
