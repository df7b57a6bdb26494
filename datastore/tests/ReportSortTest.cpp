/*
 * Checks how report rows are turned into sort values and put in order. GetReportSortValues
 * computes one integer per row for a column, with a default for rows that lack the data, and the
 * two range sorts move those values together with an array of row indexes. SortReportRows joins
 * both steps and returns the row order. Fixed cases pin the arithmetic and the order of ties,
 * while seeded random runs look for lost rows, wrong order and arithmetic traps.
 */
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "datastore/ReportSort.h"
#include "datastore/tests/StoreFixture.h"
#include "shared/market/FinanceFile.h"

namespace {

// The price goes into quote word 3 and the previous close into reference; the other quote words
// stay zero, so a case sets just the words it needs.
ReportRow Row(int32_t price, int32_t ref, const char* code = "600000")
{
    ReportRow row{};
    row.key.type = 0x1101;
    row.key.SetCode(code);
    row.reference = ref;
    row.quote[3] = price;
    return row;
}

void WriteFinance(const std::vector<std::pair<const char*, float>>& circulatingA)
{
    // The file starts with 8 head bytes, and the records follow without gaps.
    std::string bytes(8, '\0');
    for (const auto& [code, hands] : circulatingA) {
        FinanceFileRecord record{};
        std::memcpy(record.code, code, std::strlen(code));
        record.items[8] = hands;   // item 11157, circulating A shares in hands / 100
        bytes.append(reinterpret_cast<const char*>(&record), sizeof(record));
    }
    WriteFileBytes(std::string(GetFinanceFilePath()), bytes.data(), bytes.size());
    // A failed assertion in a helper leaves the helper but not the test that called it, so the
    // cases after it would then run without finance data.
    ASSERT_EQ(static_cast<int>(circulatingA.size()), LoadFinanceFile(""));
}

struct SortValueCase {
    const char* name;
    int column;
    ReportRow row;
    int32_t expected;
};

ReportRow WithWords(ReportRow row, std::initializer_list<std::pair<int, int32_t>> words)
{
    for (const auto& [k, v] : words)
        row.quote[k] = v;
    return row;
}

}  // namespace

TEST(ReportSortTest, ValuesOfColumnsDefaultsAndClamping)
{
    StoreFolders folders;
    WriteFinance({{"600001", 200}, {"600002", 50}});   // 20000 and 5000 lots
    const int32_t kDefault = kSortDefaultDescending;
    // Ratios are scaled by 10000. A rise from 1000 to 1100 is 100 x 10000 / 1000 = 1000, and
    // orders of 300 against 100 give 200 x 10000 / 400 = 5000. Results too large for 32 bits are
    // clamped to the nearest limit, so sums and products need a wider type. A volume of 500 lots
    // in 20000 gives 250. A volume word of -1 counts as 4294967295 lots, which gives 2147483647
    // after the fraction is cut.
    const SortValueCase cases[] = {
        {"rise percent up", 10057, Row(1100, 1000), 1000},
        {"rise percent down", 10057, Row(900, 1000), -1000},
        {"rise percent no close", 10057, Row(900, 0), kDefault},
        {"rise percent no price", 10057, Row(0, 1000), kDefault},
        {"rise percent wide", 10057, Row(2000000000, 1), 2147483647},
        {"change", 10050, Row(1100, 1000), 1000000},
        {"change clamps", 10050, Row(2000000, 1000), 2147483647},
        {"change clamps down", 10050, Row(1, 2000000), -2147483647 - 1},
        {"change no close", 10050, Row(1100, 0), kDefault},
        {"order ratio", 10071, WithWords(Row(1000, 0), {{7, 300}, {17, 100}}), 5000},
        {"order ratio no orders", 10071, Row(1000, 0), kDefault},
        {"order ratio wide sums", 10071, WithWords(Row(1000, 0), {{7, 2147483647}, {9, 2147483647}}), 10000},
        {"order difference wide", 10072,
         WithWords(Row(1000, 0), {{7, 2147483647}, {9, 2147483647}, {17, -5}}), 2147483647},
        {"turnover many lots", 10122, WithWords(Row(1000, 0, "600001"), {{4, 500}}), 250},
        {"turnover few lots", 10122, WithWords(Row(1000, 0, "600002"), {{4, 500}}), 0},
        {"turnover no finance", 10122, WithWords(Row(1000, 0, "600009"), {{4, 500}}), kDefault},
        {"turnover unsigned volume", 10122, WithWords(Row(1000, 0, "600001"), {{4, -1}}), 2147483647},
        {"amplitude", 10070, WithWords(Row(1000, 1000), {{1, 1100}, {2, 950}}), 1500},
        {"amplitude wide", 10070, WithWords(Row(1000, 1), {{1, 2000000000}, {2, -2000000000}}), 2147483647},
        {"amplitude no close", 10070, WithWords(Row(1000, -5), {{1, 1100}}), kDefault},
        {"average price", 10069, WithWords(Row(1000, 0), {{4, 1000}}), 0},
        {"average price no volume", 10069, Row(1000, 0), kDefault},
        {"current lots", 10052, Row(0, 77), 77},
        {"previous close", 10155, Row(0, -3), -3},
        {"inner volume", 10065, Row(0, 9), 0},
        {"earnings none", 10124, Row(1000, 0), kDefault},
        {"quote word high", 10053, WithWords(Row(0, 0), {{1, 1234}}), 1234},
        {"quote word 27", 10127, WithWords(Row(0, 0), {{27, -9}}), -9},
        {"ask level 5 volume", 10121, WithWords(Row(0, 0), {{25, 55}}), 55},
    };
    for (const SortValueCase& c : cases) {
        // A value that none of the cases expects, so an output that was not written shows up as a
        // failure.
        int32_t value = 12345;
        EXPECT_EQ(1, GetReportSortValues(c.column, 0, 1, 0, &c.row, &value, nullptr, kDefault)) << c.name;
        EXPECT_EQ(c.expected, value) << c.name;
    }
    // The amount is read as a float.
    ReportRow amount = WithWords(Row(1000, 0), {{4, 4}});
    // The float's bits are copied into the quote word, since an assignment would convert the
    // amount to the integer 10. With 4 lots the result is 10.5 x 10000 / 4 = 26250.
    const float yuan = 10.5f;
    std::memcpy(&amount.quote[5], &yuan, sizeof(yuan));
    int32_t value = 0;
    GetReportSortValues(10069, 0, 1, 0, &amount, &value, nullptr, kDefault);
    EXPECT_EQ(26250, value);

    // These columns have no sort values: the call returns 0 and must leave the output as it was.
    for (int column : {10125, 10250, 10000}) {
        int32_t untouched = 42;
        const ReportRow row = Row(1000, 1000);
        EXPECT_EQ(0, GetReportSortValues(column, 0, 1, 0, &row, &untouched, nullptr, kDefault)) << column;
        EXPECT_EQ(42, untouched);
    }
    // The finance map outlives this test, so it is freed to keep the records from reaching later
    // ones.
    FreeFinanceMap(true);
}

TEST(ReportSortTest, SortsOrderTiesAsTheQuicksortDoes)
{
    struct Case {
        bool descending;
        std::vector<int32_t> values;
        std::vector<uint16_t> indexes;   // expected
    };
    // The expected order of equal values belongs to this particular quicksort and is not stable:
    // descending {3, 1, 3, 2, 3} puts row 4 before row 2. Replacing the sort with std::sort or
    // std::stable_sort could break these cases although the values would still be in order.
    const Case cases[] = {
        {true, {5, 5, 3}, {0, 1, 2}},
        {false, {5, 5, 3}, {2, 1, 0}},
        {true, {1, 2}, {1, 0}},
        {true, {2, 2}, {0, 1}},
        {false, {2, 1}, {1, 0}},
        {true, {7}, {0}},
        {true, {3, 1, 3, 2, 3}, {0, 4, 2, 3, 1}},
        {false, {3, 1, 3, 2, 3}, {1, 3, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values = c.values;
        std::vector<uint16_t> indexes(values.size());
        for (size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = static_cast<uint16_t>(i);
        // The upper bound is inclusive, so a single row is sorted with the range 0 to 0.
        const int high = static_cast<int>(values.size()) - 1;
        if (c.descending)
            SortRowsDescending(0, high, indexes.data(), values.data());
        else
            SortRowsAscending(0, high, indexes.data(), values.data());
        EXPECT_EQ(c.indexes, indexes);
        for (size_t i = 0; i < indexes.size(); ++i)
            EXPECT_EQ(c.values[indexes[i]], values[i]);   // values move with their rows
    }
}

TEST(ReportSortTest, RandomSortsOrderAndKeepEveryRow)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced
    // by its number.
    std::mt19937 random(20261217);
    const int32_t extremes[] = {-2147483647 - 1, 2147483647, 0, -1, 1};
    for (int round = 0; round < 3000; ++round) {
        const int size = 1 + static_cast<int>(random() % 300);
        std::vector<int32_t> values(size);
        const int spread = 1 + static_cast<int>(random() % 8);
        // At most eight small values make many ties, and about a quarter of the entries are drawn
        // from the extremes. Comparing by subtraction would overflow between the lowest and
        // highest int.
        for (int32_t& v : values)
            v = random() % 4 == 0 ? extremes[random() % 5] : static_cast<int32_t>(random() % spread);
        std::vector<uint16_t> indexes(size);
        for (int i = 0; i < size; ++i)
            indexes[i] = static_cast<uint16_t>(i);
        const std::vector<int32_t> original = values;
        const bool descending = round % 2 == 0;
        const int low = static_cast<int>(random() % size);
        // Stays between low and size - 1. With size 10 and low 9 the remainder is taken by 1, so
        // high is 9 and the range holds one row.
        const int high = low + static_cast<int>(random() % (size - low));
        if (descending)
            SortRowsDescending(low, high, indexes.data(), values.data());
        else
            SortRowsAscending(low, high, indexes.data(), values.data());
        for (int i = 0; i < size; ++i) {
            // Each index must still lead to the value that now stands beside it, which fails if a
            // swap moves one array without the other.
            ASSERT_EQ(original[indexes[i]], values[i]) << round;
            if (i < low || i > high) {
                ASSERT_EQ(i, indexes[i]) << round;   // outside the range nothing moves
            }
        }
        for (int i = low; i < high; ++i)
            ASSERT_TRUE(descending ? values[i] >= values[i + 1] : values[i] <= values[i + 1]) << round;
        // Once sorted, the indexes must be 0 to size - 1 again; this catches a row that was lost
        // or doubled, which the value checks could miss among ties.
        std::vector<uint16_t> sorted = indexes;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(i, sorted[i]) << round;
    }
}

TEST(ReportSortTest, RandomRowsGiveValuesWithoutTrap)
{
    std::mt19937 random(7);
    const int columns[] = {10050, 10052, 10057, 10059, 10060, 10065, 10069, 10070, 10071, 10072, 10123, 10048, 10127};
    std::vector<ReportRow> rows(64);
    std::vector<int32_t> values(64);
    for (int round = 0; round < 2000; ++round) {
        for (ReportRow& row : rows) {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(&row);
            for (size_t i = 0; i < sizeof(row); ++i)
                bytes[i] = static_cast<uint8_t>(random());
            // Random 32-bit numbers would hardly ever hit -1, 0 or 1, so about a third of the rows
            // get one of them as the previous close. Zero must not be divided by, and dividing the
            // lowest int by -1 overflows.
            if (random() % 3 == 0)
                row.reference = static_cast<int32_t>(random() % 3) - 1;
        }
        const int column = columns[random() % (sizeof(columns) / sizeof(columns[0]))];
        ASSERT_EQ(1, GetReportSortValues(column, 0, 64, 0, rows.data(), values.data(), nullptr,
                                         kSortDefaultDescending));
        std::vector<uint16_t> indexes(64);
        for (int i = 0; i < 64; ++i)
            indexes[i] = static_cast<uint16_t>(i);
        // Rows that received the default take part in the order like any other value.
        SortRowsDescending(0, 63, indexes.data(), values.data());
        for (int i = 0; i < 63; ++i)
            ASSERT_GE(values[i], values[i + 1]);
    }
}

TEST(ReportSortTest, ReportRowsOrderByColumnWithUnvaluedRowsLast)
{
    // Rise percent: 1000, none (no close), -1000, 500.
    const ReportRow rows[] = {Row(1100, 1000), Row(1100, 0), Row(900, 1000), Row(1050, 1000)};
    // Row 1 has no previous close and comes last in both directions. One shared default could not
    // do that: a value that sorts last when descending would sort first when ascending.
    EXPECT_EQ((std::vector<uint16_t>{0, 3, 2, 1}), SortReportRows(10057, 0x1100, rows, 4, true));
    EXPECT_EQ((std::vector<uint16_t>{2, 3, 0, 1}), SortReportRows(10057, 0x1100, rows, 4, false));
    // A column without sort values gives an empty list and not the rows in their old order, so a
    // caller has to handle a result shorter than its row count.
    EXPECT_TRUE(SortReportRows(10125, 0x1100, rows, 4, true).empty());
    EXPECT_TRUE(SortReportRows(10057, 0x1100, rows, 0, true).empty());
}
