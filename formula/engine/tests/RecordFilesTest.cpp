/*
 * Writes finance record files and block files into a temporary folder and reads them back through
 * CZqDataSource and the free reading functions. A block file lists security codes, each code leads
 * to a record file, and the records found are averaged by date into a RecordBuffer or turned into
 * a FormulaSeries. Paths come from GetFolderPath, so the module folder must be set before a file
 * is written or read. The tests also cover the names that are refused, files of the wrong size and
 * the conversion of the older block form.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "CountingAllocator.h"
#include "EngineTestUtil.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/RecordBuffer.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/MapStringToPtr.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// Builds one zero-filled record in the file's own layout. Two of its values can be set, index 0
// and index 117, which are read back as fields 50000 and 50117. The code must have at least six
// characters, because six bytes are copied without looking for an end.
Bytes Record(const char* code, int32_t date, float first, float last = 0) {
    Bytes r(kFinanceRecordSize, 0);
    std::memcpy(r.data(), code, 6);
    std::memcpy(r.data() + kRecordDateOffset, &date, 4);
    std::memcpy(r.data() + kRecordValuesOffset, &first, 4);
    // Values are four-byte floats in a row, so index 117 starts 468 bytes after the first one.
    std::memcpy(r.data() + kRecordValuesOffset + 117 * 4, &last, 4);
    return r;
}

class RecordFilesTest : public ::testing::Test {
protected:
    // Points the program's folders at this test's own temporary folder; the helpers below depend
    // on it.
    void SetUp() override { SetModuleFolder(temp.Path().c_str()); }
    // Both settings outlive a test. The name map in particular may be a local of the test that has
    // just ended, so it must be dropped before another test looks up a field.
    void TearDown() override {
        SetModuleFolder(nullptr);
        SetRecordFieldNameMap(nullptr);
    }
    // A record file has no header: the records simply follow one another. An empty list therefore
    // writes an empty file, which one test uses to take a security's data away.
    void WriteRecords(const char* code, const std::vector<Bytes>& records) {
        Bytes all;
        for (const Bytes& r : records) all.insert(all.end(), r.begin(), r.end());
        EngineTempFolder::WriteFile(std::string(GetFolderPath(kFolderFinancialData)) + code + ".dat", all.data(),
                                    all.size());
    }
    // Writes the newer block form: a four-byte mark of 888, then eight bytes for each security,
    // two leading bytes and the six-character code. Three codes make 4 + 3*8 = 28 bytes.
    void WriteBlock(const char* name, const std::vector<const char*>& codes) {
        Bytes file(4, 0);
        int32_t mark = 888;
        std::memcpy(file.data(), &mark, 4);
        for (const char* code : codes) {
            uint8_t key[8] = {0x01, 0x11};
            std::memcpy(key + 2, code, 6);
            file.insert(file.end(), key, key + 8);
        }
        EngineTempFolder::WriteFile(std::string(GetFolderPath(kFolderPlainBlock)) + name + ".blk", file.data(),
                                    file.size());
    }
    std::string ReadRunLog() {
        std::string text;
        // Sharing for both reading and writing lets the log be opened while something else still
        // has it open for writing.
        HANDLE h = CreateFileA(GetRunLogPath(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // With no log file the text is empty, so a search in it fails the test in the ordinary
        // way.
        if (h == INVALID_HANDLE_VALUE) return text;
        char buffer[4096];
        DWORD done = 0;
        while (ReadFile(h, buffer, sizeof(buffer), &done, nullptr) && done > 0) text.append(buffer, done);
        CloseHandle(h);
        return text;
    }
    EngineTempFolder temp;
};

// Averages a block over three securities, one of which contributes nothing. The average for a date
// covers just the members that have a record of that date, and the record of 20250101 falls
// outside the requested range.
TEST_F(RecordFilesTest, BlockAverageByDate) {
    WriteBlock("BK1", {"600000", "600001", "600002"});
    WriteRecords("600000", {Record("600000", 20240101, 2), Record("600000", 20240201, 4), Record("600000", 20250101, 9)});
    WriteRecords("600001", {Record("600001", 20240101, 4, 8), Record("600001", 20240301, 6)});
    WriteRecords("600002", {Record("999999", 20240101, 100)});  // another security's records: skipped
    CZqDataSource source;
    RecordBuffer buffer;
    ASSERT_EQ(3, source.LoadRecordFiles("BK1", 20240101, 20241231, &buffer));
    struct Expect { int32_t date; double first; double last; };
    // On 20240101 the first value is (2+4)/2 = 3 and the last is (0+8)/2 = 4, so a stored zero
    // counts in the average. The other two dates have one record each and keep its values.
    const Expect expected[] = {{20240101, 3, 4}, {20240201, 4, 0}, {20240301, 6, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].date, buffer.DateOf(i));
        EXPECT_EQ(expected[i].first, GetRecordFieldValue(buffer.Record(i), 50000));
        EXPECT_EQ(expected[i].last, GetRecordFieldValue(buffer.Record(i), 50117));
        // Field 50118 answers with the record's date instead of one of its stored values.
        EXPECT_EQ(expected[i].date, GetRecordFieldValue(buffer.Record(i), 50118));
    }
    // The first id past the date has no value and gives the low sentinel.
    EXPECT_EQ(kLowSentinel, GetRecordFieldValue(buffer.Record(0), 50119));
    // The cache key answers at once, even after the files change.
    WriteRecords("600000", {});
    // A fresh read would find just the two dates of 600001, so a result of 3 shows that the files
    // weren't read again.
    EXPECT_EQ(3, source.LoadRecordFiles("BK1", 20240101, 20241231, &buffer));
}

// Reads one field in two ways: over a date range, giving one element per record, and along an
// index series, giving one element per index element.
TEST_F(RecordFilesTest, ReadFieldOverARangeAndAlongAnIndexSeries) {
    // Set up before the inner block, so that it sees what the source and the series in there take
    // and give back.
    CountingAllocator allocator;
    WriteBlock("BK2", {"000001"});
    WriteRecords("000001", {Record("000001", 20240101, 1.5f), Record("000001", 20240401, 2.5f),
                            Record("000001", 20240701, 3.5f)});
    {
        CZqDataSource source;
        FormulaSeries result(0u);
        // With no index series the range decides: the record of 20240701 lies after 20240630,
        // which leaves two elements.
        CalcValue marker = source.ReadRecordField("0", "BK2", 20240101, 20240630, nullptr, 0, &result);
        // The returned value is just a marker saying that the real result is in the series.
        EXPECT_EQ(kSeriesMarker, marker.value);
        ASSERT_EQ(2, result.count);
        EXPECT_EQ(1.5, result.elements[0].value);
        ASSERT_NE(nullptr, result.elements[1].attachment);
        EXPECT_EQ(20240401.0, result.elements[1].attachment->tag);

        // Index elements carry yymmdd-like tags; the offset adds whole centuries of dates.
        FormulaSeries index(0u);
        index.SetSize(3, CalcValue());
        const double tags[] = {240101, 240301, 240701};
        // The tag of an index element's attachment holds its date, so each element needs an
        // attachment before the tag can be set.
        for (int i = 0; i < 3; ++i) index.elements[i].SetAttachment(nullptr, true)->tag = tags[i];
        FormulaSeries aligned(0u);
        // With an index the range of 0 to 0 doesn't restrict anything. The offset 2000 is
        // multiplied by 10000, so the tag 240101 becomes 20000000 + 240101 = 20240101.
        source.ReadStockRecordField("0", "000001", 0, 0, &index, 2000, &aligned);
        ASSERT_EQ(3, aligned.count);
        EXPECT_EQ(1.5, aligned.elements[0].value);
        EXPECT_EQ(kInvalidValue, aligned.elements[1].value) << "no record of that date";
        // The earlier block read stopped before July, so this value can only come from the
        // security's own file.
        EXPECT_EQ(3.5, aligned.elements[2].value) << "the block average is not taken for the security's file";
        ASSERT_NE(nullptr, aligned.elements[2].attachment);
        EXPECT_EQ(20240701.0, aligned.elements[2].attachment->tag);
    }
    // Called after the inner block has closed, when the source and the series have already
    // released their memory.
    allocator.ExpectBalanced();
}

TEST_F(RecordFilesTest, FieldNamesAndUnknownNames) {
    CMapStringToPtr names;
    // The map stores pointers to records whose first integer is the field id, so this array must
    // live as long as the map is in use.
    int32_t record[2] = {50003, 0};
    names.SetAt("净利润", record);
    SetRecordFieldNameMap(&names);
    struct Case { const char* name; int id; };
    // A name in the map wins its mapped id, with surrounding blanks ignored. A number up to 999 is
    // added to 50000, so "12" gives 50012. Anything else, the empty name included, gives -1.
    const Case cases[] = {{" 净利润 ", 50003}, {"12", 50012}, {"999", 50999}, {"1000", -1}, {"abc", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(c.id, GetRecordFieldId(c.name)) << c.name;

    // The run log's path is fixed at its first use: make sure its folder is there.
    CString log = GetRunLogPath();
    // That path may lie in the folder of an earlier test that no longer exists. If the folder is
    // there, the call fails and changes nothing.
    CreateDirectoryA(log.Left(log.ReverseFind('\\')), nullptr);
    CZqDataSource source;
    FormulaSeries result(0u);
    // Filled beforehand, so that the check below can tell a released series from one that was
    // never touched.
    result.SetSize(4, CalcValue(1.0));
    CalcValue marker = source.ReadRecordField("nothing", "BK", 0, 99999999, nullptr, 0, &result);
    EXPECT_EQ(kSeriesMarker, marker.value);
    EXPECT_FALSE(result.HasElements()) << "released and left empty";
    // The search is for the exact text as the program writes it, spelling included.
    EXPECT_NE(std::string::npos, ReadRunLog().find("nothing:Cann't know ID!"));
}

TEST_F(RecordFilesTest, NamesFromFormulasCannotLeaveTheDataFolder) {
    struct CodeCase { const char* code; bool valid; };
    // A code must be exactly six characters long and hold no dots, slashes or blanks: "../aaa" has
    // the right length and still fails.
    const CodeCase codes[] = {{"600000", true}, {"1A0001", true}, {"60000", false}, {"6000000", false},
                              {"..\\a\\", false}, {"../aaa", false}, {"60 000", false}, {"C:\\x\\", false}};
    for (const CodeCase& c : codes) EXPECT_EQ(c.valid, IsValidRecordCode(c.code)) << c.code;
    struct NameCase { const char* name; bool valid; };
    // Block names may be of varying length and in Chinese, but separators, colons, double dots and
    // control characters are refused, and so is the empty name.
    const NameCase names[] = {{"自选股", true},   {"BK1", true},     {"", false},       {"..", false},
                              {"a..b", false},    {"..\\x", false},  {"a/b", false},    {"a\\b", false},
                              {"C:x", false},     {"a\tb", false},   {"\x7f", false}};
    for (const NameCase& c : names) EXPECT_EQ(c.valid, IsValidBlockName(c.name)) << c.name;

    CString folder = GetFolderPath(kFolderPlainBlock);
    EXPECT_FALSE(MakePathInside(folder, "x.blk").IsEmpty());
    // An empty result is the refusal, so callers must test for it before they open the path.
    EXPECT_TRUE(MakePathInside(folder, "..\\Setting\\x.blk").IsEmpty());
    EXPECT_TRUE(MakePathInside(folder, "").IsEmpty());

    // A record file outside the folder is never reached through a block name.
    WriteRecords("600000", {Record("600000", 20240101, 1)});
    // The file really exists outside the block folder and its contents are valid. A result of 0
    // below therefore comes from the name, not from a missing or broken file.
    std::string outside = std::string(GetFolderPath(kFolderSetting)) + "evil.blk";
    Bytes block(4, 0);
    int32_t mark = 888;
    std::memcpy(block.data(), &mark, 4);
    uint8_t key[8] = {1, 0x11, '6', '0', '0', '0', '0', '0'};
    block.insert(block.end(), key, key + 8);
    EngineTempFolder::WriteFile(outside, block.data(), block.size());
    std::vector<CString> members;
    EXPECT_EQ(0, ReadBlockMemberCodes("..\\Setting\\evil", members));
    EXPECT_TRUE(members.empty());
    RecordBuffer buffer;
    // The same must hold for security codes, which also become part of a file name.
    EXPECT_EQ(0, ReadSecurityRecordFile("..\\Fi", buffer));
}

TEST_F(RecordFilesTest, SecurityFileRulesAndOlderBlockForm) {
    // The code 003003 is looked up in 600003.dat, its leading 003 replaced by 600, while the
    // record inside still carries the code 003003.
    WriteRecords("600003", {Record("003003", 20240101, 7)});
    RecordBuffer buffer;
    EXPECT_EQ(1, ReadSecurityRecordFile("003003", buffer)) << "003 codes read the 6-0 file";
    EXPECT_EQ(1, buffer.Count());
    Bytes shortFile = Record("600004", 20240101, 1);
    // One byte short of a full record, which makes the whole file unusable, not just its last
    // record.
    shortFile.pop_back();
    EngineTempFolder::WriteFile(std::string(GetFolderPath(kFolderFinancialData)) + "600004.dat", shortFile.data(),
                                shortFile.size());
    EXPECT_EQ(0, ReadSecurityRecordFile("600004", buffer)) << "not a multiple of 486";
    // The buffer still held one record from the read above, so a count of 0 shows that a failed
    // read empties it.
    EXPECT_EQ(0, buffer.Count());
    EXPECT_EQ(0, ReadSecurityRecordFile("600009", buffer)) << "missing";

    Bytes old(4, 0);
    // The older form has a two-byte mark of 165 in a four-byte header, then twelve bytes for each
    // security with the code at offset 2.
    uint16_t oldMark = 165;
    std::memcpy(old.data(), &oldMark, 2);
    Bytes entry(12, 0);
    std::memcpy(entry.data() + 2, "600123", 6);
    old.insert(old.end(), entry.begin(), entry.end());
    EngineTempFolder::WriteFile(std::string(GetFolderPath(kFolderPlainBlock)) + "OLD.blk", old.data(), old.size());
    const std::string oldPath = std::string(GetFolderPath(kFolderPlainBlock)) + "OLD.blk";
    std::vector<CString> members;
    // The result is a success flag and not a count: the later read with two members also returns
    // 1.
    EXPECT_EQ(1, ReadBlockMemberCodes("OLD", members));
    ASSERT_EQ(1u, members.size());
    EXPECT_STREQ("600123", members[0]);
    // A code no market knows: the file stays in its old form.
    EXPECT_EQ(std::string(old.begin(), old.end()), MarketTempFolder::ReadBytes(oldPath));

    // With every code known the block files' one reader converts the file as it reads it.
    RegisterFixtureMarkets();
    // Keeps the old header and leaves out the entry for 600123, which the fixture's markets don't
    // need to know.
    Bytes known(old.begin(), old.begin() + 4);
    for (const char* code : {"000001", "600000"}) {
        std::memcpy(entry.data() + 2, code, 6);
        known.insert(known.end(), entry.begin(), entry.end());
    }
    EngineTempFolder::WriteFile(oldPath, known.data(), known.size());
    members.clear();
    // Blanks around the block name are ignored, so this reads the same OLD.blk.
    EXPECT_EQ(1, ReadBlockMemberCodes(" OLD ", members));
    // Freed before the assertions, since a failing ASSERT would leave the function with the
    // markets still registered.
    FreeAllMarkets();
    ASSERT_EQ(2u, members.size());
    EXPECT_STREQ("000001", members[0]);
    EXPECT_STREQ("600000", members[1]);
    const std::string converted = MarketTempFolder::ReadBytes(oldPath);
    // Two converted entries take 4 + 2*8 = 20 bytes, against 4 + 2*12 = 28 in the old form.
    ASSERT_EQ(20u, converted.size());
    int32_t mark = 0;
    std::memcpy(&mark, converted.data(), 4);
    EXPECT_EQ(888, mark);
    const StockKey first = FixtureKey(0x1201, "000001"), second = FixtureKey(0x1101, "600000");
    // The old entries hold no market of their own here, so the full key shows that the market was
    // found from the code.
    EXPECT_EQ(0, std::memcmp(converted.data() + 4, &first, 8));
    EXPECT_EQ(0, std::memcmp(converted.data() + 12, &second, 8));
}

}  // namespace
