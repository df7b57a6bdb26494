// Seeded random and mutated market files, initialisation answers and reference files:
// nothing may crash, trap or read past its input, and what is accepted must be whole.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "GuardedBuffer.h"
#include "InitAnswerBuilder.h"
#include "MarketFixture.h"
#include "MarketTempFolder.h"
#include "PinyinFixture.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/InitAnswer.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTablesLock.h"

namespace {
// Applies one to six random edits to its own copy, so the caller's seed stays intact for the next
// round. The loop ends early once a cut has emptied the vector, because taking a remainder by a
// size of zero is undefined.
std::vector<uint8_t> Mutated(std::mt19937& random, std::vector<uint8_t> bytes)
{
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (random() % 5) {
        case 0: bytes[at] = static_cast<uint8_t>(random()); break;
        // Drops the byte at this position and everything after it; position 0 leaves nothing and
        // ends the loop.
        case 1: bytes.resize(at); break;
        case 2: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random())); break;
        case 3: bytes[at] = 0xFF; break;  // counts turn negative or huge
        default: bytes[at] = static_cast<uint8_t>(bytes[at] + 1); break;
        }
    }
    return bytes;
}

std::vector<uint8_t> ToBytes(const std::string& text)
{
    // Built from the iterator range, so zero bytes inside a binary seed are kept.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Gives each test its own folder and starts it with no markets registered. The tables are reached
// through free functions and outlive a test, so both SetUp and TearDown clear them.
class MarketFilesFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp.Path().c_str());
        FreeAllMarkets();
        WriteTestPinyinFile();
    }
    void TearDown() override
    {
        FreeAllMarkets();
        FreeFinanceMap(true);
        FreeExRightMap(true);
        FreeHkStaticTable();
        FreeBrokerTable(true);
        // The member temp is destroyed only after this body has run, so the module folder is reset
        // while the path given in SetUp still exists.
        SetModuleFolder(nullptr);
    }
    // The name is appended without a separator, so the folder path has to end in one. Call it
    // after SetUp has chosen the module folder.
    std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }
    MarketTempFolder temp;
};

// Every entry of every market can be found again at its own position.
void ExpectTablesWhole()
{
    // Held for the whole walk, so the tables stay locked for reading while entries are compared.
    MarketTablesLock::ReadGuard guard;
    ForEachMarket([](MarketType, MarketInfo* market) {
        const int count = market->GetStockCount();
        for (int i = 0; i < count; ++i) {
            const StockEntry* entry = market->GetStock(i);
            EXPECT_NE(nullptr, entry);
            // An entry with an empty code cannot be searched for, so its own index stands in and
            // passes. For the others the result has to lie in range but need not equal i, so two
            // entries with the same code pass whichever one is found.
            const int found = entry && entry->key.code[0] ? market->FindStockIndex(entry->GetCode(), 0, kSearchCode) : i;
            EXPECT_TRUE(found >= 0 && found < count);
        }
        return true;
    });
}

TEST_F(MarketFilesFuzz, MarketFiles)
{
    // The fixed seed makes the edits repeatable, and the round number printed by a failing
    // assertion then identifies the input.
    std::mt19937 random(1103);
    RegisterMarketInfo(BuildMarket(0x1100, 20070305,
                                   {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 1}, {"600001", "B", "B", 2}}}}));
    const std::vector<uint8_t> good = EncodeMarketFile(*GetMarketInfo(0x1100));
    const std::string path = temp.File("fuzz.int");
    for (int round = 0; round < 1000; ++round) {
        const std::vector<uint8_t> bytes = Mutated(random, good);
        MarketTempFolder::WriteBytes(path, std::string(bytes.begin(), bytes.end()));
        // A new market for each round, so nothing from an earlier accepted file can pass for data
        // of this one.
        MarketInfo copy(0x1100);
        const int result = ReadMarketFile(&copy, path.c_str());
        // Refusing a damaged file is a correct outcome; only accepted files are checked further.
        // Their stock count is bounded by 52 bytes a record, so 104 bytes after the head allow two
        // stocks at most.
        if (result != 1)
            continue;
        // What was read is whole and writes back the same block and records.
        ASSERT_LE(static_cast<size_t>(copy.GetStockCount()), (bytes.size() - sizeof(MarketFileHead)) / 52) << round;
        const std::vector<uint8_t> again = EncodeMarketFile(copy);
        // The comparison starts at offset 4, where the block begins; the four bytes ahead of it
        // are not compared.
        ASSERT_EQ(0, std::memcmp(again.data() + 4, bytes.data() + 4, sizeof(MarketBlock))) << round;
        for (int i = 0; i < copy.GetStockCount(); ++i) {
            // For i = 1 this is the head plus 52 plus 4. The 48 bytes compared from there are the
            // rest of that 52-byte record.
            const size_t at = sizeof(MarketFileHead) + 52u * static_cast<size_t>(i) + 4;  // past the object header
            ASSERT_EQ(0, std::memcmp(again.data() + at, bytes.data() + at, 48)) << round;
        }
    }
}

TEST_F(MarketFilesFuzz, InitialisationAnswers)
{
    std::mt19937 random(1114);
    GuardedBuffer guard;
    RecordBuilder futures(0x4100, "期货", 20070305);
    futures.Category("铜", 0x4100, {{"CU0703", "沪铜", 1, 0}, {"AL0703", "沪铝", 2, 0}});
    const std::vector<uint8_t> good =
        InitAnswer({ShanghaiRecord(20070305, {{"600000", "浦发银行", 1, 0}, {"600001", "重庆银行", 2, 3}}).Bytes(),
                    futures.Bytes()});
    for (int round = 0; round < 3000; ++round) {
        // Rounds 0, 10, 20 and so on use pure noise of 0 to 599 bytes; the others damage a
        // well-formed answer, which gets deeper into the parser before something is wrong.
        std::vector<uint8_t> bytes = round % 10 == 0 ? std::vector<uint8_t>(random() % 600) : Mutated(random, good);
        if (round % 10 == 0) {
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
        }
        // Place is given no more than the buffer's capacity, so a longer answer is cut to fit.
        if (bytes.size() > GuardedBuffer::kCapacity)
            bytes.resize(GuardedBuffer::kCapacity);
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        // A snapshot of the Shanghai market in file form, with an empty vector for no market. The
        // futures market is not part of this comparison.
        const std::vector<uint8_t> before = GetMarketInfo(0x1100) ? EncodeMarketFile(*GetMarketInfo(0x1100))
                                                                  : std::vector<uint8_t>();
        BuiltInitAnswer answer = BuildInitAnswer(placed, bytes.size());
        // Building changes nothing in the tables.
        const std::vector<uint8_t> after = GetMarketInfo(0x1100) ? EncodeMarketFile(*GetMarketInfo(0x1100))
                                                                 : std::vector<uint8_t>();
        ASSERT_EQ(before, after) << round;
        // The market count comes from the input and may be negative; nothing may count as applied
        // then.
        ASSERT_LE(answer.applied, answer.marketCount < 0 ? 0 : answer.marketCount) << round;
        ASSERT_EQ(static_cast<size_t>(answer.applied), answer.records.size()) << round;
        for (const auto& record : answer.records) {
            if (record.built.market && !record.built.headerOnly) {
                // A stock has to be backed by at least 32 bytes of input, so a 600-byte answer can
                // justify 18 stocks at most. Records marked headerOnly are left out of this bound.
                ASSERT_LE(record.built.market->GetStockCount(), static_cast<int>(bytes.size() / 32)) << round;
            }
        }
        // Applying in every third round carries the resulting tables into later rounds, so
        // building is also tried against markets that came from damaged answers.
        if (round % 3 == 0) {
            ApplyInitAnswer(answer, nullptr, nullptr);
            ExpectTablesWhole();
        }
    }
}

TEST_F(MarketFilesFuzz, ReferenceFiles)
{
    std::mt19937 random(1104);
    // Eight zero bytes come before the records; the bound on the loaded stocks subtracts the same
    // eight.
    std::string finance(8, '\0');
    for (const char* code : {"600000", "000001"}) {
        FinanceFileRecord record{};
        std::memcpy(record.code, code, 6);
        finance.append(reinterpret_cast<const char*>(&record), sizeof(record));
    }
    // Twelve zero bytes, then for each code a key block, one item and the four-byte end mark that
    // closes its list.
    std::string exrights(12, '\0');
    for (const char* code : {"600000", "000001"}) {
        ExRightFileKeyBlock block{};
        std::memcpy(block.code, code, 6);
        exrights.append(reinterpret_cast<const char*>(&block), sizeof(block));
        const ExRightFileItem item{1118592000, 0.1f, 0.2f, 3.0f, 0.05f};
        exrights.append(reinterpret_cast<const char*>(&item), sizeof(item));
        exrights.append(reinterpret_cast<const char*>(&kExRightEndMark), 4);
    }
    std::string hk;
    {
        const HkStaticHead head{kHkStaticMagic, 0, 0, 2};
        hk.append(reinterpret_cast<const char*>(&head), sizeof(head));
        for (int i = 0; i < 2; ++i) {
            HkStaticIndexEntry entry{};
            entry.key.type = 0x2100;
            entry.key.SetCode(i ? "00002" : "00001");
            // The entries cover 48 to 175 and 176 to 303, two adjoining ranges of 128 bytes that
            // add up to the 256 filler bytes appended after the index.
            entry.offset = 48 + 128 * i;
            entry.length = 128;
            hk.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
        }
        hk += std::string(256, 'h');
    }
    // The second broker has no NE, CO or TEL line, so the reader also meets a record with keys
    // left out.
    const std::string broker =
        "[BROKER]\r\nNUM=2\r\n[DETAIL]\r\nNC0=A\r\nNE0=B\r\nCS0=1000\r\nCE0=1002\r\nCO0=2001,2005\r\nTEL0=1\r\n"
        "NC1=C\r\nCS1=7\r\nCE1=9\r\n";
    for (int round = 0; round < 600; ++round) {
        // Damages a fresh copy of the seed and returns the size written, which the bounds below
        // need because edits change the length.
        const auto write = [&](const char* name, const std::string& seed) {
            const std::vector<uint8_t> bytes = Mutated(random, ToBytes(seed));
            MarketTempFolder::WriteBytes(Setting(name), std::string(bytes.begin(), bytes.end()));
            return bytes.size();
        };
        const size_t financeSize = write("curfinance.fin", finance);
        const int stocks = LoadFinanceFile("");
        // With 340 bytes, (340 - 8) / 166 allows two stocks. A negative result fails too, since it
        // turns into a huge size_t.
        ASSERT_LE(static_cast<size_t>(stocks), financeSize < 8 ? 0 : (financeSize - 8) / 166) << round;

        const size_t exSize = write("default.PWR", exrights);
        const int lists = LoadExRightFile("");
        ASSERT_LE(static_cast<size_t>(lists), exSize / 16 + 1) << round;
        StockKey key{};
        key.SetCode("600000");
        CPtrArray items;
        ASSERT_LE(static_cast<size_t>(GetExRightRecords(&key, items)), exSize / 20) << round;

        const size_t hkSize = write("hkstatic.dat", hk);
        // The table of the previous round is dropped first, so the lookups cannot be answered from
        // it.
        FreeHkStaticTable();
        // The seed holds the first two codes but not x. The values are ignored; the lookups only
        // have to return.
        for (const char* code : {"00001", "00002", "x"}) {
            StockKey hkKey{};
            hkKey.type = 0x2100;
            hkKey.SetCode(code);
            GetHkStaticValue(&hkKey);
        }
        (void)hkSize;

        if (round % 10 == 0) {
            write("broker.ini", broker);
            FreeBrokerTable(true);
            const BrokerTable* table = GetBrokerTable();
            for (const auto& record : table->records) {
                // A broker without seats must not be kept, and the seat count must agree with the
                // stored list: three seats need a size of 12.
                ASSERT_GT(record->seatCount, 0) << round;
                ASSERT_LE(record->seatCount, kMaxBrokerSeats) << round;
                ASSERT_EQ(static_cast<size_t>(record->seatCount) * 4, record->seats.size()) << round;
                // A zero in the last byte guarantees that the text ends inside its field, however
                // long the value in the file was.
                ASSERT_EQ(0, record->nc[kBrokerTextSize - 1]) << round;
            }
        }
    }
}
}  // namespace
