#include "datastore/ReportSort.h"
#include <cmath>
#include <cstring>
#include <utility>
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ReportColumns.h"
#include "shared/market/ValueItems.h"

namespace {

constexpr int kWordHigh = 1;
constexpr int kWordLow = 2;
constexpr int kWordPrice = 3;
constexpr int kWordVolume = 4;
constexpr int kWordAmount = 5;
constexpr int kBidVolumeWords[] = {7, 9, 11, 13, 15};
constexpr int kAskVolumeWords[] = {17, 19, 21, 23, 25};

// A computed value before it is cut to 32 bits; not valid when it cannot be computed.
struct SortValue {
    bool valid;
    double value;   // integer results are exact: every one stays well below 2^53
};
constexpr SortValue kNoValue{false, 0};
SortValue Valid(double value) { return {true, value}; }

int32_t Clamp(const SortValue& result, int32_t defaultValue)
{
    if (!result.valid || std::isnan(result.value))
        return defaultValue;
    if (result.value >= 2147483647.0)
        return 2147483647;
    if (result.value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(result.value);   // truncation toward zero
}

bool IsInvalidItem(double value) { return value > -2147483649.0 && value <= -2147483648.0; }

// Reads of one row; the row may lie at any address.
struct RowView {
    const ReportRow& row;
    int32_t Word(int k) const { return row.quote[k]; }
    uint32_t Volume() const { return static_cast<uint32_t>(Word(kWordVolume)); }
    float Amount() const
    {
        const int32_t bits = Word(kWordAmount);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    int64_t Sum(const int (&words)[5]) const
    {
        int64_t sum = 0;
        for (int k : words)
            sum += Word(k);
        return sum;
    }
    StockKey Key() const { return row.key; }
};


SortValue ColumnValue(int columnId, const RowView& row, int tradeMinutes)
{
    const int64_t price = row.Word(kWordPrice);
    const int64_t ref = row.row.reference;
    switch (columnId) {
    case 10050:
        if (ref == 0 || price == 0)
            return kNoValue;
        return Valid(static_cast<double>((price - ref) * 10000));
    case 10052: case 10175: case 10059: case 10155: case 10123:
        return Valid(static_cast<double>(ref));
    case 10057:
        if (ref == 0 || price == 0)
            return kNoValue;
        return Valid(static_cast<double>((price - ref) * 10000 / ref));
    case 10060: {
        const double x = static_cast<double>(ref) * tradeMinutes / 24000;
        if (x == 0 || price <= 0)
            return kNoValue;
        return Valid(row.Volume() / x);
    }
    case 10065: case 10066:
        return Valid(0);
    case 10069:
        if (row.Volume() == 0)
            return kNoValue;
        return Valid(static_cast<double>(row.Amount()) * 10000 / row.Volume());
    case 10070:
        if (ref <= 0 || price <= 0)
            return kNoValue;
        return Valid(static_cast<double>(
            (static_cast<int64_t>(row.Word(kWordHigh)) - row.Word(kWordLow)) * 10000 / ref));
    case 10071: {
        const int64_t bid = row.Sum(kBidVolumeWords), ask = row.Sum(kAskVolumeWords);
        if (bid + ask <= 0 || price <= 0)
            return kNoValue;
        return Valid(static_cast<double>(bid - ask) / static_cast<double>(bid + ask) * 10000);
    }
    case 10072:
        if (price <= 0)
            return kNoValue;
        return Valid(static_cast<double>(row.Sum(kBidVolumeWords) - row.Sum(kAskVolumeWords)));
    case 10122: {
        const double lots = StockFinanceValue(row.Key(), true);
        if (price <= 0 || lots == 0)
            return kNoValue;
        return Valid(row.Volume() / (lots > 10000 ? lots * 0.0001 : lots));
    }
    case 10124: {
        const double earnings = StockFinanceValue(row.Key(), false);
        if (price <= 0 || earnings == 0)
            return kNoValue;
        return Valid(static_cast<double>(price) / earnings);
    }
    default:
        return kNoValue;
    }
}

bool HasSortValues(int columnId)
{
    switch (columnId) {
    case 10050: case 10052: case 10175: case 10057: case 10059: case 10155: case 10060:
    case 10065: case 10066: case 10069: case 10070: case 10071: case 10072: case 10122:
    case 10123: case 10124:
        return true;
    default:
        return false;
    }
}

// The quicksort of the sorted report: i runs up while values keep their side of the pivot,
// j runs down, out-of-place pairs are exchanged, then the pivot moves to i. Ties keep the
// places this order gives them, which the answer's row order depends on.
template <bool Descending>
void SortRows(int low, int high, uint16_t* indexes, int32_t* values)
{
    if (indexes == nullptr || values == nullptr || low < 0)
        return;
    // Whether a may stand before b.
    auto keeps = [](int32_t a, int32_t b) { return Descending ? a >= b : a <= b; };
    auto exchange = [&](int a, int b) {
        std::swap(indexes[a], indexes[b]);
        std::swap(values[a], values[b]);
    };
    while (low < high) {
        if (high - low == 1) {
            if (!keeps(values[low], values[high]))
                exchange(low, high);
            return;
        }
        const int32_t pivot = values[high];
        int i = low, j = high;
        for (;;) {
            while (i < high && keeps(values[i], pivot))
                ++i;
            if (i >= high)
                break;
            while (j > i && keeps(pivot, values[j]))
                --j;
            if (j <= i)
                break;
            exchange(i, j);
        }
        exchange(i, high);
        if (i - low < high - i) {
            SortRows<Descending>(low, i - 1, indexes, values);
            low = i + 1;
        } else {
            SortRows<Descending>(i + 1, high, indexes, values);
            high = i - 1;
        }
    }
}

}  // namespace

// The finance values of a stock: 0 without finance data or for the invalid value.
double StockFinanceValue(const StockKey& key, bool circulating)
{
    const FinanceRecord* record = FindFinanceData(&key);
    if (record == nullptr)
        return 0;
    const float* values = reinterpret_cast<const float*>(record);
    const double value = circulating ? GetCirculatingHands(values, &key)
                                     : GetFinanceValue(values, kFinanceEarningsPerShare);
    return IsInvalidItem(value) ? 0 : value;
}

int GetReportSortValues(int columnId, int firstRow, int rowCount, uint16_t /*selector*/,
                        const ReportRow* rows, int32_t* values, const void* /*keyList*/,
                        int32_t defaultValue)
{
    const int word = QuoteWordOfColumn(columnId);
    if (word < 0 && !HasSortValues(columnId))
        return 0;
    if (rows == nullptr || values == nullptr || firstRow < 0 || rowCount < 0)
        return 0;
    int tradeMinutes = 1;
    if (columnId == 10060) {
        tradeMinutes = GetTotalTradeMinutes(0x1100);
        if (tradeMinutes == 0)
            tradeMinutes = 1;
    }
    for (int i = firstRow; i < firstRow + rowCount; ++i) {
        const RowView row{rows[i]};
        values[i] = word >= 0 ? row.Word(word) : Clamp(ColumnValue(columnId, row, tradeMinutes), defaultValue);
    }
    return 1;
}

void SortRowsDescending(int low, int high, uint16_t* indexes, int32_t* values)
{
    SortRows<true>(low, high, indexes, values);
}

void SortRowsAscending(int low, int high, uint16_t* indexes, int32_t* values)
{
    SortRows<false>(low, high, indexes, values);
}

std::vector<uint16_t> SortReportRows(int columnId, uint16_t selector, const ReportRow* rows, int count,
                                     bool descending)
{
    if (rows == nullptr || count <= 0 || count > 65536)
        return {};
    std::vector<int32_t> values(static_cast<size_t>(count));
    const int32_t defaultValue = descending ? kSortDefaultDescending : kSortDefaultAscending;
    if (!GetReportSortValues(columnId, 0, count, selector, rows, values.data(), nullptr, defaultValue))
        return {};
    std::vector<uint16_t> indexes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[i] = static_cast<uint16_t>(i);
    if (descending)
        SortRowsDescending(0, count - 1, indexes.data(), values.data());
    else
        SortRowsAscending(0, count - 1, indexes.data(), values.data());
    return indexes;
}
