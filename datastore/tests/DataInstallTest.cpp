/*
 * Runs complete installs of day data: each source is built byte by byte, written to a temporary
 * folder and installed, and the resulting day files are compared with the bars that went in.
 * Progress and the final report go to the window of jobs_, where the tests read them as soon as
 * the call returns. Reports pile up there during a test, so tests that install repeatedly clear
 * them in between. Archives are unpacked through Packlet.dll, which the fixture copies into the
 * program folder of the test. Smaller checks call the classifying, scaling and directory-reading
 * functions directly.
 */
#include <random>
#include "DataJobWindow.h"
#include "FilingFixture.h"
#include "KvtBytes.h"
#include "ZipBytes.h"
#include "datastore/DadFileReader.h"
#include "datastore/DataInstall.h"
#include "datastore/DataJobEngine.h"
#include "datastore/DayDataExporter.h"
#include "shared/market/StockEntry.h"
#include <memory>
#include "shared/market/ProfileDates.h"
#include "shared/market/ZipDirectory.h"
#include "shared/market/ZipLibrary.h"

namespace {

// The result keeps its trailing backslash, so a file name can be appended as it is.
std::string ProgramFolderOfTests()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

class DataInstallTest : public FilingFixture {
protected:
    void SetUp() override
    {
        // Let go of a library loaded earlier, so that the next unpacking has to load the copy made
        // here.
        ReleaseZipLibrary();
        CopyFileA((ProgramFolderOfTests() + "Packlet.dll").c_str(), (folders_.Program() + "Packlet.dll").c_str(), FALSE);
        Market(0x1100, 0x1101, {"600000", "600001"});
        // Code 600000 exists in both markets, so bars filed under the wrong market show up in the
        // tests.
        Market(0x1200, 0x1201, {"000001", "600000"});
    }
    // Windows does not delete a DLL that is still loaded, so it is released before the fixture's
    // folders are destroyed.
    void TearDown() override { ReleaseZipLibrary(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = source_folder_.File(name);
        TempFolder::WriteBytes(path, bytes);
        return path;
    }
    // Returns the newest report, or an empty text when there is none. A run that sends no report
    // would therefore return that of the run before, unless the list was cleared. The request only
    // points at the path, which lives until the call is over.
    std::string Install(const std::string& path, uint16_t flags = kInstallData)
    {
        InstallRequest request;
        request.flags = flags;
        request.window = jobs_.Handle();
        request.path = path.c_str();
        InstallData(request);
        return jobs_.Reports().empty() ? std::string() : jobs_.Reports().back();
    }
    // The tests take an empty result to mean that nothing was stored for the security.
    std::string DayFile(MarketType type, const char* code) const { return ReadFileBytes(folders_.DayFile(MakeKey(type, code))); }
    // Blocks stand in the file in the order of the list, between one header and one end mark.
    static std::string KvtOf(const std::vector<std::pair<StockKey, std::vector<BarRecord>>>& blocks)
    {
        std::string bytes = KvtHeader();
        for (const auto& [key, bars] : blocks)
            bytes += KvtBlock(key, KvtRecords(bars));
        return bytes + KvtEnd();
    }
    // The bars a ".kvt" install stores: the 30 bytes and an unset eighth field.
    static std::string Stored(std::vector<BarRecord> bars)
    {
        // Day files are compared over all 40 bytes of a record, so fields the source does not
        // carry must hold exactly what the install leaves in them.
        for (BarRecord& bar : bars) {
            bar.extraPrice = 2147483647;
            bar.flags = bar.reserved = 0;
            bar.attachment = 0;
        }
        return std::string(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(BarRecord));
    }
    DataJobWindow jobs_;
    TempFolder source_folder_;
};

TEST_F(DataInstallTest, SourcesAreClassifiedByFolderNameExtensionAndContent)
{
    struct Case {
        const char* path;
        std::vector<std::string> list;
    };
    // A path ending in "data", in upper or lower case, stands for its two market folders. With a
    // trailing backslash it is taken literally, and another folder name only gains the backslash.
    // None of these paths is created here, so the text alone decides.
    const std::vector<Case> cases = {
        {"X:\\other\\data", {"X:\\other\\data\\shase\\DAY\\", "X:\\other\\data\\sznse\\DAY\\"}},
        {"X:\\other\\DATA", {"X:\\other\\DATA\\shase\\DAY\\", "X:\\other\\DATA\\sznse\\DAY\\"}},
        {"X:\\other\\data\\", {"X:\\other\\data\\"}},
        {"X:\\other\\bars", {"X:\\other\\bars\\"}},
        {"X:\\f.dad", {"X:\\f.dad"}},
        {"X:\\f.txt", {"X:\\f.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<CString> list;
        uint16_t kind = 0;
        // With a list the function returns no reader and only fills in what to install; with a
        // null list, as further down, it returns the reader.
        EXPECT_EQ(nullptr, ClassifyInstallSource(c.path, kind, &list));
        std::vector<std::string> got(list.begin(), list.end());
        EXPECT_EQ(c.list, got);
        EXPECT_EQ(0x0010, kind);
    }
    uint16_t kind = 0;
    CDayDataReader* folder = ClassifyInstallSource("X:\\other\\data", kind, nullptr);
    // This reader is kept as a plain pointer and not deleted, while the file readers below are
    // owned by the caller and go into a unique_ptr.
    EXPECT_TRUE(IsLocalInstallSource(folder));
    EXPECT_EQ(0x2010, kind);
    std::unique_ptr<CDayDataReader> dad(ClassifyInstallSource("X:\\f.Dad", kind, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CDadFileReader*>(dad.get()));
    EXPECT_EQ(nullptr, dynamic_cast<CKvtFileReader*>(dad.get()));
    std::unique_ptr<CDayDataReader> kvt(ClassifyInstallSource("X:\\f.kvt", kind, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CKvtFileReader*>(kvt.get()));
    EXPECT_EQ(nullptr, ClassifyInstallSource("X:\\f.txt", kind, nullptr));
    // The kind is set even though no reader was found.
    EXPECT_EQ(0x6010, kind);

    // Case and surrounding blanks do not count, but the dot is required and the extension must
    // match to its end.
    EXPECT_TRUE(HasExtension("a.b.DAD ", " dad"));
    EXPECT_FALSE(HasExtension("dad", "dad"));
    EXPECT_FALSE(HasExtension("a.dadx", "dad"));
    // Three bytes are too few to be recognised; the signature takes all four.
    EXPECT_FALSE(IsZipFile(Write("short.bin", "PK\3").c_str()));
    EXPECT_TRUE(IsZipFile(Write("long.bin", std::string("PK\3\4", 4)).c_str()));
    std::vector<BarRecord> bars = {MakeBar(20040105, 1), MakeBar(20040106, 1)};
    bars[0].amount = 5999;
    bars[1].amount = -5999;
    ScaleBarAmounts(bars.data(), 2, 1000);
    // Division drops the fraction towards zero: 5999 / 1000 gives 5 and -5999 / 1000 gives -5,
    // where rounding would give 6 and -6.
    EXPECT_EQ(5, bars[0].amount);
    EXPECT_EQ(-5, bars[1].amount);
}

TEST_F(DataInstallTest, KvtFileInstallsEachSecurityOfItsOwnMarket)
{
    // Each series has its own length and year, so a mix-up between securities cannot go unnoticed.
    const auto sh = MakeBars(3, 20040105), sz = MakeBars(2, 20030105), other = MakeBars(1, 20020105);
    const std::string path = Write("in.kvt", KvtOf({{MakeKey(0x1100, "600000"), sh}, {MakeKey(0x1200, "600000"), sz},
                                                    {MakeKey(0x1200, "000001"), other}}));
    const std::string report = Install(path);
    // The blocks carry the types 0x1100 and 0x1200, yet the bars are filed under the security
    // types 0x1101 and 0x1201.
    EXPECT_EQ(Stored(sh), DayFile(0x1101, "600000"));
    EXPECT_EQ(Stored(sz), DayFile(0x1201, "600000"));
    EXPECT_EQ(Stored(other), DayFile(0x1201, "000001"));
    // Known to the market but not part of the file, so it gets no day file.
    EXPECT_EQ("", DayFile(0x1101, "600001"));
    EXPECT_EQ(0u, report.find("提示信息开始\r\n\r\n"));
    EXPECT_NE(std::string::npos, report.find("):安装文件 " + path + " 数据开始!!!\r\n\r\n"));
    EXPECT_NE(std::string::npos, report.find(" 0000.股票 600000- 数据成功安装!\r\n"));
    // The numbers follow the order of the markets in SetUp, not that of the file: 000001 is the
    // last block but the second line of the report.
    EXPECT_NE(std::string::npos, report.find(" 0001.股票 000001- 数据成功安装!\r\n"));
    EXPECT_NE(std::string::npos, report.find(" 0002.股票 600000- 数据成功安装!\r\n"));
    EXPECT_NE(std::string::npos, report.find("\r\n):安装文件 " + path + " 数据结束!!!\r\n\r\n"));
    // Six Chinese characters of two bytes each and two line ends make 12 + 4 = 16 bytes, so this
    // text closes the report. The count holds only for a double-byte code page.
    EXPECT_EQ(report.size() - 16, report.rfind("提示信息终止\r\n\r\n"));
    ASSERT_FALSE(jobs_.Notices().empty());
    EXPECT_EQ(kProgressStart, jobs_.Notices().front().code);
    EXPECT_EQ(-1, jobs_.Notices().front().value);
    EXPECT_EQ(kProgressFinished, jobs_.Notices().back().code);
    EXPECT_EQ(1, jobs_.Notices().back().value);
    // The window sets the flag to 1 at the start notice and has no stopWhen here, so it is the
    // install that clears it at the end.
    EXPECT_EQ(0, jobs_.Flag());
}

TEST_F(DataInstallTest, DadAmountsAreScaledToThousands)
{
    // One hour past the start of the day, so the time of day has to be dropped to arrive at the
    // date 20040105.
    const int32_t time = static_cast<int32_t>(DateToTime(20040105) + 3600);
    const DadBar bar{time, 10.5f, 11.0f, 10.0f, 10.75f, 300.0f, 5999.0f};
    const std::string path = Write("in.dad", DadBlock("SH600000", {bar}));
    Install(path);
    const std::string bytes = DayFile(0x1101, "600000");
    ASSERT_EQ(40u, bytes.size());
    BarRecord stored;
    std::memcpy(&stored, bytes.data(), 40);
    EXPECT_EQ(20040105, stored.date);
    EXPECT_EQ(5, stored.amount);
    // Only the amount is divided by 1000; the volume stays as it was.
    EXPECT_EQ(300u, stored.volume);
}

TEST_F(DataInstallTest, ArchivesByNameOrContentUnpackBelowTheProgramFolder)
{
    const std::string kvt = KvtOf({{MakeKey(0x1100, "600001"), MakeBars(2, 20040105)}});
    const std::string zip = ZipBytes({{"a.kvt", kvt}, {"notes.txt", "hello"}, {"sub/b.kvt", kvt}});
    CreateDirectoryA(source_folder_.File("dir.x").c_str(), nullptr);
    // The second and third names can be recognised by content only. In the third, the only dot
    // belongs to the folder, so a search for an extension across the whole path would find
    // ".x\archive".
    for (const std::string& name : {std::string("in.zip"), std::string("in.bin"), std::string("dir.x\\archive")}) {
        SCOPED_TRACE(name);
        jobs_.Reports().clear();
        const std::string report = Install(Write(name, zip));
        const std::string temp = folders_.Program() + "$&Temp^\\";
        EXPECT_EQ(Stored(MakeBars(2, 20040105)), DayFile(0x1101, "600001"));
        EXPECT_NE(std::string::npos, report.find("打开文件 " + temp + "notes.txt 错误!!!\r\n\r\n")) << report;
        EXPECT_NE(std::string::npos, report.find("):安装文件 " + temp + "a.kvt 数据开始")) << report;
        EXPECT_EQ(std::string::npos, report.find("b.kvt")) << report;  // sub-folders are not listed
        // Otherwise the file of this round would satisfy the check of the next one.
        DeleteFileA(folders_.DayFile(MakeKey(0x1101, "600001")).c_str());
    }
}

TEST_F(DataInstallTest, ArchiveWithAnEscapingEntryWritesNothing)
{
    const std::string kvt = KvtOf({{MakeKey(0x1100, "600001"), MakeBars(2, 20040105)}});
    const std::string temp = folders_.Program() + "$&Temp^\\";
    // The entries climb with a parent step, name a drive, start at the root, climb after a real
    // folder, and hide the parent step behind a blank.
    for (const std::string& evil : {std::string("..\\evil.day"), std::string("C:\\x"), std::string("\\x"),
                                    std::string("a/../../evil.day"), std::string("ok/.. /evil.day")}) {
        SCOPED_TRACE(evil);
        jobs_.Reports().clear();
        const std::string report = Install(Write("evil.zip", ZipBytes({{"a.kvt", kvt}, {evil, "bad"}})));
        EXPECT_NE(std::string::npos, report.find("无法识别的数据格式!!!")) << report;
        // The harmless a.kvt comes first in the archive and still is not installed: one bad entry
        // refuses the whole archive.
        EXPECT_EQ("", DayFile(0x1101, "600001"));
        // The folder for unpacking is created even when the archive is refused.
        EXPECT_TRUE(TempFolder::Exists(temp));
        const std::string program = folders_.Program();
        const std::string above = program.substr(0, program.rfind('\\', program.size() - 2) + 1);
        for (const std::string& outside : {program + "evil.day", above + "evil.day", std::string("C:\\x"), std::string("\\x")})
            EXPECT_FALSE(TempFolder::Exists(outside)) << outside;
        for (const auto& [path, bytes] : folders_.Files())
            EXPECT_EQ(std::string::npos, path.find("evil")) << path;
        EXPECT_FALSE(TempFolder::Exists(folders_.Program() + "..\\evil.day"));
    }
    // Without the library nothing unpacks either.
    ReleaseZipLibrary();
    // The library has to be released first, since a loaded DLL cannot be deleted.
    DeleteFileA((folders_.Program() + "Packlet.dll").c_str());
    EXPECT_EQ(0, UnzipFile(Write("good.zip", ZipBytes({{"a.kvt", kvt}})).c_str(), temp.c_str()));
}

TEST_F(DataInstallTest, StopBetweenSecuritiesEndsWithTheFailedRecordAndTheReport)
{
    const std::string path = Write("in.kvt", KvtOf({{MakeKey(0x1100, "600000"), MakeBars(1)},
                                                    {MakeKey(0x1100, "600001"), MakeBars(1)}}));
    // Clears the go-on flag at the step notice that counts one security as done, so the install
    // finds it cleared before the second. Comparing the text limits this to notices about this
    // file.
    jobs_.stopWhen = [&](const RecordedProgress& p) { return p.code == kProgressStep && p.text == path && p.done == 1; };
    const std::string report = Install(path);
    EXPECT_NE(std::string::npos, report.find("\r\n被用户强制终止!!!\r\n\r\n提示信息终止\r\n\r\n")) << report;
    // Stopping does not undo anything: the security already filed keeps its bars.
    EXPECT_NE("", DayFile(0x1101, "600000"));
    EXPECT_EQ("", DayFile(0x1101, "600001"));
    EXPECT_EQ(kProgressFinished, jobs_.Notices().back().code);
    // The end notice carries -1 after a stop, against 1 after a complete install.
    EXPECT_EQ(-1, jobs_.Notices().back().value);
}

TEST_F(DataInstallTest, DataFolderInstallReadsItsMarketsFilesOnly)
{
    const std::string root = source_folder_.File("otherdata");
    // CreateDirectoryA makes one level at a time, so parents come before their sub-folders and the
    // empty name makes the root itself.
    for (const char* folder : {"", "\\shase", "\\shase\\DAY", "\\sznse", "\\sznse\\DAY"})
        CreateDirectoryA((root + folder).c_str(), nullptr);
    const auto bars = MakeBars(4, 20040105);
    // In such a folder the file is named by the code alone, without an extension.
    WriteFileBytes(root + "\\shase\\DAY\\600000", bars.data(), bars.size() * sizeof(BarRecord));
    const std::string report = Install(root);
    // Four records of 40 bytes, equal to the source in every field; unlike a ".kvt" install, this
    // one resets none.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bars.data()), 160), DayFile(0x1101, "600000"));
    EXPECT_EQ("", DayFile(0x1201, "600000"));  // the Shanghai file is not the Shenzhen security's
    EXPECT_EQ("", std::string(GetInstallFolderText()));
    EXPECT_NE(std::string::npos, report.find(" 0000.股票 600000- 数据成功安装!")) << report;
}

TEST_F(DataInstallTest, UnknownSourceAndEndRequest)
{
    // The extension promises an archive but the content does not hold one.
    EXPECT_NE(std::string::npos, Install(Write("x.zip", "not a zip at all")).find("无法识别的数据格式!!!\r\n\r\n"));
    jobs_.Reports().clear();
    // With the end flag set, the request produces no report, not even about a path that cannot be
    // recognised.
    Install("whatever", kInstallData | kInstallEnd);
    EXPECT_TRUE(jobs_.Reports().empty());
}

// Random and mutated central directories: names come back only from whole directories, and
// what the check lets through unpacks inside the folder.
TEST_F(DataInstallTest, RandomArchivesNeverWriteOutsideTheirFolder)
{
    // The fixed seed yields the same sequence in every run, so a failing round can be repeated.
    std::mt19937 random(3119);
    const std::string good = ZipBytes({{"a.kvt", "12345"}, {"b/c.txt", "x"}, {"..\\d", "y"}});
    const std::string temp = folders_.Program() + "$&Temp^\\";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // Overwrites one to four bytes; about every fifth archive is then also cut to a random
        // shorter length, possibly to nothing.
        for (int flips = 1 + random() % 4; flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        if (random() % 5 == 0)
            bytes.resize(random() % bytes.size());
        std::vector<std::string> names;
        if (ReadZipEntryNames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), names)) {
            size_t total = 0;
            for (const std::string& name : names)
                total += name.size();
            // Names are read out of the archive's own bytes, so together they cannot be longer
            // than the archive.
            EXPECT_LE(total, bytes.size());
        }
        // Every round tests the directory reader, but only rounds 0, 10, 20 and so on, 300 in all,
        // unpack to the disk.
        if (round % 10 != 0)
            continue;
        std::vector<CString> list;
        UnpackInstallArchive(Write("r.zip", bytes).c_str(), list);
        for (const CString& entry : list)
            EXPECT_EQ(0, std::string(entry).find(temp));
    }
    for (const auto& [path, bytes] : folders_.Files())
        EXPECT_TRUE(path.find(temp) == 0 || path.find("$&Temp^") == std::string::npos) << path;
    EXPECT_FALSE(TempFolder::Exists(folders_.Program() + "..\\d"));
    // Seen from the unpacking folder, the entry ..\d would come out here, directly in the program
    // folder.
    EXPECT_FALSE(TempFolder::Exists(folders_.Program() + "d"));
}

}  // namespace

// The frame's job runner hands the store's engine its two forms: a named job installs what the
// text names and reports to the job's window; the second form exports the picked securities'
// bars into the file its jobText names, which installs back to the same bars.
TEST_F(DataInstallTest, TheStoreEngineInstallsANamedJobAndExportsTheSecondForm)
{
    const auto bars = MakeBars(2, 20040105);
    const std::string path = Write("job.kvt", KvtOf({{MakeKey(0x1100, "600000"), bars}}));
    // A null job is ignored: the window receives no notice at all.
    RunStoreDataJob(nullptr);
    EXPECT_TRUE(jobs_.Notices().empty());

    DataJobDescription named;
    named.flags = kDataJobNamed;
    // The job holds the window in 32 bits, which is enough because Windows handles use no more
    // than that, even in a 64-bit process.
    named.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(jobs_.Handle()));
    named.text = path.c_str();
    RunStoreDataJob(&named);
    EXPECT_EQ(Stored(bars), DayFile(0x1101, "600000"));
    ASSERT_FALSE(jobs_.Notices().empty());
    EXPECT_EQ(kProgressStart, jobs_.Notices().front().code);
    EXPECT_EQ(kProgressFinished, jobs_.Notices().back().code);
    ASSERT_FALSE(jobs_.Reports().empty());
    EXPECT_NE(std::string::npos, jobs_.Reports().back().find(" 0000.股票 600000- 数据成功安装!\r\n"));

    auto entry = std::make_unique<StockEntry>();
    entry->key = MakeKey(0x1101, "600000");
    // The range hands out a plain pointer and the lambda refers to a local variable, so entry must
    // stay alive until the range is taken back below.
    SetSelectedStockRange([&] { return std::vector<const StockEntry*>{entry.get()}; });
    const std::string output = source_folder_.File("built.kvt");
    DataJobDescription second;
    second.flags = kDataJobSecond;
    second.window = named.window;
    second.first = 20040101;
    second.second = 20040131;
    second.jobText = output.c_str();
    second.value22 = 0;
    RunStoreDataJob(&second);
    SetSelectedStockRange(nullptr);
    ASSERT_TRUE(TempFolder::Exists(output)) << (jobs_.Reports().empty() ? "" : jobs_.Reports().back());
    ::DeleteFileA(folders_.DayFile(MakeKey(0x1101, "600000")).c_str());
    // The day file has just been deleted, so the bars read next can only come from the exported
    // file.
    Install(output);
    EXPECT_EQ(Stored(bars), DayFile(0x1101, "600000"));
}
