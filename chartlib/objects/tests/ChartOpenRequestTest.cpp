// The chart request record and its page-file form.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "ArchiveBytes.h"

namespace {

// Checks that a request record written to an archive gives a fixed byte layout and reads back
// unchanged, and that short or random bytes do no harm. Sample fills a record, Store turns it into
// bytes, and Load reads bytes back, answering how many were consumed or -1 after an archive
// exception. The tests compare, cut or change the bytes between those two steps. The version
// passed to Serialize decides the form: 6 includes the market list, 0 leaves it out.
std::vector<uint8_t> Store(ChartOpenRequest& request, int version)
{
    return ArchiveBytes([&](CArchive& ar) { request.Serialize(ar, version); });
}

// Loads and answers the bytes consumed; -1 when the archive threw.
int Load(ChartOpenRequest& request, std::vector<uint8_t> bytes, int version, int* cause = nullptr)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    int used = -1;
    try {
        CArchive ar(&file, CArchive::load);
        request.Serialize(ar, version);
        // What the archive still holds tells how much the request took.
        UINT rest = 0, n;
        BYTE buffer[256];
        // Read answers 0 at the end instead of throwing, so draining the rest cannot be mistaken
        // for a failed load. With 73 bytes and a 49-byte record, rest ends at 24.
        while ((n = ar.Read(buffer, sizeof buffer)) > 0)
            rest += n;
        used = static_cast<int>(bytes.size() - rest);
        ar.Close();
    } catch (CArchiveException* e) {
        if (cause != nullptr)
            *cause = e->m_cause;
        // The exception is thrown by pointer, so the handler has to release it.
        e->Delete();
    }
    return used;
}

ChartOpenRequest Sample()
{
    ChartOpenRequest r;
    r.openType = 105;
    r.subType = 0x00030006;
    r.stock.type = 0x1101;
    r.stock.SetCode("600000");
    // Only two characters are copied; the terminator is already there because a new record is all
    // zero.
    std::memcpy(r.name, "ab", 2);
    for (int i = 0; i < 12; ++i)
        r.marketList[i] = static_cast<uint16_t>(i + 1);
    return r;
}

}  // namespace

TEST(ChartOpenRequestTest, ConstructedRequestIsSeventyTwoZeroBytes)
{
    alignas(8) unsigned char raw[sizeof(ChartOpenRequest)];
    // The non-zero filling exposes every byte the constructor leaves unset, padding included,
    // which matters because other tests compare whole records with memcmp.
    std::memset(raw, 0xAB, sizeof raw);
    auto* r = new (raw) ChartOpenRequest;
    for (unsigned char b : raw)
        ASSERT_EQ(b, 0);
    // Placement new took no memory, so the destructor is called by hand and nothing is deleted.
    r->~ChartOpenRequest();
    // The report tables' names are the same bytes.
    ChartOpenRequest q;
    q.flags = kScopeMarket;
    EXPECT_EQ(q.subType, kScopeMarket);
    q.key.type = 0x1200;
    EXPECT_EQ(q.stock.type, 0x1200);
}

TEST(ChartOpenRequestTest, ArchivesToSeventyThreeBytesAsListed)
{
    ChartOpenRequest r = Sample();
    // Little-endian fields: four bytes of openType, four of subType, two of the market type, then
    // a length byte and the six code characters, 17 in all.
    std::vector<uint8_t> expected = {105, 0, 0, 0, 0x06, 0, 0x03, 0, 0x01, 0x11, 6, '6', '0', '0', '0', '0', '0',
                                     'a', 'b'};
    // The name takes a fixed 32 bytes, zero-padded. With the twelve two-byte markets that makes 17
    // + 32 + 24 = 73, one more than in memory because of the code's length byte.
    expected.resize(17 + 32, 0);
    for (int i = 1; i <= 12; ++i) {
        expected.push_back(static_cast<uint8_t>(i));
        expected.push_back(0);
    }
    EXPECT_EQ(Store(r, 6), expected);
    ASSERT_EQ(expected.size(), 73u);

    ChartOpenRequest back;
    EXPECT_EQ(Load(back, expected, 6), 73);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);

    // Marker 0: the market list is not read.
    ChartOpenRequest old;
    old.marketList[0] = 99;
    // 73 less the 24 bytes of the market list; the preset 99 shows that the list is left alone,
    // not cleared.
    EXPECT_EQ(Load(old, expected, 0), 49);
    EXPECT_EQ(old.marketList[0], 99);
    EXPECT_EQ(old.openType, 105);
    EXPECT_EQ(old.stock.GetCode(), "600000");
}

TEST(ChartOpenRequestTest, ALongStoredCodeKeepsSixCharacters)
{
    ChartOpenRequest r = Sample();
    std::vector<uint8_t> bytes = Store(r, 6);
    // Code "600000" becomes "600000ABC".
    bytes[10] = 9;
    // Offset 17 is just behind the six digits (11 + 6). All nine characters must be consumed, 73 +
    // 3 = 76, or the name would start with 'A' instead of 'a'.
    bytes.insert(bytes.begin() + 17, {'A', 'B', 'C'});
    ChartOpenRequest back;
    EXPECT_EQ(Load(back, bytes, 6), 76);
    EXPECT_EQ(std::memcmp(back.stock.code, "600000", 6), 0);
    EXPECT_EQ(back.name[0], 'a');
}

TEST(ChartOpenRequestTest, ShortArchivesEndWithEndOfFileAndChangeNothing)
{
    ChartOpenRequest r = Sample();
    const std::vector<uint8_t> bytes = Store(r, 6);
    for (size_t n = 0; n < bytes.size(); ++n) {
        ChartOpenRequest back;
        // 7 is neither the constructed 0 nor the stored 105, so a partly applied load would show,
        // even when only a late field is cut off.
        back.openType = 7;
        int cause = -1;
        ASSERT_EQ(Load(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), 6, &cause), -1) << n;
        EXPECT_EQ(cause, CArchiveException::endOfFile) << n;
        EXPECT_EQ(back.openType, 7) << n;
    }
}

TEST(ChartOpenRequestTest, MutatedPageBytesNeverTrap)
{
    // The fixed seed repeats the same bytes in every run, so a failing round can be reproduced.
    std::mt19937 random(6161);
    ChartOpenRequest r = Sample();
    const std::vector<uint8_t> good = Store(r, 6);
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = good;
        if (round % 3 == 0) {
            // Lengths run from 0 to 99, so both cut records and records with bytes left over
            // occur.
            bytes.resize(random() % 100);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
        } else {
            for (int k = 0; k < 1 + static_cast<int>(random() % 4); ++k)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        ChartOpenRequest back;
        const int used = Load(back, bytes, static_cast<int>(random() % 2) * 6);
        ASSERT_LE(used, static_cast<int>(bytes.size()));
        if (used > 0) {
            // What loaded stores again as a well-formed record that loads the same.
            ChartOpenRequest again;
            // Stored as version 6 whichever version was loaded; a record read without its market
            // list must still give a complete one.
            ASSERT_GT(Load(again, Store(back, 6), 6), 0);
            ASSERT_EQ(std::memcmp(&again.stock, &back.stock, sizeof back.stock), 0);
        }
    }
}
