/*
 * Checks the record quicksort in both directions, the key comparison and the binary search. Most
 * tests turn a list of ranks into records whose keys follow those ranks, sort a copy through a
 * RecordSortSpec, and compare the result with what std::sort makes of the same input. Each record
 * carries its original position twice, around the key, so a check can trace it back and see that
 * it moved in one piece. The reference order relies on CompareRecordKeys, whose own results are
 * pinned separately against fixed values. NaN keys have no such reference and are checked only for
 * staying within the range.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "GuardedBuffer.h"
#include "shared/market/RecordSort.h"

namespace {

#pragma pack(push, 1)
// Packed to 16 bytes: id at 0, key at 4, check at 12. The key field has room for the longest key,
// a double, which therefore starts at an offset that is not a multiple of 8.
struct Record {
    uint32_t id;
    uint8_t key[8];
    uint32_t check;  // id again: the record moved whole
};
#pragma pack(pop)
static_assert(sizeof(Record) == 16);
constexpr int16_t kKeyOffset = 4;

// The named types are numeric; a positive number such as 6 is a text key of that many bytes.
const int16_t kKeyTypes[] = {kKeyInt32, kKeyUInt32, kKeyInt32B, kKeyUInt32B, kKeyInt16,
                             kKeyUInt16, kKeyFloat, kKeyDouble, 6};

// 16-bit keys have only 65536 values, so 100000 records must repeat some, and the exact partition
// pattern can no longer be relied on.
bool HasDistinctKeys(int16_t type) { return type != kKeyInt16 && type != kKeyUInt16; }

// Keys that rise with the rank (16-bit keys repeat some values).
void SetKey(Record& r, int16_t type, int rank, int count)
{
    // The checks compare all 8 key bytes, so the bytes a shorter key leaves unused must be the
    // same in every record.
    std::memset(r.key, 0, sizeof(r.key));
    switch (type) {
    case kKeyInt32:
    case kKeyInt32B: {
        // Centred on zero so that both signs occur: 100000 ranks give -50000 to 49999.
        const int32_t v = rank - count / 2;
        std::memcpy(r.key, &v, 4);
        break;
    }
    case kKeyUInt32:
    case kKeyUInt32B: {
        // Rank 53688 is the first above 2^31, where a signed comparison would go wrong. Ranks up
        // to 107374 fit in 32 bits; a larger one would wrap and break the rising order.
        const uint32_t v = static_cast<uint32_t>(rank) * 40000u;  // past 2^31
        std::memcpy(r.key, &v, 4);
        break;
    }
    case kKeyInt16: {
        // Spreads the ranks over the full 16-bit range. With 100000 records, rank 0 gives -32768
        // and rank 99999 gives 32767. The product needs 64 bits, as 99999 * 65536 overflows 32.
        const int16_t v = static_cast<int16_t>(static_cast<int64_t>(rank) * 65536 / count - 32768);
        std::memcpy(r.key, &v, 2);
        break;
    }
    case kKeyUInt16: {
        const uint16_t v = static_cast<uint16_t>(static_cast<int64_t>(rank) * 65536 / count);
        std::memcpy(r.key, &v, 2);
        break;
    }
    case kKeyFloat: {
        const float v = static_cast<float>(rank - count / 2);
        std::memcpy(r.key, &v, 4);
        break;
    }
    case kKeyDouble: {
        const double v = (rank - count / 2) * 0.5;
        std::memcpy(r.key, &v, 8);
        break;
    }
    default: {
        char text[16];
        // Leading zeros make text order match number order, which holds up to 999999. Only the six
        // digits are copied, so the key has no terminator and its length comes from the type.
        std::snprintf(text, sizeof(text), "%06d", rank);
        std::memcpy(r.key, text, 6);
        break;
    }
    }
}

// Ranks by position that make the middle record of every range the eleventh of that range
// (its ten predecessors reversed at the range's start), for stackSize partitions, so that
// each partition pushes a ten-record left part and the stack runs full. What is left after
// that is reversed in blocks of ten, for the closing insertion pass to put right.
std::vector<int> StackFillingRanks(int count, int stackSize)
{
    // Plays through the swaps of the sort: item[p] is the original index of the record now at
    // position p. Ranks are assigned through it, because later ranges hold records that earlier
    // partitions have moved.
    std::vector<int> item(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        item[static_cast<size_t>(i)] = i;
    std::vector<int> rank(static_cast<size_t>(count), -1);
    int lo = 0, hi = count - 1, base = 0;
    // 21 records are ten for the left part, the pivot, and at least ten for the right part.
    for (int step = 0; step < stackSize && hi - lo + 1 >= 21; ++step) {
        // Must match the pivot choice of the sort. With 100 records the first middle is 49, so
        // record 49 gets rank 10 and records 0 to 9 get ranks 9 down to 0. The next range is 11 to
        // 99 with its middle at 55, which gets rank 21.
        const int mid = (lo + hi) / 2;
        std::swap(item[static_cast<size_t>(mid)], item[static_cast<size_t>(hi)]);
        rank[static_cast<size_t>(item[static_cast<size_t>(hi)])] = base + 10;
        for (int k = 0; k < 10; ++k)
            rank[static_cast<size_t>(item[static_cast<size_t>(lo + k)])] = base + 9 - k;
        // The pivot was parked at the end and now goes to its final place, position lo + 10; the
        // record that was there moves to the end and stays in the next range.
        std::swap(item[static_cast<size_t>(lo + 10)], item[static_cast<size_t>(hi)]);
        lo += 11;
        base += 11;
    }
    for (int p = lo; p <= hi; ++p) {
        const int block = (p - lo) / 10 * 10;
        // The last block may be shorter: with 23 records left, the final three get offsets 22, 21
        // and 20. The ranks thus remain a permutation of 0 to count - 1.
        const int blockEnd = std::min(lo + block + 9, hi);
        rank[static_cast<size_t>(item[static_cast<size_t>(p)])] = base + block + (blockEnd - p);
    }
    return rank;  // by the original position of each record
}

std::vector<Record> MakeRecords(const std::vector<int>& ranks, int16_t type)
{
    std::vector<Record> records(ranks.size());
    const int count = static_cast<int>(ranks.size());
    for (size_t i = 0; i < ranks.size(); ++i) {
        // The id is the position before sorting, which later serves as the index into the original
        // array.
        records[i].id = static_cast<uint32_t>(i);
        records[i].check = static_cast<uint32_t>(i);
        SetKey(records[i], type, ranks[i], count);
    }
    return records;
}

RecordSortSpec Spec(std::vector<Record>& records, int16_t type, int first, int last)
{
    // The spec points into the vector's storage, so the vector must not be resized while the spec
    // is in use. Both first and last are inclusive.
    return RecordSortSpec{records.data(), sizeof(Record), kKeyOffset, type, first, last};
}

// The keys in the order std::sort gives them.
std::vector<Record> Reference(std::vector<Record> records, int16_t type, bool ascending, int first, int last)
{
    // The + 1 turns the inclusive last into the end iterator std::sort expects. The comparison
    // must be a strict weak ordering, which holds for the keys SetKey makes because none is NaN.
    std::sort(records.begin() + first, records.begin() + last + 1, [&](const Record& a, const Record& b) {
        const int c = CompareRecordKeys(a.key, b.key, type);
        return ascending ? c < 0 : c > 0;
    });
    return records;
}

void ExpectSameKeys(const std::vector<Record>& sorted, const std::vector<Record>& reference, const std::vector<Record>& original)
{
    ASSERT_EQ(sorted.size(), reference.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Only keys are compared with the reference, not ids: quicksort is not stable, so records
        // with equal keys may end in another order than std::sort leaves them.
        const bool sameKey = std::memcmp(sorted[i].key, reference[i].key, sizeof(Record::key)) == 0;
        // The id is checked against the size before it is used as an index, since a torn record
        // could hold any value there.
        const bool whole = sorted[i].id == sorted[i].check && sorted[i].id < original.size() &&
                           std::memcmp(sorted[i].key, original[sorted[i].id].key, sizeof(Record::key)) == 0;
        if (!sameKey || !whole)
            FAIL() << "position " << i << (sameKey ? ": record torn" : ": key out of order");
    }
}

TEST(SortTest, FullRangeStackStillEndsSorted)
{
    constexpr int kCount = 100000;
    struct Direction {
        bool ascending;
        int stackSize;
    };
    for (const Direction direction : {Direction{true, kAscendingSortStackSize}, Direction{false, kDescendingSortStackSize}}) {
        std::vector<int> ranks = StackFillingRanks(kCount, direction.stackSize);
        if (!direction.ascending)
            for (int& r : ranks)
                r = kCount - 1 - r;  // the same pattern seen from the other end
        // Every key type gets the same ranks, so the numeric and text forms go through the same
        // pattern.
        for (int16_t type : kKeyTypes) {
            SCOPED_TRACE(testing::Message() << "key type " << type << (direction.ascending ? " ascending" : " descending"));
            const std::vector<Record> original = MakeRecords(ranks, type);
            std::vector<Record> records = original;
            const RecordSortSpec spec = Spec(records, type, 0, kCount - 1);
            // The sort returns the greatest stack depth it reached, which shows that the pattern
            // really filled the stack.
            const int peak = direction.ascending ? QuickSortRecords(&spec) : QuickSortRecordsDesc(&spec);
            if (HasDistinctKeys(type)) {
                EXPECT_EQ(peak, direction.stackSize);
            }
            ExpectSameKeys(records, Reference(original, type, direction.ascending, 0, kCount - 1), original);
        }
    }
}

TEST(SortTest, RandomArraysAndSubRangesMatchStdSort)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20261216);
    for (int16_t type : kKeyTypes) {
        for (int round = 0; round < 60; ++round) {
            const int count = static_cast<int>(random() % 300) + 1;
            std::vector<int> ranks(static_cast<size_t>(count));
            for (int& r : ranks)
                r = static_cast<int>(random() % static_cast<unsigned>(count));  // with repeats
            const std::vector<Record> original = MakeRecords(ranks, type);
            const int first = static_cast<int>(random() % static_cast<unsigned>(count));
            // first is below count, so the divisor is at least 1 and last lies between first and
            // count - 1. Ranges of one record occur too.
            const int last = first + static_cast<int>(random() % static_cast<unsigned>(count - first));
            for (bool ascending : {true, false}) {
                std::vector<Record> records = original;
                const RecordSortSpec spec = Spec(records, type, first, last);
                ascending ? QuickSortRecords(&spec) : QuickSortRecordsDesc(&spec);
                SCOPED_TRACE(testing::Message() << "type " << type << " count " << count << " range " << first << "-" << last);
                std::vector<Record> reference = Reference(original, type, ascending, first, last);
                ExpectSameKeys(records, reference, original);
                // Records outside the range stay where they were.
                for (int i = 0; i < count; ++i) {
                    if (i < first || i > last) {
                        ASSERT_EQ(records[static_cast<size_t>(i)].id, static_cast<uint32_t>(i));
                    }
                }
            }
        }
    }
}

TEST(SortTest, TinyAndEmptyRangesAreLeftAlone)
{
    // With four records the keys are the ranks minus 2: 3, 1, 7 and -1.
    std::vector<Record> records = MakeRecords({5, 3, 9, 1}, kKeyInt32);
    const std::vector<Record> before = records;
    // One range with a single record, and two with first above last, which count as empty.
    for (const auto& [first, last] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {2, 0}}) {
        RecordSortSpec spec = Spec(records, kKeyInt32, first, last);
        QuickSortRecords(&spec);
        QuickSortRecordsDesc(&spec);
        int32_t probe = 1;  // the key of record 1
        EXPECT_EQ(BinarySearchRecords(&spec, &probe, 1), first == 1 && last == 1 ? 1 : -1);
    }
    RecordSortSpec zeroSize = Spec(records, kKeyInt32, 0, 3);
    zeroSize.recordSize = 0;
    QuickSortRecords(&zeroSize);
    QuickSortRecords(nullptr);
    QuickSortRecordsDesc(nullptr);
    EXPECT_EQ(std::memcmp(records.data(), before.data(), sizeof(Record) * records.size()), 0);
    // 3 is the key of record 0, so the -1 below comes from the null spec and not from a missing
    // key.
    int32_t probe = 3;
    EXPECT_EQ(BinarySearchRecords(nullptr, &probe, 1), -1);
    RecordSortSpec spec = Spec(records, kKeyInt32, 0, 3);
    EXPECT_EQ(BinarySearchRecords(&spec, nullptr, 1), -1);

    // Two records: exchanged only when out of order.
    RecordSortSpec pair = Spec(records, kKeyInt32, 0, 1);
    // Keys 3 and 1 are out of order, so record 1 comes first; the second call finds them in order
    // and changes nothing, and the descending call swaps them back.
    QuickSortRecords(&pair);
    EXPECT_EQ(records[0].id, 1u);
    QuickSortRecords(&pair);
    EXPECT_EQ(records[0].id, 1u);
    QuickSortRecordsDesc(&pair);
    EXPECT_EQ(records[0].id, 0u);
}

TEST(SortTest, KeyComparison)
{
    const uint16_t small16 = 0x0001, big16 = 0xFFFF;
    const int32_t minusOne = -1, one = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN(), f1 = 1.0f;
    const double dnan = std::numeric_limits<double>::quiet_NaN(), d1 = 1.0;
    struct Case {
        const char* what;
        const void* a;
        const void* b;
        int type;
        int result;
    };
    // Text comparison stops at a zero byte in either key and calls the rest equal, unless the text
    // is empty from the start, which is less. "AB" thus equals both "ABC" and "ABD", though these
    // differ. NaN gives -1 on either side, so swapping the arguments does not flip the sign, and
    // such keys cannot go through std::sort. Type 0 and the unknown type -9 treat any two keys as
    // equal.
    const Case cases[] = {
        {"AB then zero equals ABC", "AB\0", "ABC", 6, 0},
        {"ABC equals AB then zero", "ABC", "AB\0", 6, 0},
        {"empty text is less than ABC", "\0\0\0", "ABC", 6, -1},
        {"bytes compare unsigned", "\xB0", "A", 1, 1},
        {"ABD greater than ABC", "ABD", "ABC", 3, 1},
        {"uint16 0xFFFF after 1", &big16, &small16, kKeyUInt16, 1},
        {"int16 0xFFFF before 1", &big16, &small16, kKeyInt16, -1},
        {"int32 -1 before 1", &minusOne, &one, kKeyInt32, -1},
        {"uint32 -1 after 1", &minusOne, &one, kKeyUInt32, 1},
        {"int32 form -3", &minusOne, &one, kKeyInt32B, -1},
        {"uint32 form -4", &minusOne, &one, kKeyUInt32B, 1},
        {"NaN less than a number", &nan, &f1, kKeyFloat, -1},
        {"a number less than NaN", &f1, &nan, kKeyFloat, -1},
        {"NaN less than NaN", &nan, &nan, kKeyFloat, -1},
        {"double NaN", &d1, &dnan, kKeyDouble, -1},
        {"double equal", &d1, &d1, kKeyDouble, 0},
        {"type 0: all equal", &minusOne, &one, 0, 0},
        {"type -9: all equal", &minusOne, &one, -9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareRecordKeys(c.a, c.b, c.type), c.result) << c.what;
}

TEST(SortTest, BinarySearchInBothOrders)
{
    std::vector<int> ranks(101);
    for (int i = 0; i <= 100; ++i)
        ranks[static_cast<size_t>(i)] = i;
    std::vector<Record> up = MakeRecords(ranks, kKeyInt32);
    std::vector<Record> down = up;
    std::reverse(down.begin(), down.end());
    const RecordSortSpec upSpec = Spec(up, kKeyInt32, 0, 100);
    const RecordSortSpec downSpec = Spec(down, kKeyInt32, 0, 100);
    // 101 ranks give keys -50 to 50, so a key's index is value + 50 going up and 50 - value going
    // down.
    for (int value = -50; value <= 50; ++value) {
        EXPECT_EQ(BinarySearchRecords(&upSpec, &value, 1), value + 50);
        EXPECT_EQ(BinarySearchRecords(&downSpec, &value, 0), 50 - value);
    }
    const int32_t absent = 51;
    EXPECT_EQ(BinarySearchRecords(&upSpec, &absent, 1), -1);
    // -40 is present at index 10, but a descending search that meets a larger key goes on to the
    // right, away from it.
    const int32_t low = -40;
    EXPECT_EQ(BinarySearchRecords(&upSpec, &low, 0), -1);  // the wrong order flag misses it

    // A short text key finds a longer one it is a prefix of.
    std::vector<Record> texts = MakeRecords({0, 1, 2}, 6);
    std::memcpy(texts[1].key, "ABC\0\0\0", 6);
    std::memcpy(texts[2].key, "ABD\0\0\0", 6);
    const RecordSortSpec textSpec = Spec(texts, 6, 0, 2);
    // "AB" matches records 1 and 2 alike, so the result depends on where the search looks first;
    // the middle of 0 to 2 is 1.
    EXPECT_EQ(BinarySearchRecords(&textSpec, "AB\0\0\0\0", 1), 1);
}

// Keys that are not numbers end anywhere but no scan leaves the range: the array ends at an
// inaccessible page and the records before the range stay untouched.
TEST(SortTest, NotANumberKeysStayInsideTheRange)
{
    std::mt19937 random(7);
    GuardedBuffer guard;
    for (int round = 0; round < 200; ++round) {
        // At least 3 records with first at most 2, so the range holds one record or more.
        const int count = static_cast<int>(random() % 60) + 3;
        std::vector<Record> records(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            records[static_cast<size_t>(i)].id = records[static_cast<size_t>(i)].check = static_cast<uint32_t>(i);
            // About a third of the keys are NaN, mixed with small numbers that often repeat.
            const float v = random() % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(random() % 50);
            std::memset(records[static_cast<size_t>(i)].key, 0, 8);
            std::memcpy(records[static_cast<size_t>(i)].key, &v, 4);
        }
        auto* placed = reinterpret_cast<Record*>(guard.Place(records.data(), sizeof(Record) * records.size()));
        const int first = static_cast<int>(random() % 3);
        RecordSortSpec spec{placed, sizeof(Record), kKeyOffset, kKeyFloat, first, count - 1};
        round % 2 ? QuickSortRecords(&spec) : QuickSortRecordsDesc(&spec);
        for (int i = 0; i < first; ++i)
            EXPECT_EQ(placed[i].id, static_cast<uint32_t>(i));
        std::vector<uint32_t> ids;
        for (int i = first; i < count; ++i) {
            EXPECT_EQ(placed[i].id, placed[i].check);
            ids.push_back(placed[i].id);
        }
        // NaN keys leave no order to check, so the ids are sorted instead: they must be exactly
        // first to count - 1, which shows that no record was lost or duplicated.
        std::sort(ids.begin(), ids.end());
        for (int i = first; i < count; ++i)
            EXPECT_EQ(ids[static_cast<size_t>(i - first)], static_cast<uint32_t>(i));
    }
}

}  // namespace
