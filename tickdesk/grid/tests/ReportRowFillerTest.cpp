/*
 * Builds quote records byte by byte, runs them through the row filler into a fake table and
 * compares the cell texts. FillRow chooses the filler from the market word in the stock's key, and
 * a few tests call one filler directly. The figures come from the record, from the fill arguments
 * and from the stock entry, so a case has to set the right one of the three. The module folder,
 * the negative index list and the registered markets are process-wide; the fixture points them at
 * a temporary folder before each test and resets them after it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include "chartlib/settings/NoValueText.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/ReportCellWriter.h"
#include "tickdesk/grid/ReportRowFiller.h"
#include "tickdesk/grid/tests/FakeReportTable.h"
#include "tickdesk/grid/tests/QuoteRecordBuilder.h"

namespace {

const std::string kNone = kNoValueText;

class RowFillerTest : public ::testing::Test {
protected:
    // The list is loaded from the new, still empty folder, so a test starts without settings of
    // its own. A test that writes settings for the list has to load it again itself.
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        LoadNegativeIndexList();
    }
    // The folder name is reset before the list is loaded, so that the reload does not read this
    // test's files again. The temporary folder is a member and still exists here.
    void TearDown() override
    {
        FreeAllMarkets();
        SetModuleFolder("");
        LoadNegativeIndexList();
    }
    // A null value deletes the key, as the Windows profile call defines it;
    // QuoteTimeOfShowTimeMarkets uses that to switch its setting off.
    void WriteSetting(const std::string& file, const char* section, const char* key, const char* value)
    {
        const std::string path = std::string(GetFolderPath(kFolderSetting)) + file;
        ::WritePrivateProfileStringA(section, key, value, path.c_str());
    }

    MarketTempFolder folder;
};

// Puts a known text in the cell first. Without it a cell the filler skipped could not be told from
// one it filled with an empty text.
void StoreCellTextBefore(FakeReportTable& table, int id)
{
    table.StoreCellText(1, table.LookupColumnIndex(id), "before", 0, nullptr);
}

// One case of the table below. The integer prices in the record and the two closes are scaled by
// the unit: 12340 at unit 1000 is 12.34.
struct FillerCase {
    const char* name;
    MarketType word;
    const char* code;
    // The two closes differ on purpose where it matters: previousClose goes into the fill
    // arguments, stockClose into the stock entry. With 4900 and 4800 a result tells which one was
    // used.
    int unit, decimals, previousClose, stockClose;
    // Counted in lots of 100, while the record's volume is in single shares. It is unsigned here
    // and cast when it is put into the stock entry.
    uint32_t averageVolume;
    // Sets the fields the case needs. Market offsets count from the start of the market part,
    // Common offsets from the start of the record.
    std::function<void(QuoteRecordBuilder&)> record;
    int column;
    // The first character of a figure is its sign: plus, minus or a blank. The leading = marks a
    // text that has no sign character and is cut off before the comparison.
    std::string expected;  // "=" + text, or "untouched"
};

// One row of the filler tables per case: the column shown, the record, the text it gets.
TEST_F(RowFillerTest, FillerCases)
{
    // 240 minute points for the volume ratio.
    RegisterMarketInfo(BuildMarket(0x1100, 20070305, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 0}}}}));
    // Offsets 0 to 239 make the 240 points. In the ratio case, offset 59 means 60 minutes have
    // passed: 1000000 shares are 10000 lots, or 166.67 a minute, against 20000 / 240 = 83.33 a
    // minute, which gives 2.00.
    GetMarketInfo(0x1101)->block.categories[0].lastMinuteOffset = 239;

    auto none = [](QuoteRecordBuilder&) {};
    // Some results traced. Bid-ask ratio: bids 3000 and asks 1000 give 2000 x 100 / 4000 = 50. Net
    // inflow: (50000 + 30000 - 10000) / 10000 = 7. Forex reciprocal: 65000 at unit 10000 is 6.5,
    // and 1 / 6.5 = 0.1538. Hong Kong prices step away from the best one: 0.05 a level at 10.000,
    // so bid 5 is 10.000 - 4 x 0.05 = 9.800, and 0.01 a level at 1.500. Outer percent uses the
    // stock's close: (5100 - 4800) x 100 / 4800 = 6.25, while the change uses the settlement 5000.
    const FillerCase cases[] = {
        {"volume lot 0 is 100", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(16, 234567); }, 10051, "+2346"},
        {"volume lot 1000", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(16, 234567).Market(104, 1000); }, 10051, "+235"},
        {"volume past 2^31 as unsigned", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(16, static_cast<int32_t>(3000000000u)).Market(104, 1); }, 10051,
         "+3000000000"},
        {"volume ratio", 0x1101, "600000", 1000, 2, 0, 0, 20000,
         [](QuoteRecordBuilder& r) { r.Market(16, 1000000).CommonShort(8, 59); }, 10060, "+2.00"},
        {"volume ratio without average volume", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(16, 1000000).CommonShort(8, 59); }, 10060, "untouched"},
        {"bid-ask ratio", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(28, 1000).Market(36, 2000).Market(68, 600).Market(76, 400); }, 10071,
         "+50.00"},
        {"bid-ask ratio of equal sums", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(28, 1000).Market(68, 1000); }, 10071, kNone},
        {"bid-ask sums past 32 bits", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) {
             // The five bid volumes lie 8 bytes apart from offset 28. Together they make
             // 10000000000, which needs a 64-bit sum, and division by the lot of 100 gives the
             // expected 100000000.
             for (int k = 0; k < 5; ++k)
                 r.Market(28 + 8 * k, 2000000000);
         },
         10072, "+100000000"},
        {"change past 32 bits", 0x1101, "600000", 1, 0, -2000000000, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 2000000000); }, 10050, "+4000000000"},
        {"percent change", 0x1101, "600000", 1000, 2, 10000, 0, 0, [](QuoteRecordBuilder& r) { r.Market(12, 11000); },
         10057, "+10.00"},
        {"percent change past 32 bits", 0x1101, "600000", 1000, 2, 1, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 2000000000); }, 10057, "+199999999900.00"},
        {"holding class 0.4 is not written", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(144, 0.4f); }, 10216, "untouched"},
        {"holding class 12.6", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(148, 12.6f); }, 10217, "=13"},
        {"holding class not a number", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(144, NAN); }, 10216, "untouched"},
        {"money flow of a huge float", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(32, 3e38f); }, 10247, kNone},
        {"net inflow", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(32, 50000).CommonFloat(36, 10000).CommonFloat(40, 30000); },
         10250, "+7"},
        {"outflow shows a minus", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.CommonFloat(36, 20000); }, 10248, "-2"},
        {"average price of a huge amount", 0x1101, "600000", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.MarketFloat(20, 3e38f).Market(16, 1); }, 10069, kNone},
        {"forex reciprocal", 0x8100, "USDJPY", 10000, 4, 0, 0, 0, [](QuoteRecordBuilder& r) { r.Market(12, 65000); },
         10077, "+0.1538"},
        {"forex reciprocal of 0", 0x8100, "USDJPY", 10000, 4, 0, 0, 0, none, 10077, kNone},
        {"Hong Kong bid 1", 0x2100, "00005", 1000, 3, 0, 0, 0, [](QuoteRecordBuilder& r) { r.Market(24, 10000); },
         10102, "+10.000"},
        {"Hong Kong bid 2", 0x2100, "00005", 1000, 3, 0, 0, 0, [](QuoteRecordBuilder& r) { r.Market(24, 10000); },
         10104, "+9.950"},
        {"Hong Kong bid 5", 0x2100, "00005", 1000, 3, 0, 0, 0, [](QuoteRecordBuilder& r) { r.Market(24, 10000); },
         10110, "+9.800"},
        {"Hong Kong bid 2 at 1.5", 0x2100, "00005", 1000, 3, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(24, 1500); }, 10104, "+1.490"},
        {"Hong Kong bid 5 at 1.5", 0x2100, "00005", 1000, 3, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(24, 1500); }, 10110, "+1.460"},
        {"Hong Kong ask 3 at 1.5", 0x2100, "00005", 1000, 3, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(28, 1500); }, 10116, "+1.520"},
        {"Hong Kong bid 2 below a best bid of 0", 0x2100, "00005", 1000, 3, 0, 0, 0, none, 10104, kNone},
        {"Hong Kong bid 5 below a small best bid", 0x2100, "00005", 1000, 3, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(24, 2); }, 10110, kNone},
        {"futures change against the settlement", 0x4100, "CU0703", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100).Market(40, 5000); }, 10050, "+100"},
        {"futures percent against the settlement", 0x4100, "CU0703", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100).Market(40, 5000); }, 10057, "+2.00"},
        {"futures change at settlement 0", 0x4100, "CU0703", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100); }, 10050, "+200"},
        {"futures percent at settlement 0", 0x4100, "CU0703", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100); }, 10057, "+4.08"},
        {"outer change against the settlement", 0x5901, "DJI", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100).Market(40, 5000); }, 10050, "+100"},
        {"outer percent against its own close", 0x5901, "DJI", 1, 0, 4900, 4800, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 5100).Market(40, 5000); }, 10057, "+6.25"},
        {"0x7000 amount has a blank sign", 0x7100, "X1", 100, 0, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.MarketFloat(20, 1234.0f); }, 10067, " 1234.00"},
        {"0x7000 price has 2 places", 0x7100, "X1", 1000, 3, 1000, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 1500); }, 10049, "+1.50"},
        {"index amount", 0x1100, "1A0001", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.MarketFloat(20, 123456.0f); }, 10067, "+1234.56"},
        {"index bid is always empty", 0x1100, "1A0001", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(24, 5000); }, 10055, kNone},
        {"index change above its close", 0x1100, "1A0001", 1000, 2, 3000000, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 3012340); }, 10050, "+12.34"},
        {"index change in its second column", 0x1100, "1A0001", 1000, 2, 3000000, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 3012340); }, 10177, "+12.34"},
        {"0x6000 fields inside its part", 0x6100, "X2", 1000, 2, 0, 0, 0,
         [](QuoteRecordBuilder& r) { r.Market(12, 7000); }, 10049, "+7.00"},
    };
    // Each case gets its own table, writer and stock, so no text or field can carry over from the
    // case before.
    for (const FillerCase& c : cases) {
        FakeReportTable table({10047, c.column});
        ReportCellWriter writer(table);
        ReportRowFiller filler(writer);
        StockEntry stock;
        stock.key = MakeKey(c.word, c.code);
        stock.previousClose = c.stockClose;
        stock.averageVolume = static_cast<int32_t>(c.averageVolume);
        QuoteRecordBuilder builder(stock.key);
        c.record(builder);
        const std::vector<uint8_t>& bytes = builder.Bytes();
        ReportFillArgs args;
        args.row = 1;
        args.stock = &stock;
        args.unit = c.unit;
        args.decimals = c.decimals;
        args.previousClose = c.previousClose;
        const QuoteRecordView view(bytes.data(), bytes.size(), builder.MarketSize());
        // This has to come before FillRow, or the "untouched" cases would have nothing to compare
        // with.
        StoreCellTextBefore(table, c.column);
        filler.FillRow(args, view);
        if (c.expected == "untouched")
            EXPECT_EQ(table.Str(1, c.column), "before") << c.name;
        else
            EXPECT_EQ(table.Str(1, c.column), c.expected[0] == '=' ? c.expected.substr(1) : c.expected) << c.name;
    }
}

// A table showing only the name, the code and the price gets one cell per row from any filler.
TEST_F(RowFillerTest, OnlyShownColumnsAreWritten)
{
    // One word per family of markets, plus 0x0000, which belongs to none of them and must still be
    // filled without extra stores.
    const MarketType words[] = {0x1101, 0x1100, 0x4100, 0x5901, 0x8100, 0x2100, 0x7100, 0x6100, 0x0000};
    for (MarketType word : words) {
        FakeReportTable table({10058, 10047, 10049});
        ReportCellWriter writer(table);
        ReportRowFiller filler(writer);
        StockEntry stock;
        stock.key = MakeKey(word, "600000");
        stock.averageVolume = 100;
        QuoteRecordBuilder builder(stock.key, 112);
        // Gives the fields from byte 8 to the end a value other than zero, so that a column left
        // out of the table is left out because it is not shown and not because its field is empty.
        // Offsets 0 and 4 are turned into 8, which keeps the key at the front of the record whole.
        // The record is 192 common bytes followed by 112 of the market part.
        for (int offset = 0; offset < 192 + 112; offset += 4)
            builder.Common(offset < 8 ? 8 : offset, 1234 + offset);
        // The market part's size depends on the word, while the buffer always has room for 112
        // bytes.
        const QuoteRecordView view(builder.Bytes().data(), builder.Bytes().size(), QuoteSizeOf(word));
        ReportFillArgs args;
        args.row = 2;
        args.stock = &stock;
        args.unit = 100;
        filler.FillRow(args, view);
        // The single store is the price: the filler writes neither the name nor the code, though
        // both are shown.
        EXPECT_EQ(table.RowStores(2), 1) << std::hex << word;
        EXPECT_EQ(table.Stores(2, 10049), 1) << std::hex << word;
    }
}

// The stock filler serves 0x6000 (a 92-byte part) and unknown words (none): fields past the
// part show no value even when more bytes follow.
TEST_F(RowFillerTest, FieldsPastTheMarketPartShowNoValue)
{
    FakeReportTable table({10047, 10049, 10120, 10126});
    ReportCellWriter writer(table);
    ReportRowFiller filler(writer);
    StockEntry stock;
    stock.key = MakeKey(0x6100, "X2");
    QuoteRecordBuilder builder(stock.key, 112);
    // Offset 12 lies inside the 92 bytes given to the view below. Offsets 96 and 108 lie past them
    // but still inside the buffer, so only the size of the part can keep their values out.
    builder.Market(12, 7000).Market(96, 7100).Market(108, 5);
    ReportFillArgs args;
    args.row = 1;
    args.stock = &stock;
    args.unit = 1000;
    // Neither decimals nor closes are set, so the price shows the default of 2 places.
    filler.FillStockRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 92));
    EXPECT_EQ(table.Str(1, 10049), "+7.00");
    EXPECT_EQ(table.Str(1, 10120), kNone);
    EXPECT_EQ(table.Str(1, 10126), kNone);
    // The same bytes with a part size of 0: even the price at offset 12, shown a moment ago, has
    // to disappear.
    stock.key.type = 0x0300;  // no market part at all
    args.row = 2;
    filler.FillRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 0));
    EXPECT_EQ(table.Str(2, 10049), kNone);
}

TEST_F(RowFillerTest, OverrideTextReplacesTheFigure)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20070305, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 0}}}}));
    // The list names the file for market 1100, and that file holds the texts: the section INFO,
    // the column id as key, and code=text pairs parted by the character 2.
    WriteSetting("NegativeIndex.ini", "SHOWVALUE", "1100", "m1100.ini");
    // The literal is split after \x02 because a hex escape takes in all hex digits that follow it;
    // written as one piece it would swallow the 600001.
    WriteSetting("m1100.ini", "INFO", "10049", "600000=停牌\x02" "600001=x");
    // Order matters: both files are written first, then the list is loaded, then the display texts
    // of the market.
    LoadNegativeIndexList();
    LoadMarketDisplayTexts(0x1101, true);

    FakeReportTable table({10047, 10049, 10048});
    ReportCellWriter writer(table);
    ReportRowFiller filler(writer);
    StockEntry stock;
    stock.key = MakeKey(0x1101, "600000");
    QuoteRecordBuilder builder(stock.key);
    builder.Market(12, 12340).Market(0, 12000);
    const QuoteRecordView view(builder.Bytes().data(), builder.Bytes().size(), builder.MarketSize());
    ReportFillArgs args;
    args.row = 1;
    args.stock = &stock;
    args.unit = 1000;
    args.decimals = 2;
    args.previousClose = 12000;
    filler.FillStockRow(args, view);
    EXPECT_EQ(table.Str(1, 10049), "停牌");
    // 12000 / 1000 with 2 places. The value equals the previous close, and a blank stands where
    // the sign would be.
    EXPECT_EQ(table.Str(1, 10048), " 12.00");  // other columns show figures
}

// With SHOWTIME set for its market, column 10191 shows the quote's time instead of a percentage.
// The setting is written and later deleted without loading the list again, and the fill after each
// change follows it.
TEST_F(RowFillerTest, QuoteTimeOfShowTimeMarkets)
{
    WriteSetting("NegativeIndex.ini", "4100", "SHOWTIME", "1");
    FakeReportTable table({10047, 10191});
    ReportCellWriter writer(table);
    ReportRowFiller filler(writer);
    StockEntry stock;
    stock.key = MakeKey(0x4100, "CU0703");
    QuoteRecordBuilder builder(stock.key);
    builder.Market(40, 5000).Market(44, 5100);
    ReportFillArgs args;
    args.row = 1;
    args.stock = &stock;
    args.unit = 1;
    filler.FillFuturesRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 104));
    EXPECT_EQ(table.Str(1, 10191), kNone);  // time 0

    // The division is a whole-number one: 7200 / 1000 = 7, and 7 x 1000 = 7000 seconds, so the 200
    // is lost.
    builder.Market(68, 7200);  // (7200 / 1000) x 1000 seconds
    args.unit = 1000;
    filler.FillFuturesRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 104));
    const __time64_t seconds = 7000;
    struct tm local {};
    // The text is in local time and depends on the time zone of the machine, so the expected text
    // is computed here and not written out. Its numbers are not padded with zeros.
    ASSERT_EQ(_localtime64_s(&local, &seconds), 0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
    if (local.tm_year + 1900 > 1970)
        std::snprintf(expected, sizeof expected, "%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(table.Str(1, 10191), expected);

    // 2000000000 x 1000 seconds does not fit in 32 bits and is far beyond the range of
    // _localtime64_s. The failed conversion has to end in the no-value text.
    builder.Market(68, 2000000000);  // x 1000: a year the calendar refuses
    args.unit = 1;
    filler.FillFuturesRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 104));
    EXPECT_EQ(table.Str(1, 10191), kNone);

    WriteSetting("NegativeIndex.ini", "4100", "SHOWTIME", nullptr);
    filler.FillFuturesRow(args, QuoteRecordView(builder.Bytes().data(), builder.Bytes().size(), 104));
    EXPECT_EQ(table.Str(1, 10191), "+2.00");  // the figure (5100 - 5000) x 100 / 5000
}

TEST_F(RowFillerTest, BlockRecordRow)
{
    FakeReportTable table({10047, 10250, 10247, 10248, 10249, 10239});
    ReportCellWriter writer(table);
    ReportRowFiller filler(writer);
    std::vector<uint8_t> record(kBlockRecordSize, 0);
    // The offsets 18 and 22 are not multiples of 4, so the floats are copied in bytewise; a float
    // pointer to them would be misaligned.
    auto put = [&](size_t offset, float value) { std::memcpy(record.data() + offset, &value, 4); };
    put(18, 50000);
    put(22, 20000);
    put(108, 10000);
    put(112, 30000);
    // The figures come out in ten-thousands: 50000 at offset 18 is +5, and 20000 at offset 22 is
    // an outflow, -2. For the net figure, offsets 18 and 108 are added and offsets 22 and 112
    // taken off.
    filler.FillBlockRecordRow(1, nullptr, 10000, 0, 0, record.data(), record.size(), nullptr, kAnswerCellFlags);
    EXPECT_EQ(table.Str(1, 10247), "+5");
    EXPECT_EQ(table.Str(1, 10248), "-2");
    EXPECT_EQ(table.Str(1, 10249), "+3");
    EXPECT_EQ(table.Str(1, 10239), "-3");
    EXPECT_EQ(table.Str(1, 10250), "+1");  // 60000 in, 50000 out
    // A record cut short reads no value past its end.
    filler.FillBlockRecordRow(2, nullptr, 10000, 0, 0, record.data(), 20, nullptr, kAnswerCellFlags);
    // The float at offset 18 needs bytes 18 to 21, but the record ends after byte 19.
    EXPECT_EQ(table.Str(2, 10247), kNone);
}

}  // namespace
