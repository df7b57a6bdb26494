/*
 * Installs finance and ex-right tables as received and checks three results: the maps in memory,
 * the saved files in the Setting folder and the dates under LastUpdated. The helpers build a table
 * byte by byte, Install hands it over under a file name, and the Find functions look up what was
 * kept. The maps outlive a single test, so the fixture empties them before and after. Freeing a
 * map and loading its file again shows that the saved data is complete.
 */
#include "FilingFixture.h"
#include "datastore/ReceivedTables.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

// A finance table record: the key, 4 unread bytes, 39 values base, base + 1, ...
std::vector<uint8_t> FinanceRecordOf(const StockKey& key, float base)
{
    std::vector<uint8_t> record;
    Append(record, key);
    Append<int32_t>(record, 0x77777777);
    for (int i = 0; i < kFinanceItemCount; ++i)
        Append<float>(record, base + static_cast<float>(i));
    return record;
}

std::vector<uint8_t> FinanceTable(const std::vector<std::vector<uint8_t>>& records)
{
    // The 16 head bytes are filler, but they must stand before the first record.
    std::vector<uint8_t> table(16, 0x5A);
    for (const auto& r : records)
        table.insert(table.end(), r.begin(), r.end());
    return table;
}

// The year starts at bit 20, the month at bit 16 and the day at bit 11; the low bits are set to
// show that they do not reach the converted date. 15 June 2005 packs to 0x7D567BFF and is
// converted to 20050615.
uint32_t PackedDate(int year, int month, int day)
{
    return (static_cast<uint32_t>(year) << 20) | (static_cast<uint32_t>(month) << 16) |
           (static_cast<uint32_t>(day) << 11) | 0x3FF;
}

struct Event {
    uint32_t date;
    float f1, f2, f3, f4;
};

// Writes the key, 8 zero bytes and the 20-byte events, closed by -1 where the next date would
// stand.
void AppendBlock(std::vector<uint8_t>& table, const StockKey& key, const std::vector<Event>& events)
{
    Append(table, key);
    table.resize(table.size() + 8, 0);
    for (const Event& e : events) {
        Append(table, e.date);
        Append(table, e.f1);
        Append(table, e.f2);
        Append(table, e.f3);
        Append(table, e.f4);
    }
    Append<int32_t>(table, -1);
}

class ReceivedTablesTest : public FilingFixture {
protected:
    void SetUp() override
    {
        FreeFinanceMap(false);
        FreeExRightMap(false);
    }
    void TearDown() override
    {
        FreeFinanceMap(false);
        FreeExRightMap(false);
    }
    // The data is not const because installing an ex-right table rewrites its dates in place.
    int Install(std::vector<uint8_t>& data, const char* name)
    {
        return InstallReceivedTable(data.data(), static_cast<int>(data.size()), name);
    }
    std::string SettingFile(const char* name) const { return folders_.Program() + "Setting\\" + name; }
    int LastUpdated(const char* key) const
    {
        // -7 is the default for a missing entry, so a test that expects it shows that no date was
        // recorded.
        return ReadProfileInt("LastUpdated", key, -7, SettingFile("Peltomark.ini").c_str());
    }
    const StockKey a_ = MakeKey(0x1101, "600000");
    const StockKey b_ = MakeKey(0x1201, "000001");
};

TEST_F(ReceivedTablesTest, FinanceTableKeepsTheFirstRecordOfACodeAndIsSaved)
{
    Market(0x1100, 0x1101, {"600000"}, 20261215);
    auto table = FinanceTable({FinanceRecordOf(a_, 1.5f), FinanceRecordOf(b_, 100.0f), FinanceRecordOf(a_, 50.0f)});
    table.resize(table.size() + 100, 0);  // a part record is not read
    ASSERT_EQ(1, Install(table, "CurFinance.FIN"));

    const FinanceRecord* first = FindFinanceData(&a_);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->loaded);
    EXPECT_FLOAT_EQ(1.5f, first->items[0]);
    EXPECT_FLOAT_EQ(39.5f, first->items[38]);
    ASSERT_NE(nullptr, FindFinanceData(&b_));
    EXPECT_EQ(20261215, LastUpdated("curfinance.fin"));

    // The saved file loads back to the same map.
    const std::string saved = ReadFileBytes(SettingFile("curfinance.fin"));
    // Three whole records came in and two are saved, since the second record of a_ was dropped.
    EXPECT_EQ(static_cast<size_t>(kFinanceFileHeadSize + 2 * sizeof(FinanceFileRecord)), saved.size());
    FreeFinanceMap(false);
    EXPECT_EQ(2, LoadFinanceFile(""));
    EXPECT_FLOAT_EQ(1.5f, FindFinanceData(&a_)->items[0]);
}

TEST_F(ReceivedTablesTest, ShortFinanceTableEmptiesTheMapAndLeavesTheFile)
{
    Market(0x1100, 0x1101, {"600000"}, 0);
    WriteFileBytes(SettingFile("curfinance.fin"), "old", 3);
    auto loaded = FinanceTable({FinanceRecordOf(a_, 1.0f)});
    ASSERT_EQ(1, Install(loaded, "curfinance.fin"));
    // The first install saved over the file, so the marker is written again; without it a write by
    // the short table could not be told apart.
    WriteFileBytes(SettingFile("curfinance.fin"), "old", 3);
    // One byte less than the head, so there is no record to read. The call still returns 1 and
    // empties the map.
    std::vector<uint8_t> head(15, 0);
    ASSERT_EQ(1, Install(head, "curfinance.fin"));
    EXPECT_EQ(nullptr, FindFinanceData(&a_));
    EXPECT_EQ("old", ReadFileBytes(SettingFile("curfinance.fin")));
    EXPECT_EQ(-7, LastUpdated("curfinance.fin"));  // no current date, no record
}

TEST_F(ReceivedTablesTest, ExRightTableConvertsEventsAndDatesInPlace)
{
    Market(0x1100, 0x1101, {"600000"}, 20261216);
    std::vector<uint8_t> table;
    AppendBlock(table, a_, {{PackedDate(2005, 6, 15), 0.3f, 0.2f, 5.0f, 0.1f}, {PackedDate(2010, 12, 31), -0.5f, -0.5f, 2.0f, 0.0f}});
    AppendBlock(table, b_, {{PackedDate(2020, 1, 2), 0.0f, 0.0f, 0.0f, 0.25f}});
    AppendBlock(table, a_, {{PackedDate(2021, 1, 1), 9.0f, 9.0f, 9.0f, 9.0f}});  // a later block of a code
    // A -1 where the next key would stand ends the whole table, not just a block.
    Append<int32_t>(table, -1);
    AppendBlock(table, MakeKey(0x1101, "600009"), {{PackedDate(2021, 1, 1), 1, 1, 1, 1}});  // past the end
    ASSERT_EQ(1, Install(table, "EXRIGHT.DAT"));

    const ExRightList* a = FindExRightList(&a_);
    ASSERT_EQ(2u, a->size());
    EXPECT_EQ(20050615, +(*a)[0].date);
    // The first event gives the ratio 0.3 + 0.2 + 1 = 1.5 and the cash term 5.0 x 0.2 - 0.1 = 0.9.
    EXPECT_FLOAT_EQ(1.5f, +(*a)[0].ratio);
    EXPECT_FLOAT_EQ(5.0f * 0.2f - 0.1f, +(*a)[0].cashTerm);
    EXPECT_FLOAT_EQ(0.3f, +(*a)[0].bonusShares);
    EXPECT_FLOAT_EQ(1.0f, +(*a)[1].ratio);  // -0.5 + -0.5 + 1 = 0 stores 1
    EXPECT_FLOAT_EQ(-1.0f, +(*a)[1].cashTerm);
    EXPECT_EQ(1u, FindExRightList(&b_)->size());
    EXPECT_EQ(20050615, At<int32_t>(table, 16));  // written back over the packed date
    EXPECT_EQ(20101231, At<int32_t>(table, 36));
    const StockKey unread = MakeKey(0x1101, "600009");
    // A code without events gets an empty list here, whereas FindFinanceData gives null for a code
    // it does not hold.
    EXPECT_TRUE(FindExRightList(&unread)->empty());
    EXPECT_EQ(20261216, LastUpdated("exright.dat"));

    FreeExRightMap(false);
    ASSERT_EQ(2, LoadExRightFile(""));
    EXPECT_EQ(20101231, +(*FindExRightList(&a_))[1].date);
}

TEST_F(ReceivedTablesTest, EndMarkAloneEmptiesTheMapAndLeavesDefaultPwr)
{
    std::vector<uint8_t> one;
    AppendBlock(one, a_, {{PackedDate(2005, 6, 15), 1, 0, 0, 0}});
    Append<int32_t>(one, -1);
    ASSERT_EQ(1, Install(one, "exright.dat"));
    // Written after the first install, so the marker would be lost if the table without blocks
    // were saved. Memory is emptied, the file is not.
    WriteFileBytes(SettingFile("default.PWR"), "kept", 4);
    std::vector<uint8_t> table;
    Append<int32_t>(table, -1);
    ASSERT_EQ(1, Install(table, "exright.dat"));
    EXPECT_TRUE(FindExRightList(&a_)->empty());
    EXPECT_EQ("kept", ReadFileBytes(SettingFile("default.PWR")));
    EXPECT_EQ(-7, LastUpdated("exright.dat"));  // no market 0x1100
}

TEST_F(ReceivedTablesTest, OtherNamesAreNotTables)
{
    std::vector<uint8_t> table(200, 0);
    // The name has to match in full: a longer name, another name and a null name all give 0.
    EXPECT_EQ(0, Install(table, "curfinance.fin.bak"));
    EXPECT_EQ(0, Install(table, "default.PWR"));
    EXPECT_EQ(0, InstallReceivedTable(table.data(), 200, nullptr));
}

}  // namespace
