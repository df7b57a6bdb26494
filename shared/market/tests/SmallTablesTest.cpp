/*
 * Pins down small helpers with fixed inputs and expected results: period lookup, price steps and
 * labels, mask-driven record unpacking, slot chains, menu trimming and stock keys. Table-driven
 * tests stream the input into the failure message, so a failing row can be told from its
 * neighbours. Output variables often start at an unlikely value such as -7 or 77, which shows
 * whether a call wrote to them or left them alone. The tests share no fixture, but the quote
 * server options outlast a call, so the test that sets them also resets them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "platform/classlib/String.h"
#include "shared/market/MaskedFields.h"
#include "shared/market/MenuItems.h"
#include "shared/market/Periods.h"
#include "shared/market/SlotChainArray.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "shared/market/TradeLabels.h"

namespace {

TEST(PeriodsTest, FixedPeriods)
{
    struct Case {
        int type;
        const char* name;
        int16_t unit;
        int16_t multiplier;
    };
    // The multiplier counts base periods within a unit: unit 48 is five minutes, so 15 minutes is
    // 3 and 180 minutes is 36, while unit 16 is a day, so a week is 7 and a month 30.
    const Case cases[] = {
        {1, "1分钟", 192, 1}, {2, "5分钟", 48, 1},  {3, "15分钟", 48, 3}, {4, "30分钟", 48, 6},
        {5, "60分钟", 48, 12}, {6, "日线", 16, 1},  {7, "周线", 16, 7},   {8, "月线", 16, 30},
        {10, "180分", 48, 36},
    };
    for (const Case& c : cases) {
        int16_t multiplier = 0, unit = 0;
        CString name;
        EXPECT_EQ(GetPeriodInfo(c.type, &multiplier, &unit, &name), 1) << c.type;
        EXPECT_EQ(multiplier, c.multiplier) << c.type;
        EXPECT_EQ(unit, c.unit) << c.type;
        EXPECT_STREQ(name, c.name) << c.type;
    }
    // An unknown type returns 0 but still sets the multiplier to 1. The unit keeps its old value,
    // here 77, so a caller must check the result before using it. A null name is accepted.
    for (int type : {0, 11, -1}) {
        int16_t multiplier = 0, unit = 77;
        EXPECT_EQ(GetPeriodInfo(type, &multiplier, &unit, nullptr), 0);
        EXPECT_EQ(multiplier, 1);
        EXPECT_EQ(unit, 77);
    }
}

TEST(PeriodsTest, MultiplePeriodWithoutProfileEntries)
{
    int16_t multiplier = 0, unit = 0;
    CString name;
    // Starts at -1 so that the expected 0 can only come from the call.
    int kind = -1;
    EXPECT_EQ(GetPeriodInfo(kUserMultiplePeriod, &multiplier, &unit, &name, &kind), 1);
    EXPECT_EQ(unit, 16);
    EXPECT_EQ(multiplier, 10);
    EXPECT_STREQ(name, "10日线");
    EXPECT_EQ(kind, 0);
}

TEST(PeriodsTest, ServerMultipliersNeedTheServerOption)
{
    SetQuoteServerOptions(0);
    // 7 is among the multipliers accepted below, so this 0 is due to the missing option alone.
    EXPECT_EQ(IsServerPeriodMultiplier(7), 0);
    SetQuoteServerOptions(kServerComputesPeriods);
    for (int m : {1, 3, 6, 7, 12, 24, 30, 90, 360})
        EXPECT_EQ(IsServerPeriodMultiplier(m), 1) << m;
    for (int m : {0, 2, 5, 10, 36, 365})
        EXPECT_EQ(IsServerPeriodMultiplier(m), 0) << m;
    // The setting persists between calls; without this reset, later tests in the same process
    // would run with the option on.
    SetQuoteServerOptions(0);
}

TEST(TradeLabelsTest, PriceSteps)
{
    struct Case {
        float price;
        MarketType market;
        float step;
    };
    // A step's upper bound belongs to that step: 0.25 still gives 0.001, while 0.2501 gives 0.005.
    // Prices outside the table, such as 10000, -1 and NaN, give 0.001 in market 0x2101. The other
    // two markets give 0.05 at both a very low and a very high price.
    const Case cases[] = {
        {0.25f, 0x2101, 0.001f},  {0.2501f, 0x2101, 0.005f}, {0.5f, 0x2101, 0.005f}, {1.0f, 0x2101, 0.01f},
        {4.0f, 0x2101, 0.025f},   {30.0f, 0x2101, 0.05f},    {40.0f, 0x2101, 0.1f},  {99.0f, 0x2101, 0.25f},
        {150.0f, 0x2101, 0.5f},   {999.0f, 0x2101, 1.0f},    {9995.0f, 0x2101, 2.5f}, {10000.0f, 0x2101, 0.001f},
        {0.1f, 0x2103, 0.05f},    {20000.0f, 0x1113, 0.05f}, {-1.0f, 0x2101, 0.001f},
        {std::numeric_limits<float>::quiet_NaN(), 0x2101, 0.001f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetPriceSpread(c.price, c.market), c.step) << c.price << " " << c.market;
}

TEST(TradeLabelsTest, PositionSidesAndNouns)
{
    struct Case {
        int32_t volume, change;
        uint8_t buyer;
        const char* name;
    };
    // A change as large as the volume names both sides, a smaller one takes its name from its sign
    // and the buyer flag, and no change is a turnover. With 0 and 0 both full-size rules match and
    // the closing name must win, so that rule comes first. The INT32_MAX row has a sum of volume
    // and change that does not fit in 32 bits.
    const Case cases[] = {
        {10, -10, 0, "双平仓"}, {10, 10, 0, "双开仓"}, {0, 0, 1, "双平仓"}, {10, 0, 1, "换手"},
        {10, -4, 1, "空平仓"}, {10, -4, 0, "多平仓"}, {10, 4, 1, "多开仓"}, {10, 4, 0, "空开仓"},
        {INT32_MAX, INT32_MAX, 0, "双开仓"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetPositionSideName(c.volume, c.change, c.buyer), c.name) << c.volume << " " << c.change;
    EXPECT_STREQ(GetInstrumentNoun(0x4101), "合约");
    EXPECT_STREQ(GetInstrumentNoun(0x5100), "合约");
    EXPECT_STREQ(GetInstrumentNoun(0x8100), "货币");
    EXPECT_STREQ(GetInstrumentNoun(0x1101), "股票");
    EXPECT_STREQ(GetInstrumentNoun(0x2101), "股票");
}

TEST(MaskedFieldsTest, UnpacksSelectedValues)
{
    uint8_t record[8 + 4 * 4];
    const StockKey key{0x1101, {'6', '0', '0', '0', '0', '0'}};
    std::memcpy(record, &key, 8);
    // Values are packed without gaps for unset bits, fields first and then extras, each from the
    // lowest bit up. Field mask 0b1001 sends 11 to field 0 and 44 to field 3; extra mask 0b101
    // sends 501 to extra 0 and 502 to extra 2.
    const int32_t values[4] = {11, 44, 501, 502};
    std::memcpy(record + 8, values, sizeof(values));
    int32_t fields[kMaskedFieldCount];
    int32_t extras[kMaskedExtraCount];
    for (int32_t& f : fields)
        f = -7;
    for (int32_t& e : extras)
        e = -7;
    StockKey head{};
    // The return value points just past the consumed bytes, 8 + 4 * 4 = 24 here, so a caller can
    // go on to the next record from there.
    const uint8_t* end = UnpackMaskedFields(record, sizeof(record), 0b1001, 0b101, fields, extras, &head);
    EXPECT_EQ(end, record + sizeof(record));
    EXPECT_EQ(fields[0], 11);
    EXPECT_EQ(fields[3], 44);
    EXPECT_EQ(fields[1], -7);
    EXPECT_EQ(fields[2], -7);
    EXPECT_EQ(extras[0], 501);
    EXPECT_EQ(extras[2], 502);
    EXPECT_EQ(extras[1], -7);
    EXPECT_TRUE(head == key);

    // Two field bits need 8 + 2 * 4 = 16 bytes, so 16 is just enough and 15 fails. The head
    // argument may be omitted.
    EXPECT_EQ(UnpackMaskedFields(record, 16, 0b1001, 0, fields, extras), record + 16);
    EXPECT_EQ(UnpackMaskedFields(record, 15, 0b1001, 0, fields, extras), nullptr);  // short
    EXPECT_EQ(UnpackMaskedFields(nullptr, 16, 0b1001, 0, fields, extras), nullptr);
    EXPECT_EQ(UnpackMaskedFields(record, 16, 0b1001, 0, nullptr, extras), nullptr);
    // Bits above the 28 fields and the 6 extras are not values.
    EXPECT_EQ(UnpackMaskedFields(record, 8, 0xF0000000u, 0xC0u, fields, extras), record + 8);
}

TEST(MaskedFieldsTest, SizesAndColumns)
{
    // 0x0F has four bits and takes 4 * 4 = 16 bytes, but 0x41 with two bits gives 256, so the size
    // is not simply four bytes per set bit.
    EXPECT_EQ(MaskedFieldsSize(0x41), 256);
    EXPECT_EQ(MaskedFieldsSize(0x0F), 16);
    EXPECT_EQ(MaskedFieldsSize(0), 0);
    struct Case {
        int column, field;
    };
    // Several columns can share a field: 10055, 10061 and 10102 all give 6. From 10102 to 10121
    // the listed columns are the field plus 10096, so 10121 gives 25, yet 10122 is already outside
    // and gives -1.
    const Case cases[] = {
        {10048, 0},  {10053, 1},  {10054, 2},  {10049, 3},  {10051, 4},  {10067, 5},  {10055, 6},
        {10061, 6},  {10102, 6},  {10062, 7},  {10103, 7},  {10104, 8},  {10111, 15}, {10056, 16},
        {10063, 16}, {10112, 16}, {10064, 17}, {10113, 17}, {10114, 18}, {10121, 25}, {10126, 27},
        {10127, 27}, {10122, -1}, {10050, -1}, {0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportColumnToFieldIndex(c.column), c.field) << c.column;
}

TEST(SlotChainTest, ChainsOfThreeSlots)
{
    SlotChainArray chains;
    SlotNode* head = chains.AddChain();
    ASSERT_NE(head, nullptr);
    for (int i = 0; i < SlotChainArray::kSlotsPerChain; ++i) {
        ASSERT_NE(GetListItemAt(head, i), nullptr);
        EXPECT_EQ(GetListItemAt(head, i)->value, nullptr);
    }
    EXPECT_EQ(GetListItemAt(head, 3), nullptr);
    EXPECT_EQ(GetListItemAt(head, -1), nullptr);
    EXPECT_EQ(GetListItemAt(nullptr, 0), nullptr);

    int marker = 0;
    // The node points to a local variable, so the chain must not free what its values point to.
    GetListItemAt(head, 2)->value = &marker;
    AppendListNodes(GetListItemAt(head, 0), 2);  // two new nodes after slot 0
    // The two new nodes take indexes 1 and 2, which moves the old slot 2 to index 4.
    EXPECT_EQ(GetListItemAt(head, 4)->value, &marker);
    EXPECT_EQ(AppendListNodes(head, 0), head);
    EXPECT_EQ(AppendListNodes(head, -3), head);
    // Five nodes in all, 3 + 2, which also shows that the calls with 0 and -3 added nothing.
    EXPECT_EQ(GetListItemAt(head, 5), nullptr);

    SlotNode* second = chains.AddChain();
    EXPECT_EQ(chains.GetCount(), 2);
    // Chain ids start at 1, so 0 finds no chain.
    EXPECT_EQ(chains.GetChainId(second), 2u);
    EXPECT_EQ(chains.FindChain(2), second);
    EXPECT_EQ(chains.FindChain(0), nullptr);
    EXPECT_EQ(chains.FindChain(3), nullptr);
    chains.Clear();
    EXPECT_EQ(chains.GetCount(), 0);
    EXPECT_EQ(chains.FindChain(1), nullptr);
}

TEST(MenuItemsTest, RemovesFromTheEnd)
{
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < 5; ++i)
        AppendMenuA(menu, MF_STRING, 100 + i, "item");
    EXPECT_EQ(RemoveMenuItemsFrom(menu, 7), 0);
    // A start equal to the item count is already past the last item, so nothing is removed.
    EXPECT_EQ(RemoveMenuItemsFrom(menu, 5), 0);
    EXPECT_EQ(RemoveMenuItemsFrom(menu, 2), 3);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // Items 100 and 101 remain, since positions 2 to 4 were removed.
    EXPECT_EQ(GetMenuItemID(menu, 1), 101u);
    EXPECT_EQ(RemoveMenuItemsFrom(nullptr, 0), 0);
    // A menu that belongs to no window is not destroyed by the system with one, so the test must
    // do it.
    DestroyMenu(menu);
}

TEST(StockKeyEntryTest, CompareAndSet)
{
    StockEntry entry;
    entry.key.type = 0x1101;
    std::memcpy(entry.key.code, "600000", 6);
    StockKey key = entry.key;
    EXPECT_EQ(key.CompareWithEntry(entry), 0);
    key.code[5] = '\xB0';  // bytes compare unsigned
    EXPECT_EQ(key.CompareWithEntry(entry), 1);
    // The smaller type decides although the code is still the greater one: type is compared before
    // code.
    key.type = 0x1001;
    EXPECT_EQ(key.CompareWithEntry(entry), -1);
    // A null entry compares as equal, so 0 alone does not prove that an entry exists.
    EXPECT_EQ(key.CompareWithEntryOrNull(nullptr), 0);
    key.SetFromEntry(&entry);
    EXPECT_TRUE(key == entry.key);
    // A null entry clears the whole key instead of leaving the old one.
    key.SetFromEntry(nullptr);
    const StockKey zero{};
    EXPECT_TRUE(key == zero);
}

TEST(StockKeyEntryTest, UnknownStockGivesTheDefaultEntry)
{
    StockKey unknown{};
    unknown.type = 0x3F01;
    std::memcpy(unknown.code, "ZZZZZZ", 6);
    // Compares addresses, not contents: a failed lookup hands out the one default entry and not
    // null, so callers must compare with it to detect a miss.
    EXPECT_EQ(FindStockOrDefaultEntry(&unknown), GetDefaultStockEntry());
}

}  // namespace
