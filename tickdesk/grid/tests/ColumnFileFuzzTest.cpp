// Random and mutated ColProperty.cfg files: nothing traps, and what the rewrite writes reads
// back as written.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "GridTestFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnFileRewrite.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnPropertyFile.h"

namespace {

using ColumnFileFuzzTest = GridTestFolder;

// One section of each kind the tests ask for, with ids 10048, 10049, 11324 and 11600, plus an
// unrelated section. Ids 10050 and 10052 are left out on purpose of the lookups: a test that reads
// or writes them meets a key the file lacks.
const char kSample[] =
    "[股票行情字段]\r\n10049=最新;117;38;-1;-1;-1;10\r\n10048=开盘;117;38;132213;21;-1;8\r\n"
    "[自定义]\r\n11324=自定义一;117;38;373;38;-1;-56\r\n[内部使用]\r\n11600=x;1;2;3;4;5;6\r\n"
    "[其他]\r\nkey=value\r\n";

// Applies one to eight random edits. The loop ends early once erasing has emptied the text,
// because random() % text.size() would then divide by zero.
std::string Mutate(std::mt19937& random, std::string text)
{
    // Mixes the characters that separate sections, keys, fields and comments with a NUL and two
    // bytes above 0x7F, which can cut a multi-byte character apart.
    const char glyphs[] = {'[', ']', '=', ';', '\r', '\n', '\0', '-', '9', ' ', '\xB2', '\xE2'};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const size_t at = random() % text.size();
        switch (random() % 4) {
        case 0: text[at] = glyphs[random() % sizeof(glyphs)]; break;
        case 1: text.insert(at, 1, glyphs[random() % sizeof(glyphs)]); break;
        // The count may run past the end; std::string::erase stops at the last character.
        case 2: text.erase(at, 1 + random() % 6); break;
        // substr makes a copy first, so inserting it into the same string does not read from text
        // that is moving.
        default: text.insert(at, text.substr(random() % text.size(), random() % 24)); break;
        }
    }
    return text;
}

std::string RandomBytes(std::mt19937& random)
{
    std::string bytes(random() % 300, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Checks a round trip: whatever the line held, the record is formatted, applied to a second record
// with the same start values, and must give the same mask and width.
TEST_F(ColumnFileFuzzTest, RandomLinesLoadIntoARecordWithoutATrap)
{
    // The seed is fixed, so a failing line comes up again on the next run.
    std::mt19937 random(20261217);
    for (int i = 0; i < 5000; ++i) {
        const std::string line = i % 2 ? Mutate(random, "名称;117;38;-1;-1;-1;10;x") : RandomBytes(random);
        ColumnProperty record(10049, -1, -1, -1, -1, -1, 8);
        // The length is passed along so that NUL bytes stay in the line. Bit 4 of i switches the
        // flag every four rounds, so both kinds of line meet both values.
        ApplyColumnLine(record, CString(line.data(), static_cast<int>(line.size())), (i & 4) != 0);
        EXPECT_EQ(record.width, record.savedWidth);
        const CString written = FormatColumnLine(record);
        // A line feed in the text would split the entry into two lines of the file.
        EXPECT_EQ(written.Find('\n'), -1);
        ColumnProperty back(10049, -1, -1, -1, -1, -1, 8);
        ASSERT_TRUE(ApplyColumnLine(back, written, false)) << std::string(written) << " from " << line;
        EXPECT_EQ(back.dataMask, record.dataMask);
        EXPECT_EQ(back.width, record.width);
    }
}

TEST_F(ColumnFileFuzzTest, MergedFilesReadBackEveryWrittenKey)
{
    std::mt19937 random(17122026);
    for (int i = 0; i < 3000; ++i) {
        const std::string old = i % 3 == 0 ? RandomBytes(random) : Mutate(random, kSample);
        // Only Merge is called here, never Commit, so the file name plays no part.
        ColumnFileRewrite rewrite("unused");
        rewrite.Set("股票行情字段", "10049", "现价;117;38;-1;-1;-1;8");
        rewrite.Set("新段", "1", "v");
        const CString merged = rewrite.Merge(CString(old.data(), static_cast<int>(old.size())));
        EXPECT_NE(merged.Find("10049=现价;117;38;-1;-1;-1;8"), -1);
        if (i % 20 == 0) {
            // The profile functions agree (a text with NUL bytes ends early for them).
            if (old.find('\0') != std::string::npos)
                continue;
            const std::string file = folder.File("merge" + std::to_string(i) + ".cfg");
            MarketTempFolder::WriteBytes(file, std::string(merged, static_cast<size_t>(merged.GetLength())));
            EXPECT_EQ(ReadValue(file, "新段", "1"), "v") << old;
        }
    }
}

TEST_F(ColumnFileFuzzTest, MutatedFilesLoadAndWriteBackWithoutATrap)
{
    // Each file goes through the readers of the build and the shut-down rewrite (the merge
    // alone sees thousands more above).
    std::mt19937 random(4112);
    const uint16_t ids[] = {10048, 10049, 10050, 11324, 11600};
    for (int i = 0; i < 300; ++i) {
        const std::string bytes = i % 4 == 0 ? RandomBytes(random) : Mutate(random, kSample);
        MarketTempFolder::WriteBytes(ColumnFile(), bytes);
        ColumnFileRewrite rewrite(GetColumnPropertyFilePath());
        for (uint16_t id : ids) {
            // An id without a readable line keeps these start values and is still written below,
            // so each id passes through the rewrite.
            ColumnProperty record(id, -1, -1, -1, -1, -1, 8);
            CString line;
            const CString section = GroupNameOfColumnId(id);
            if (ReadColumnLine(id, line, section))
                ApplyColumnLine(record, line, id == 11600);
            CString key;
            key.Format("%d", id);
            rewrite.Set(section, key, FormatColumnLine(record));
        }
        rewrite.Set("股票行情字段", "10052", "现手;117;38;-1;-1;-1;8");
        ASSERT_TRUE(rewrite.Commit());
        // As in the merge test, a NUL would end the text early for the reader, so the value is
        // compared only without one.
        if (bytes.find('\0') == std::string::npos)
            ASSERT_EQ(ReadValue(ColumnFile(), "股票行情字段", "10052"), "现手;117;38;-1;-1;-1;8") << bytes << "\n----\n" << MarketTempFolder::ReadBytes(ColumnFile());
    }
}

// No line for 10052 is in the sample, so the value read after the destroy comes from the built
// dictionary, which is written back at that point.
TEST_F(ColumnFileFuzzTest, MutatedFilesBuildTheWholeDictionary)
{
    std::mt19937 random(30759);
    for (int i = 0; i < 12; ++i) {
        MarketTempFolder::WriteBytes(ColumnFile(), i % 4 == 0 ? RandomBytes(random) : Mutate(random, kSample));
        BuildColumnDictionary();
        ASSERT_NE(GetColProperty(10049), nullptr);
        DestroyColumnDictionary();
        EXPECT_EQ(ReadValue(ColumnFile(), "股票行情字段", "10052"), "现手;117;38;-1;-1;-1;8");
    }
}

}  // namespace
