/*
 * Writes statement data files into a temporary folder, installs them and checks the message
 * returned, the file of each stock, the newest update date and the progress notices. A data file
 * is a 16-byte head and records of 486 bytes, and installing sorts the records into one file per
 * stock code. Each install begins by clearing the files of the one before, so a test that installs
 * twice sees just the second result. The last test feeds random and damaged files and checks only
 * what must hold for whatever was written.
 */
#include <random>
#include "DataJobWindow.h"
#include "StoreFixture.h"
#include "datastore/DataInstall.h"
#include "datastore/FinanceStatmentFile.h"
#include "shared/market/ExRightFile.h"

namespace {

// Makes a record with one value in all its fields. The code is cut at six characters and has no
// terminator when it fills them; the record is zeroed first because tests compare it byte by byte.
StatementRecord Statement(const char* code, int32_t period, int32_t updated, float value = 1.5f)
{
    StatementRecord record{};
    std::memcpy(record.code, code, std::strlen(code) < 6 ? std::strlen(code) : 6);
    record.period = period;
    record.updated = updated;
    // A record is 486 bytes, no multiple of 4, so floats in a row of records are not aligned. They
    // are copied by address instead of being assigned through a reference.
    for (int i = 0; i < kStatementValues; ++i)
        std::memcpy(reinterpret_cast<char*>(&record) + offsetof(StatementRecord, values) + 4 * i, &value, 4);
    return record;
}

// The type is at 0 and the version at 8, the rest of the head stays zero. The tail adds bytes that
// do not make up a record.
std::string DataFile(int32_t type, int32_t version, const std::vector<StatementRecord>& records, size_t tail = 0)
{
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], &type, 4);
    std::memcpy(&bytes[8], &version, 4);
    for (const StatementRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(&record), sizeof(record));
    return bytes + std::string(tail, '\x11');
}

class FinancialStatementsTest : public ::testing::Test {
protected:
    CString Install(const std::string& bytes)
    {
        const std::string path = temp_.File("hisfinance.dat");
        TempFolder::WriteBytes(path, bytes);
        InstallRequest request;
        request.window = window_.Handle();
        request.path = path.c_str();
        CString result;
        return InstallFinancialStatements(result, request, &window_.Flag());
    }
    std::string StockFile(const char* code) const { return ReadFileBytes(folders_.Program() + "FinancialData\\" + code + ".dat"); }
    // The expected content of a stock file: the records back to back, without a head.
    static std::string Bytes(const std::vector<StatementRecord>& records)
    {
        return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(StatementRecord));
    }
    int Newest() const { return ReadNewestStatementDate(); }
    StoreFolders folders_;
    TempFolder temp_;
    DataJobWindow window_;
};

TEST_F(FinancialStatementsTest, TypeOrVersionAcceptsTheFile)
{
    struct Case {
        int32_t type, version;
        bool accepted;
    };
    // One matching word is enough: type 20040401 passes with version 7, and version 2 passes with
    // type 1. With type 1 and version 1 neither matches.
    for (const Case& c : std::vector<Case>{{20040401, 7, true}, {1, 2, true}, {1, 1, false}}) {
        SCOPED_TRACE(c.type);
        const CString text = Install(DataFile(c.type, c.version, {Statement("600000", 1, 20040101)}));
        if (c.accepted) {
            EXPECT_EQ(0, text.Find("成功安装了1个数据")) << static_cast<LPCSTR>(text);
        } else {
            EXPECT_EQ(CString("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:1 版本:1"), text);
        }
    }
    // 485 bytes are one short of a record, so the file counts as having no data although its
    // version is accepted.
    EXPECT_EQ(CString("试图安装没有数据的文件,失败!"), Install(DataFile(1, 2, {}, 485)));
    EXPECT_EQ(CString("无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！"),
              [&] {
                  InstallRequest request;
                  request.path = temp_.File("missing.dat").c_str();
                  CString result;
                  return InstallFinancialStatements(result, request, nullptr);
              }());
}

TEST_F(FinancialStatementsTest, WholeRecordsAreInstalledAndCounted)
{
    const auto a = Statement("600000", 20031231, 20040301), b = Statement("000001", 20031231, 20040302),
               c = Statement("600000", 20040331, 20040401);
    // The 100 bytes after the third record are neither counted nor reported as an error.
    const CString text = Install(DataFile(20040401, 2, {a, b, c}, 100));
    EXPECT_EQ(CString("成功安装了3个数据,请到") + GetStatementFilePath(nullptr) + "查看安装结果", text);
    // The two records of 600000 have different periods, so both are kept in their order, though
    // another stock's record lay between them.
    EXPECT_EQ(Bytes({a, c}), StockFile("600000"));
    EXPECT_EQ(Bytes({b}), StockFile("000001"));
    EXPECT_EQ(20040401, Newest());
    EXPECT_EQ(kProgressStep, window_.Notices().back().code);
    // Progress is counted in bytes of whole records, so the last notice says 3 x 486 = 1458
    // without the head or the 100 trailing bytes.
    EXPECT_EQ(3 * 486, window_.Notices().back().done);
}

TEST_F(FinancialStatementsTest, ASamePeriodRecordReplacesTheLastOnlyWhenNewer)
{
    const auto first = Statement("600000", 20031231, 20040301, 1.0f);
    const auto same = Statement("600000", 20031231, 20040301, 2.0f);
    const auto older = Statement("600000", 20031231, 20040201, 3.0f);
    const auto newer = Statement("600000", 20031231, 20040305, 4.0f);
    const auto empty = Statement("600000", 20040331, 20050101, 0.0004f);
    const auto unnamed = Statement("", 20040331, 20050101);
    // Only the first record survives: the second has the same update date, the third an older one,
    // the fourth holds nothing but 0.0004 and the fifth has no code. The last two are dated
    // 20050101, so the newest date also shows that skipped records do not count for it.
    Install(DataFile(20040401, 2, {first, same, older, empty, unnamed}));
    EXPECT_EQ(Bytes({first}), StockFile("600000"));
    EXPECT_EQ(20040301, Newest());
    Install(DataFile(20040401, 2, {first, newer}));
    EXPECT_EQ(Bytes({newer}), StockFile("600000"));
    EXPECT_EQ(20040305, Newest());
}

TEST_F(FinancialStatementsTest, CodesThatAreNoPlainNameAreSkipped)
{
    // The codes become file names. A dot, backslash, space or slash rules a code out, while
    // letters of either case and digits pass.
    Install(DataFile(20040401, 2,
                     {Statement("..\\a", 1, 20040101), Statement("12 4/6", 1, 20040101), Statement("AB12cd", 1, 20040101)}));
    EXPECT_EQ(486u, StockFile("AB12cd").size());
    for (const auto& [path, bytes] : folders_.Files())
        if (path.find(".dat") != std::string::npos && path.find("Setting") == std::string::npos) {
            EXPECT_NE(std::string::npos, path.find("FinancialData\\AB12cd.dat")) << path;
        }
}

TEST_F(FinancialStatementsTest, StopBeforeTheFirstRecordLeavesTheFolderCleared)
{
    Install(DataFile(20040401, 2, {Statement("600000", 1, 20040101)}));
    ASSERT_NE("", StockFile("600000"));
    window_.Flag() = 1;
    // Stops at the notice sent before any record is done. The old files are gone by then, so the
    // user is left with an empty folder and the newest date 0.
    window_.stopWhen = [](const RecordedProgress& p) { return p.code == kProgressStep && p.done == 0; };
    EXPECT_EQ(CString("被用户强制终止, 没有安装任何数据!"), Install(DataFile(20040401, 2, {Statement("000001", 1, 20040101)})));
    EXPECT_EQ("", StockFile("600000"));
    EXPECT_EQ(0, Newest());
    // Now the stop comes after one record of 486 bytes, so the message has to report one installed
    // record. The flag is set back to 1 as the first run was stopped.
    window_.stopWhen = [](const RecordedProgress& p) { return p.code == kProgressStep && p.done == 486; };
    window_.Flag() = 1;
    EXPECT_EQ(CString("被用户强制终止,但已成功安装了1个数据,请到") + GetStatementFilePath(nullptr) + "查看安装结果\r\n\r\n",
              Install(DataFile(20040401, 2, {Statement("000001", 1, 20040101), Statement("000002", 1, 20040101)})));
}

// Random data files: every file written is a code's file of whole records in the folder.
TEST_F(FinancialStatementsTest, RandomDataFilesWriteOnlyWholeRecordsOfPlainCodes)
{
    // The fixed seed makes each run use the same sequence, so a failing round can be repeated.
    std::mt19937 random(3121);
    // Besides two plain codes the list has path separators, a parent folder, the device name CON
    // and bytes outside ASCII. The random byte changes below can also hit the code and make
    // others.
    const char* codes[] = {"600000", "..\\..\\", "AB/C:D", "000001", "CON\0\0\0", "\xb9\xfa\x5c\x31\x32\x33"};
    for (int round = 0; round < 1000; ++round) {
        std::vector<StatementRecord> records;
        for (int n = random() % 6; n > 0; --n) {
            StatementRecord r = Statement(codes[random() % 6], random() % 3, 20040101 + random() % 5,
                                          random() % 4 == 0 ? 0.0f : 1.0f);
            auto* bytes = reinterpret_cast<uint8_t*>(&r);
            for (int flips = random() % 3; flips > 0; --flips)
                bytes[random() % sizeof(r)] = static_cast<uint8_t>(random());
            records.push_back(r);
        }
        std::string bytes = DataFile(random() % 2 ? 20040401 : static_cast<int32_t>(random()), 2, records, random() % 486);
        // One file in eight is cut at a random length, which may fall inside the 16-byte head or
        // leave no bytes at all.
        if (random() % 8 == 0)
            bytes.resize(random() % bytes.size());
        Install(bytes);
    }
    const std::string folder = folders_.Program() + "FinancialData\\";
    for (const auto& [path, bytes] : folders_.Files()) {
        if (path.find("Setting\\") != std::string::npos || path.find("Pelto.UIstate") != std::string::npos)
            continue;
        ASSERT_EQ(0u, path.find(folder)) << path;
        // Ten characters are a code of six and ".dat". Together with the folder check before it,
        // this rules out a shorter name such as CON.dat and files in another folder.
        EXPECT_EQ(folder.size() + 10, path.size()) << path;
        EXPECT_EQ(0u, bytes.size() % 486) << path;
    }
}

}  // namespace
