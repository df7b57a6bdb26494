// BlockReport.dat: the archive bytes of a save, the reading of hand-made and damaged files,
// the hour of usability and a write that stops part-way.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/BlockReportSnapshot.h"

namespace {

std::string I32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string Str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes))
        return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

struct Block {
    LongStockEntry stock;
    StockCellMap cells;
    Block(const char* code, const char* name, const char* pinyin)
    {
        stock.key.type = 0x1400;
        stock.key.SetCode(code);
        std::strncpy(stock.longName, name, sizeof stock.longName);
        std::strncpy(stock.pinyin, pinyin, sizeof stock.pinyin);
    }
};

AnalysisCell Cell(const char* value, const char* unit, bool textOnly = false)
{
    AnalysisCell cell;
    cell.value = value;
    cell.unit = unit;
    cell.textOnly = textOnly;
    return cell;
}

std::string Pinyin(const char* text)
{
    std::string raw(16, '\0');
    std::memcpy(raw.data(), text, std::strlen(text));
    return Str(raw);
}

TEST(BlockReportSnapshotTest, ThreeEntriesWriteTheArchiveByteForByteAndReadBack)
{
    MarketTempFolder folder;
    Block a("880001", "钢铁板块", "GTBK"), b("880002", "银行板块", "YHBK"), c("880003", "一个很长的板块名称正好三十二字节", "");
    a.cells[11364] = Cell("+1.50", "");
    a.cells[11371] = Cell("宝钢股份", "", true);
    b.cells[11366] = Cell("3.25", "万");
    BlockReportSnapshot snapshot;
    // Added out of code order: the file holds them by code.
    ASSERT_TRUE(snapshot.AddEntry(&c.stock, &c.cells));
    ASSERT_TRUE(snapshot.AddEntry(&a.stock, &a.cells));
    ASSERT_TRUE(snapshot.AddEntry(&b.stock, &b.cells));
    snapshot.Stamp(20240105, 93000);
    const std::string path = folder.File("BlockReport.dat");
    ASSERT_TRUE(snapshot.Write(path.c_str()));

    const std::string expected =
        I32(1001) + I32(20240105) + I32(93000) + I32(0) + I32(0) + I32(0) + I32(3) +
        U16(0x1400) + Str("880001") + Str("钢铁板块") + Pinyin("GTBK") + I32(2) +
        I32(11364) + '\0' + Str("+1.50") + Str("") + I32(11371) + '\1' + Str("宝钢股份") + Str("") +
        U16(0x1400) + Str("880002") + Str("银行板块") + Pinyin("YHBK") + I32(1) + I32(11366) + '\0' + Str("3.25") +
        Str("万") + U16(0x1400) + Str("880003") + Str("一个很长的板块名称正好三十二字节") + Pinyin("") + I32(0);
    EXPECT_EQ(expected, ReadBytes(path));

    BlockReportSnapshot loaded;
    ASSERT_TRUE(loaded.Read(path.c_str()));
    EXPECT_EQ(20240105, loaded.date);
    EXPECT_EQ(93000, loaded.time);
    ASSERT_EQ(3u, loaded.Entries().size());
    const BlockSnapshotEntry& first = *loaded.Entries().at("880001");
    EXPECT_STREQ("钢铁板块", first.stock.GetName());
    EXPECT_EQ(0, std::memcmp("GTBK\0\0\0\0\0\0\0\0\0\0\0\0", first.stock.pinyin, 16));
    EXPECT_EQ(0x1400, first.stock.key.type);
    // Without a table the cells are read and dropped; writing again gives the same bytes
    // for the blocks whose cells are gone only when they had none.
    EXPECT_EQ(nullptr, first.cells);
    EXPECT_EQ(32, loaded.Entries().at("880003")->stock.GetName().GetLength());
}

TEST(BlockReportSnapshotTest, ASecondResultForABlockUpdatesItsEntry)
{
    Block a("880001", "钢铁板块", "GTBK");
    StockCellMap later;
    BlockReportSnapshot snapshot;
    snapshot.AddEntry(&a.stock, &a.cells);
    snapshot.AddEntry(&a.stock, &later);
    ASSERT_EQ(1u, snapshot.Entries().size());
    EXPECT_EQ(&later, snapshot.Entries().begin()->second->cells);
}

TEST(BlockReportSnapshotTest, UsableWithinTheHourOfTheSameDayOnly)
{
    Block a("880001", "钢铁板块", "GTBK");
    BlockReportSnapshot snapshot;
    snapshot.AddEntry(&a.stock, &a.cells);
    snapshot.Stamp(20240105, 93000);
    const struct {
        int today, now;
        bool usable;
    } cases[] = {
        {20240105, 93000, true},  {20240105, 102959, true}, {20240105, 103000, false},
        {20240106, 93000, false}, {20240104, 93000, false}, {20240105, 235959, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.usable, snapshot.IsUsable(c.today, c.now)) << c.today << " " << c.now;
        EXPECT_EQ(!c.usable, snapshot.IsStale(60, c.today, c.now)) << c.today << " " << c.now;
    }
    EXPECT_TRUE(snapshot.IsStale(30, 20240105, 100000));
    EXPECT_FALSE(snapshot.IsStale(30, 20240105, 95959));
    snapshot.reserved2 = -1;
    EXPECT_FALSE(snapshot.IsUsable(20240105, 93000));
    snapshot.reserved2 = 0;
    snapshot.version = 1000;
    EXPECT_FALSE(snapshot.IsUsable(20240105, 93000));
}

TEST(BlockReportSnapshotTest, ZeroEntriesReadButAreNotUsable)
{
    MarketTempFolder folder;
    const std::string path = folder.File("empty.dat");
    WriteBytes(path, I32(1001) + I32(20240105) + I32(93000) + I32(0) + I32(0) + I32(2) + I32(7) + I32(8) + I32(0));
    BlockReportSnapshot snapshot;
    ASSERT_TRUE(snapshot.Read(path.c_str()));
    EXPECT_EQ((std::vector<int32_t>{7, 8}), snapshot.reservedList);
    EXPECT_FALSE(snapshot.IsUsable(20240105, 93000));
    EXPECT_FALSE(snapshot.Read(nullptr));
    EXPECT_FALSE(snapshot.Read(folder.File("missing.dat").c_str()));
    EXPECT_EQ(20240105, snapshot.date);  // a missing file changes nothing
}

TEST(BlockReportSnapshotTest, ReadingCutsCodesNamesAndPinyinToTheirFields)
{
    MarketTempFolder folder;
    const std::string path = folder.File("long.dat");
    const std::string name40(40, 'N');
    std::string pinyin("AB\0CD", 5);
    WriteBytes(path, I32(1001) + I32(1) + I32(2) + I32(0) + I32(0) + I32(0) + I32(1) + U16(0x1400) +
                         Str("8800019999") + Str(name40) + Str(pinyin) + I32(0));
    BlockReportSnapshot snapshot;
    ASSERT_TRUE(snapshot.Read(path.c_str()));
    ASSERT_EQ(1u, snapshot.Entries().size());
    const LongStockEntry& stock = snapshot.Entries().begin()->second->stock;
    EXPECT_STREQ("880001", stock.GetCode());
    EXPECT_EQ(std::string(32, 'N'), std::string(stock.GetName()));
    EXPECT_EQ(0, std::memcmp("AB\0\0\0", stock.pinyin, 5));
}

TEST(BlockReportSnapshotTest, AStoppedWriteLeavesTheOldFile)
{
    MarketTempFolder folder;
    const std::string path = folder.File("BlockReport.dat");
    WriteBytes(path, "old contents");
    Block a("880001", "钢铁板块", "GTBK");
    a.cells[11364] = Cell("1.00", "");
    BlockReportSnapshot snapshot;
    snapshot.AddEntry(&a.stock, &a.cells);
    for (int failAt = 0; failAt < 8; ++failAt) {
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        const bool written = snapshot.Write(path.c_str());
        FileWriteAside::SetFailureHook(nullptr);
        if (written)
            break;
        EXPECT_EQ("old contents", ReadBytes(path)) << "failure at step " << failAt;
    }
    ASSERT_TRUE(snapshot.Write(path.c_str()));
    EXPECT_NE("old contents", ReadBytes(path));
}

TEST(BlockReportSnapshotTest, RandomAndMutatedFilesNeitherCrashNorReadPast)
{
    MarketTempFolder folder;
    Block a("880001", "钢铁板块", "GTBK"), b("880002", "银行板块", "YHBK");
    a.cells[11364] = Cell("+1.50", "");
    a.cells[11371] = Cell("宝钢股份", "", true);
    b.cells[11366] = Cell("3.25", "万");
    BlockReportSnapshot source;
    source.AddEntry(&a.stock, &a.cells);
    source.AddEntry(&b.stock, &b.cells);
    const std::string good = folder.File("good.dat");
    ASSERT_TRUE(source.Write(good.c_str()));
    const std::string original = ReadBytes(good);
    std::mt19937 random(1102);
    const std::string path = folder.File("mutated.dat");
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = original;
        const int kind = round % 4;
        if (kind == 0) {
            bytes.resize(random() % (bytes.size() + 1));
        } else if (kind == 1) {
            for (int i = 0; i < 4; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        } else if (kind == 2) {
            // A huge count or string length in place of one of the header's fields.
            const size_t at = (random() % 8) * 4;
            if (at + 4 <= bytes.size())
                std::memcpy(bytes.data() + at, "\xFF\xFF\xFF\x7F", 4);
        } else {
            bytes.assign(random() % 200, '\0');
            for (char& ch : bytes)
                ch = static_cast<char>(random());
        }
        WriteBytes(path, bytes);
        BlockReportSnapshot snapshot;
        const bool read = snapshot.Read(path.c_str());
        if (read && kind != 3 && bytes == original)
            EXPECT_EQ(2u, snapshot.Entries().size());
        for (const auto& [code, entry] : snapshot.Entries())
            EXPECT_LE(code.size(), 6u);
    }
}

}  // namespace
