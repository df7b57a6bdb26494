#include <gtest/gtest.h>
#include "shared/market/Dates.h"
#include "shared/market/ExRights.h"
#include "shared/market/SlotChainArray.h"

namespace {

ExRightItem Item(int date, float bonus, float rights, float rightsPrice, float dividend)
{
    ExRightItem item{};
    item.kind = kExRightKind;
    item.date = date;
    item.bonusShares = bonus;
    item.rightsShares = rights;
    item.rightsPrice = rightsPrice;
    item.dividend = dividend;
    item.ComputeTerms();
    return item;
}

BarRecord Bar(uint32_t date, int32_t price)
{
    BarRecord bar{};
    bar.date = static_cast<int32_t>(date);
    bar.open = bar.high = bar.low = bar.close = price;
    bar.extraPrice = price;
    bar.amount = 1000;
    bar.volume = 2000000000u;
    return bar;
}

constexpr int kUnit = 100;  // price units of one yuan
const ExRightItem kBonus = Item(20150105, 1.0f, 0, 0, 0);      // 10 for 10
const ExRightItem kDividend = Item(20150105, 0, 0, 0, 0.5f);   // 0.5 yuan a share

TEST(ExRightsTest, ItemTerms)
{
    EXPECT_FLOAT_EQ(kBonus.ratio, 2.0f);
    EXPECT_FLOAT_EQ(kBonus.cashTerm, 0.0f);
    EXPECT_FLOAT_EQ(kDividend.ratio, 1.0f);
    EXPECT_FLOAT_EQ(kDividend.cashTerm, -0.5f);
    const ExRightItem rights = Item(20150105, 0.2f, 0.3f, 5.0f, 0.1f);
    EXPECT_FLOAT_EQ(rights.ratio, 1.5f);
    EXPECT_FLOAT_EQ(rights.cashTerm, 1.4f);
}

TEST(ExRightsTest, ForwardAndBackwardSteps)
{
    struct Case {
        const char* what;
        ExRightItem item;
        uint32_t date;
        int32_t price;
        int direction;
        int period;
        int32_t open, high, low, close;
        int32_t amount;
        uint32_t volume;
        int32_t extraPrice;
    };
    const uint32_t q2 = 2000000000u;
    const Case cases[] = {
        {"bonus forward before the date", kBonus, 20150102, 1000, kExRightForward, 6, 500, 500, 500, 500, 2000, 4000000000u, 500},
        {"dividend forward", kDividend, 20150102, 1000, kExRightForward, 6, 950, 950, 950, 950, 1000, q2, 950},
        {"dividend backward", kDividend, 20150106, 950, kExRightBackward, 6, 1000, 1000, 1000, 1000, 1000, q2, 950},
        {"bonus backward halves quantities", kBonus, 20150106, 500, kExRightBackward, 6, 1000, 1000, 1000, 1000, 500, 1000000000u, 500},
        {"on the date forward: unchanged", kDividend, 20150105, 1000, kExRightForward, 6, 1000, 1000, 1000, 1000, 1000, q2, 1000},
        {"on the date backward: changed", kDividend, 20150105, 950, kExRightBackward, 6, 1000, 1000, 1000, 1000, 1000, q2, 950},
        {"after the date forward: unchanged", kDividend, 20150106, 1000, kExRightForward, 6, 1000, 1000, 1000, 1000, 1000, q2, 1000},
        {"before the date backward: unchanged", kDividend, 20150102, 950, kExRightBackward, 6, 950, 950, 950, 950, 1000, q2, 950},
        {"week holding the date forward", kDividend, 20150109, 1000, kExRightForward, 7, 950, 950, 1000, 1000, 1000, q2, 1000},
        {"week holding the date backward", kDividend, 20150109, 950, kExRightBackward, 7, 950, 950, 1000, 1000, 1000, q2, 950},
        {"week before forward", kDividend, 20150102, 1000, kExRightForward, 7, 950, 950, 950, 950, 1000, q2, 950},
        {"week after backward", kDividend, 20150116, 950, kExRightBackward, 7, 1000, 1000, 1000, 1000, 1000, q2, 950},
        {"month holding the date forward", kDividend, 20150130, 1000, kExRightForward, 8, 950, 950, 1000, 1000, 1000, q2, 1000},
        {"month holding the date backward", kDividend, 20150130, 950, kExRightBackward, 8, 950, 950, 1000, 1000, 1000, q2, 950},
        // A month bar dated before the item in its month lies wholly before it: one full step.
        {"month bar before the date", Item(20150120, 0, 0, 0, 0.5f), 20150116, 1000, kExRightForward, 8, 950, 950, 950, 950, 1000, q2, 950},
        {"other direction only marks", kDividend, 20150102, 1000, 0, 6, 1000, 1000, 1000, 1000, 1000, q2, 1000},
        // Minute bars of 2012 and later, read unsigned, turn into days with the 1990 base.
        {"minute bar the day before forward", Item(20120105, 0, 0, 0, 0.5f), 2201040930u, 1000, kExRightForward, 6, 950, 950, 950, 950, 1000, q2, 950},
        {"minute bar on the day forward", Item(20120105, 0, 0, 0, 0.5f), 2201050930u, 1000, kExRightForward, 6, 1000, 1000, 1000, 1000, 1000, q2, 1000},
        {"minute bar on the day backward", Item(20120105, 0, 0, 0, 0.5f), 2201050930u, 950, kExRightBackward, 6, 1000, 1000, 1000, 1000, 1000, q2, 950},
        {"minute bar of 2032 backward", Item(20320105, 0, 0, 0, 0.5f), 4201050930u, 950, kExRightBackward, 6, 1000, 1000, 1000, 1000, 1000, q2, 950},
        {"minute bar of 2032 before the day", Item(20320105, 0, 0, 0, 0.5f), 4201040930u, 950, kExRightBackward, 6, 950, 950, 950, 950, 1000, q2, 950},
        {"minute bar of 2011 forward", Item(20120105, 0, 0, 0, 0.5f), 2112312359u, 1000, kExRightForward, 6, 950, 950, 950, 950, 1000, q2, 950},
        {"ratio of zero is skipped", Item(20150105, -1.0f, 0, 0, 0), 20150102, 1000, kExRightForward, 6, 1000, 1000, 1000, 1000, 1000, q2, 1000},
    };
    for (const Case& c : cases) {
        BarRecord bar = Bar(c.date, c.price);
        EXPECT_EQ(ApplyExRights(&bar, ExRightList{c.item}, c.direction, kUnit, nullptr, c.period), 1);
        EXPECT_EQ(bar.open, c.open) << c.what;
        EXPECT_EQ(bar.high, c.high) << c.what;
        EXPECT_EQ(bar.low, c.low) << c.what;
        EXPECT_EQ(bar.close, c.close) << c.what;
        EXPECT_EQ(bar.amount, c.amount) << c.what;
        EXPECT_EQ(bar.volume, c.volume) << c.what;
        EXPECT_EQ(bar.extraPrice, c.extraPrice) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(bar.date), c.date) << c.what;
    }
}

TEST(ExRightsTest, ItemsApplyInListOrder)
{
    BarRecord bar = Bar(20150101, 1000);
    const ExRightList items{Item(20150105, 0, 0, 0, 0.5f), Item(20150110, 1.0f, 0, 0, 0)};
    ApplyExRights(&bar, items, kExRightForward, kUnit, nullptr, 6);
    EXPECT_EQ(bar.close, 475);
    EXPECT_EQ(bar.amount, 2000);
}

TEST(ExRightsTest, MarksBarsOnAnItemDate)
{
    SlotChainArray owner;
    const ExRightList items{kDividend};
    BarRecord onDate = Bar(20150105, 950);
    ApplyExRights(&onDate, items, kExRightBackward, kUnit, &owner, 6);
    EXPECT_EQ(onDate.flags & kBarExRightFlags, kBarExRightFlags);
    ASSERT_NE(onDate.attachment, 0u);
    SlotNode* chain = owner.FindChain(onDate.attachment);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(GetListItemAt(chain, kExRightAttachmentSlot)->value, &items[0]);
    EXPECT_EQ(onDate.close, 1000);

    // Marked again: the same attachment is used.
    const uint32_t attachment = onDate.attachment;
    ApplyExRights(&onDate, items, 0, kUnit, &owner, 6);
    EXPECT_EQ(onDate.attachment, attachment);
    EXPECT_EQ(owner.GetCount(), 1);
    EXPECT_EQ(onDate.close, 1000);  // marking alone changes no price

    // No item on its date any more: the mark and the slot are cleared, the attachment stays.
    onDate.date = 20150107;
    ApplyExRights(&onDate, items, kExRightForward, kUnit, &owner, 6);
    EXPECT_EQ(onDate.flags & kBarExRightMark, 0);
    EXPECT_EQ(GetListItemAt(chain, kExRightAttachmentSlot)->value, nullptr);

    BarRecord unmarked = Bar(20150106, 950);
    unmarked.flags = kBarExRightMark;
    ApplyExRights(&unmarked, items, kExRightForward, kUnit, &owner, 6);
    EXPECT_EQ(unmarked.flags, 0);
    EXPECT_EQ(unmarked.attachment, 0u);
}

TEST(ExRightsTest, BarLists)
{
    const ExRightList items{kDividend};
    BarRecord bars[3] = {Bar(20150101, 1000), Bar(20150102, 1000), Bar(20150106, 1000)};
    EXPECT_EQ(ApplyExRightsToBarList(nullptr, 3, &items, kUnit, 1), -1);
    EXPECT_EQ(ApplyExRightsToBarList(bars, 3, nullptr, kUnit, 1), -1);
    EXPECT_EQ(ApplyExRightsToBarList(bars, 3, &items, kUnit, 0), -1);
    EXPECT_EQ(bars[0].close, 1000);
    EXPECT_EQ(ApplyExRightsToBarList(bars, 3, &items, kUnit, 1), 3);
    EXPECT_EQ(bars[0].close, 950);
    EXPECT_EQ(bars[1].close, 950);
    EXPECT_EQ(bars[2].close, 1000);
    EXPECT_EQ(ApplyExRightsToBarList(bars, 3, &items, kUnit, 2), 3);
    EXPECT_EQ(bars[2].close, 1050);
    const ExRightList none;
    EXPECT_EQ(ApplyExRightsToBarList(bars, 3, &none, kUnit, 1), 3);
    EXPECT_EQ(bars[0].close, 950);
}

TEST(ExRightsTest, SameTradingWeek)
{
    struct Case {
        int a, b, same;
    };
    const Case cases[] = {
        {20150102, 20150105, 0},  // Friday, Monday
        {20150105, 20150109, 1},  // Monday, Friday
        {20150109, 20150105, 1},
        {20150107, 20150107, 1},
        {20150104, 20150110, 0},  // Sunday to Saturday: six days apart
        {20150103, 20150104, 0},  // Saturday, Sunday
        {20141231, 20150102, 1},  // across a year's end
        {20151301, 20151302, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameTradingWeek(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
