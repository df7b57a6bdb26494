/*
 * Checks the bytes of download requests, the parsing of answers, and the merging and filing of the
 * data they carry. Small builders lay packets out field by field at fixed offsets, so the expected
 * layout is written here independently of the code under test. Bar data is made of 40-byte records
 * tagged old or new, which lets a merge result show where each record came from. Tests that touch
 * the disk work in a temporary folder, and some make file steps fail on purpose. The last test
 * feeds thousands of damaged answers through parsing and filing with a fixed random seed.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/FileWriteAside.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/settings/DownloadAnswer.h"
#include "tickdesk/settings/DownloadRequest.h"
#include "tickdesk/settings/DownloadedBars.h"

namespace {

using Bytes = std::vector<uint8_t>;

// These four copy with memcpy because many packet fields, such as the 32-bit ones at 22 and 42,
// are not aligned. Values are in the machine's own byte order. Nothing checks the range, so the
// caller must make sure the field lies inside the buffer.
uint16_t U16(const Bytes& b, size_t at) { uint16_t v; std::memcpy(&v, b.data() + at, 2); return v; }
uint32_t U32(const Bytes& b, size_t at) { uint32_t v; std::memcpy(&v, b.data() + at, 4); return v; }
void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The key is cleared before its fields are set, because the tests compare or copy all eight of its
// bytes and not only the type and code.
StockKey Key(MarketType type, const char* code)
{
    StockKey key;
    key.Clear();
    key.type = type;
    key.SetCode(code);
    return key;
}

// Records whose first field is the key and whose second tells old (1) from new (2).
Bytes Records(const std::vector<uint32_t>& keys, int32_t tag)
{
    // Each record is 40 bytes. Bytes 8 to 38 stay zero and byte 39 holds the record's index in its
    // batch, so records also differ at their far end.
    Bytes out(keys.size() * 40, 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        std::memcpy(out.data() + 40 * i, &keys[i], 4);
        std::memcpy(out.data() + 40 * i + 4, &tag, 4);
        out[40 * i + 39] = static_cast<uint8_t>(i);
    }
    return out;
}

// Turns records back into key and tag pairs. A tail shorter than 40 bytes is left out, so size
// errors must be checked separately.
std::vector<std::pair<uint32_t, int32_t>> Keys(const Bytes& data)
{
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (size_t at = 0; at + 40 <= data.size(); at += 40) {
        uint32_t k; int32_t t;
        std::memcpy(&k, data.data() + at, 4);
        std::memcpy(&t, data.data() + at + 4, 4);
        out.emplace_back(k, t);
    }
    return out;
}

// Built from a range and not from a C string, so zero bytes inside the data are kept.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(DownloadRequest, BytesOfEachRequest)
{
    const Bytes list = BuildListRequest(0x1234);
    // A request without keys takes 62 bytes, and each key adds 8. The one below with two keys is
    // therefore 62 + 16 = 78 bytes long.
    ASSERT_EQ(list.size(), 62u);
    EXPECT_EQ(U16(list, 0), 0x0403);
    EXPECT_EQ(U32(list, 4), 0x1234u);
    EXPECT_EQ(U16(list, 16), 5);
    EXPECT_EQ(U16(list, 20), 128);
    EXPECT_EQ(U32(list, 42), 0u);

    DownloadRequestFields fields;
    fields.requester = 7;
    const DownloadOperation* daily = FindDownloadOperation(104);
    ASSERT_NE(daily, nullptr);
    fields.operation = daily->operation;
    fields.kind = daily->kind;
    const StockKey market = Key(0x1100, "");
    const StockKey single = Key(0x1200, "000001");
    const Bytes request = BuildDownloadRequest(fields, {market, single});
    ASSERT_EQ(request.size(), 78u);
    EXPECT_EQ(U16(request, 16), 7);
    EXPECT_EQ(U16(request, 20), 1);
    EXPECT_EQ(U32(request, 22), 16u);
    // The test sets neither of these two fields, so what it sees here are the defaults of
    // DownloadRequestFields.
    EXPECT_EQ(U32(request, 26), 0xFFFFFFFFu);
    EXPECT_EQ(U32(request, 30), 0xFFFFFFFFu);
    EXPECT_EQ(request[38], 3);
    // The key count stands at 42 and the keys follow from 46, 8 bytes apart, so the second starts
    // at 54 and the bytes after the keys at 62.
    EXPECT_EQ(U32(request, 42), 2u);
    EXPECT_EQ(0, std::memcmp(request.data() + 46, &market, 8));
    EXPECT_EQ(0, std::memcmp(request.data() + 54, &single, 8));
    EXPECT_EQ(U16(request, 62), 0);

    fields.skipToday = false;
    fields.wantTicks = true;
    // Byte 38 combines the two flags: it was 3 with the defaults and falls to 0 with skipToday off
    // and wantTicks on.
    EXPECT_EQ(BuildDownloadRequest(fields, {single})[38], 0);
}

TEST(DownloadRequest, DatesByKind)
{
    // For other than daily kinds the date packs years since 1990, month, day and a four-digit
    // time. 2009-03-02 gives 19, 03, 02 and 0000, so 1903020000. The last argument turns the time
    // into 2400, the end of the day. Daily kinds use plain year, month and day, and the 2400 does
    // not appear.
    EXPECT_EQ(DownloadDate(2009, 3, 2, false, false), 1903020000u);
    EXPECT_EQ(DownloadDate(2009, 3, 5, false, true), 1903052400u);
    EXPECT_EQ(DownloadDate(2009, 3, 5, true, true), 20090305u);
    EXPECT_TRUE(IsDailyDownloadCode(104));
    EXPECT_TRUE(IsDailyDownloadCode(107));
    EXPECT_FALSE(IsDailyDownloadCode(105));
    EXPECT_EQ(ListedDownloadCodes(false), (std::vector<int>{102, 103, 104}));
    // The zeros in the longer list name no operation: looking one up gives null, so code that
    // walks this list has to allow for that.
    EXPECT_EQ(ListedDownloadCodes(true), (std::vector<int>{100, 102, 103, 104, 101, 0, 105, 106, 107, 0, 111}));
    EXPECT_EQ(FindDownloadOperation(0), nullptr);
    EXPECT_EQ(FindDownloadOperation(106)->operation, 16);
}

TEST(DownloadRequest, ModifyRequestCarriesTheBars)
{
    BarRecord bars[2] = {};
    bars[0].date = 20240102;
    bars[1].date = 20240103;
    const StockKey key = Key(0x1100, "600000");
    const Bytes request = BuildModifyRequest(111, 9, key, bars, 2);
    // The bars start at 308 and take 2 * 40 = 80 bytes, up to 388; 17 more bytes follow, the last
    // of them zero.
    ASSERT_EQ(request.size(), 405u);
    EXPECT_EQ(U16(request, 0), 0x0403);
    EXPECT_EQ(U32(request, 4), 9u);
    EXPECT_EQ(U16(request, 16), 298);
    EXPECT_EQ(U16(request, 20), 2);
    EXPECT_EQ(U32(request, 22), 16u);
    EXPECT_EQ(0, std::memcmp(request.data() + 46, &key, 8));
    // This is the length of the bars in bytes, not their number.
    EXPECT_EQ(U32(request, 304), 80u);
    EXPECT_EQ(0, std::memcmp(request.data() + 308, bars, 80));
    EXPECT_EQ(request.back(), 0);
    // The operation code decides the value at 22: 109 gives 192 where 111 gave 16.
    EXPECT_EQ(U32(BuildModifyRequest(109, 9, key, bars, 1), 22), 192u);
    // 104 is a download code and not a modify code, so no request is built and the result is
    // empty.
    EXPECT_TRUE(BuildModifyRequest(104, 9, key, bars, 2).empty());
}

// Where a key is in both inputs the new record wins. Old 1, 2, 3, 5, 6 merged with new 3, 4 gives
// 1 to 6, with 3 and 4 tagged new.
TEST(MergeBarRecords, Cases)
{
    struct Case {
        std::vector<uint32_t> old, fresh;
        std::vector<std::pair<uint32_t, int32_t>> want;
    };
    const Case cases[] = {
        {{1, 2, 3, 5, 6}, {3, 4}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 1}}},
        {{5, 6}, {1, 2}, {{1, 2}, {2, 2}, {5, 1}, {6, 1}}},
        {{1, 2}, {5, 6}, {{1, 1}, {2, 1}, {5, 2}, {6, 2}}},
        {{}, {3}, {{3, 2}}},
        // An old file out of order loses nothing outside the new range and doubles nothing.
        {{6, 1, 9, 2}, {3, 4}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {6, 1}, {9, 1}}},
    };
    for (const Case& c : cases) {
        const Bytes old = Records(c.old, 1), fresh = Records(c.fresh, 2);
        Bytes out;
        // The old data may be empty, as in the fourth case, where data() may well be null with a
        // size of zero.
        ASSERT_TRUE(MergeBarRecords(old.data(), old.size(), fresh.data(), fresh.size(), &out));
        auto got = Keys(out);
        // Only the out-of-order case has four old records. Its output order is not part of the
        // rule, so it is sorted before the comparison.
        if (c.old.size() == 4) std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.want);
    }
    // Here the new run lies well inside the old data, so records on both sides of it must survive
    // with their old tag.
    std::vector<uint32_t> twenty, inner{8, 9, 10, 11, 12};
    for (uint32_t k = 1; k <= 20; ++k) twenty.push_back(k);
    const Bytes old = Records(twenty, 1), fresh = Records(inner, 2);
    Bytes out;
    ASSERT_TRUE(MergeBarRecords(old.data(), old.size(), fresh.data(), fresh.size(), &out));
    const auto got = Keys(out);
    ASSERT_EQ(got.size(), 20u);
    for (uint32_t k = 1; k <= 20; ++k) {
        EXPECT_EQ(got[k - 1].first, k);
        EXPECT_EQ(got[k - 1].second, (k >= 8 && k <= 12) ? 2 : 1);
    }
    const Bytes backwards = Records({4, 3}, 2);
    // A marker value: a refused merge must leave the caller's output as it was, not empty or half
    // filled.
    Bytes untouched{1};
    EXPECT_FALSE(MergeBarRecords(old.data(), old.size(), backwards.data(), backwards.size(), &untouched));
    EXPECT_EQ(untouched, Bytes{1});
}

// Runs the file versions of merge and write against real files in a temporary folder.
class BarFileTest : public ::testing::Test {
protected:
    // The failure hook is static and would outlast the test, so it is cleared here even when an
    // ASSERT leaves the test early.
    void TearDown() override { FileWriteAside::SetFailureHook(nullptr); }
    Bytes Read(const std::string& path) const
    {
        const std::string text = MarketTempFolder::ReadBytes(path);
        return Bytes(text.begin(), text.end());
    }
    void Write(const std::string& path, const Bytes& data) const { MarketTempFolder::WriteBytes(path, Text(data)); }
    MarketTempFolder m_folder;
};

TEST_F(BarFileTest, MergeKeepsTheOldFileWhenItCannotMerge)
{
    const std::string path = m_folder.File("600000");
    const Bytes old = Records({1, 2, 3}, 1);
    Write(path, old);
    // New keys must rise; 5 followed by 4 is refused before the old file is changed.
    const Bytes backwards = Records({5, 4}, 2);
    EXPECT_FALSE(MergeBarFile(path.c_str(), backwards.data(), backwards.size()));
    EXPECT_EQ(Read(path), old);

    // A ragged old file is replaced by the new data.
    Write(path, Bytes(41, 7));
    // 41 bytes is one more than a single 40-byte record, so the old content cannot be read as
    // whole records.
    const Bytes fresh = Records({4, 5}, 2);
    ASSERT_TRUE(MergeBarFile(path.c_str(), fresh.data(), fresh.size()));
    EXPECT_EQ(Read(path), fresh);
    // A missing file is made from the data.
    const std::string missing = m_folder.File("600001");
    ASSERT_TRUE(MergeBarFile(missing.c_str(), fresh.data(), fresh.size()));
    EXPECT_EQ(Read(missing), fresh);
}

TEST_F(BarFileTest, FailureAtEveryStepKeepsTheOldFile)
{
    const std::string path = m_folder.File("600000");
    const Bytes old = Records({1, 2, 3, 5}, 1);
    const Bytes fresh = Records({3, 4}, 2);
    // The result of the in-memory merge serves as the expected file content, which ties the two
    // functions together.
    Bytes expected;
    ASSERT_TRUE(MergeBarRecords(old.data(), old.size(), fresh.data(), fresh.size(), &expected));
    // Each round makes one numbered file step fail, starting at 0. Once failAt lies past the last
    // step the merge succeeds and the loop ends. The limit of 100 stops the test if that never
    // happens.
    for (int failAt = 0;; ++failAt) {
        ASSERT_LT(failAt, 100);
        Write(path, old);
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        const bool merged = MergeBarFile(path.c_str(), fresh.data(), fresh.size());
        // Cleared right after the call, so that the hook affects the function under test and
        // nothing later.
        FileWriteAside::SetFailureHook(nullptr);
        if (merged) {
            EXPECT_EQ(Read(path), expected);
            break;
        }
        EXPECT_EQ(Read(path), old) << "step " << failAt;
        Write(path, old);
        FileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        // This runs only for steps at which the merge failed, so it also requires a plain write to
        // fail at each of those step numbers.
        EXPECT_FALSE(WriteBarFile(path.c_str(), fresh.data(), fresh.size()));
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(Read(path), old) << "write, step " << failAt;
    }
}

TEST(DownloadedBars, TrendRecordsAndByteOrder)
{
    Bytes record(210, 0);
    // Every byte holds its own offset, so a block copied from the wrong place shows up in the
    // comparison.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
    Put16(record, 168, 2);
    Bytes out;
    ASSERT_TRUE(WriteTrendRecords(record.data(), record.size(), true, &out));
    // With the flag set, bytes 120 to 167 are dropped: 120 bytes, the 2-byte count from 168 and
    // the 40 bytes after it make 162. Without the flag the record is copied whole.
    ASSERT_EQ(out.size(), 162u);
    EXPECT_EQ(0, std::memcmp(out.data(), record.data(), 120));
    EXPECT_EQ(U16(out, 120), 2);
    EXPECT_EQ(0, std::memcmp(out.data() + 122, record.data() + 170, 40));
    ASSERT_TRUE(WriteTrendRecords(record.data(), record.size(), false, &out));
    EXPECT_EQ(out, record);
    // One byte short of the full record is enough for a refusal.
    EXPECT_FALSE(WriteTrendRecords(record.data(), 209, true, &out));

    Bytes bar(40);
    for (size_t i = 0; i < 40; ++i) bar[i] = static_cast<uint8_t>(i);
    Bytes swapped = bar;
    SwapBarByteOrder(swapped.data(), swapped.size());
    // Only the first eight 4-byte fields are reversed; the last 8 bytes of a bar keep their order.
    for (size_t field = 0; field < 8; ++field)
        for (size_t b = 0; b < 4; ++b) EXPECT_EQ(swapped[4 * field + b], bar[4 * field + 3 - b]);
    EXPECT_EQ(0, std::memcmp(swapped.data() + 32, bar.data() + 32, 8));
}

// Builds an answer with a 26-byte header: key at 8, sub at 16, kind at 18 and data length at 22.
// The length is always right here, so tests that need a false one overwrite it afterwards.
Bytes BarAnswer(uint16_t sub, const StockKey& key, uint16_t kind, const Bytes& data)
{
    Bytes out(26 + data.size(), 0);
    Put16(out, 0, 0x0403);
    Put32(out, 4, 5);
    std::memcpy(out.data() + 8, &key, 8);
    Put16(out, 16, sub);
    Put16(out, 18, kind);
    Put32(out, 22, static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), out.begin() + 26);
    return out;
}

// The name has a fixed field of 256 bytes from 26, so the data starts at 282. The unused part of
// the field stays zero and ends the name.
Bytes FileAnswer(const std::string& name, size_t nameBytes, const Bytes& data)
{
    Bytes out(282 + data.size(), 0);
    Put16(out, 0, 0x0403);
    Put16(out, 16, 4);
    Put32(out, 22, static_cast<uint32_t>(data.size()));
    std::memcpy(out.data() + 26, name.data(), std::min(nameBytes, name.size()));
    // A length of 256 asks for a name field filled to its last byte with no closing zero, whatever
    // name was passed.
    if (nameBytes == 256) std::memset(out.data() + 26, 'a', 256);
    std::copy(data.begin(), data.end(), out.begin() + 282);
    return out;
}

// The stated count is separate from the number of entries really present, so a test can make the
// two disagree.
Bytes MarketAnswer(uint32_t count, size_t entries)
{
    Bytes out(26 + 66 * entries, 0);
    Put16(out, 0, 0x0403);
    Put16(out, 16, 128);
    Put32(out, 22, count);
    for (size_t i = 0; i < entries; ++i) {
        Put16(out, 26 + 66 * i, static_cast<uint16_t>(0x1100 + 0x100 * i));
        // An entry is a 2-byte market followed by its name. The four bytes copied are the whole
        // text, as these two characters take two bytes each in the code page the test relies on.
        std::memcpy(out.data() + 28 + 66 * i, "上证", 4);
    }
    return out;
}

// Feeds packets through parsing and filing together. Both target folders lie under the temporary
// one, so a single check of the path's start covers either of them.
class AnswerFilingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_filing.dataFolder = m_folder.Path().c_str();
        m_filing.realTimeFolder = (m_folder.Path() + "rt\\").c_str();
        CreateDirectoryA(m_filing.realTimeFolder, nullptr);
    }
    // Returns true only if the packet was parsed and its content filed.
    bool Feed(const Bytes& packet, CString* path)
    {
        DownloadAnswer answer;
        CString reason;
        if (!ParseDownloadAnswer(packet.data(), packet.size(), &answer, &reason)) return false;
        // Other kinds, such as a market list, carry nothing to file and count as false here.
        if (answer.kind != kAnswerBars && answer.kind != kAnswerMergeBars && answer.kind != kAnswerFile) return false;
        return FileDownloadAnswer(answer, m_filing, path, &reason);
    }
    MarketTempFolder m_folder;
    DownloadFiling m_filing;
};

TEST_F(AnswerFilingTest, BarsAndFilesLandInTheirFolders)
{
    const Bytes bars = Records({20240102, 20240103}, 1);
    CString path;
    ASSERT_TRUE(Feed(BarAnswer(1, Key(0x1100, "600000"), 16, bars), &path));
    // Finding the folder at position 0 means that the path starts with it, not merely that it
    // contains it.
    EXPECT_EQ(std::string(path.GetString()).find(m_folder.Path()), 0u);
    EXPECT_EQ(Text(bars), MarketTempFolder::ReadBytes(path.GetString()));

    const Bytes data{1, 2, 3};
    ASSERT_TRUE(Feed(FileAnswer("real.1100", 9, data), &path));
    EXPECT_EQ(std::string(path.GetString()), m_folder.Path() + "rt\\real.1100");
    // These names would leave the folder, name a drive, reach into a subfolder or open a device,
    // and each must be refused.
    for (const char* bad : {"..\\x", "C:\\x", "a/b", "CON", "..", ""}) {
        EXPECT_FALSE(Feed(FileAnswer(bad, std::strlen(bad), data), &path)) << bad;
    }
    // The code in the key becomes part of the path too, so it has to pass the same kind of check
    // as a file name.
    EXPECT_FALSE(Feed(BarAnswer(1, Key(0x1100, "..\\..\\"), 16, bars), &path));
    // 41 bytes are not a whole number of 40-byte records.
    EXPECT_FALSE(Feed(BarAnswer(1, Key(0x1100, "600000"), 16, Bytes(41, 0)), &path));
}

TEST(DownloadAnswerParse, BoundsAndMarkets)
{
    DownloadAnswer answer;
    CString reason;
    Bytes two = MarketAnswer(2, 2);
    ASSERT_TRUE(ParseDownloadAnswer(two.data(), two.size(), &answer, &reason));
    ASSERT_EQ(answer.markets.size(), 2u);
    EXPECT_EQ(answer.markets[1].first, 0x1200);
    EXPECT_STREQ(answer.markets[0].second, "上证");
    // Three markets are stated but only two are present, so the parser must check the count
    // against the packet's size.
    Bytes lying = MarketAnswer(3, 2);
    EXPECT_FALSE(ParseDownloadAnswer(lying.data(), lying.size(), &answer, &reason));
    Bytes none = MarketAnswer(0, 0);
    ASSERT_TRUE(ParseDownloadAnswer(none.data(), none.size(), &answer, &reason));
    // The same answer object has been used since the two-market packet, so this also shows that an
    // old list does not linger.
    EXPECT_TRUE(answer.markets.empty());

    // A notice has its text length at 16 and its text from 20. The text has no closing zero in the
    // packet, so the parser must end it by the length.
    Bytes notice(20 + 6, 0);
    Put16(notice, 0, 0x0104);
    Put32(notice, 16, 6);
    std::memcpy(notice.data() + 20, "abcdef", 6);
    ASSERT_TRUE(ParseDownloadAnswer(notice.data(), notice.size(), &answer, &reason));
    EXPECT_STREQ(answer.name, "abcdef");
    // With 6 bytes of text present, a stated length of 7 would run one byte past the packet.
    Put32(notice, 16, 7);
    EXPECT_FALSE(ParseDownloadAnswer(notice.data(), notice.size(), &answer, &reason));

    Bytes bars = BarAnswer(8, Key(0x1100, "600000"), 16, Records({1}, 1));
    // One 40-byte record is present, but the header now claims 80 bytes.
    Put32(bars, 22, 80);
    EXPECT_FALSE(ParseDownloadAnswer(bars.data(), bars.size(), &answer, &reason));
}

// Seeded random and mutated answers: nothing read past the packet (each is a copy of exactly
// its size), nothing written outside the test's folder.
TEST_F(AnswerFilingTest, MutatedAnswersStayInBounds)
{
    // The fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(165);
    const std::vector<Bytes> seeds = {
        BarAnswer(1, Key(0x1100, "600000"), 16, Records({1, 2}, 1)),
        BarAnswer(8, Key(0x1100, "600001"), 48, Records({3}, 1)),
        BarAnswer(1, Key(0x1100, "600002"), 772, Bytes(190, 0)),
        FileAnswer("x.dat", 5, Bytes(10, 1)),
        FileAnswer("", 256, Bytes(3, 1)),
        MarketAnswer(4, 4),
    };
    for (int round = 0; round < 4000; ++round) {
        Bytes packet = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            // The new length lies between zero and the present one, so this edit only shortens,
            // and an empty packet is possible.
            case 0: packet.resize(random() % (packet.size() + 1)); break;
            // Replaces the length or count at 22, which takes four bytes and so needs a packet of
            // at least 26.
            case 1: if (packet.size() >= 26) Put32(packet, 22, random()); break;
            case 2: if (!packet.empty()) packet[random() % packet.size()] = static_cast<uint8_t>(random()); break;
            case 3: if (packet.size() >= 168 + 2) Put16(packet, 168 + 26, static_cast<uint16_t>(random())); break;
            }
        }
        // Plain random bytes would hardly ever spell a harmful name, so about one round in seven
        // writes one. The name field ends at 282, hence the size check.
        if (random() % 7 == 0 && packet.size() >= 282) {
            static const char* names[] = {"..\\x", "C:\\x", "a/b", "CON", "nul.txt"};
            const char* name = names[random() % 5];
            std::memset(packet.data() + 26, 0, 256);
            std::memcpy(packet.data() + 26, name, std::strlen(name));
        }
        // A packet cut short by resize keeps its old storage, where reading past the end could go
        // unnoticed; a fresh copy does not bring those bytes along.
        Bytes exact(packet);
        exact.shrink_to_fit();
        CString path;
        // Refusing a packet is a fine outcome; only one that was filed must have a path that
        // starts with the test's folder.
        if (Feed(exact, &path)) ASSERT_EQ(std::string(path.GetString()).find(m_folder.Path()), 0u) << path.GetString();
    }
    const std::string parent = m_folder.Path() + "..\\";
    // "..\\x" would land here if joined to the data folder, and at the path checked next if joined
    // to the rt folder.
    EXPECT_FALSE(MarketTempFolder::Exists(parent + "x"));
    EXPECT_FALSE(MarketTempFolder::Exists(m_folder.Path() + "rt\\..\\x"));
}

}  // namespace
