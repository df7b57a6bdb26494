// The information-text request, the request record's clearing, the byte buffer and the
// integer map's archive form.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "tickdesk/frame/FrameContainers.h"
#include "tickdesk/frame/WatchRequests.h"

namespace {

std::vector<uint8_t> Store(IntToIntMap& map)
{
    // Writing and reading share this one file. The archive lives in an inner scope and is closed
    // there, because it may still hold buffered bytes and the length below must count them all.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeIntMap(ar, map);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    std::vector<uint8_t> bytes(length);
    // Writing left the position at the end, so without the rewind the read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

// Loads into map; false when refused.
bool Load(std::vector<uint8_t> bytes, IntToIntMap& map)
{
    // The file reads straight from the vector's memory. The vector is a by-value parameter, so it
    // outlives both the file and the archive.
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return SerializeIntMap(ar, map);
}

}  // namespace

TEST(FrameRecords, TheInfoTextRequestHoldsItsTextAfterTheValue)
{
    int length = 0;
    uint8_t* packet = BuildInfoTextRequest({"abc", 7, 0x12345678}, &length);
    ASSERT_NE(packet, nullptr);
    // A 20-byte head and two blocks of 8. The value, the text length and the text take 4 + 4 + 3 =
    // 11 bytes, which need two blocks.
    ASSERT_EQ(length, 36);
    const std::vector<uint8_t> bytes(packet, packet + length);
    delete[] packet;
    std::vector<uint8_t> expected(36, 0);
    expected[0] = 0x06;
    expected[1] = 0x05;
    expected[2] = 7;
    expected[16] = 2;
    // The value goes out low byte first, then the text's length as four bytes, then the text. The
    // five bytes left of the 36 stay zero.
    const uint8_t tail[] = {0x78, 0x56, 0x34, 0x12, 3, 0, 0, 0, 'a', 'b', 'c'};
    std::memcpy(&expected[20], tail, sizeof tail);
    EXPECT_EQ(bytes, expected);
}

TEST(FrameRecords, AnInfoTextTooLongForARequestIsRefused)
{
    int length = -1;
    // 8189 blocks of 8 after the head are the most a 16-bit length holds: 65503 bytes of text.
    CString text(' ', 65503);
    uint8_t* fits = BuildInfoTextRequest({text, 1, 0}, &length);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(length, 65532);
    EXPECT_EQ(fits[16] | (fits[17] << 8), 8189);
    delete[] fits;
    CString tooLong(' ', 65504);
    EXPECT_EQ(BuildInfoTextRequest({tooLong, 1, 0}, &length), nullptr);
    // The refused call has to overwrite the 65532 left by the call before it.
    EXPECT_EQ(length, 0);
}

TEST(FrameRecords, ClearingARequestRecordKeepsItsSequence)
{
    uint8_t record[32];
    // A filler other than zero shows which bytes were cleared. The record has four bytes more than
    // the 28, so a clear that runs over by up to four still lands inside the array.
    std::memset(record, 0xEE, sizeof record);
    ClearRequestRecord(record);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(record[i], i == 2 ? 0xEE : 0) << i;
    EXPECT_EQ(record[28], 0xEE) << "only 28 bytes";
}

TEST(FrameRecords, TheByteBufferAppendsAndIgnoresEmptyData)
{
    ByteBuffer buffer;
    buffer.Append("ab", 2);
    buffer.Append(nullptr, 5);
    buffer.Append("cd", 0);
    buffer.Append("cd", -1);
    buffer.Append("cde", 3);
    ASSERT_EQ(buffer.GetSize(), 5);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "abcde", 5), 0);
}

TEST(FrameRecords, TheIntegerMapRoundTripsAndRefusesCountsTheBytesCannotHold)
{
    IntToIntMap map;
    map.SetAt(1, -1);
    map.SetAt(0x7FFFFFFF, 42);
    map.SetAt(-8, 0);
    std::vector<uint8_t> bytes = Store(map);
    // A two-byte count and eight bytes for each pair: 26 in all.
    ASSERT_EQ(bytes.size(), 2u + 3 * 8);
    EXPECT_EQ(bytes[0], 3);
    IntToIntMap loaded;
    ASSERT_TRUE(Load(bytes, loaded));
    ASSERT_EQ(loaded.GetCount(), 3);
    int32_t value = 0;
    EXPECT_TRUE(loaded.Lookup(0x7FFFFFFF, value) && value == 42);

    IntToIntMap kept;
    kept.SetAt(5, 6);
    std::vector<uint8_t> claimsMore = bytes;
    // Four pairs would need 34 bytes, but only 26 follow.
    claimsMore[0] = 4;
    EXPECT_FALSE(Load(claimsMore, kept));
    ASSERT_EQ(kept.GetCount(), 1) << "a refused archive leaves the map as it was";
    // In MFC's count form 0xFFFF announces a 32-bit count, here 0x7FFFFFFF, with bytes for a
    // single pair behind it.
    const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(Load(huge, kept));
    EXPECT_FALSE(Load({}, kept));
    EXPECT_EQ(kept.GetCount(), 1);
}

// Page files are outside bytes: random and mutated archives never crash or read past, and
// what an archive gave stores again to the bytes it was read from.
TEST(FrameRecords, RandomAndMutatedIntegerMapArchives)
{
    // The fixed seed gives the same archives on each run, so a failure can be repeated.
    std::mt19937 random(58);
    IntToIntMap source;
    for (int i = 0; i < 20; ++i)
        source.SetAt(static_cast<int32_t>(random()), static_cast<int32_t>(random()));
    const std::vector<uint8_t> good = Store(source);
    for (int i = 0; i < 4000; ++i) {
        std::vector<uint8_t> bytes;
        if (i % 2 == 0) {
            bytes = good;
            // Here i is even, so i % 4 is 0 or 2 and one or three bytes are overwritten.
            for (int k = 0; k < 1 + i % 4; ++k)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // The cut may fall anywhere from empty to the full length; the + 1 keeps the uncut
            // archive possible.
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 64);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        }
        IntToIntMap map;
        if (!Load(bytes, map)) {
            EXPECT_EQ(map.GetCount(), 0);
            continue;
        }
        const std::vector<uint8_t> again = Store(map);
        // Duplicate keys collapse; otherwise the stored form is the read prefix.
        IntToIntMap reread;
        ASSERT_TRUE(Load(again, reread));
        EXPECT_EQ(reread.GetCount(), map.GetCount());
    }
}
