/*
 * Checks small fixed-layout records, the shared object table and the text helpers, often by
 * looking at raw bytes because the offsets matter as much as the values. Records are first filled
 * with a pattern or with other contents, so that a clear or an assignment has something to remove
 * and untouched bytes can be told apart. Null arguments are passed to many of the calls to pin
 * down what they leave behind. The text cases hold double-byte characters and need their literals
 * in GBK.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/OldRecordChecks.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formula/engine/SmallRecords.h"
#include "formula/engine/TextUtilities.h"

namespace {

// The key is cleared first, so a code shorter than six characters is followed by zeros. No
// terminator is copied when the code fills all six.
StockKey Key(uint16_t market, const char* code) {
    StockKey key;
    key.Clear();
    key.type = market;
    std::memcpy(key.code, code, std::min<size_t>(6, std::strlen(code)));
    return key;
}

bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

TEST(DragStockInfo, LayoutAndInit) {
    DragStockInfo info;
    EXPECT_EQ(-1, info.firstWord);
    // Skips the four bytes of firstWord, which starts at -1; the 336 after it are 256 of text, 8
    // of key and 72 of extra.
    EXPECT_TRUE(AllZero(reinterpret_cast<const char*>(&info) + 4, 336));
    EXPECT_TRUE(info.IsEmpty());
    // The bytes the main program reads, at their offsets.
    StockKey key = Key(0x1101, "600000");
    info.SetCode(&key);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
    // The market 0x1101 is stored low byte first, so 01 comes before 11, and the code follows two
    // bytes into the key.
    EXPECT_EQ(0x01, bytes[260]);
    EXPECT_EQ(0x11, bytes[261]);
    EXPECT_EQ(0, std::memcmp(bytes + 262, "600000", 6));
}

TEST(DragStockInfo, SetTextKeepsAtMost255Characters) {
    DragStockInfo info;
    StockKey key = Key(0x1101, "600000");
    // Gives SetText a key to wipe. Text, key and extra displace one another: setting one zeroes
    // the others, while firstWord keeps the caller's 7.
    info.SetCode(&key);
    unsigned char extra[72];
    std::memset(extra, 0xAB, sizeof(extra));
    info.firstWord = 7;
    std::string longText(300, 'x');
    info.SetText(longText.c_str());
    // Of the 300 characters 255 are kept, which leaves index 255 for the terminator.
    EXPECT_EQ(255u, std::strlen(info.text));
    EXPECT_EQ('\0', info.text[255]);
    EXPECT_TRUE(AllZero(&info.key, 8));
    EXPECT_TRUE(AllZero(info.extra, 72));
    EXPECT_EQ(7, info.firstWord);
    EXPECT_TRUE(info.HasText());
    EXPECT_EQ(255, info.GetDisplayText().GetLength());

    info.SetExtra(extra);
    EXPECT_EQ(0, std::memcmp(info.extra, extra, 72));
    EXPECT_EQ('\0', info.text[0]);
    // Null is accepted and leaves the extra bytes zero instead of keeping the previous ones.
    info.SetExtra(nullptr);
    EXPECT_TRUE(AllZero(info.extra, 72));
}

TEST(DragStockInfo, SetCodeWithNullClearsEverythingButTheFirstWord) {
    DragStockInfo info;
    info.SetText("abc");
    info.SetCode(nullptr);
    EXPECT_TRUE(AllZero(info.text, sizeof(info.text)));
    EXPECT_TRUE(AllZero(&info.key, 8));
    EXPECT_TRUE(AllZero(info.extra, 72));
    EXPECT_EQ(-1, info.firstWord);
}

TEST(DragStockInfo, DisplayTextAndCopy) {
    DragStockInfo a, b;
    StockKey key = Key(0x1200, "000001");
    a.SetCode(&key);
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_FALSE(a.HasText());
    // With no text set, the display text falls back to the code in the key.
    EXPECT_STREQ("000001", a.GetDisplayText());
    b.firstWord = 3;
    b.CopyFrom(&a);
    // CopyFrom takes over the contents but not firstWord: b keeps 3 although a holds -1. The null
    // copy below empties b and spares firstWord as well.
    EXPECT_EQ(3, b.firstWord);
    EXPECT_TRUE(b.key == key);
    b.CopyFrom(nullptr);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(3, b.firstWord);
}

TEST(SmallRecords, ClearsTouchOnlyTheirFields) {
    EightIntBlock eight;
    std::memset(&eight, 0x5A, sizeof(eight));
    eight.Clear();
    EXPECT_TRUE(AllZero(&eight, sizeof(eight)));

    Block44 b44;
    std::memset(&b44, 0x5A, sizeof(b44));
    b44.Clear();
    EXPECT_TRUE(AllZero(&b44, 43));
    // Clear zeroes 43 of the 44 bytes; the last one keeps its pattern.
    EXPECT_EQ(0x5A, b44.byte43);

    MarketListBlock b72;
    std::memset(&b72, 0x5A, sizeof(b72));
    b72.Clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&b72);
    EXPECT_TRUE(AllZero(bytes, 17));
    // Bytes 17 to 47 are outside what Clear writes, so the 72-byte record is zeroed in two
    // stretches, 0 to 16 and 48 to 71.
    for (int i = 17; i < 48; ++i) EXPECT_EQ(0x5A, bytes[i]) << i;
    EXPECT_TRUE(AllZero(bytes + 48, 24));
}

TEST(SmallRecords, MessageItemCopyLeavesTheText) {
    MessageItem a;
    a.first = 1; a.second = 2; a.text = "keep"; a.shortValue = 3; a.last = 4;
    MessageItem b;
    EXPECT_EQ(0, b.first);
    EXPECT_TRUE(b.text.IsEmpty());
    // A text of its own shows that CopyFrom moves the four numbers only: b ends with 1, 2, 3, 4
    // and still "own".
    b.text = "own";
    b.CopyFrom(a);
    EXPECT_EQ(1, b.first);
    EXPECT_EQ(2, b.second);
    EXPECT_EQ(3, b.shortValue);
    EXPECT_EQ(4, b.last);
    EXPECT_STREQ("own", b.text);
}

// Adds one to the caller's counter on destruction, so the test can count deletions made through a
// CObject pointer.
class Counted : public CObject {
public:
    explicit Counted(int* n) : n_(n) {}
    ~Counted() override { ++*n_; }
    int* n_;
};

TEST(SmallRecords, OwnedObjectRecordDeletesItsObject) {
    int deleted = 0;
    {
        OwnedObjectRecord r;
        EXPECT_EQ(-1, r.id);
        EXPECT_EQ(nullptr, r.object);
        r.object = new Counted(&deleted);
        r.text = "t";
        r.Release();
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(nullptr, r.object);
        EXPECT_TRUE(r.text.IsEmpty());
        // Left for the record's destructor to delete. A total of 2 afterwards also shows that the
        // object already released was not deleted again.
        r.object = new Counted(&deleted);
    }
    EXPECT_EQ(2, deleted);
    NamePointerRecord np;
    EXPECT_TRUE(np.name.IsEmpty());
    EXPECT_EQ(nullptr, np.pointer);
}

TEST(SmallRecords, FlagsAndPairs) {
    unsigned char record[32] = {};
    uint32_t flags = 0x30;
    std::memcpy(record + 20, &flags, 4);
    // The flags are a 32-bit word at byte 20 of the record, and the common bits themselves are
    // returned: 0x30 & 0x11 = 0x10. A null record has no flags.
    EXPECT_EQ(0x10u, TestRecordFlags(record, 0x11));
    EXPECT_EQ(0u, TestRecordFlags(nullptr, 0x11));
    const int32_t pair[2] = {3, 4};
    EXPECT_FALSE(PairDiffers(pair, 3, 4));
    EXPECT_TRUE(PairDiffers(pair, 4, 3));
    EXPECT_TRUE(PairDiffers(pair, 3, 5));
    int32_t kind9 = 9, kind8 = 8;
    EXPECT_TRUE(IsOldRecordKind9(&kind9));
    EXPECT_FALSE(IsOldRecordKind9(&kind8));
    EXPECT_FALSE(IsOldRecordKind9(nullptr));
}

TEST(OldParameterBlock, Checks) {
    struct Case { int32_t declared; std::vector<float> values; int code; int number; };
    // Zeros are skipped wherever they stand, and the other values are counted and compared with
    // the declared count: 5, 0, 3 counts as 2. When a value is negative or too close to zero, the
    // number is its zero-based index instead, so 5, -1, 3 reports 1.
    const Case cases[] = {
        {3, {5, 0, 0.00000001f}, kOldParamsTooSmall, 2},
        {2, {5, -1, 3}, kOldParamsTooSmall, 1},
        {2, {5, 0, 3}, kOldParamsGood, 2},
        {3, {5, 0, 3}, kOldParamsCountMismatch, 2},
        {0, {}, kOldParamsGood, 0},
        {1, {0, 0, 0, 0, 0, 0, 0.5f}, kOldParamsGood, 1},
    };
    for (const Case& c : cases) {
        OldParameterBlock block{};
        block.declaredCount = c.declared;
        for (size_t i = 0; i < c.values.size(); ++i) block.values[i] = c.values[i];
        // Starts at -1 so that the reported 0 of the empty block must really have been written.
        int number = -1;
        EXPECT_EQ(c.code, CheckOldParameterBlock(block, &number));
        EXPECT_EQ(c.number, number);
    }
}

TEST(SplitText, PiecesWithoutEmptyOnes) {
    struct Case { const char* text; const char* delimiters; std::vector<std::string> pieces; };
    const Case cases[] = {
        {"A,,B", ",", {"A", "B"}},
        {",A;B,;C,", ",;", {"A", "B", "C"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"ABC", "", {"ABC"}},
        // The second byte of a double-byte character is not a delimiter: 亅 is 81 7C in GBK.
        {"亅|B", "|", {"亅", "B"}},
    };
    for (const Case& c : cases) {
        CStringArray pieces;
        // SplitText has to empty the array first, otherwise this entry would add one to every
        // size.
        pieces.Add("stale");
        EXPECT_EQ(static_cast<int>(c.pieces.size()), SplitText(c.text, c.delimiters, pieces)) << c.text;
        ASSERT_EQ(static_cast<INT_PTR>(c.pieces.size()), pieces.GetSize());
        for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_STREQ(c.pieces[i].c_str(), pieces[i]);
    }
}

TEST(SplitText, RandomBytesNeverReadPastTheText) {
    // The fixed seed repeats the same 3000 texts on each run, so a failure can be reproduced.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 40, '\0');
        for (char& ch : text) ch = static_cast<char>(random() % 255 + 1);  // no zero inside
        CStringArray pieces;
        // 0x81 is a lead byte in GBK and ends the delimiter list here, and a random text may also
        // end in half a character. Neither may carry the scan past the terminator.
        int n = SplitText(text.c_str(), ",|\x81", pieces);
        int total = 0;
        for (int i = 0; i < n; ++i) total += pieces[i].GetLength();
        // Pieces do not overlap and delimiters are dropped, so together they can't be longer than
        // the text.
        EXPECT_LE(total, static_cast<int>(text.size()));
    }
}

TEST(SharedFormulaObjects, EntriesByPlace) {
    SharedFormulaObjects shared;
    EXPECT_EQ(kSharedEntryCount, shared.GetSize());
    EXPECT_EQ(nullptr, shared.GetFormulaMap());
    shared.SetAllocServices(&AllocFormulaObject, &FreeFormulaObject);
    EXPECT_EQ(&AllocFormulaObject, shared.GetAllocService());
    EXPECT_EQ(&FreeFormulaObject, shared.GetFreeService());
    // The free service is also reachable by its place, entry 9, so the order of the entries is
    // part of the contract.
    EXPECT_EQ(reinterpret_cast<void*>(&FreeFormulaObject), shared.GetAt(9));
    EXPECT_EQ(nullptr, shared.Entry(11));
}

}  // namespace

TEST(NormalizeHalfWidthNumber, FullWidthDigitsAndStopsBecomeAscii) {
    struct Case { const char* text; const char* expected; };
    // Both the full-width stop and the ideographic one turn into a dot, but a full-width letter
    // stays as it is.
    const Case cases[] = {
        {"１２．５", "12.5"}, {"３。０", "3.0"}, {"-7.25", "-7.25"}, {"Ａ１", "Ａ1"}, {"", ""},
        // 亅 (81 7C) is taken whole: its second byte is not the ASCII bar.
        {"亅9", "亅9"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.expected, NormalizeHalfWidthNumber(c.text)) << c.text;
}
