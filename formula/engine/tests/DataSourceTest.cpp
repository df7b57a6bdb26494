/*
 * Drives CZqDataSource through loading, converting and looking up bar series and compares the
 * results with values worked out in the tests. The usual path builds BarRecord values, passes them
 * with their units to SetBars and reads a series by key. Conversion can wait until a look-up, so
 * several tests depend on which bars were read before the records changed. Stock, finance and
 * quote requests go through the main window, which a FakeMainWindow stands in for and which has to
 * exist before the request. Where arrays are lent or reused, a CountingAllocator checks the
 * releases after the source is gone.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "CountingAllocator.h"
#include "FakeMainWindow.h"
#include "formula/engine/DataSeries.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/LentBars.h"
#include "formula/engine/ZqDataSource.h"

namespace {

SourceRequest Request(const char* code, MarketType market, uint16_t type = 0x0412) {
    // The braces zero the whole request, so fields not set here are 0 rather than leftovers of the
    // stack.
    SourceRequest r{};
    r.header.type = type;
    r.key.type = market;
    r.key.SetCode(code);
    return r;
}

// The series must exist and hold bar i, as a null look-up is not caught. This is a whole look-up:
// it converts every bar of the series, which matters to tests that count on bars still waiting.
double At(const CZqDataSource& s, WORD key, int i) { return s.LookupSeries(key)[i].value; }

TEST(DataSource, NewSourceHoldsNoSeriesAndDefaultUnits) {
    CZqDataSource s;
    for (WORD key = 0; key <= 9; ++key) EXPECT_EQ(nullptr, s.LookupSeries(key));
    EXPECT_EQ(kSourceDefaultFlags, s.m_flags);
    EXPECT_EQ(1000.0, s.m_netValueUnit.value);
    EXPECT_EQ(1.0, s.m_priceUnit.value);
    SourceRequest r = Request("600000", 0x1101);
    // Flags given to this constructor replace the default ones instead of adding to them.
    CZqDataSource t(&r, kSourceDailyDates);
    EXPECT_STREQ("600000", t.GetRequest()->key.GetCode());
    EXPECT_EQ(kSourceDailyDates, t.m_flags);
}

TEST(DataSource, SetBarsConvertsEveryField) {
    FakeMainWindow main;  // ex-rights and finance are asked for and not found
    struct Case {
        int field;           // 0 price fields via close, 1 volume, 2 amount, 3 net value
        int32_t raw;
        int32_t unit;
        double expected;
    };
    // Volume divides as integers, so 250099 / 100 gives 2500, while amount and price keep the
    // fraction: 2345678 / 1000 gives 2345.678. Net value has a fixed divisor of 1000, so 1050
    // gives 1.05, and a raw value below 1 counts as invalid.
    const Case cases[] = {
        {1, 250000, 100, 2500.0},
        {1, 250099, 100, 2500.0},           // integer division
        {2, 2345678, 1000, 2345.678},
        {3, 1050, 0, 1.05},
        {3, 0, 0, kInvalidValue},
        {3, -5, 0, kInvalidValue},
        {0, 123456, 1000, 123.456},
        {0, kInvalidValueInt, 1000, kInvalidValue},
        {1, kInvalidValueInt, 100, kInvalidValue},
    };
    for (const Case& c : cases) {
        // A new source for each case, so that no unit or series carries over from the one before.
        CZqDataSource s;
        BarRecord bar = Bar(20240102, 5000);
        // Units not under test stay 1.
        int32_t volumeUnit = 1, amountUnit = 1, priceUnit = 1;
        switch (c.field) {
            case 0: bar.close = c.raw; priceUnit = c.unit; break;
            case 1: bar.volume = static_cast<uint32_t>(c.raw); volumeUnit = c.unit; break;
            case 2: bar.amount = c.raw; amountUnit = c.unit; break;
            case 3: bar.extraPrice = c.raw; break;
        }
        // After the count come the volume and amount units; the price unit and the decimals are
        // the sixth and seventh arguments, and the last one says whether to keep the bars already
        // held.
        EXPECT_EQ(1, s.SetBars(&bar, 1, volumeUnit, amountUnit, 0, priceUnit, 2, 0, false));
        const WORD keys[] = {kSeriesClose, kSeriesVolume, kSeriesAmount, kSeriesNetValue};
        EXPECT_DOUBLE_EQ(c.expected, At(s, keys[c.field], 0)) << c.field << " " << c.raw;
        EXPECT_EQ(20240102.0, At(s, kSeriesDate, 0));
        if (c.field == 0 && c.raw == kInvalidValueInt) {
            // The bar's open is its close less 10 as built, so 4990 / 1000 gives 4.99 although the
            // close was replaced by the invalid marker.
            EXPECT_EQ((5000 - 10) / 1000.0, At(s, kSeriesOpen, 0)) << "the other fields of the bar stay valid";
        }
    }
}

// Every field of random bars, with invalid markers and values at the edges, against the plain
// conversion of each bar; odd counts and a kept front leave a single bar for the paired loops.
TEST(DataSource, SetBarsConvertsRandomBarsAsEachBarAlone) {
    struct Units { int32_t volume, amount, price; };
    // Beside the plain units there are divisors that leave remainders, 7 and 3, and the largest
    // 32-bit signed volume unit.
    const Units units[] = {{1, 1, 1}, {100, 1000, 1000}, {7, 3, 100}, {0x7FFFFFFF, 1, 3}};
    const int32_t edges[] = {kInvalidValueInt, 0, -1, 1, INT32_MIN, 0x7FFFFFFE};
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same bars on every run.
    auto random = [&] { return seed = seed * 1103515245u + 12345u; };
    for (const Units& u : units) {
        CZqDataSource s;
        s.m_flags = 0;
        std::vector<BarRecord> bars(37);
        for (int load = 0; load < 4; ++load) {
            for (BarRecord& bar : bars) {
                int32_t* fields[] = {&bar.date, &bar.open, &bar.high, &bar.low, &bar.close, &bar.amount,
                                     reinterpret_cast<int32_t*>(&bar.volume), &bar.extraPrice};
                for (int32_t* f : fields) {
                    // About one field in five takes an edge value. The edge is picked from higher
                    // bits, since the low ones have just decided the branch.
                    const uint32_t r = random();
                    *f = r % 5 == 0 ? edges[(r >> 8) % 6] : static_cast<int32_t>(r);
                }
            }
            // Load 1 reuses the arrays of load 0; loads 2 and 3 keep the first 11 bars of a shorter
            // load, of which load 3 has read the close alone. The records are changed after each
            // load: the source converts what it was given.
            const bool keep = load >= 2;
            // 37 bars are odd in number, and so are the 25 new ones when 36 are loaded on top of
            // 11 kept.
            const int32_t count = keep ? 36 : 37;
            if (keep) s.SetBars(bars.data(), 11, u.volume, u.amount, 0, u.price, 2, 0, false);
            // Only the close is converted before the next load; the other series of the front are
            // still waiting when keep takes them over.
            if (load == 3) At(s, kSeriesClose, 0);
            s.SetBars(bars.data(), count, u.volume, u.amount, 0, u.price, 2, 0, keep);
            // The expected values come from this copy, because the next line overwrites the
            // records.
            const std::vector<BarRecord> given = bars;
            // A source that still read the caller's records would now get 0x5A5A5A5A in every
            // field.
            std::memset(bars.data(), 0x5A, bars.size() * sizeof(BarRecord));
            // Changed after the load to show that waiting bars are converted with the unit they
            // were loaded with, not the current one.
            s.m_priceUnit.value = 3.0;
            for (int i = 0; i < count; ++i) {
                const BarRecord& b = given[static_cast<size_t>(i)];
                auto price = [&](int32_t raw) { return raw == kInvalidValueInt ? kInvalidValue : raw / static_cast<double>(u.price); };
                const int32_t rawVolume = static_cast<int32_t>(b.volume);
                // The marker is tested as a signed number but the division is unsigned: a raw -1
                // counts as 4294967295 and gives 42949672 with unit 100.
                const double volume = rawVolume == kInvalidValueInt ? kInvalidValue
                    : static_cast<double>(b.volume / static_cast<uint64_t>(u.volume));
                const double amount = b.amount == kInvalidValueInt ? kInvalidValue : b.amount / static_cast<double>(u.amount);
                const double net = (b.extraPrice == kInvalidValueInt || b.extraPrice < 1) ? kInvalidValue : b.extraPrice / 1000.0;
                const double date = b.date == kInvalidValueInt ? kInvalidValue : static_cast<double>(b.date);
                const std::pair<WORD, double> expected[] = {
                    {kSeriesOpen, price(b.open)}, {kSeriesHigh, price(b.high)}, {kSeriesLow, price(b.low)},
                    {kSeriesClose, price(b.close)}, {kSeriesVolume, volume}, {kSeriesAmount, amount},
                    {kSeriesDate, date}, {kSeriesNetValue, net}};
                for (auto [key, value] : expected) {
                    const double got = At(s, key, i);
                    // Comparing the bytes is stricter than ==, which would accept -0.0 for 0.0.
                    ASSERT_EQ(0, std::memcmp(&got, &value, sizeof(got)))
                        << "units " << u.price << " load " << load << " bar " << i << " series " << key
                        << ": " << got << " against " << value;
                }
            }
            s.m_priceUnit.value = u.price;
            bars = given;
        }
    }
}

// A last-bars evaluation converts a series only from the bar it reads on: the bars before stay
// as the reused array had them until a wider or a full look-up converts them too, each bar as a
// full conversion gives it; a load with keep converts every held bar before it resizes.
TEST(DataSource, SeriesConvertedFromABarConvertsTheRestWhenLookedUpWhole) {
    CZqDataSource s;
    s.m_flags = 0;
    std::vector<BarRecord> bars;
    // Closes rise by 37 a bar, so each bar has its own value: bar 2 holds 1074 and reads as 10.74.
    for (int32_t i = 0; i < 37; ++i) bars.push_back(Bar(20240101 + i, 1000 + 37 * i));
    bars[3].close = kInvalidValueInt;
    // No bar here converts to this value, so an element that still has it was not written.
    constexpr double kPoison = -12345.5;
    auto poison = [&](WORD key) {
        // The whole look-up finishes any waiting conversion first; otherwise a later look-up could
        // replace the poison.
        CalcValue* series = s.LookupSeries(key);
        for (int32_t i = 0; i < s.GetSeriesCount(key); ++i) series[i].value = kPoison;
    };
    auto expectClose = [&](int32_t from, const char* step) {
        // The pointer returned is to bar 0 whatever bar was asked for, so the loop can index the
        // whole series.
        const CalcValue* close = s.LookupSeriesFrom(kSeriesClose, 36);  // converts nothing more
        for (int32_t i = 0; i < 37; ++i) {
            const double expected = i < from ? kPoison : i == 3 ? kInvalidValue : bars[i].close / 100.0;
            ASSERT_EQ(0, std::memcmp(&expected, &close[i].value, sizeof expected)) << step << " bar " << i;
        }
    };
    // This load only provides arrays to poison. The next one has the same count and so reuses
    // them.
    s.SetBars(bars.data(), 37, 1, 1, 0, 100, 2, 0, false);
    poison(kSeriesClose);
    poison(kSeriesVolume);
    s.SetBars(bars.data(), 37, 1, 1, 0, 100, 2, 0, false);  // the same arrays, holding the poison
    s.LookupSeriesFrom(kSeriesClose, 30);
    expectClose(30, "from 30");
    // Bars 33 to 36 are part of what was converted from 30, so the boundary must not move up.
    s.LookupSeriesFrom(kSeriesClose, 33);
    expectClose(30, "a narrower look-up");
    // Extends the converted part down to bar 2 and takes in bar 3, whose close is the invalid
    // marker.
    s.LookupSeriesFrom(kSeriesClose, 2);
    expectClose(2, "from 2");
    s.LookupSeries(kSeriesClose);
    expectClose(0, "whole");
    // Volume was asked for from bar 36 only, so bar 35 keeps its poison although the close is
    // fully converted by now.
    EXPECT_EQ(kPoison, s.LookupSeriesFrom(kSeriesVolume, 36)[35].value) << "each series on its own";
    EXPECT_EQ(500.0, s.LookupSeriesFrom(kSeriesVolume, 36)[36].value);
    // A longer load that keeps the front: the held bars of the front are converted first.
    poison(kSeriesClose);
    s.SetBars(bars.data(), 20, 1, 1, 0, 100, 2, 0, false);
    // Bars 15 to 19 are converted here, which leaves 0 to 14 for the load with keep.
    s.LookupSeriesFrom(kSeriesClose, 15);
    // Adding a bar may move the vector's memory, so the waiting bars cannot be read through the
    // pointer of the earlier load.
    bars.push_back(Bar(20240301, 7000));
    s.SetBars(bars.data(), 38, 1, 1, 0, 100, 2, 0, true);
    const CalcValue* close = s.LookupSeries(kSeriesClose);
    for (int32_t i = 0; i < 38; ++i)
        EXPECT_EQ(i == 3 ? kInvalidValue : bars[i].close / 100.0, close[i].value) << "kept load, bar " << i;
}

// Lent records convert bit for bit as copied ones, series by series and from any bar; once
// given back, what was not converted by then reads as invalid bars: never the caller's reused
// memory nor the values an earlier security left in the reused arrays.
TEST(DataSource, LentBarsConvertAsCopiedOnesAndReadAsInvalidOnceGivenBack) {
    const int32_t edges[] = {kInvalidValueInt, 0, -1, 1, INT32_MIN, 0x7FFFFFFE};
    uint32_t seed = 977;
    auto random = [&] { return seed = seed * 1103515245u + 12345u; };
    constexpr int32_t kCount = 41;
    // Both sources get the same records; the copying one supplies the expected values.
    CZqDataSource copied, lent;
    copied.m_flags = lent.m_flags = 0;
    std::vector<BarRecord> bars(kCount);
    for (int load = 0; load < 12; ++load) {
        for (BarRecord& bar : bars) {
            int32_t* fields[] = {&bar.date, &bar.open, &bar.high, &bar.low, &bar.close, &bar.amount,
                                 reinterpret_cast<int32_t*>(&bar.volume), &bar.extraPrice};
            for (int32_t* f : fields) {
                const uint32_t r = random();
                *f = r % 5 == 0 ? edges[(r >> 8) % 6] : static_cast<int32_t>(r);
            }
        }
        // The volume unit repeats every three loads and the price unit every two, so twelve loads
        // meet each pairing at least twice.
        const int32_t volumeUnit = load % 3 == 0 ? 1 : 100, priceUnit = load % 2 == 0 ? 1000 : 1;
        copied.SetBars(bars.data(), kCount, volumeUnit, 10, 0, priceUnit, 2, 0, false);
        // Per series: -1 never read while lent, else the first bar read then (0: the whole).
        int32_t readFrom[kSeriesNetValue + 1];
        {
            // The last argument marks the records as lent. The loan object then ends with this
            // block, before the records are overwritten.
            lent.SetBars(bars.data(), kCount, volumeUnit, 10, 0, priceUnit, 2, 0, false, true);
            LentBars loan(&lent);
            for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
                const uint32_t r = random() >> 4;
                // A third of the series is not read, a third is read whole and the rest from a
                // random bar. A random bar of 0 counts as a whole look-up in the next line.
                readFrom[key] = r % 3 == 0 ? -1 : r % 3 == 1 ? 0 : static_cast<int32_t>(r % kCount);
                if (readFrom[key] == 0) lent.LookupSeries(key);
                else if (readFrom[key] > 0) lent.LookupSeriesFrom(key, readFrom[key]);
                // Halves the starting bar and records it: a series read from 20 is then read from
                // 10 as well, and 10 becomes the limit expected below.
                if (r % 7 == 0 && readFrom[key] > 1) lent.LookupSeriesFrom(key, readFrom[key] /= 2);  // a wider one
            }
        }
        // From here on a late conversion from the lent memory would show up as wrong numbers.
        std::memset(bars.data(), 0x5A, bars.size() * sizeof(BarRecord));
        for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
            const CalcValue* want = copied.LookupSeries(key);
            const CalcValue* got = lent.LookupSeries(key);
            for (int32_t i = 0; i < kCount; ++i) {
                // With a first bar of 10, bars 10 to 40 must match the copied source and bars 0 to
                // 9 must be invalid.
                const bool read = readFrom[key] >= 0 && i >= readFrom[key];
                const double expected = read ? want[i].value : kInvalidValue;
                ASSERT_EQ(0, std::memcmp(&expected, &got[i].value, sizeof expected))
                    << "load " << load << " series " << key << " bar " << i << " read from " << readFrom[key];
            }
        }
    }
}

// A series the caller sizes and writes itself after a load keeps what it wrote.
TEST(DataSource, SeriesWrittenAfterALoadKeepsItsElements) {
    CZqDataSource s;
    s.m_flags = 0;
    std::vector<BarRecord> bars = {Bar(1, 100), Bar(2, 200), Bar(3, 300)};
    // The load is repeated for both modes, so the second pass starts from three freshly loaded
    // bars again.
    for (bool keep : {false, true}) {
        s.SetBars(bars.data(), 3, 1, 1, 0, 100, 2, 0, false);
        // A longer array keeps the loaded front, converted first; else it starts invalid.
        DataSeries* close = s.GetOrCreateSeries(4, 3, kSeriesClose, keep);
        ASSERT_EQ(4, close->Count());
        close->Elements()[1].value = 42;
        // At makes a whole look-up, which must not convert the loaded close again over the 42.
        EXPECT_EQ(42.0, At(s, kSeriesClose, 1)) << keep;
        // With keep, bar 2 has its converted 300 / 100. Without it, the new array starts invalid
        // and the loaded closes are dropped.
        EXPECT_EQ(keep ? 3.0 : kInvalidValue, At(s, kSeriesClose, 2)) << keep;
        EXPECT_EQ(kInvalidValue, At(s, kSeriesClose, 3)) << keep;
        EXPECT_DOUBLE_EQ(2.9, At(s, kSeriesOpen, 2)) << "the other series still convert";
    }
}

TEST(DataSource, SetBarsKeepsUnitsGivenAsZeroAndConvertsOnlyNewBarsWithKeep) {
    CZqDataSource s;
    s.m_flags = 0;
    std::vector<BarRecord> bars = {Bar(1, 100), Bar(2, 200), Bar(3, 300)};
    // Sets the price unit 100 and two decimals that the second load is expected to retain.
    s.SetBars(bars.data(), 2, 1, 1, 0, 100, 2, 0, false);
    EXPECT_EQ(2.0, At(s, kSeriesClose, 1));
    bars[0].close = 900;  // changed, but with keep only bar 2 is converted again
    // Units of 0 and decimals of -1 leave the earlier settings in force, so bar 2 still converts
    // as 300 / 100.
    s.SetBars(bars.data(), 3, 0, 0, -1, 0, -1, 0, true);
    EXPECT_EQ(100.0, s.m_priceUnit.value);
    EXPECT_EQ(2, s.m_priceDecimals);
    // A full conversion would give 9.0 from the changed record; 1.0 shows that the kept front was
    // not taken from it.
    EXPECT_EQ(1.0, At(s, kSeriesClose, 0));
    EXPECT_EQ(3.0, At(s, kSeriesClose, 2));
    EXPECT_EQ(3, s.m_barCount);
    s.RemoveAllSeries();
    EXPECT_EQ(nullptr, s.LookupSeries(kSeriesClose));
}

TEST(DataSource, AlignedLoadingFollowsTheReferenceDates) {
    FakeMainWindow main;
    auto& stock = main.Add("000002", 0x1201);
    stock.bars = {Bar(20240102, 1000), Bar(20240104, 1040), Bar(20240105, 1050)};
    stock.priceUnit = 100;
    SourceRequest refRequest = Request("600000", 0x1101);
    CZqDataSource reference(&refRequest, 0);
    // The reference has 20240103, which the stock lacks, so the aligned series needs a gap at
    // index 1.
    std::vector<BarRecord> refBars = {Bar(20240102, 1), Bar(20240103, 1), Bar(20240104, 1), Bar(20240105, 1)};
    reference.SetBars(refBars.data(), 4, 1, 1, 0, 1, 2, 0, false);

    // Code and market start empty; a successful load fills them in from the stock found, as the
    // check of the market type shows.
    SourceRequest r = Request("", 0);
    CZqDataSource s(&r, 0);
    EXPECT_EQ(-1, s.LoadAlignedBars("000002")) << "no reference yet";
    s.SetReferenceSource(&reference);
    // An unknown code gives 0, a different result from the -1 for a missing reference or main
    // window.
    EXPECT_EQ(0, s.LoadAlignedBars("999999"));
    EXPECT_EQ(nullptr, s.LookupSeries(kSeriesClose)) << "a failure changes no series";
    ASSERT_EQ(1, s.LoadAlignedBars("000002"));
    EXPECT_EQ(0x1201, s.GetRequest()->key.type);
    // The count is that of the reference, not the stock's three bars.
    ASSERT_EQ(4, s.m_barCount);
    EXPECT_EQ(nullptr, s.m_pBarRecords);
    // Each stock bar lands on the index of its date: 1040 / 100 goes to index 2, and index 1 stays
    // invalid.
    const double closes[] = {10.0, kInvalidValue, 10.4, 10.5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(closes[i], At(s, kSeriesClose, i)) << i;
    EXPECT_EQ(kInvalidValue, At(s, kSeriesVolume, 1));
    EXPECT_EQ(kInvalidValue, At(s, kSeriesDate, 1));
    EXPECT_EQ(kInvalidValue, At(s, kSeriesNetValue, 1)) << "net value 0";

    main.Add("000003", 0x1201);  // known, but without bars
    // A stock without bars gives -3 and leaves the series, still those of 000002, as they were.
    EXPECT_EQ(-3, s.LoadAlignedBars("000003"));
    EXPECT_EQ(10.4, At(s, kSeriesClose, 2)) << "kept";
    main.Destroy();
    EXPECT_EQ(-1, s.LoadAlignedBars("000002")) << "no main window";
}

TEST(DataSource, ExchangeIndexFollowsTheReference) {
    struct Case { const char* code; MarketType referenceMarket; const char* result; };
    // The two codes swap according to the reference's market, and lower case is recognised too.
    // The last two rows show codes that stay as they are.
    const Case cases[] = {
        {"1A0001", 0x1201, "2A01"}, {"1a0001", 0x1205, "2A01"}, {"1A0001", 0x1101, "1A0001"},
        {"2A01", 0x1101, "1A0001"}, {"2A01", 0x1201, "2A01"},   {"600000", 0x1201, "600000"},
    };
    for (const Case& c : cases) {
        SourceRequest refRequest = Request("000001", c.referenceMarket);
        CZqDataSource reference(&refRequest, 0);
        SourceRequest r = Request(c.code, 0x1100);
        CZqDataSource s(&r, 0);
        // The code is rewritten during this call, so the request has to be complete before it.
        s.SetReferenceSource(&reference);
        EXPECT_STREQ(c.result, s.GetRequest()->key.GetCode()) << c.code;
        // Checks the bytes behind a shorter code: "2A01" leaves two, which must be zero. A
        // six-character code compares no bytes and passes.
        EXPECT_EQ(0, std::memcmp(s.GetRequest()->key.code + std::strlen(c.result), "\0\0\0\0\0\0",
                                 6 - std::strlen(c.result)))
            << "the six code bytes are cleared";
        EXPECT_EQ(&reference, s.m_pReference);
    }
}

TEST(DataSource, FinanceExRightsAndCirculatingShares) {
    FakeMainWindow main;
    auto& a = main.Add("600000", 0x1101);
    a.hasFinance = true;
    // Each float is its index plus one, so a value read back tells which position it came from.
    for (int i = 0; i < 40; ++i) a.finance[i] = static_cast<float>(i + 1);
    a.exRights = std::make_unique<CPtrArray>();
    // Only the addresses of these two matter; the test compares pointers and does not read the
    // values.
    int items[2];
    a.exRights->Add(&items[0]);
    a.exRights->Add(&items[1]);
    auto& b = main.Add("900901", 0x1102);
    b.hasFinance = true;
    for (int i = 0; i < 40; ++i) b.finance[i] = 2.0f;
    main.Add("000001", 0x1100);

    SourceRequest r = Request("600000", 0x1101);
    CZqDataSource s(&r, kSourceDefaultFlags);
    BarRecord bar = Bar(20240102, 100);
    // With the default flags, loading bars also fetches ex-rights and finance data, which the next
    // checks rely on.
    s.SetBars(&bar, 1, 1, 1, 0, 1, 2, 0, false);
    ASSERT_EQ(2, s.GetExRights().GetSize());
    EXPECT_EQ(&items[1], s.GetExRights().GetAt(1));
    EXPECT_EQ(10.0f, s.GetFinanceBlock()[9]);
    EXPECT_EQ(4.0, s.GetFinanceItem(11151).value) << "float 3";
    EXPECT_EQ(13.0, s.GetFinanceItem(11172).value) << "float 12";
    // An item number without a float behind it gives the low sentinel rather than 0, which could
    // be a real value.
    EXPECT_EQ(kLowSentinel, s.GetFinanceItem(11160).value);
    // Index -1 reads float 1 and 38 is already out of range, which fits an index starting two
    // floats into the block of 40.
    EXPECT_EQ(2.0, s.GetFinanceItemByIndex(-1).value) << "float 1";
    EXPECT_EQ(kLowSentinel, s.GetFinanceItemByIndex(38).value);
    // Float 9 holds 10, and 10 x 100 gives 1000.
    EXPECT_EQ(1000.0, s.GetCirculatingShares().value) << "item 11157 x 100";

    SourceRequest rb = Request("900901", 0x1102);
    // The flags are 0 and no bars are loaded, so the finance block is first fetched when the
    // shares are asked for.
    CZqDataSource bShares(&rb, 0);
    EXPECT_EQ(200.0, bShares.GetCirculatingShares().value) << "B shares read item 11155, fetched on demand";
    SourceRequest ri = Request("000001", 0x1100);
    CZqDataSource index(&ri, 0);
    EXPECT_EQ(0.0, index.GetCirculatingShares().value);
    EXPECT_EQ(kLowSentinel, index.GetFinanceItem(11151).value) << "no finance block";

    // Without a main window the requests must still return, and give the sentinel.
    main.Destroy();
    CZqDataSource orphan(&r, 0);
    orphan.FetchFinance(&r.key);
    EXPECT_EQ(kLowSentinel, orphan.GetFinanceItem(11151).value);
    EXPECT_EQ(kLowSentinel, orphan.RequestDataFromMain(3, 0, nullptr).value);
}

TEST(DataSource, QuoteRequestReadsTheRealtimeRecord) {
    FakeMainWindow main;
    auto& a = main.Add("600000", 0x1101);
    a.quote.last = 1234;
    a.priceUnit = 100;
    SourceRequest r = Request("600000", 0x1101);
    CZqDataSource s(&r, 0);
    // Request 7 reads the quote and the price unit, each by one call to the main window, as the
    // counters below confirm.
    CalcValue v = s.RequestDataFromMain(7, 0, nullptr);
    EXPECT_NE(kLowSentinel, v.value);
    EXPECT_EQ(1, main.calls[kServiceQuote]);
    EXPECT_EQ(1, main.calls[kServicePriceUnit]);
    // The code passed in takes precedence over the source's own: 600000 is known, yet the unknown
    // 999999 gives the sentinel.
    EXPECT_EQ(kLowSentinel, s.RequestDataFromMain(7, 0, "999999").value);
    StockEntry* entry = FindStockFromMain("600000");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(0x1101, entry->key.type);
    EXPECT_EQ(nullptr, FindStockFromMain("123456"));
    main.Destroy();
    EXPECT_EQ(nullptr, FindStockFromMain("600000")) << "no window, no request";
}

TEST(DataSource, BorrowedSeriesIsNeverOverwritten) {
    // SMA(C, C, 1) and STD(X, VOL) size a result series that lends the source's close or volume.
    CountingAllocator allocator;
    {
        CZqDataSource s;
        s.m_flags = 0;
        std::vector<BarRecord> bars = {Bar(1, 100), Bar(2, 200), Bar(3, 300)};
        s.SetBars(bars.data(), 3, 1, 1, 0, 1, 2, 0, false);
        struct Case { int32_t newCount; };
        // The same count is the critical case, as the lent array would already fit and could be
        // taken as it is. The others grow, shrink and empty the series.
        for (Case c : {Case{3}, Case{5}, Case{1}, Case{0}}) {
            FormulaSeries series(0u);
            // From here the series points at the source's own elements, so SetSize must move it to
            // other memory before anything is written.
            series.LendArray(s.LookupSeries(kSeriesClose), s.GetSeriesCount(kSeriesClose));
            series.SetSize(c.newCount, CalcValue(0.0));
            if (c.newCount > 0) {
                ASSERT_NE(s.LookupSeries(kSeriesClose), series.elements);
                // If the array were still shared, these writes would show up in the source's close
                // below.
                for (int i = 0; i < series.count; ++i) series.elements[i].value = -1;
            }
            EXPECT_EQ(100.0, At(s, kSeriesClose, 0)) << c.newCount;
            EXPECT_EQ(300.0, At(s, kSeriesClose, 2)) << c.newCount;
        }
    }
    // Checked after the block, when the source has been destroyed and its arrays must be back.
    allocator.ExpectBalanced();
}

// Reloading bars of the same count reuses the arrays: an attachment written into one is still
// released, and the reloaded series reads the new bars.
TEST(DataSource, ReloadReleasesAttachmentsOfReusedSeries) {
    CountingAllocator allocator;
    {
        CZqDataSource s;
        s.m_flags = 0;
        std::vector<BarRecord> bars = {Bar(1, 100), Bar(2, 200), Bar(3, 300)};
        s.SetBars(bars.data(), 3, 1, 1, 0, 1, 2, 0, false);
        // The look-up converts the volume first, so the attachment sits in an element that the
        // next load reuses.
        s.LookupSeries(kSeriesVolume)[2].SetAttachment(nullptr, true);
        ASSERT_TRUE(AnyElementAttachmentLive());
        bars[2].close = 700;
        // The count is unchanged, so the arrays are not freed and the attachment has to be
        // released by the load itself.
        s.SetBars(bars.data(), 3, 1, 1, 0, 1, 2, 0, false);
        EXPECT_FALSE(AnyElementAttachmentLive());
        EXPECT_EQ(nullptr, s.LookupSeries(kSeriesVolume)[2].attachment);
        // Exactly one release: the attachment is neither lost with the reload nor released again.
        EXPECT_EQ(1, allocator.Released(kAllocAttachment));
        EXPECT_EQ(700.0, At(s, kSeriesClose, 2));
    }
    allocator.ExpectBalanced();
}

TEST(DataSource, DataSeriesSizing) {
    DataSeries series;
    // The arguments are the new count, the old count and whether to keep the front.
    series.SetSize(3, 0, false);
    ASSERT_EQ(3, series.Count());
    for (int i = 0; i < 3; ++i) series.Elements()[i].value = i;
    // The first three elements survive and the two added ones are filled with the invalid value.
    series.SetSize(5, 3, true);
    EXPECT_EQ(2.0, series.Elements()[2].value);
    EXPECT_EQ(kInvalidValue, series.Elements()[4].value);
    series.SetSize(5, 5, true);
    EXPECT_EQ(kInvalidValue, series.Elements()[0].value) << "an equal count refills";
    series.SetSize(2, 9, true);  // an old count larger than the array never reads past it
    EXPECT_EQ(2, series.Count());
    // Size 0 leaves no array at all, so callers get null instead of an empty block.
    series.SetSize(0, 2, false);
    EXPECT_EQ(nullptr, series.Elements());
}

TEST(DataSource, ChainsLinksBlocksAndResolution) {
    CZqDataSource outer, inner;
    outer.m_flags = kSourceExRightsForward;
    inner.m_flags = 0;
    {
        // The link lasts for this block. It puts inner into the first child slot of outer and
        // notes the slot number in inner.
        DataSourceLink link(&outer, &inner, 1);
        EXPECT_EQ(&inner, outer.m_pChild1);
        EXPECT_EQ(1, inner.m_slotIndex);
        // Inner has no flags of its own, so the result must come from outer at the top of the
        // chain.
        EXPECT_EQ(kSourceExRightsForward, inner.TestRootFlags(0x60000));
        // Flags and texts set on the child travel up to the parent, and clearing them through the
        // child does too.
        inner.SetChainFlags(kSourceWantsFinance);
        EXPECT_TRUE(outer.m_flags & kSourceWantsFinance);
        inner.AddChainText("t");
        EXPECT_EQ(1, outer.m_texts.GetSize());
        inner.ClearChainFlags(kSourceWantsFinance);
        EXPECT_FALSE(outer.m_flags & kSourceWantsFinance);
        inner.ClearChainTexts();
        EXPECT_EQ(0, outer.m_texts.GetSize());
    }
    EXPECT_EQ(nullptr, outer.m_pChild1);
    EXPECT_EQ(&outer, inner.m_pParent) << "the child keeps its parent";
    { DataSourceLink same(&outer, &outer, 0); }
    // Linking a source to itself must set no parent, as the chain upwards would otherwise be
    // circular.
    EXPECT_EQ(nullptr, outer.m_pParent);

    uint8_t bytes[3] = {1, 2, 3};
    StoredBlock block{bytes, 3};
    outer.StoreBlock(7, &block);
    const StoredBlock* stored = outer.GetStoredBlock(7);
    ASSERT_NE(nullptr, stored);
    // The block is copied: its address differs while the bytes are equal, so the caller's array
    // need not live on.
    EXPECT_NE(bytes, stored->data);
    EXPECT_EQ(3, stored->data[2]);
    StoredBlock empty{nullptr, 0};
    // Storing an empty block under a key removes the one held there.
    outer.StoreBlock(7, &empty);
    EXPECT_EQ(nullptr, outer.GetStoredBlock(7));
    outer.StoreBlock(0, nullptr);
    EXPECT_EQ(nullptr, outer.GetStoredBlock(7));

    // The series' own source, then the formula's active one, then the default.
    CZqDataSource fallback, active;
    SetDefaultDataSources(&fallback, nullptr);
    CExpression formula;
    FormulaSeries series(0u);
    EXPECT_EQ(&fallback, ResolveDataSource(&series, &formula));
    // The formula holds the address of a pointer to the active source, not the source itself, so
    // that cell must stay valid while it is used.
    CZqDataSource* cell = &active;
    formula.m_ppDataSourceCell = &cell;
    EXPECT_EQ(&active, ResolveDataSource(&series, &formula));
    series.dataSource = &outer;
    EXPECT_EQ(&outer, ResolveDataSource(&series, &formula));
    // The defaults are shared beyond this test and fallback is a local, so they are reset before
    // it goes out of scope.
    SetDefaultDataSources(nullptr, nullptr);
}

}  // namespace
