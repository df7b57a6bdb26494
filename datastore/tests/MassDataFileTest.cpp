/*
 * Checks mass trade files byte for byte: the path built for a market and kind, then the replacing,
 * appending, reading and day reset of a file. Records go in as a filed answer or straight through
 * CMassDataFile, and the expected file is the head from Header followed by the raw records. The
 * tests rely on the markets made in SetUp and on the fixture's trading date.
 */
#include "FilingFixture.h"
#include "shared/market/RunLog.h"

namespace {

class MassDataFileTest : public FilingFixture {
protected:
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000", "600001"});
        Market(0x1200, 0x1201, {"000001"});
    }
    std::string Header(int32_t date) const
    {
        const MassTradeHeader header{kMassTradeMagic, date, kMassTradeVersion, 0};
        return std::string(reinterpret_cast<const char*>(&header), sizeof(header));
    }
    static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
    const StockKey a1_ = MakeKey(0x1101, "600000");
    const StockKey a2_ = MakeKey(0x1101, "600001");
    const StockKey b_ = MakeKey(0x1201, "000001");
};

TEST_F(MassDataFileTest, PathsOfTheKinds)
{
    const CMassDataFile file;
    // Kind 517 puts the full type in hex before .GEN, so 0x1100 and 0x1101 get different files.
    // Kind 2305, which is 0x901, gives one name in both market folders, and kind 16 yields the
    // bare folder path.
    const struct {
        MarketType market;
        int16_t kind;
        std::string tail;
    } cases[] = {
        {0x1101, 517, "OTHER\\1101.GEN"},
        {0x1100, 517, "OTHER\\1100.GEN"},
        {0x1101, 2305, "OTHER\\901.MSS"},
        {0x1201, 2305, "OTHER\\901.MSS"},
        {0x1201, 16, "OTHER\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        const std::string path(file.GetMassDataFilePath(c.market, c.kind));
        EXPECT_EQ(MarketFolder(c.market) + c.tail, path);
        EXPECT_TRUE(TempFolder::IsFolder(MarketFolder(c.market) + "OTHER"));
    }
}

TEST_F(MassDataFileTest, RunsOfAMarketAreAllKeptAndEachFileIsReplacedOnce)
{
    // r3 belongs to the other market and splits the records of 0x1100 into two runs. The second
    // run, r4, has to be appended after r1 and r2 and must not start the file again.
    const auto r1 = MassRecord(a1_, 1), r2 = MassRecord(a2_, 2), r3 = MassRecord(b_, 3), r4 = MassRecord(a1_, 4);
    // A file of an earlier answer is replaced, not appended to.
    File(MassAnswer({MassRecord(a1_, 9)}));
    File(MassAnswer({r1, r2, r3, r4}));
    EXPECT_EQ(Header(kFixtureDate) + Bytes(r1) + Bytes(r2) + Bytes(r4), TempFolder::ReadBytes(MassFile(0x1100)));
    EXPECT_EQ(Header(kFixtureDate) + Bytes(r3), TempFolder::ReadBytes(MassFile(0x1200)));

    std::vector<uint8_t> out;
    // Reading with the stock type 0x1101 finds the file filed under 0x1100.
    ASSERT_TRUE(CMassDataFile().ReadMassRecords(out, 0x1101));
    EXPECT_EQ(Bytes(r1) + Bytes(r2) + Bytes(r4), Bytes(out));
}

TEST_F(MassDataFileTest, ADayResetNeedsAKnownDate)
{
    const auto record = MassRecord(a1_, 5);
    const std::string good = Header(kFixtureDate - 1) + Bytes(record);
    const std::string path(CMassDataFile().GetMassDataFilePath(0x1100, kMassTradeKind));  // the folder made
    std::vector<uint8_t> out;

    // The market's date not yet known: the file is read as it is and left alone.
    GetMarketInfo(0x1100)->block.tradingDate = 0;
    TempFolder::WriteBytes(path, good);
    EXPECT_TRUE(CMassDataFile().ReadMassRecords(out, 0x1100));
    EXPECT_EQ(Bytes(record), Bytes(out));
    EXPECT_EQ(good, TempFolder::ReadBytes(path));
    TempFolder::WriteBytes(path, "not a mass file");
    EXPECT_FALSE(CMassDataFile().ReadMassRecords(out, 0x1100));
    EXPECT_EQ("not a mass file", TempFolder::ReadBytes(path));

    // A known later date empties yesterday's file.
    GetMarketInfo(0x1100)->block.tradingDate = kFixtureDate;
    TempFolder::WriteBytes(path, good);
    EXPECT_FALSE(CMassDataFile().ReadMassRecords(out, 0x1100));
    // The first read filled this vector and the test does not clear it, so a failed read must not
    // leave old records behind.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Header(kFixtureDate), TempFolder::ReadBytes(path));
}

TEST_F(MassDataFileTest, AMarketThatIsNotKnownGetsNoFile)
{
    const StockKey other = MakeKey(0x4101, "CU0703");
    // True does not mean that a file was written: a record of a market that was not set up is
    // dropped. A null pointer or a count of zero, below, gives false.
    EXPECT_TRUE(CMassDataFile().WriteMassRecords(MassRecord(other, 1).data(), 1));
    EXPECT_FALSE(TempFolder::Exists(MassFile(0x4100)));
    std::vector<uint8_t> out;
    EXPECT_FALSE(CMassDataFile().ReadMassRecords(out, 0x4100));
    EXPECT_FALSE(TempFolder::Exists(MassFile(0x4100)));
    EXPECT_TRUE(TempFolder::IsFolder(MarketFolder(0x4100) + "OTHER"));
    EXPECT_FALSE(CMassDataFile().WriteMassRecords(nullptr, 1));
    EXPECT_FALSE(CMassDataFile().WriteMassRecords(MassRecord(a1_, 1).data(), 0));
}

}  // namespace
