/*
 * Exports bars from small day and five-minute files in a temporary folder and checks the returned
 * text, the output bytes and the blocks a reader finds in them. Each test writes its source files
 * with Bars and calls Run, which fills the parameters and generates into output_. The constructor
 * must first point the profile entry at root_ and give the exporter the window, whose recorded
 * notices show progress and whose stopWhen can end a job midway.
 */
#include "DataJobWindow.h"
#include "KvtBytes.h"
#include "StoreFixture.h"
#include "datastore/DayDataExporter.h"
#include "datastore/KvtFileReader.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/StockEntry.h"

namespace {

class DayDataExporterTest : public ::testing::Test {
protected:
    DayDataExporterTest()
    {
        WritePrivateProfileStringA("数据读取路径", "盘后数据", (root_.Path() + "\\\\").c_str(),
                                   GetApplicationProfilePath());
        // CreateDirectoryA makes one level per call, so each market folder comes before its day
        // and min folders.
        for (const char* folder : {"shase", "shase\\day", "shase\\min", "sznse", "sznse\\day", "sznse\\min"})
            CreateDirectoryA(root_.File(folder).c_str(), nullptr);
        exporter_.SetNotify(window_.Handle(), GetDownloadDataMessage());
    }
    // The selection is global and its callback may capture a local of a test, so it is cleared
    // before the next test exports.
    ~DayDataExporterTest() override { SetSelectedStockRange(nullptr); }
    void Bars(const char* file, const std::vector<BarRecord>& bars)
    {
        WriteFileBytes(root_.File(file), bars.data(), bars.size() * sizeof(BarRecord));
    }
    // The second argument is an end date when it has the form of one, such as 20040107, and
    // otherwise a count of days, such as 3. Kind 0 reads the day files, kind 1 the five-minute
    // files.
    CString Run(int start, int endOrCount, int kind = 0)
    {
        ExportParameters parameters;
        parameters.start = start;
        parameters.endOrCount = endOrCount;
        parameters.output = output_.c_str();
        parameters.dataKind = kind;
        return exporter_.Generate(parameters);
    }
    StoreFolders folders_;
    TempFolder root_;
    DataJobWindow window_;
    CDayDataExporter exporter_;
    const std::string output_ = root_.File("out.kvt");
};

// A missing block becomes an empty string, so a test can compare it without a null check.
std::string Raw(const ReadBlock* block)
{
    return block == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(block->data), block->size);
}

TEST_F(DayDataExporterTest, ExportReadsBackAsTheFirstThirtyBytesOfTheBars)
{
    const auto sh = MakeBars(5, 20040105);
    const auto sz = MakeBars(2, 20040106);
    Bars("shase\\day\\600000.day", sh);
    Bars("sznse\\day\\000001.day", sz);
    const CString text = Run(20040105, 20040107);
    EXPECT_EQ(CString("^_^ 数据生成成功,结果文件:") + output_.c_str() + "\r\n\r\n", text);
    const std::string bytes = ReadFileBytes(output_);
    ASSERT_GE(bytes.size(), 24u);
    int32_t header[4];
    std::memcpy(header, bytes.data(), 16);
    EXPECT_EQ(12344321, header[0]);
    EXPECT_NEAR(static_cast<double>(time(nullptr)), header[1], 60.0);
    EXPECT_EQ(2, header[2]);
    EXPECT_EQ(4000, header[3]);
    EXPECT_EQ(KvtEnd(), bytes.substr(bytes.size() - 8));
    ASSERT_EQ(3u, window_.Notices().size());
    EXPECT_EQ(kProgressStart, window_.Notices()[0].code);
    EXPECT_EQ(2, window_.Notices()[0].value);
    EXPECT_EQ(2, window_.Notices().back().done);
    const std::vector<BarRecord> shDays(sh.begin(), sh.begin() + 3);
    // The first 16 bytes come from the output itself because the time in them varies; they were
    // checked field by field above. The rest must match exactly, with the 0x1100 block first.
    EXPECT_EQ(bytes.substr(0, 16) + KvtBlock(MakeKey(0x1100, "600000"), KvtRecords(shDays)) +
                  KvtBlock(MakeKey(0x1200, "000001"), KvtRecords(sz)) + KvtEnd(),
              bytes);
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(KvtRecords(shDays), Raw(reader.GetRawRecords(MakeKey(0x1101, "600000"))));
    EXPECT_EQ(KvtRecords(sz), Raw(reader.GetRawRecords(MakeKey(0x1200, "000001"))));
}

TEST_F(DayDataExporterTest, DateListsFromStartAndEndOrCount)
{
    struct Case {
        int start, endOrCount;
        std::vector<int> dates;
    };
    // Dates are calendar days: 20040131 and 20040201 fall on a weekend and are still listed, and
    // the leap day is kept. An end before the start or a month 13 gives an empty list.
    const std::vector<Case> cases = {
        {20040130, 3, {20040130, 20040131, 20040201}},
        {20040227, 20040301, {20040227, 20040228, 20040229, 20040301}},
        {20041231, 2, {20041231, 20050101}},
        {20040105, 20040101, {}},
        {20041332, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        exporter_.BuildDates(c.start, c.endOrCount, 0);
        EXPECT_EQ(c.dates, exporter_.Dates());
    }
    Bars("shase\\day\\600000.day", MakeBars(3, 20040101));
    EXPECT_EQ(CString("^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n"),
              Run(20040105, 20040101));
    EXPECT_FALSE(TempFolder::Exists(output_));
}

TEST_F(DayDataExporterTest, OneGatheredDateExportsThatDate)
{
    Bars("shase\\day\\600000.day", MakeBars(1, 20040105));
    Bars("shase\\day\\600001.day", {MakeBar(20020101, 5), MakeBar(20040105, 7)});
    // With 0 the dates come from the bars themselves. From 20040101 on the files hold 20040105
    // alone, so 600001 gives its second bar and not the one of 2002.
    const CString text = Run(20040101, 0);
    EXPECT_EQ(CString("^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:") + output_.c_str() + "!\r\n\r\n", text);
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(KvtRecords(MakeBars(1, 20040105)), Raw(reader.GetRawRecords(MakeKey(0x1100, "600000"))));
    EXPECT_EQ(KvtRecords({MakeBar(20040105, 7)}), Raw(reader.GetRawRecords(MakeKey(0x1100, "600001"))));
}

TEST_F(DayDataExporterTest, FolderGivesTheMarketAndMissingDaysAddNothing)
{
    Bars("sznse\\day\\600000.day", {MakeBar(20040106, 9)});
    Run(20040105, 2);
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(KvtRecords({MakeBar(20040106, 9)}), Raw(reader.GetRawRecords(MakeKey(0x1200, "600000"))));
    EXPECT_EQ("", Raw(reader.GetRawRecords(MakeKey(0x1100, "600000"))));
    EXPECT_EQ(CString(":-( 没有找到任何数据,生成 ") + output_.c_str() + " 失败!\r\n\r\n", Run(20050105, 2));
    EXPECT_EQ(1, reader.Open(output_.c_str(), nullptr));  // the earlier file was not spoiled
}

TEST_F(DayDataExporterTest, StopAfterTheSecondFileRemovesOnlyTheManyDayOutput)
{
    for (const char* code : {"600000", "600001", "600002", "600003", "600004"})
        Bars((std::string("shase\\day\\") + code + ".day").c_str(), MakeBars(3, 20040105));
    window_.stopWhen = [](const RecordedProgress& p) { return p.code == kProgressStep && p.done == 2; };
    EXPECT_EQ(CString("O_O 用户终止生成") + output_.c_str() + "\r\n\r\n", Run(20040105, 3));
    EXPECT_FALSE(TempFolder::Exists(output_));
    // One day is asked for instead of three: this time the blocks written before the stop stay.
    EXPECT_EQ(CString("O_O 用户终止生成") + output_.c_str() + "\r\n\r\n", Run(20040106, 1));
    const std::string kept = ReadFileBytes(output_);
    // A 16-byte header and two blocks of a 28-byte head with one 30-byte record make 132 bytes; no
    // end mark follows, and the reader still opens the file.
    EXPECT_EQ(16u + 2 * (28u + 30u), kept.size());
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(2, reader.BlockCount());
}

TEST_F(DayDataExporterTest, FiveMinuteBarsOfTheDayInItsYearOnly)
{
    // The stamp packs the year since 1990 above month, day, hour and minute: 2004 with 1050940
    // gives 1401050940. Unsigned arithmetic keeps the product defined for later years that pass
    // the int range.
    auto minute = [](int year, int mmddhhmm, int close) {
        return MakeBar(static_cast<int32_t>((year - 1990) * 100000000u + static_cast<uint32_t>(mmddhhmm)), close);
    };
    const std::vector<BarRecord> bars = {minute(2003, 1050935, 1), minute(2004, 1050935, 2), minute(2004, 1050940, 3),
                                         minute(2004, 1060935, 4)};
    Bars("shase\\min\\600000.nmn", bars);
    Run(20040105, 1, 1);
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(KvtRecords({bars[1], bars[2]}), Raw(reader.GetRawRecords(MakeKey(0x1100, "600000"))));
}

TEST_F(DayDataExporterTest, SelectedSecuritiesChooseTheFiles)
{
    Bars("shase\\day\\600000.day", MakeBars(1, 20040105));
    Bars("shase\\day\\600001.day", MakeBars(1, 20040105));
    Bars("sznse\\day\\600001.day", MakeBars(1, 20040105));
    auto entry = std::make_unique<StockEntry>();
    entry->key = MakeKey(0x1101, "600001");
    // The pointer handed out is borrowed from entry, which has to live through Run.
    SetSelectedStockRange([&] { return std::vector<const StockEntry*>{entry.get()}; });
    Run(20040105, 1);
    EXPECT_EQ(1u, exporter_.Files().size());
    CKvtFileReader reader;
    ASSERT_EQ(1, reader.Open(output_.c_str(), nullptr));
    EXPECT_EQ(1, reader.BlockCount());
    EXPECT_NE("", Raw(reader.GetRawRecords(MakeKey(0x1100, "600001"))));
}

}  // namespace
