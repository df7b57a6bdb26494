// The alert files byte for byte, the code list, the slot prices and the damaged-file reads.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/AlarmCondition.h"
#include "formulaui/screening/AlarmFiles.h"
#include "formulaui/screening/AlarmQuotes.h"
#include "shared/market/StockEntry.h"

namespace {

// An independent reader of the archive forms: little-endian values, strings with a one-byte
// length (the alerts of these tests are short).
struct Reader {
    // A reference, so the byte vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    template <class T>
    T Value() {
        // A read past the end records a test failure and gives zero. The position moves on all the
        // same, so the reads that follow fail as well. The copy avoids reading a value at an
        // unaligned address.
        T value{};
        EXPECT_LE(at + sizeof(T), bytes.size());
        if (at + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    // Takes one length byte and then that many characters, with no terminator. 255 is refused as a
    // length, since this reader handles the one-byte form alone.
    std::string Text() {
        const uint8_t n = Value<uint8_t>();
        EXPECT_NE(0xFF, n);
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return text;
    }
};

// The stocks the alerts point to. The second and third share the code 000001 and differ in type,
// so a lookup that compared codes alone would return the wrong one.
struct Stocks {
    Stocks() {
        for (auto [type, code] : {std::pair<MarketType, const char*>{0x1101, "600000"}, {0x1201, "000001"}, {0x1101, "000001"}}) {
            auto entry = std::make_unique<StockEntry>();
            entry->key.type = type;
            entry->key.SetCode(code);
            entries.push_back(std::move(entry));
        }
    }
    StockEntry* Find(const StockKey& key) const {
        for (const auto& entry : entries)
            if (entry->key == key) return entry.get();
        return nullptr;
    }
    // Entries sit on the heap, so their addresses hold while the vector grows and the tests can
    // compare pointers.
    std::vector<std::unique_ptr<StockEntry>> entries;
};

// An alert on one formula with two stocks. The alert gets raw pointers to the entries, so the
// Stocks object must outlive it; the item is released to the alert.
std::unique_ptr<AlarmCondition> SingleAlert(const Stocks& stocks) {
    auto alert = std::make_unique<AlarmCondition>();
    alert->name = "阳线系统";
    alert->flags = 0x400E;
    alert->soundFile = "ding.wav";
    alert->stocks.Add(stocks.entries[0].get());
    alert->stocks.Add(stocks.entries[1].get());
    auto item = std::make_unique<UnionItem>();
    item->m_formulaName = "阳线";
    item->m_formulaKind = 2;
    item->m_comparison = 8;
    alert->SetSingle(item.release());
    return alert;
}

// An alert on a condition with one group of one item. Each part is released to the one above it:
// item to group, group to condition, condition to alert.
std::unique_ptr<AlarmCondition> CombinationAlert(const Stocks& stocks) {
    auto alert = std::make_unique<AlarmCondition>();
    alert->name = "组合";
    alert->blockName = "我的板块";
    alert->flags = 0x0001 | 0x4000;
    alert->kind = kAlarmCombination;
    alert->stocks.Add(stocks.entries[2].get());
    auto condition = std::make_unique<UnionCondition>();
    condition->m_name = "双条件";
    auto group = std::make_unique<UnionGroup>();
    group->m_title = "向前0-0天之间,下列条件同时成立";
    auto item = std::make_unique<UnionItem>();
    item->m_formulaName = "阳线";
    item->m_formulaKind = 2;
    group->AddItem(item.release());
    condition->AddGroup(group.release());
    alert->SetCombination(condition.release());
    return alert;
}

// The size is separate from the vector so that a test can present a file cut at any length without
// copying it.
std::vector<std::unique_ptr<AlarmCondition>> Parse(const std::vector<uint8_t>& bytes, const Stocks& stocks, size_t size) {
    std::vector<std::unique_ptr<AlarmCondition>> out;
    ParseAlarmConditionBytes(bytes.data(), size, [&](const StockKey& key) { return stocks.Find(key); }, out);
    return out;
}

TEST(AlarmConditionFile, BytesFollowTheLayoutAndReadBackEqual) {
    Stocks stocks;
    // The period is one global setting, not a field of the alert, yet it is written with each
    // alert. 17 is set here so that it can be recognised in the bytes below.
    SetAlarmPeriod(17);
    auto single = SingleAlert(stocks);
    auto combined = CombinationAlert(stocks);
    const std::vector<uint8_t> bytes = BuildAlarmConditionBytes({single.get(), combined.get()});
    Reader r{bytes};
    // The independent reader pins the order: alert count, then for each alert its name, block
    // name, flags, period, sound file, stock count, a code and type for each stock, kind, presence
    // mark and item.
    EXPECT_EQ(2, r.Value<int32_t>());
    EXPECT_EQ("阳线系统", r.Text());
    EXPECT_EQ("", r.Text());
    EXPECT_EQ(0x400E, r.Value<uint16_t>());
    EXPECT_EQ(17, r.Value<int32_t>());
    EXPECT_EQ("ding.wav", r.Text());
    EXPECT_EQ(2, r.Value<int32_t>());
    EXPECT_EQ("600000", r.Text());
    EXPECT_EQ(0x1101, r.Value<uint16_t>());
    EXPECT_EQ("000001", r.Text());
    EXPECT_EQ(0x1201, r.Value<uint16_t>());
    EXPECT_EQ(1, r.Value<int32_t>());  // kind
    EXPECT_EQ(1, r.Value<int32_t>());  // present
    EXPECT_EQ("阳线", r.Text());        // the item's own form begins with its name

    const auto back = Parse(bytes, stocks, bytes.size());
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(single->name, back[0]->name);
    EXPECT_EQ(0x400E, back[0]->flags);
    EXPECT_EQ(CString("ding.wav"), back[0]->soundFile);
    ASSERT_EQ(2, back[0]->stocks.GetSize());
    // The file holds the code and type. The entry itself comes from the lookup, so the very same
    // address is expected.
    EXPECT_EQ(stocks.entries[1].get(), back[0]->stocks.GetAt(1));
    // Of the two condition pointers only the one that fits the kind is set after reading; the
    // other stays null.
    ASSERT_NE(nullptr, back[0]->single);
    EXPECT_EQ(nullptr, back[0]->combination);
    EXPECT_EQ(CString("阳线"), back[0]->single->m_formulaName);
    EXPECT_EQ(8, back[0]->single->m_comparison);
    EXPECT_EQ(kAlarmCombination, back[1]->kind);
    EXPECT_EQ(CString("我的板块"), back[1]->blockName);
    ASSERT_NE(nullptr, back[1]->combination);
    EXPECT_EQ(nullptr, back[1]->single);
    EXPECT_EQ(CString("双条件"), back[1]->combination->m_name);
    ASSERT_EQ(1, back[1]->combination->GetGroupCount());
    EXPECT_EQ(stocks.entries[2].get(), back[1]->stocks.GetAt(0));
}

// A file written from the layout alone reads as the alert it describes.
TEST(AlarmConditionFile, AFileWrittenFromTheLayoutIsRead) {
    // Written without the library's own writer, so an error made alike in writing and reading
    // would still show here.
    std::vector<uint8_t> file;
    auto put = [&](const void* value, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(value);
        file.insert(file.end(), bytes, bytes + size);
    };
    // Stores the size in one byte, so it suits short texts only. The size counts bytes, not
    // characters.
    auto text = [&](const std::string& t) {
        file.push_back(static_cast<uint8_t>(t.size()));
        put(t.data(), t.size());
    };
    auto i32 = [&](int32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    Stocks stocks;
    i32(1);
    text("阳线系统");
    text("");
    u16(0x400E);
    i32(2);
    text("AlarmSound.wav");
    i32(3);
    for (const auto& entry : stocks.entries) {
        // The code is given with an explicit length of six, so the text does not depend on a
        // terminator in the key.
        text(std::string(entry->key.code, 6));
        u16(entry->key.type);
    }
    i32(1);
    i32(1);
    text("阳线");
    i32(2);
    u16(6);
    text("");
    file.push_back(8);
    text("");
    text("");
    const auto back = Parse(file, stocks, file.size());
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(3, back[0]->stocks.GetSize());
    ASSERT_NE(nullptr, back[0]->single);
    EXPECT_EQ(CString("阳线"), back[0]->single->m_formulaName);
    EXPECT_EQ(6, back[0]->single->m_period);
    // Reading the file replaced the global period with the 2 stored in its only alert.
    EXPECT_EQ(2, GetAlarmPeriod());
}

TEST(AlarmConditionFile, TheLastAlertsPeriodAppliesToAll) {
    Stocks stocks;
    auto first = SingleAlert(stocks);
    SetAlarmPeriod(7);
    std::vector<uint8_t> one = BuildAlarmConditionBytes({first.get()});
    SetAlarmPeriod(11);
    const std::vector<uint8_t> other = BuildAlarmConditionBytes({first.get()});
    // Two alerts: the first stored with 7, the second with 11.
    std::vector<uint8_t> both = one;
    // The second file's first four bytes are its own alert count and are skipped, so its alert
    // follows the first one directly.
    both.insert(both.end(), other.begin() + 4, other.end());
    // The count is a little-endian 32-bit value, so changing its lowest byte turns 1 into 2.
    both[0] = 2;
    // 5 appears in neither alert, so the 11 found afterwards must have come from the file.
    SetAlarmPeriod(5);
    EXPECT_EQ(2u, Parse(both, stocks, both.size()).size());
    EXPECT_EQ(11, GetAlarmPeriod());
    // A stored 0 would start passes back to back.
    SetAlarmPeriod(0);
    EXPECT_EQ(1, GetAlarmPeriod());
}

TEST(AlarmConditionFile, UnknownStocksAndFallbackEntriesAreDropped) {
    Stocks stocks;
    auto alert = SingleAlert(stocks);
    const std::vector<uint8_t> bytes = BuildAlarmConditionBytes({alert.get()});
    std::vector<std::unique_ptr<AlarmCondition>> out;
    // 600000 unknown (0); 000001 of Shenzhen answered with another key, as the fallback does.
    ParseAlarmConditionBytes(bytes.data(), bytes.size(),
                             [&](const StockKey& key) -> StockEntry* {
                                 // The first stored stock, 600000, gets no entry. The second,
                                 // 000001 of type 0x1201, gets the entry with the same code and
                                 // type 0x1101. Both must be dropped, because the reader also
                                 // compares the key of the entry it is given.
                                 if (key.code[0] == '6') return nullptr;
                                 return stocks.entries[2].get();
                             },
                             out);
    ASSERT_EQ(1u, out.size());
    // Losing every stock does not lose the alert: its name and the rest are still read.
    EXPECT_EQ(0, out[0]->stocks.GetSize());
    EXPECT_EQ(CString("阳线系统"), out[0]->name);
}

TEST(AlarmConditionFile, ACutFileKeepsTheAlertsBeforeTheCut) {
    Stocks stocks;
    auto single = SingleAlert(stocks);
    auto combined = CombinationAlert(stocks);
    // A file with the first alert alone is as long as the place where the second alert begins in
    // the full file, because both start with a count of the same size.
    const size_t endFirst = BuildAlarmConditionBytes({single.get()}).size();
    const std::vector<uint8_t> bytes = BuildAlarmConditionBytes({single.get(), combined.get()});
    for (size_t n = 0; n <= bytes.size(); ++n) {
        // A cut inside the first alert gives none, even one byte short of its end. From its end up
        // to one byte before the full length there is one, and only the whole file gives both.
        // Lengths 0 to 3 cut the count itself and give none.
        const size_t expected = n == bytes.size() ? 2 : n >= endFirst ? 1 : 0;
        EXPECT_EQ(expected, Parse(bytes, stocks, n).size()) << n;
    }
}

TEST(AlarmInfoFile, WithoutKeepingOnlyTheOptionsAreStored) {
    AlertHit hit;
    hit.text = "阳线系统";
    const std::vector<const AlertHit*> hits{&hit};
    // Bit 0 of the options decides whether hits are stored. 2 has it clear, so the file is just
    // the two option bytes, low byte first, although a hit was passed in.
    EXPECT_EQ((std::vector<uint8_t>{2, 0}), BuildAlarmInfoBytes(2, hits));
    uint16_t options = 0;
    std::vector<std::unique_ptr<AlertHit>> back;
    const std::vector<uint8_t> bytes = BuildAlarmInfoBytes(2, hits);
    // The two-byte file counts as complete: the read succeeds, gives the options back and leaves
    // the hit list empty.
    ASSERT_TRUE(ParseAlarmInfoBytes(bytes.data(), bytes.size(), options, back));
    EXPECT_EQ(2, options);
    EXPECT_TRUE(back.empty());
}

TEST(AlarmInfoFile, KeptHitsComeBackSeen) {
    AlertHit first, second;
    first.time = 12311459;
    first.stock.type = 0x1101;
    first.stock.SetCode("600000");
    first.description = "C>O";
    first.text = "阳线系统";
    first.alertIndex = 2;
    first.values = {1.5, -2.25};
    first.kind = 1;
    second.time = 1010930;
    second.stock.type = 0x1201;
    second.stock.SetCode("000001");
    second.kind = 3;
    // 3 has bit 0 set, so a hit count and the hits follow the options.
    const std::vector<uint8_t> bytes = BuildAlarmInfoBytes(3, {&first, &second});
    Reader r{bytes};
    EXPECT_EQ(3, r.Value<uint16_t>());
    EXPECT_EQ(2, r.Value<int32_t>());
    EXPECT_EQ(12311459, r.Value<int32_t>());
    EXPECT_EQ(0x1101, r.Value<uint16_t>());
    EXPECT_EQ("600000", r.Text());
    EXPECT_EQ("C>O", r.Text());
    EXPECT_EQ(2, r.Value<int32_t>());
    EXPECT_EQ("阳线系统", r.Text());
    // The number of values comes before the doubles, so a hit can carry a list of any length.
    EXPECT_EQ(2, r.Value<int32_t>());
    EXPECT_EQ(1.5, r.Value<double>());
    EXPECT_EQ(-2.25, r.Value<double>());
    EXPECT_EQ(0, r.Value<uint16_t>());  // written seen

    uint16_t options = 0;
    std::vector<std::unique_ptr<AlertHit>> back;
    ASSERT_TRUE(ParseAlarmInfoBytes(bytes.data(), bytes.size(), options, back));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(first.stock, back[0]->stock);
    EXPECT_EQ(first.values, back[0]->values);
    EXPECT_EQ(CString("阳线系统"), back[0]->text);
    // Bit 0 of the kind is cleared on writing and the other bits stay: 1 is stored as 0 and 3 as
    // 2.
    EXPECT_EQ(0, back[0]->kind & 1);
    EXPECT_EQ(2, back[1]->kind);
    // 1010930 has lost the leading zero of its month, and the formatting puts it back.
    EXPECT_EQ(CString("01-01 09:30"), AlertHit::FormatTime(back[1]->time));
}

// Random and mutated files of both kinds: never a crash, and what was decoded re-encodes to
// bytes that decode to the same.
TEST(AlarmFilesFuzz, RandomAndMutatedFilesDecodeSafely) {
    Stocks stocks;
    auto single = SingleAlert(stocks);
    auto combined = CombinationAlert(stocks);
    const std::vector<uint8_t> alerts = BuildAlarmConditionBytes({single.get(), combined.get()});
    AlertHit hit;
    hit.values = {1, 2, 3};
    const std::vector<uint8_t> hits = BuildAlarmInfoBytes(1, {&hit, &hit});
    // The fixed seed gives the same bytes in every run, so the round number shown on a failure is
    // enough to repeat it.
    std::mt19937 random(146);
    for (int round = 0; round < 3000; ++round) {
        const bool alertKind = (round & 1) == 0;
        std::vector<uint8_t> bytes = alertKind ? alerts : hits;
        // Every fifth round uses 0 to 199 random bytes. The others start from a valid file and
        // change a few bytes, which gets past the first counts and lengths and reaches the deeper
        // fields.
        if (round % 5 == 0) {
            bytes.resize(random() % 200);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        } else {
            // The bound is drawn again on each pass, so the number of changes varies. It is at
            // least 1, since the first comparison is 0 against 1 or more, and at most 6.
            for (int m = 0; m < 1 + static_cast<int>(random() % 6); ++m)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        if (alertKind) {
            const auto decoded = Parse(bytes, stocks, bytes.size());
            // Borrows the decoded alerts to write them again, so decoded must stay alive until the
            // bytes are built.
            std::vector<const AlarmCondition*> again;
            for (const auto& alert : decoded) again.push_back(alert.get());
            const std::vector<uint8_t> encoded = BuildAlarmConditionBytes(again);
            const auto twice = Parse(encoded, stocks, encoded.size());
            ASSERT_EQ(decoded.size(), twice.size()) << round;
            for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i]->name, twice[i]->name);
        } else {
            uint16_t options = 0;
            std::vector<std::unique_ptr<AlertHit>> decoded;
            // The result is not checked, because a damaged file may be refused. What matters is
            // that whatever was decoded survives another write and read.
            ParseAlarmInfoBytes(bytes.data(), bytes.size(), options, decoded);
            std::vector<const AlertHit*> again;
            for (const auto& h : decoded) again.push_back(h.get());
            const std::vector<uint8_t> encoded = BuildAlarmInfoBytes(options, again);
            uint16_t options2 = 0;
            std::vector<std::unique_ptr<AlertHit>> twice;
            ParseAlarmInfoBytes(encoded.data(), encoded.size(), options2, twice);
            EXPECT_EQ(options, options2);
            // When damage has cleared bit 0 of the options, the writer stores no hits, so none are
            // expected back however many were decoded.
            ASSERT_EQ((options & 1) != 0 ? decoded.size() : 0u, twice.size()) << round;
        }
    }
}

// Making a task also changes its alert: kAlarmRunning is set when the task is enabled and cleared
// when it is not.
TEST(AlarmTask, IsMadeFromItsAlert) {
    Stocks stocks;
    auto alert = SingleAlert(stocks);
    SetAlarmPeriod(9);
    auto task = MakeAlarmTask(*alert, 20261230);
    ASSERT_NE(nullptr, task->condition);
    EXPECT_EQ(0x0010, task->condition->flags);
    // The task points at the alert's own item and not at a copy, so the item must live as long as
    // the task uses it.
    EXPECT_EQ(alert->single, task->condition->condition);
    EXPECT_EQ(20261230, task->condition->endDate);
    EXPECT_EQ(2, task->stocks.GetSize());
    EXPECT_EQ(1, task->enabled);
    EXPECT_EQ(0, task->firstGroup);
    EXPECT_EQ(1, task->endGroup);
    // The interval is the global alarm period set above; the alert has none of its own.
    EXPECT_EQ(9, task->interval);
    EXPECT_EQ(CString("ding.wav"), task->soundFile);
    EXPECT_NE(0, alert->flags & kAlarmRunning);
    // Starts with kAlarmRunning on and 0x4000 missing. The task is disabled, and the flag must be
    // off again afterwards.
    alert->flags = 0x000E | kAlarmRunning;
    EXPECT_EQ(0, MakeAlarmTask(*alert, 20261230)->enabled);
    EXPECT_EQ(0, alert->flags & kAlarmRunning);
}

TEST(CodeList, TakesTheShanghaiAndShenzhenStocksOfTheRule) {
    // Each case gives a type, a code and whether the pair belongs in the list. 000001 and 900901
    // show that a code of six digits is not enough: the same type 0x1101 takes 600000 and refuses
    // 900901.
    struct Case {
        MarketType type;
        const char* code;
        bool listed;
    } const cases[] = {
        {0x1101, "600000", true},  {0x1201, "000002", true},  {0x1206, "300001", true}, {0x1100, "000001", false},
        {0x110E, "600009", false}, {0x1109, "600010", false}, {0x1101, "900901", false}, {0x2001, "000005", false},
        {0x1002, "600011", true},
    };
    std::vector<AlarmStock> stocks;
    for (const Case& c : cases) {
        AlarmStock stock;
        stock.key.type = c.type;
        stock.key.SetCode(c.code);
        stock.afterCode = 'x';
        stocks.push_back(stock);
        EXPECT_EQ(c.listed, IsCodeListStock(stock.key)) << c.code << " " << c.type;
    }
    std::map<std::string, int32_t> codes;
    // Returns the records and fills codes, which maps each listed code to the index stored in its
    // record.
    const std::vector<uint8_t> bytes = BuildCodeListBytes(stocks, codes);
    std::vector<std::string> listed;
    for (const Case& c : cases)
        if (c.listed) listed.push_back(c.code);
    // A record is 11 bytes: a 4-byte index, six characters of code and the afterCode byte. The
    // four listed stocks make 44.
    ASSERT_EQ(listed.size() * 11, bytes.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        int32_t index = -1;
        std::memcpy(&index, bytes.data() + i * 11, 4);
        // The index counts listed stocks only: 600011 is the last of nine cases but gets index 3,
        // at offset 33.
        EXPECT_EQ(static_cast<int32_t>(i), index);
        EXPECT_EQ(listed[i], std::string(reinterpret_cast<const char*>(bytes.data() + i * 11 + 4), 6));
        EXPECT_EQ('x', bytes[i * 11 + 10]);
        EXPECT_EQ(static_cast<int32_t>(i), codes[listed[i]]);
    }
}

TEST(CodeList, TheLibrarysTablesAreReadWithoutChangingTheFiles) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "alarm146_initdat\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // A file of another version stays as it is; a good one is read.
    const std::string other = folder + "4352.int";
    // A hundred bytes of 7 make the leading number 0x07070707, which is not the 1000 of the good
    // file. The table must be left out and its file left at 100 bytes.
    std::vector<uint8_t> stale(100, 7);
    HANDLE file = ::CreateFileA(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, stale.data(), static_cast<DWORD>(stale.size()), &written, nullptr);
    ::CloseHandle(file);
    // Builds the smallest table with a stock: 6280 bytes of header and one record of 52. The
    // version is at the start of the header and the record count in its last four bytes. Within
    // the record the type is at 4, the code at 6, the name at 12 and the previous close at 44.
    std::vector<uint8_t> good(6280 + 52, 0);
    const int32_t version = 1000, count = 1;
    std::memcpy(good.data(), &version, 4);
    std::memcpy(good.data() + 6276, &count, 4);
    const MarketType type = 0x1101;
    std::memcpy(good.data() + 6280 + 4, &type, 2);
    std::memcpy(good.data() + 6280 + 6, "600000", 6);
    std::memcpy(good.data() + 6280 + 12, "演示银行", 8);
    const int32_t close = 10500;
    std::memcpy(good.data() + 6280 + 44, &close, 4);
    // 4353 is 0x1101, the type of the stock inside, and the 4352 of the other file is 0x1100.
    const std::string shanghai = folder + "4353.int";
    file = ::CreateFileA(shanghai.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::WriteFile(file, good.data(), static_cast<DWORD>(good.size()), &written, nullptr);
    ::CloseHandle(file);
    const std::vector<AlarmStock> stocks = ReadAlarmStockTables(folder.c_str());
    ASSERT_EQ(1u, stocks.size());
    EXPECT_EQ(CString("演示银行"), stocks[0].name);
    // The close is passed on as the stored integer, without scaling.
    EXPECT_EQ(10500, stocks[0].previousClose);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExA(other.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(100u, data.nFileSizeLow);
    ::DeleteFileA(other.c_str());
    ::DeleteFileA(shanghai.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

TEST(SlotPrices, TheCountAndTheSlotDecideThePrice) {
    ASSERT_EQ(1, SharedQuoteArea::Map("alarm146_test_area"));
    // The counts sit on the edges of each answer: 1 and 101 give a price, 0, 102 and 150 give
    // none, and 151 and -1 mean the end.
    struct Case {
        int32_t index;
        int32_t count;
        SlotPrice state;
        double price;
    } const cases[] = {
        {0, 0, SlotPrice::None, 0},     {1, 1, SlotPrice::Price, 10.5}, {2, 101, SlotPrice::Price, 10.5},
        {3, 102, SlotPrice::None, 0},   {4, 151, SlotPrice::End, 0},    {5, -1, SlotPrice::End, 0},
        {6, 150, SlotPrice::None, 0},
    };
    for (const Case& c : cases) {
        const int32_t slot = c.index * kSharedSlotSize;
        SharedQuoteArea::SetPosition(slot, 0);
        SharedQuoteArea::Write(&c.count, 4);
        // Limits the records written to 0 to 101, so the counts outside that range are stored in
        // the slot without records to match.
        const int32_t n = std::max(0, std::min(c.count, 101));
        // Records are 40 bytes each, and at least one is written, so a slot without a price holds
        // zeros after its count.
        std::vector<uint8_t> records(40 * static_cast<size_t>(n > 0 ? n : 1), 0);
        const int32_t price = 10500;
        // The price goes into the last record alone, at offset 16, and the others stay zero, so
        // reading any other record would give 0. For 101 records that is 40 * 100 + 16 = 4016
        // bytes after the count. 10500 is read back as 10.5, in thousandths.
        if (n > 0) std::memcpy(records.data() + 40 * (n - 1) + 16, &price, 4);
        SharedQuoteArea::Write(records.data(), static_cast<int32_t>(records.size()));
        // Starts at -1 to prove that the function also sets the price to 0 when there is none.
        double got = -1;
        EXPECT_EQ(c.state, ReadSlotPrice(c.index, got)) << c.count;
        EXPECT_DOUBLE_EQ(c.price, got) << c.count;
    }
    // A slot that would end past the data area gives no price (no wrap to the start).
    double got = -1;
    // Slot 1 still gives its price, so the refusals that follow come from the index and not from a
    // lost area.
    EXPECT_EQ(SlotPrice::Price, ReadSlotPrice(1, got));
    EXPECT_EQ(SlotPrice::None, ReadSlotPrice(5185, got));
    EXPECT_EQ(0, got);
    EXPECT_EQ(SlotPrice::None, ReadSlotPrice(-1, got));
    SharedQuoteArea::Close();
}

TEST(CombinationText, NumbersGroupsAndItems) {
    Stocks stocks;
    auto alert = CombinationAlert(stocks);
    const CString text = CombinationText(alert->combination);
    // Position 0 means the text must begin with the numbered group title. The item number 1.1 may
    // stand anywhere after it, and a null condition gives an empty text.
    EXPECT_EQ(0, text.Find("1.向前0-0天之间,下列条件同时成立\r\n"));
    EXPECT_GE(text.Find("1.1"), 0);
    EXPECT_EQ(CString(), CombinationText(nullptr));
}

}  // namespace
