// Union.exp: its bytes, what a damaged file yields and that a failed write keeps the old file.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/screening/UnionFile.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// The smallest condition with every level: one group holding one item. The group and the item are
// handed over by plain pointer, and the caller keeps only the condition. The item's second value
// is left empty, which gives the layout test an empty text to decode.
std::unique_ptr<UnionCondition> MacdCondition() {
    auto condition = std::make_unique<UnionCondition>();
    condition->m_name = "金叉";
    auto* group = new UnionGroup;
    group->m_title = "下列条件同时成立";
    group->m_allFlag = 1;
    auto* item = new UnionItem;
    item->m_formulaName = "MACD";
    item->m_formulaKind = 1;
    item->m_period = 6;
    item->m_lineName = "DIF";
    item->m_comparison = 4;
    item->m_firstValue = "DEA";
    group->AddItem(item);
    condition->AddGroup(group);
    return condition;
}

// A reader written from the layout, independent of the archive classes.
struct LayoutReader {
    // A reference, so the string must outlive the reader.
    const std::string& b;
    size_t at = 0;
    // Goes false at the first read past the end and never back. Such a read returns zero or an
    // empty text and does not advance, so the caller must check this once at the end.
    bool ok = true;
    int32_t Int() {
        if (at + 4 > b.size()) { ok = false; return 0; }
        // Copied with memcpy because the fields follow each other without padding and may lie at
        // any offset. The bytes are taken in the machine's own order.
        int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        at += 4;
        return v;
    }
    int16_t Short() {
        if (at + 2 > b.size()) { ok = false; return 0; }
        int16_t v;
        std::memcpy(&v, b.data() + at, 2);
        at += 2;
        return v;
    }
    uint8_t Byte() {
        if (at + 1 > b.size()) { ok = false; return 0; }
        return static_cast<uint8_t>(b[at++]);
    }
    std::string Text() {
        // A text is one length byte followed by that many bytes, with no terminating zero.
        const size_t n = Byte();  // these texts are all shorter than 255 bytes
        if (at + n > b.size()) { ok = false; return {}; }
        std::string s = b.substr(at, n);
        at += n;
        return s;
    }
};

class UnionFileTest : public ::testing::Test {
protected:
    MarketTempFolder folder;
    std::string path = folder.File("Union.exp");
};

}  // namespace

TEST_F(UnionFileTest, AnEmptyRootWritesTheSeventeenBytesOfTheHeader) {
    // The tree control needs a real parent window before it can be created.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    CFormulaTree tree("", CFormulaTree::ModeFormulaTab);
    ASSERT_TRUE(tree.CreateTree(&parent, 1001));
    tree.InsertItem("组合条件");
    ASSERT_EQ(SaveUnionFile(&tree, path.c_str()), 1);
    // The length has to be given: the data begins with zero bytes, at which a plain C string would
    // end. Count and version number take 4 bytes each, the length byte 1 and the root text 8,
    // which makes 17.
    const std::string expected("\x00\x00\x00\x00\xE9\xE4\xF5\x05\x08\xD7\xE9\xBA\xCF\xCC\xF5\xBC\xFE", 17);
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), expected);

    // A tree without the root (the indicator sort) leaves the file as it is.
    tree.DeleteAllItems();
    // Known content takes the place of the valid file, so any write by the refused save would be
    // noticed.
    MarketTempFolder::WriteBytes(path, "keep");
    EXPECT_EQ(SaveUnionFile(&tree, path.c_str()), 0);
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), "keep");
}

TEST_F(UnionFileTest, OneConditionDecodesByTheLayoutAndLoadsBack) {
    auto condition = MacdCondition();
    ASSERT_TRUE(WriteUnionFile(path.c_str(), {nullptr, condition.get()}));
    const std::string bytes = MarketTempFolder::ReadBytes(path);
    LayoutReader r{bytes};
    // The count includes the empty entry: one null and one condition make 2.
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 100001001);
    EXPECT_EQ(r.Text(), "组合条件");
    // Each entry starts with one byte, 0 for an empty one with nothing after it, 1 for a condition
    // that follows.
    EXPECT_EQ(r.Byte(), 0);  // the empty entry
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.Text(), "金叉");
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Text(), "下列条件同时成立");
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.Int(), 1);
    // The fields of the item follow in fixed order: name, kind, period as two bytes, line,
    // comparison as one byte, first value and second value.
    EXPECT_EQ(r.Text(), "MACD");
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Short(), 6);
    EXPECT_EQ(r.Text(), "DIF");
    EXPECT_EQ(r.Byte(), 4);
    EXPECT_EQ(r.Text(), "DEA");
    EXPECT_EQ(r.Text(), "");
    // Reads past the end return zeros and empty texts, which some of the checks above would
    // accept. This one and the next show that the bytes were enough and that none is left over.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.at, bytes.size());

    CPtrArray saved;
    // The file counts 2 entries but 1 is loaded, because the empty entry yields no condition.
    ASSERT_EQ(LoadUnionFile(saved, path.c_str()), 1);
    auto* loaded = static_cast<UnionCondition*>(saved.GetAt(0));
    EXPECT_EQ(loaded->m_name, "金叉");
    ASSERT_EQ(loaded->GetGroupCount(), 1);
    EXPECT_EQ(loaded->GetGroup(0)->GetItem(0)->m_firstValue, "DEA");
    // Written again, the same bytes.
    EXPECT_TRUE(WriteUnionFile(path.c_str(), {nullptr, loaded}));
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), bytes);
    delete loaded;
}

TEST_F(UnionFileTest, AnotherVersionLoadsNothingAndACutFileWhatPrecedesTheCut) {
    auto first = MacdCondition();
    auto second = MacdCondition();
    second->m_name = "第二";
    const std::vector<unsigned char> whole = BuildUnionFileBytes({first.get(), second.get()});
    std::vector<unsigned char> other = whole;
    // Offset 4 is the first byte after the count, so this changes the version number and nothing
    // else.
    other[4] ^= 1;
    std::vector<std::unique_ptr<UnionCondition>> out;
    EXPECT_FALSE(ParseUnionFileBytes(other.data(), other.size(), out));
    EXPECT_TRUE(out.empty());

    // The count has a fixed size, so the first condition ends at the same offset in a file of one
    // as in a file of two. A cut at or beyond this offset leaves it complete.
    const size_t firstEnd = BuildUnionFileBytes({first.get()}).size();
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        out.clear();
        // The return value is not checked here; what matters is that out holds the complete
        // conditions and no partly read one.
        ParseUnionFileBytes(whole.data(), cut, out);
        const size_t expected = cut >= whole.size() ? 2 : cut >= firstEnd ? 1 : 0;
        ASSERT_EQ(out.size(), expected) << "cut at " << cut;
        if (expected == 1) EXPECT_EQ(out[0]->m_name, "金叉");
    }
}

TEST_F(UnionFileTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    auto condition = MacdCondition();
    ASSERT_TRUE(WriteUnionFile(path.c_str(), {condition.get()}));
    const std::string old = MarketTempFolder::ReadBytes(path);
    for (int failing = 0; failing < 4; ++failing) {
        // The hook is asked at each step of the write and makes the one with this number fail, so
        // each round breaks the write at another point, 0 to 3.
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        // Writing an empty list would give other bytes than the old file, so a replacement that
        // took place would be seen.
        EXPECT_FALSE(WriteUnionFile(path.c_str(), {})) << "step " << failing;
        // The hook is static and would make later writes fail as well.
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), old);
    }
    // A folder that does not exist: nothing written, failure reported.
    EXPECT_FALSE(WriteUnionFile(folder.File("missing\\Union.exp").c_str(), {}));
    EXPECT_EQ(folder.Files().size(), 1u) << "no file left beside the target";
}

TEST_F(UnionFileTest, RandomAndMutatedFilesNeverReadPastTheirBytes) {
    auto condition = MacdCondition();
    const std::vector<unsigned char> good = BuildUnionFileBytes({condition.get(), nullptr, condition.get()});
    // A fixed seed: a failing round comes up again in the next run.
    std::mt19937 random(144);
    for (int round = 0; round < 4000; ++round) {
        std::vector<unsigned char> bytes;
        // A quarter of the rounds use pure noise of 0 to 95 bytes, the others a valid file with
        // changes. Noise reaches only the first checks; the changed files get deep into groups and
        // items.
        if (round % 4 == 0) {
            bytes.resize(random() % 96);
            for (auto& b : bytes) b = static_cast<unsigned char>(random());
            // Puts the valid version number at offsets 4 to 7. Without it nearly all the noise
            // would be turned away there and the rest of the parser would not be tried.
            if (bytes.size() >= 8) std::memcpy(bytes.data() + 4, good.data() + 4, 4);
        } else {
            bytes = good;
            // Overwrites 1 to 4 bytes at random places. Some of these rounds are also cut to a
            // random shorter length, so damage and truncation occur together.
            for (int flips = 1 + random() % 4; flips > 0; --flips) bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
        }
        // Heap copy of exactly the size: a read past it is caught by the library's checks.
        std::vector<unsigned char> exact(bytes);
        std::vector<std::unique_ptr<UnionCondition>> out;
        ParseUnionFileBytes(exact.data(), exact.size(), out);
        // What was decoded re-encodes and decodes to the same conditions.
        std::vector<const UnionCondition*> again;
        // Borrowed pointers: out still owns the conditions and has to live until they have been
        // encoded.
        for (auto& c : out) again.push_back(c.get());
        const std::vector<unsigned char> written = BuildUnionFileBytes(again);
        std::vector<std::unique_ptr<UnionCondition>> back;
        // However damaged the input was, whatever was decoded from it must encode to a file that
        // parses completely and gives the same number of conditions.
        ASSERT_TRUE(ParseUnionFileBytes(written.data(), written.size(), back));
        ASSERT_EQ(back.size(), out.size());
    }
}
