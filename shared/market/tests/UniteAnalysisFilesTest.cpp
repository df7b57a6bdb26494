// The joint analysis's files: the sections read until the first without a security, the
// column file's exact bytes, its damaged forms keeping what the caller had, and random files
// never read past their bytes.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "MarketTempFolder.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/UniteAnalysisFiles.h"

namespace {

std::vector<UniteColumnSpec> Columns(std::initializer_list<std::pair<int, const char*>> list)
{
    std::vector<UniteColumnSpec> columns;
    for (const auto& item : list) {
        UniteColumnSpec column;
        column.id = static_cast<int16_t>(item.first);
        column.caption = item.second;
        columns.push_back(column);
    }
    return columns;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(UniteAnalysisFiles, SectionsAreReadUntilTheFirstWithoutASecurity)
{
    MarketTempFolder folder;
    const std::string path = folder.File(kUniteStockFileName);
    MarketTempFolder::WriteBytes(path,
        "[0]\r\nA-Type= 4096\r\nA-Code=  600000XYZ\r\nB-Type=4097\r\nB-Code=900901\r\n"
        "[1]\r\nH-Type=8192\r\nH-Code=00939\r\nA-Type=4096\r\n"  // A without a code: absent
        "[2]\r\nA-Code=600001\r\n"                              // a code alone names nothing
        "[3]\r\nA-Type=4096\r\nA-Code=600002\r\n");             // after the gap: never read
    const std::vector<UniteSectionKeys> sections = ReadUniteSections(path.c_str());
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_TRUE(sections[0].present[kUniteSideA]);
    EXPECT_EQ(sections[0].keys[kUniteSideA].type, 4096);
    EXPECT_EQ(std::string(sections[0].keys[kUniteSideA].GetCode()), "600000");
    EXPECT_TRUE(sections[0].present[kUniteSideB]);
    EXPECT_FALSE(sections[0].present[kUniteSideH]);
    EXPECT_FALSE(sections[1].present[kUniteSideA]);
    EXPECT_FALSE(sections[1].present[kUniteSideB]);
    ASSERT_TRUE(sections[1].present[kUniteSideH]);
    EXPECT_EQ(sections[1].keys[kUniteSideH].type, 8192);
    EXPECT_EQ(std::string(sections[1].keys[kUniteSideH].GetCode()), "00939");
    EXPECT_TRUE(ReadUniteSections(folder.File("none.ini").c_str()).empty());
}

TEST(UniteAnalysisFiles, ColumnsRoundTripTheirExactBytes)
{
    const std::string longCaption(300, 'x');
    std::vector<UniteColumnSpec> columns = Columns({{11224, "A股名称"}, {11267, ""}});
    columns.push_back(UniteColumnSpec{11270, longCaption.c_str()});
    const std::vector<uint8_t> bytes = EncodeUniteColumns(columns);
    const std::string expected = std::string("\x03\0\0\0", 4) + "\xD8\x2B" + "\x07" + "A股名称" +
                                 "\x03\x2C" + std::string("\0", 1) + "\x06\x2C" + "\xFF\x2C\x01" + longCaption;
    EXPECT_EQ(Bytes(bytes), expected);

    MarketTempFolder folder;
    const std::string path = folder.File(kUniteColumnFileName);
    ASSERT_TRUE(SaveUniteColumns(path.c_str(), columns));
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), expected);
    std::vector<UniteColumnSpec> read;
    ASSERT_TRUE(LoadUniteColumns(path.c_str(), read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(Bytes(EncodeUniteColumns(read)), expected);
}

TEST(UniteAnalysisFiles, DamagedOrForeignColumnFilesKeepTheCallersColumns)
{
    const std::vector<uint8_t> good = EncodeUniteColumns(Columns({{11224, "名称"}, {11228, "比例"}}));
    const std::vector<UniteColumnSpec> defaults = Columns({{11225, "A股价"}});
    // Every cut of a good file, a count past the bytes, a negative count.
    std::vector<std::vector<uint8_t>> damaged;
    for (size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back(good.begin(), good.begin() + cut);
    damaged.push_back({0x40, 0, 0, 0, 0xD8, 0x2B, 0});
    damaged.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xD8, 0x2B, 0});
    // Only the delete command and an id outside the range: nothing valid is left.
    damaged.push_back(EncodeUniteColumns(Columns({{11271, "删除"}, {11222, "外"}})));
    for (const std::vector<uint8_t>& bytes : damaged) {
        std::vector<UniteColumnSpec> columns = defaults;
        EXPECT_FALSE(ParseUniteColumns(bytes.data(), bytes.size(), columns)) << bytes.size();
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].id, 11225);
    }
    // Foreign ids are dropped, the rest kept in order.
    std::vector<UniteColumnSpec> columns;
    const std::vector<uint8_t> mixed = EncodeUniteColumns(Columns({{11271, "删除"}, {11256, "H比例"}, {-1, ""}}));
    ASSERT_TRUE(ParseUniteColumns(mixed.data(), mixed.size(), columns));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].id, 11256);
    EXPECT_EQ(std::string(columns[0].caption), "H比例");

    MarketTempFolder folder;
    const std::string empty = folder.File("empty.def");
    MarketTempFolder::WriteBytes(empty, "");
    columns = defaults;
    EXPECT_FALSE(LoadUniteColumns(empty.c_str(), columns));
    EXPECT_FALSE(LoadUniteColumns(folder.File("missing.def").c_str(), columns));
    EXPECT_EQ(columns.size(), 1u);
}

TEST(UniteAnalysisFiles, AFailedSaveLeavesTheOldFile)
{
    MarketTempFolder folder;
    const std::string path = folder.File(kUniteColumnFileName);
    ASSERT_TRUE(SaveUniteColumns(path.c_str(), Columns({{11224, "旧"}})));
    const std::string old = MarketTempFolder::ReadBytes(path);
    for (int failAt = 0; failAt < 4; ++failAt) {
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        EXPECT_FALSE(SaveUniteColumns(path.c_str(), Columns({{11225, "新的一列"}, {11226, "又一列"}})));
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), old) << failAt;
    }
}

TEST(UniteAnalysisFiles, RandomFilesStayWithinTheirBytes)
{
    std::mt19937 random(172);
    MarketTempFolder folder;
    const std::string ini = folder.File("random.ini");
    const char* pieces[] = {"[", "]", "0", "1", "2", "\r\n", "=", " ", "A-Type", "A-Code", "H-Type",
                            "H-Code", "B-Code", "4096", "600000", "\xB9\xC9", ";", "\n"};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(random() % 64);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() % 16 : random());
        if (random() % 2 == 0 && !bytes.empty())
            bytes[0] = static_cast<uint8_t>(random() % 8);
        std::vector<UniteColumnSpec> columns;
        if (ParseUniteColumns(bytes.data(), bytes.size(), columns)) {
            size_t used = 4;
            for (const UniteColumnSpec& column : columns) {
                EXPECT_TRUE(IsUniteColumnId(column.id));
                used += 3 + static_cast<size_t>(column.caption.GetLength());
            }
            EXPECT_LE(used, bytes.size());
        }
        if (round % 2 == 0) {
            std::string text;
            for (int i = random() % 40; i > 0; --i)
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            MarketTempFolder::WriteBytes(ini, text);
            for (const UniteSectionKeys& section : ReadUniteSections(ini.c_str())) {
                EXPECT_TRUE(section.Any());
                for (int side = 0; side < kUniteSideCount; ++side)
                    EXPECT_LE(section.keys[side].GetCode().GetLength(), 6);
            }
        }
    }
}
