/*
 * Checks the loaders of brokers, display texts, finance figures, ex-right items, Hong Kong static
 * records and memo indexes against small files built byte by byte. Each test writes its file below
 * a temporary module folder, calls the loader or a lookup that loads on demand, and compares
 * counts and fields, often with damaged or repeated input. The loaders keep their tables in state
 * shared by the whole process, so the fixture has to empty them after a test. The byte builders at
 * the top of a test's section lay out the same structures the loaders read.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "MarketTempFolder.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/ProfileDates.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockMemoIndex.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
// Redirects the program's folders to a temporary one for the length of a test. The folder must be
// set before a path is asked for, since Setting() resolves against the current module folder on
// each call.
class ReferenceFilesTest : public ::testing::Test {
protected:
    void SetUp() override { SetModuleFolder(temp.Path().c_str()); }
    void TearDown() override
    {
        // With true a table may be loaded again at the next lookup, while false leaves it empty,
        // as the broker test shows. The next test writes other files and so needs the reload.
        FreeBrokerTable(true);
        FreeFinanceMap(true);
        FreeExRightMap(true);
        FreeHkStaticTable();
        // The folder goes back first, so that the list read on the next line no longer comes from
        // the temporary one.
        SetModuleFolder(nullptr);
        LoadNegativeIndexList();  // forgets the texts of the temporary folder
    }
    std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }
    std::string RunLog() { return MarketTempFolder::ReadBytes(Setting("runlog.dat")); }

    MarketTempFolder temp;
};

// The key starts zeroed, so the code bytes behind a short code are defined too. The default type
// 0x1101 serves the tests that look up by code.
StockKey Key(const char* code, MarketType type = 0x1101)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// Gives the memory image of a value, the way it stands in a file. This holds only for trivially
// copyable types, and padding or packing of the structure becomes part of the bytes.
template <class T>
std::string Bytes(const T& value)
{
    std::string bytes(sizeof(value), '\0');
    std::memcpy(&bytes[0], &value, sizeof(value));
    return bytes;
}

TEST_F(ReferenceFilesTest, BrokerSeatsInOrderAndTheirLookups)
{
    // Of the five numbered brokers three remain: 0, 3 and 4. Broker 0 gets its seats from the
    // range 1000 to 1002 and then from the CO list, 3 + 2 = 5, in that order.
    MarketTempFolder::WriteBytes(Setting("broker.ini"),
        "[BROKER]\r\nNUM=5\r\n[DETAIL]\r\n"
        "NC0=中银国际\r\nNE0=BOCI\r\nCS0=1000\r\nCE0=1002\r\nCO0=2001,2005\r\nTEL0=12345678901234567890\r\n"
        "NC1=中银国际\r\nNE1=Copy\r\nCS1=3000\r\nCE1=3000\r\n"       // NC taken: rejected
        "NC2=Big\r\nNE2=Range\r\nCS2=1\r\nCE2=300\r\n"                // above 200 seats: skipped
        "NC3=Wide\r\nNE3=W\r\nCS3=123456\r\nCE3=123457\r\nCO3=ABCDEFG\r\n"
        "NC4=Back\r\nNE4=B\r\nCS4=5\r\nCE4=4\r\nCO4=7777\r\n");      // a reversed range holds no seat
    const BrokerTable* table = GetBrokerTable();
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(3u, table->records.size());
    // One record is found by its short name, its Chinese name or one of its seats, and the pointer
    // comparisons below make sure it is the same record rather than a copy.
    const BrokerRecord* boci = FindBroker("BOCI");
    ASSERT_NE(nullptr, boci);
    ASSERT_EQ(5, boci->seatCount);
    const char* expected[] = {"1000", "1001", "1002", "2001", "2005"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(expected[i], boci->Seat(i)) << i;
        EXPECT_EQ(boci, FindBroker(expected[i]));
    }
    EXPECT_EQ(boci, FindBroker("中银国际"));
    EXPECT_STREQ("123456789012345", boci->telephone);  // fits its field, terminated
    EXPECT_EQ(nullptr, FindBroker("Copy"));
    EXPECT_EQ(nullptr, FindBroker("Range"));
    EXPECT_EQ(nullptr, FindBroker(""));
    const BrokerRecord* wide = FindBroker("Wide");
    ASSERT_NE(nullptr, wide);
    // The range 123456 to 123457 counts two seats although both are cut to "1234", so equal seats
    // within a broker are kept. The CO entry adds the third.
    ASSERT_EQ(3, wide->seatCount);
    EXPECT_STREQ("1234", wide->Seat(0));  // seats above 9999 keep four characters
    EXPECT_STREQ("1234", wide->Seat(1));
    EXPECT_STREQ("ABCD", wide->Seat(2));
    ASSERT_NE(nullptr, FindBroker("Back"));
    EXPECT_EQ(1, FindBroker("Back")->seatCount);

    FreeBrokerTable(false);
    EXPECT_EQ(nullptr, FindBroker("BOCI"));  // emptied, not reloaded
    FreeBrokerTable(true);
    EXPECT_NE(nullptr, FindBroker("BOCI"));  // loaded again
}

// A huge NUM is bounded by the keys the section holds; numbers without keys of their own get
// the one seat "0000" of an empty range, as any broker without CS and CE does.
TEST_F(ReferenceFilesTest, BrokerFileWithoutNumOrWithAHugeNum)
{
    BrokerTable table;
    // A missing file and a file without NUM give the same -1, which sets them apart from a file
    // with a count.
    EXPECT_EQ(-1, LoadBrokerFile(table, Setting("missing.ini").c_str()));
    MarketTempFolder::WriteBytes(Setting("b.ini"), "[BROKER]\r\nX=1\r\n");
    EXPECT_EQ(-1, LoadBrokerFile(table, Setting("b.ini").c_str()));
    // The DETAIL section holds three keys, NC0, CS0 and CE0, so the loader stops at 3 brokers
    // instead of running to 2147483647.
    MarketTempFolder::WriteBytes(Setting("b.ini"), "[BROKER]\r\nNUM=2147483647\r\n[DETAIL]\r\nNC0=A\r\nCS0=1\r\nCE0=1\r\n");
    EXPECT_EQ(3, LoadBrokerFile(table, Setting("b.ini").c_str()));
}

TEST_F(ReferenceFilesTest, DisplayTextsSplitAtTheSeparatorByte)
{
    // The list names a text file per market group: 1100 has one of its own, and the empty value of
    // 1200 falls back to 1200.ini. The other two point elsewhere, one by a relative and one by an
    // absolute path.
    MarketTempFolder::WriteBytes(Setting("NegativeIndex.ini"),
                                 "[SHOWVALUE]\r\n1100=shtexts.ini\r\n1200=\r\n4100=..\\..\\evil.ini\r\n8100=C:\\x.ini\r\n");
    // The literal is split after \x02 because a hex escape takes all hex digits that follow, and
    // "\x022" would be one character. The last two items lack a key or an equals sign and must not
    // disturb the good ones.
    MarketTempFolder::WriteBytes(Setting("shtexts.ini"), "[INFO]\r\nSTATE=1=停牌\x02" "2=正常\x02=bad\x02none\r\nEMPTY=\r\n");
    MarketTempFolder::WriteBytes(temp.File("evil.ini"), "[INFO]\r\nK=1=leaked\r\n");
    LoadNegativeIndexList();
    // The result is the number of market groups loaded so far, not of texts. The low byte of the
    // type plays no part: 0x1101 loads group 1100, and 0x1105 finds its texts below.
    EXPECT_EQ(1, LoadMarketDisplayTexts(0x1101, true));
    CString out = "old";
    GetMarketDisplayText("STATE-1", 0x1100, out);
    EXPECT_STREQ("停牌", out);
    GetMarketDisplayText("STATE-2", 0x1105, out);
    EXPECT_STREQ("正常", out);
    // out still holds the text of the lookup before, so the empty result shows that a miss clears
    // it.
    GetMarketDisplayText("STATE-", 0x1100, out);
    EXPECT_STREQ("", out);
    // 1200.ini does not exist yet: not loaded, tried again later.
    EXPECT_EQ(1, LoadMarketDisplayTexts(0x1200, true));
    MarketTempFolder::WriteBytes(Setting("1200.ini"), "[INFO]\r\nA=x=y\r\n");
    EXPECT_EQ(2, LoadMarketDisplayTexts(0x1200, true));
    // The stored line is A=x=y: the first equals sign ends the key, the second parts item x from
    // its text y. The lookup name joins key and item with a dash.
    GetMarketDisplayText("A-x", 0x1200, out);
    EXPECT_STREQ("y", out);
    // Names that lead out of the Setting folder are not listed.
    EXPECT_EQ(2, LoadMarketDisplayTexts(0x4100, true));
    EXPECT_EQ(2, LoadMarketDisplayTexts(0x8100, true));
    GetMarketDisplayText("K-1", 0x4100, out);
    EXPECT_STREQ("", out);
    // Unloading, and a fresh list unloads everything.
    EXPECT_EQ(1, LoadMarketDisplayTexts(0x1200, false));
    LoadNegativeIndexList();
    GetMarketDisplayText("STATE-1", 0x1100, out);
    EXPECT_STREQ("", out);
    EXPECT_STREQ("1100", GetMarketTextKey(0x110A));
    EXPECT_STREQ("8A00", GetMarketTextKey(0x8A01));
}

// Builds a finance file: 8 zero bytes, one record per pair, then tail filler bytes. Item i of a
// record holds first + i, so a shifted read shows up as a wrong number. A code must fit the
// record's code field, as its length is not checked here.
std::string FinanceFileBytes(const std::vector<std::pair<const char*, float>>& records, size_t tail)
{
    std::string bytes(8, '\0');
    for (const auto& [code, first] : records) {
        FinanceFileRecord record{};
        std::memcpy(record.code, code, std::strlen(code));
        for (int i = 0; i < kFinanceItemCount; ++i)
            record.items[i] = first + static_cast<float>(i);
        bytes += Bytes(record);
    }
    return bytes + std::string(tail, 'x');
}

TEST_F(ReferenceFilesTest, FinanceFileLoadsWholeRecordsImportsAndSaves)
{
    // The 100 filler bytes are less than one record of 166 and must not count as a fourth.
    MarketTempFolder::WriteBytes(Setting("curfinance.fin"),
                                 FinanceFileBytes({{"600000", 1}, {"000001", 100}, {"600000", 50}}, 100));
    EXPECT_EQ(2, LoadFinanceFile(""));  // 8 + 166 x 3 + 100 bytes: three records, one code twice
    const StockKey key = Key("600000");
    const FinanceRecord* record = FindFinanceData(&key);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1, record->loaded);
    EXPECT_EQ(1.0f, record->items[0]);  // the first record of a code stays
    EXPECT_EQ(39.0f, record->items[38]);

    const std::string foreign = FinanceFileBytes({{"600001", 7}, {"600002", 8}, {"600003", 9}}, 0);
    MarketTempFolder::WriteBytes(temp.File("import.fin"), foreign);
    // Loading from another path replaces the map, so 600000 is gone afterwards, and also writes
    // the result to the Setting folder's own file.
    EXPECT_EQ(3, LoadFinanceFile(temp.File("import.fin").c_str()));
    EXPECT_EQ(foreign, MarketTempFolder::ReadBytes(Setting("curfinance.fin")));  // byte for byte
    EXPECT_EQ(nullptr, FindFinanceData(&key));

    // The file is emptied first, so its content afterwards can only come from the save. Naming the
    // own file, in whatever case, writes the map, while an empty name reads the file.
    MarketTempFolder::WriteBytes(Setting("curfinance.fin"), "");
    EXPECT_EQ(3, LoadFinanceFile(CString(Setting("CURFINANCE.FIN").c_str())));  // saves the map
    EXPECT_EQ(foreign, MarketTempFolder::ReadBytes(Setting("curfinance.fin")));
    MarketTempFolder::WriteBytes(Setting("curfinance.fin"), "");
    EXPECT_EQ(0, LoadFinanceFile(""));
    EXPECT_EQ(nullptr, FindFinanceData(&key));
}

// Builds an ex-right file: 12 zero bytes, then per code a key block, its items and an end mark,
// and one more end mark that closes the file. Without the inner marks a reader could not tell an
// item from the next key block.
std::string ExRightFileBytes()
{
    std::string bytes(12, '\0');
    ExRightFileKeyBlock block{};
    std::memcpy(block.code, "600000", 6);
    bytes += Bytes(block);
    bytes += Bytes(ExRightFileItem{static_cast<int32_t>(DateToTime(20050610)), 0.3f, 0.1f, 5.0f, 0.2f});
    bytes += Bytes(ExRightFileItem{static_cast<int32_t>(DateToTime(20060612)), 0.0f, 0.0f, 0.0f, 0.5f});
    bytes += Bytes(kExRightEndMark);
    std::memcpy(block.code, "600000", 6);
    bytes += Bytes(block);  // the same code again: read and discarded
    bytes += Bytes(ExRightFileItem{static_cast<int32_t>(DateToTime(20070101)), 1, 1, 1, 1});
    bytes += Bytes(kExRightEndMark);
    std::memcpy(block.code, "000001", 6);
    bytes += Bytes(block);
    bytes += Bytes(ExRightFileItem{static_cast<int32_t>(DateToTime(20040401)), 0.5f, 0, 0, 0});
    bytes += Bytes(kExRightEndMark);
    return bytes + Bytes(kExRightEndMark);
}

TEST_F(ReferenceFilesTest, ExRightFileItemsDatesAndLastUpdated)
{
    const std::string file = ExRightFileBytes();
    MarketTempFolder::WriteBytes(Setting("default.PWR"), file);
    // Three blocks give two codes, because the second block of 600000 does not add to the first.
    EXPECT_EQ(2, LoadExRightFile(""));
    const StockKey key = Key("600000");
    CPtrArray items;
    ASSERT_EQ(2, GetExRightRecords(&key, items));
    ExRightItem first, second;  // copies: the packed fields cannot be bound to references
    std::memcpy(&first, items.GetAt(0), sizeof(first));
    std::memcpy(&second, items.GetAt(1), sizeof(second));
    EXPECT_EQ(1, int{first.kind});
    EXPECT_EQ(20050610, int{first.date});
    // For the first item the ratio is 1 + 0.3 + 0.1 = 1.4 and the cash term 0.1 x 5 - 0.2 = 0.3.
    // The second has only the 0.5 paid out, hence ratio 1 and cash term -0.5.
    EXPECT_FLOAT_EQ(1.4f, float{first.ratio});
    EXPECT_FLOAT_EQ(0.3f, float{first.cashTerm});
    EXPECT_FLOAT_EQ(1.0f, float{second.ratio});
    EXPECT_FLOAT_EQ(-0.5f, float{second.cashTerm});
    CString updated;
    // The stored date is the newest among the kept items. The discarded block carries 20070101,
    // which is later but must not count.
    ReadProfileString("LastUpdated", "exright.dat", updated, GetApplicationProfilePath());
    EXPECT_STREQ("20060612", updated);
    const StockKey none = Key("999999");
    // This lookup itself puts an empty list for 999999 into the map, which raises the count from 2
    // to 3 codes for the save below.
    EXPECT_EQ(0, GetExRightRecords(&none, items));
    EXPECT_EQ(nullptr, FindExRightList(nullptr));

    // Saving writes the map in the file's layout (codes in order, one block each).
    EXPECT_EQ(3, LoadExRightFile(CString(Setting("default.pwr").c_str())));
    EXPECT_EQ(3, LoadExRightFile(""));  // the empty list of 999999 was saved too
    ASSERT_EQ(2, GetExRightRecords(&key, items));
    std::memcpy(&second, items.GetAt(1), sizeof(second));
    EXPECT_EQ(20060612, int{second.date});
}

TEST_F(ReferenceFilesTest, HkStaticRecordsValuesAndDamagedFiles)
{
    std::string file = Bytes(HkStaticHead{kHkStaticMagic, 0, 0, 3});
    // Offset of the first record: a head of 16 bytes and three index entries of 16 make 64. The
    // records fill 64 to 191 and 192 to 255, and the third entry, starting at 164, claims far more
    // than the file has.
    const int records = 16 + 3 * 16;
    file += Bytes(HkStaticIndexEntry{Key("00001", 0x2100), records, 128});
    file += Bytes(HkStaticIndexEntry{Key("00002", 0x2100), records + 128, 64});      // too short for a value
    file += Bytes(HkStaticIndexEntry{Key("00003", 0x2100), records + 100, 100000});  // past the end
    std::string record(128, 'r');
    const int32_t value = 4242;
    // The value is the last four bytes of a 128 byte record, at 124 to 127. A record of 64 bytes
    // is still readable but has no value, so its lookup answers 1.
    std::memcpy(&record[124], &value, 4);
    file += record + std::string(64, 's');
    MarketTempFolder::WriteBytes(Setting("hkstatic.dat"), file);
    const StockKey first = Key("00001", 0x2100), second = Key("00002", 0x2100), third = Key("00003", 0x2100);
    ASSERT_NE(nullptr, GetHkStaticRecord(&first));
    EXPECT_EQ('r', GetHkStaticRecord(&first)[0]);
    EXPECT_EQ(4242, GetHkStaticValue(&first));
    EXPECT_EQ('s', GetHkStaticRecord(&second)[0]);
    EXPECT_EQ(1, GetHkStaticValue(&second));
    EXPECT_EQ(nullptr, GetHkStaticRecord(&third));
    EXPECT_EQ(1, GetHkStaticValue(&third));
    EXPECT_EQ(1, GetHkStaticValue(nullptr));
    // A value can be set for a key whose record was refused, and the lookup then gives it instead
    // of the default 1.
    EXPECT_EQ(1, SetHkStaticValue(&third, 9));
    EXPECT_EQ(9, GetHkStaticValue(&third));

    // Each case pairs the file's bytes with the message the run log must hold. An empty string
    // stands for a file that does not exist. The last case announces 2147483647 entries but brings
    // only two, so the count has to be checked against the bytes present.
    struct Damage {
        std::string bytes;
        const char* logged;
    } damaged[] = {
        {"", "打开港股静态文件失败"},
        {Bytes(HkStaticHead{kHkStaticMagic, 0, 0, 0}).substr(0, 10), "读港股静态文件头失败"},
        {Bytes(HkStaticHead{1234, 0, 0, 0}), "非法的港股静态文件"},
        {Bytes(HkStaticHead{kHkStaticMagic, 0, 0, -1}), "读港股静态文件记录索引失败"},
        {Bytes(HkStaticHead{kHkStaticMagic, 0, 0, 0x7FFFFFFF}) + std::string(32, 'i'), "读港股静态文件记录索引失败"},
    };
    for (const Damage& d : damaged) {
        // Dropping the table makes the next access read the new file. The value 1 below, not 4242,
        // shows that nothing of the earlier table survives.
        FreeHkStaticTable();
        if (d.bytes.empty())
            DeleteFileA(Setting("hkstatic.dat").c_str());
        else
            MarketTempFolder::WriteBytes(Setting("hkstatic.dat"), d.bytes);
        EXPECT_FALSE(GetHkStaticTable()->IsLoaded()) << d.logged;
        EXPECT_EQ(1, GetHkStaticValue(&first)) << d.logged;
        EXPECT_NE(std::string::npos, RunLog().find(d.logged)) << d.logged;
    }
}

TEST_F(ReferenceFilesTest, MemoIndexWholeRecordsOnly)
{
    const std::string folder = std::string(GetFolderPath(kFolderMemo)) + "600000\\";
    // CreateDirectoryA makes only the last level, so the memo folder itself must already exist
    // here.
    CreateDirectoryA(folder.c_str(), nullptr);
    MarketTempFolder::WriteBytes(folder + "600000.idx", std::string(335, 'a') + std::string(335, 'b') + "cut");
    CPtrArray list;
    // A block already in the list is replaced rather than kept: the size after reading is 2, not
    // 3.
    list.Add(new uint8_t[kMemoRecordSize]);
    const StockKey key = Key("600000");
    EXPECT_EQ(2, ReadStockMemoIndex(&key, list));
    ASSERT_EQ(2, list.GetSize());
    // Byte 334 is the last of a 335 byte record, so the second record was read whole and from the
    // right place.
    EXPECT_EQ('b', static_cast<uint8_t*>(list.GetAt(1))[334]);
    // The code becomes a folder name, and ".." would lead out of the memo folder, so such a key
    // reads nothing.
    const StockKey escape = Key("..");
    EXPECT_EQ(0, ReadStockMemoIndex(&escape, list));
    EXPECT_EQ(0, ReadStockMemoIndex(nullptr, list));
    EXPECT_EQ(2, list.GetSize());  // untouched
    // The blocks belong to the caller's list and have to be freed by it.
    FreeStockMemoBlocks(list);
}
}  // namespace
