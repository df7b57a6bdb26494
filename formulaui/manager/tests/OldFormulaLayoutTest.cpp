// The older record layout: a fixture written here entry by entry, and damaged buffers that end
// right before a page that cannot be read.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "formulaui/manager/OldFormulaLayout.h"
#include "GuardedPages.h"

namespace {

class Bytes {
public:
    Bytes& Int(int32_t v) { return Raw(&v, 4); }
    Bytes& Float(float v) { return Raw(&v, 4); }
    Bytes& Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    Bytes& Zeros(size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    Bytes& Block(const std::string& text) { return Int(static_cast<int32_t>(text.size())).Raw(text.data(), text.size()); }
    std::vector<uint8_t> data;
};

// An entry of type 2 with two parameter records, the 32-byte record the scan skips, the three
// text blocks, block 4 (length 9) and either a group block or the "no group" ints.
std::vector<uint8_t> Entry(bool withGroup) {
    Bytes e;
    e.Int(0).Int(2);
    char name[18] = "TESTF";
    e.Raw(name, sizeof name);          // +8 .. +26
    e.Int(2);                          // +26: two numeric parameters
    e.Int(2).Float(5).Float(300).Zeros(20);    // +30
    e.Int(2).Float(10).Float(250).Zeros(20);   // +62
    e.Zeros(32);                       // +94: passes; the record one byte on reads text 1's length as a tiny float
    e.Block("C>O;x").Block("abc").Block("");
    e.Int(9).Zeros(5).Int(0);          // block 4: 9 bytes, the last four the distance to the group block
    if (withGroup) e.Block("均线");
    else e.Int(0).Int(8).Int(784);
    return e.data;
}

// An entry whose chain read after the skipped record meets a length word other than 9 in place of
// block 4, and whose chain from the second start point (27 bytes after the parameter records)
// holds the blocks: the skipped record passes with one value, and the record a byte on does not.
std::vector<uint8_t> SecondStartEntry() {
    Bytes e;
    e.Int(0).Int(4);
    char name[18] = "SECOND";
    e.Raw(name, sizeof name);
    e.Int(0);                          // +26: no numeric parameters; the scan starts at +30
    e.Int(1).Float(1).Zeros(24);       // +30: passes; the record at +31 holds a tiny float
    // +57 (second start): text 1 empty at +57, text 2 of 256 bytes at +61 (its length word takes
    // the byte 1 at +62); the first chain at +62 reads a 1-byte text, two empty texts and 0 where
    // block 4's length word should be 9.
    std::vector<uint8_t> between(259, 0);  // +62 .. +320
    between[0] = 1;
    between[4] = 'x';
    e.Raw(between.data(), between.size());
    e.Int(0);                          // +321: text 3
    e.Int(9).Zeros(5).Int(0);          // block 4
    e.Block("均线");
    return e.data;
}

// Header, offset table and entries; entry i > 0 starts at 4 + table[i-1] and is
// table[i] - table[i-1] + 16 long, entry 0 starts after the table and is table[0] long.
std::vector<uint8_t> Layout(const std::vector<std::vector<uint8_t>>& entries, size_t lastClaims = 0) {
    const size_t n = entries.size();
    std::vector<size_t> starts;
    size_t at = 20 + 4 * n;
    for (const auto& e : entries) {
        starts.push_back(at);
        at += e.size();
    }
    std::vector<int32_t> table(n);
    for (size_t i = 0; i + 1 < n; ++i) table[i] = static_cast<int32_t>(starts[i + 1] - 4);
    const size_t lastSize = lastClaims != 0 ? lastClaims : entries.back().size();
    table[n - 1] = n == 1 ? static_cast<int32_t>(lastSize) : static_cast<int32_t>(lastSize + table[n - 2] - 16);
    Bytes file;
    file.Int(0).Int(7).Int(static_cast<int32_t>(n)).Int(0).Int(0);
    for (int32_t t : table) file.Int(t);
    for (const auto& e : entries) file.Raw(e.data(), e.size());
    return file.data;
}

}  // namespace

TEST(OldFormulaLayout, TheFixtureParsesEntryByEntry) {
    std::vector<uint8_t> skipped(40, 0);
    skipped[4] = 1;  // type code 1
    const std::vector<uint8_t> grouped = Entry(true), ungrouped = Entry(false);
    std::vector<uint8_t> cut = Entry(true);
    cut.resize(110);  // ends inside the text blocks
    const std::vector<uint8_t> file = Layout({skipped, grouped, ungrouped, cut}, Entry(true).size());

    std::vector<OldEntryRecord> records;
    ASSERT_EQ(kImportOldLayout, RecognizeImportBuffer(file.data(), file.size(), &records));
    ASSERT_EQ(2u, records.size()) << "the type-1 entry skipped, the cut one dropped";
    const size_t start = 20 + 16 + skipped.size();
    const OldEntryRecord& r = records[0];
    EXPECT_EQ(start, r.entry);
    EXPECT_EQ(2, r.typeCode);
    EXPECT_EQ(CString("TESTF"), r.name);
    EXPECT_EQ((std::vector<size_t>{start + 30, start + 62}), r.parameters);
    EXPECT_EQ(start + 126, r.text1.offset);
    EXPECT_EQ(5u, r.text1.length);
    EXPECT_EQ(0, std::memcmp(file.data() + r.text1.DataOffset(), "C>O;x", 5));
    EXPECT_EQ(3u, r.text2.length);
    EXPECT_EQ(0u, r.text3.length);
    EXPECT_EQ(9u, r.block4.length);
    ASSERT_TRUE(r.hasGroup);
    EXPECT_EQ(4u, r.group.length);
    EXPECT_EQ(0, std::memcmp(file.data() + r.group.DataOffset(), "均线", 4));
    EXPECT_EQ(start + grouped.size(), records[1].entry);
    EXPECT_FALSE(records[1].hasGroup) << "0, 8, 784: no group";

    OldEntryRecord one;
    EXPECT_EQ(kOldEntrySkipped, ParseOldEntry(file.data(), file.size(), 20 + 16, 40, one));
    EXPECT_EQ(kOldEntryDropped, ParseOldEntry(file.data(), file.size(), start, 30, one)) << "30 bytes or less";
    EXPECT_EQ(kOldEntryDropped, ParseOldEntry(file.data(), file.size(), start, grouped.size() - 1, one))
        << "the group block passes the entry's size";
    EXPECT_EQ(kOldEntryKept, ParseOldEntry(file.data(), file.size(), start, grouped.size(), one));
}

TEST(OldFormulaLayout, BlockFourNotNineReadsFromTheSecondStart) {
    const std::vector<uint8_t> entry = SecondStartEntry();
    OldEntryRecord r;
    ASSERT_EQ(kOldEntryKept, ParseOldEntry(entry.data(), entry.size(), 0, entry.size(), r));
    EXPECT_EQ(CString("SECOND"), r.name);
    EXPECT_TRUE(r.parameters.empty());
    EXPECT_EQ(57u, r.text1.offset);
    EXPECT_EQ(0u, r.text1.length);
    EXPECT_EQ(61u, r.text2.offset);
    EXPECT_EQ(256u, r.text2.length);
    EXPECT_EQ(321u, r.text3.offset);
    EXPECT_EQ(0u, r.text3.length);
    EXPECT_EQ(325u, r.block4.offset);
    EXPECT_EQ(9u, r.block4.length);
    ASSERT_TRUE(r.hasGroup);
    EXPECT_EQ(0, std::memcmp(entry.data() + r.group.DataOffset(), "均线", 4));
}

TEST(OldFormulaLayout, NoFormulaFile) {
    Bytes none;
    none.Int(0).Int(7).Int(0).Int(0).Int(0);
    EXPECT_EQ(kImportNotFormulaFile, RecognizeImportBuffer(none.data.data(), none.data.size()));
    Bytes table;  // three entries named, the table cut after two
    table.Int(0).Int(7).Int(3).Int(0).Int(0).Int(40).Int(80);
    EXPECT_EQ(kImportNotFormulaFile, RecognizeImportBuffer(table.data.data(), table.data.size()));
    Bytes archive;
    archive.Int(1).Int(100001001);
    EXPECT_EQ(kImportArchive, RecognizeImportBuffer(archive.data.data(), archive.data.size()));
    EXPECT_EQ(kImportNotFormulaFile, RecognizeImportBuffer(archive.data.data(), 7));
}

// Seeded random and mutated buffers, each ending at the unreadable page: nothing is read past
// it, and every record kept lies inside its buffer.
TEST(OldFormulaLayout, DamagedBuffersStayInside) {
    GuardedPages pages;
    std::mt19937 random(20261229);
    const std::vector<uint8_t> good = Layout({Entry(true), Entry(false), Entry(true)});
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 3 == 0) {
            bytes.resize(random() % (64 * 1024 + 1));
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            if (bytes.size() >= 12) {  // a small entry count, so that the table is walked
                const int32_t n = static_cast<int32_t>(random() % 40);
                std::memcpy(bytes.data() + 8, &n, 4);
            }
        } else {
            bytes = good;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            bytes.resize(random() % (bytes.size() + 1));
        }
        const uint8_t* placed = pages.Place(bytes);
        std::vector<OldEntryRecord> records;
        RecognizeImportBuffer(placed, bytes.size(), &records);
        for (const OldEntryRecord& r : records) {
            ASSERT_LE(r.block4.DataOffset() + r.block4.length, bytes.size());
            if (r.hasGroup) {
                ASSERT_LE(r.group.DataOffset() + r.group.length, bytes.size());
            }
        }
        OldEntryRecord one;
        ParseOldEntry(placed, bytes.size(), random() % (bytes.size() + 1), static_cast<int32_t>(random()), one);
    }
}
