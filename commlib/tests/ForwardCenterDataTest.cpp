// The data-forwarding centre's requests and texts over bytes and the library's market tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "commlib/ForwardCenterData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/InitAnswerBuilder.h"

namespace {

std::vector<uint8_t> TwoMarketAnswer(bool refuseMiddle)
{
    const std::vector<uint8_t> first =
        RecordBuilder(0x1100, "上海", 20240102, 7)
            .Category("上证A股", 0x1101, {{"600000", "浦发", 1000, 5}, {"600004", "白云", 2000, 6}})
            .Bytes();
    RecordBuilder middle(0x1300, "坏", 20240102);
    middle.Category("x", 0x1301, {{"1", "x", 1, 1}});
    if (refuseMiddle)
        middle.Head().type = 0;  // a record without a market word is refused by the loader
    const std::vector<uint8_t> third =
        RecordBuilder(0x1200, "深圳", 20240102, 9).Category("深证A股", 0x1201, {{"000001", "平安", 3000, 7}}).Bytes();
    return InitAnswer({first, middle.Bytes(), third});
}

class ForwardCenterData : public ::testing::Test {
protected:
    void SetUp() override { FreeAllMarkets(); }
    void TearDown() override { FreeAllMarkets(); }
};

TEST_F(ForwardCenterData, AnInitAnswerWithARefusedRecordAppliesTheOthers)
{
    const std::vector<uint8_t> answer = TwoMarketAnswer(true);
    EXPECT_EQ(ApplyForwardInitAnswer(answer.data(), answer.size()), 2);
    ASSERT_NE(GetMarketInfo(0x1100), nullptr);
    ASSERT_NE(GetMarketInfo(0x1200), nullptr);
    EXPECT_EQ(GetMarketInfo(0x1100)->GetStockCount(), 2);
    EXPECT_EQ(GetMarketInfo(0x1200)->GetStockCount(), 1);
}

TEST_F(ForwardCenterData, AnInitAnswerCutShortEndsTheWalkWithoutReadingPast)
{
    std::vector<uint8_t> answer = TwoMarketAnswer(false);
    PutValue<int16_t>(answer.data(), 16, 200);  // more records than were sent
    const std::vector<uint8_t> cut(answer.begin(), answer.end() - 10);
    EXPECT_EQ(ApplyForwardInitAnswer(cut.data(), cut.size()), 2) << "the whole first two, not the cut third";
}

TEST_F(ForwardCenterData, TheInitRequestNamesTheKnownMarketsOfItsGroupWithTheirCheckWords)
{
    const std::vector<uint8_t> answer = TwoMarketAnswer(false);
    ASSERT_EQ(ApplyForwardInitAnswer(answer.data(), answer.size()), 3);
    const std::vector<uint8_t> hk =
        InitAnswer({RecordBuilder(0x2100, "香港", 20240102, 11).Category("主板", 0x2101, {{"00001", "长和", 1, 1}}).Bytes()});
    ASSERT_EQ(ApplyForwardInitAnswer(hk.data(), hk.size()), 1);
    CreatePlaceholderMarkets();  // 0x1400 and 0xF000 are never named

    const std::vector<uint8_t> request = BuildForwardInitRequest(258);
    ASSERT_EQ(request.size(), 36u + 8u * 4u) << "four known markets of every group";
    EXPECT_EQ(ValueAt<uint16_t>(request.data(), 0), 0x0101);
    EXPECT_EQ(request[2], 0);
    EXPECT_EQ(ValueAt<uint16_t>(request.data(), 16), 6);
    ASSERT_EQ(ValueAt<uint16_t>(request.data(), 20), 3) << "the three of group 0x1000";
    EXPECT_EQ(ValueAt<uint16_t>(request.data(), 22), 0);
    std::vector<std::pair<uint16_t, int32_t>> entries;
    for (size_t at = 24; at < 24 + 3 * 8; at += 8) {
        EXPECT_EQ(ValueAt<uint16_t>(request.data(), at + 2), 0);
        entries.emplace_back(ValueAt<uint16_t>(request.data(), at), ValueAt<int32_t>(request.data(), at + 4));
    }
    std::sort(entries.begin(), entries.end());
    const std::vector<std::pair<uint16_t, int32_t>> expected = {{0x1100, 7}, {0x1200, 9}, {0x1300, 0x1234}};
    EXPECT_EQ(entries, expected);
    for (size_t at = 48; at < request.size(); ++at)
        EXPECT_EQ(request[at], 0) << "byte " << at << " behind the entries";
}

// A real-time answer of the given records: key, then the record's bytes as a pattern.
std::vector<uint8_t> RealtimeAnswer(const std::vector<std::pair<MarketType, size_t>>& records)
{
    std::vector<uint8_t> answer(20, 0);
    PutValue<uint16_t>(answer.data(), 0, 0x0201);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(records.size()));
    int value = 100;
    for (const auto& [word, length] : records) {
        std::vector<uint8_t> record(length, 0);
        StockKey key{};
        key.type = word;
        key.SetCode(word == 0x1101 ? "600000" : "IF2401");
        std::memcpy(record.data(), &key, sizeof key);
        for (size_t at = 12; at + 4 <= length; at += 4)
            PutValue<int32_t>(record.data(), at, value++);
        answer.insert(answer.end(), record.begin(), record.end());
    }
    return answer;
}

TEST_F(ForwardCenterData, RealtimeTextCarriesTheIntegersOfTheMarketGroupOnly)
{
    // A Shanghai share is 192 + 112 bytes; a futures contract 192 + 104.
    const std::vector<uint8_t> answer = RealtimeAnswer({{0x1101, 304}, {0x4101, 296}});
    std::string text;
    ASSERT_TRUE(BuildRealtimeText(answer.data(), answer.size(), text));
    // The pattern: the first record's int32 at offset k holds 100 + (k - 12) / 4; the second
    // record's values go on from there.
    const int second = 100 + (304 - 12) / 4;
    std::string expected = "4353,600000,16641,IF2401,";
    for (size_t at = 192; at <= 236; at += 4)
        expected += std::to_string(second + static_cast<int>((at - 12) / 4)) + ",";
    const size_t tail[] = {12, 24, 28, 20, 16};
    for (size_t i = 0; i < 5; ++i)
        expected += std::to_string(second + static_cast<int>((tail[i] - 12) / 4)) + (i < 4 ? "," : ";");
    EXPECT_EQ(text, expected);
}

TEST_F(ForwardCenterData, RealtimeWalkEndsAtARecordOfUnknownLengthOrOneCutShort)
{
    struct Case {
        const char* what;
        std::vector<std::pair<MarketType, size_t>> records;
        size_t cut;
        std::string expected;
    } cases[] = {
        {"a record of a group without a part, and none in the head", {{0x1101, 304}, {0x9101, 304}}, 0,
         "4353,600000,"},
        {"the second record cut short", {{0x1101, 304}, {0x1101, 304}}, 10, "4353,600000,"},
        {"no room for the first head", {{0x1101, 304}}, 200, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> answer = RealtimeAnswer(c.records);
        PutValue<uint16_t>(answer.data(), 8, 0);  // the head's key names no market
        answer.resize(answer.size() - c.cut);
        std::string text;
        EXPECT_TRUE(BuildRealtimeText(answer.data(), answer.size(), text)) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
    }
    std::vector<uint8_t> empty = RealtimeAnswer({});
    std::string text;
    EXPECT_FALSE(BuildRealtimeText(empty.data(), empty.size(), text)) << "no records: the error status";
}

std::vector<uint8_t> Selection(int selector, MarketType word, std::vector<MarketType> words = {})
{
    std::vector<uint8_t> s(74, 0);
    PutValue<int32_t>(s.data(), 4, selector);
    PutValue<uint16_t>(s.data(), 8, word);
    for (size_t i = 0; i < words.size(); ++i)
        PutValue<uint16_t>(s.data(), 48 + 2 * i, words[i]);
    return s;
}

std::string Codes(const std::vector<const StockEntry*>& stocks)
{
    std::string codes;
    for (const StockEntry* s : stocks)
        codes += std::string(s->GetCode()) + " ";
    return codes;
}

TEST_F(ForwardCenterData, StockSelectionsByWordVirtualCategoryAndList)
{
    const std::vector<uint8_t> answer = TwoMarketAnswer(false);
    ASSERT_EQ(ApplyForwardInitAnswer(answer.data(), answer.size()), 3);
    std::vector<std::string> statuses;
    auto status = [&](const CString& t) { statuses.push_back(std::string(t)); };
    auto collect = [&](const std::vector<uint8_t>& s) { return Codes(CollectForwardStocks(s.data(), s.size(), status)); };

    EXPECT_EQ(collect(Selection(0x100, 0x1141)), "600000 600004 000001 ") << "Shanghai's category 1, then Shenzhen's";
    EXPECT_EQ(collect(Selection(0x100, 0, {0x1201, 0x1101})), "000001 600000 600004 ");
    EXPECT_EQ(collect(Selection(0x000, 0x1201)), "000001 ");
    EXPECT_EQ(collect(Selection(0x200, 0x1101)), "");
    EXPECT_EQ(collect(Selection(0x300, 0x1101)), "");
    statuses.clear();
    EXPECT_EQ(collect(Selection(0x000, 0x6101)), "");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], "没有市场:24833,3");

    std::vector<const StockEntry*> shanghai = CollectForwardStocks(Selection(0, 0x1101).data(), 74, status);
    ASSERT_EQ(shanghai.size(), 2u);
    const std::string list = BuildCodeListText(shanghai);
    const std::string pinyin0(shanghai[0]->pinyin, strnlen(shanghai[0]->pinyin, 16));
    const std::string pinyin1(shanghai[1]->pinyin, strnlen(shanghai[1]->pinyin, 16));
    EXPECT_EQ(list, "4353,600000," + pinyin0 + ",1000,5;4353,600004," + pinyin1 + ",2000,6;");
}

TEST_F(ForwardCenterData, TheInformationFileRequestIsTheFourHundredTwentyByteForm)
{
    const std::vector<uint8_t> r = BuildInfoFileRequest("news.txt\0junk", 13, "LME\\", 42);
    ASSERT_EQ(r.size(), 420u);
    EXPECT_EQ(ValueAt<uint16_t>(r.data(), 0), 0x0503);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 4);
    EXPECT_EQ(ValueAt<uint32_t>(r.data(), 4), 42u);
    EXPECT_EQ(ValueAt<int16_t>(r.data(), 16), 50);
    EXPECT_EQ(ValueAt<int32_t>(r.data(), 24), 0);
    EXPECT_EQ(ValueAt<int32_t>(r.data(), 28), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 164), "news.txt");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 228), "LME\\news.txt");
    const std::string longName(300, 'n');
    const std::vector<uint8_t> cut = BuildInfoFileRequest(longName.c_str(), longName.size(), "", 1);
    EXPECT_EQ(strnlen(reinterpret_cast<const char*>(cut.data() + 164), 64), 63u);
    EXPECT_EQ(strnlen(reinterpret_cast<const char*>(cut.data() + 228), 192), 191u);
}

TEST_F(ForwardCenterData, InformationFileNamesStayOnePlainNameUnderTheFolder)
{
    struct Case {
        const char* title;
        const char* name;  // null: refused
    } cases[] = {
        {"a/b", "a"}, {"news.txt", "news.txt"}, {"x\\..\\y", "x"}, {"c:evil", "c"}, {"..\\x", nullptr},
        {"CON", nullptr}, {"/abs", nullptr}, {"", nullptr}, {"..", nullptr},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> answer(420 + 5, 0);
        std::memcpy(answer.data() + 160, c.title, std::strlen(c.title));
        PutValue<int32_t>(answer.data(), 416, 5);
        CString name;
        const uint8_t* data = nullptr;
        size_t size = 0;
        const bool ok = ReadInfoFileAnswer(answer.data(), answer.size(), name, data, size);
        EXPECT_EQ(ok, c.name != nullptr) << c.title;
        if (ok && c.name) {
            EXPECT_STREQ(name, c.name) << c.title;
            EXPECT_EQ(size, 5u);
            EXPECT_EQ(data, answer.data() + 420);
        }
    }
    std::vector<uint8_t> longer(430, 0);
    std::memcpy(longer.data() + 160, "f", 1);
    PutValue<int32_t>(longer.data(), 416, 11);
    CString name;
    const uint8_t* data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(ReadInfoFileAnswer(longer.data(), longer.size(), name, data, size)) << "data past the answer";
}

// Damaged answers through every reader, each placed against a no-access page.
TEST_F(ForwardCenterData, SeededDamageStaysInsideTheAnswers)
{
    const std::vector<uint8_t> init = TwoMarketAnswer(false);
    const std::vector<uint8_t> realtime = RealtimeAnswer({{0x1101, 304}, {0x4101, 296}, {0x8101, 216}});
    GuardedBuffer guard;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3000; ++round) {
        for (const std::vector<uint8_t>* source : {&init, &realtime}) {
            std::vector<uint8_t> bytes(*source);
            bytes.resize(next() % (bytes.size() + 1));
            for (int flips = next() % 8; flips > 0 && !bytes.empty(); --flips)
                bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
            const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
            std::string text;
            if (source == &init)
                ApplyForwardInitAnswer(placed, bytes.size());
            else
                BuildRealtimeText(placed, bytes.size(), text);
            CString name;
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (ReadInfoFileAnswer(placed, bytes.size(), name, data, size))
                EXPECT_LE(data + size, placed + bytes.size());
        }
    }
    FreeAllMarkets();
}

}  // namespace
