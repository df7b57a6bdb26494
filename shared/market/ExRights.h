// Restoration of history bars for bonus shares, rights issues and dividends.
#pragma once
#include "shared/market/BarRecord.h"
#include "shared/market/ExRightItem.h"

class SlotChainArray;

enum ExRightDirection : int {
    kExRightForward = 0x20000,   // earlier bars brought to today's share basis
    kExRightBackward = 0x40000,  // later bars brought to the earlier basis
};

enum ExRightPeriod : int {
    kExRightDayPeriod = 6,
    kExRightWeekPeriod = 7,
    kExRightMonthPeriod = 8,
};

// The attachment slot of a bar's chain that holds its ex-rights item.
constexpr int kExRightAttachmentSlot = 1;

// Adjusts the bar by every item in the given direction (any other direction only marks);
// with an owner, bars dated on an item's date are marked and get the item in their
// attachment, created through the owner. Returns 1.
int ApplyExRights(BarRecord* bar, const ExRightList& items, int direction, int priceUnit, SlotChainArray* owner,
                  int period);
// Day bars: direction 1 (or the forward code) forward, other non-zero values backward. -1 for null bars or items or
// a direction of 0; else the count.
int ApplyExRightsToBarList(BarRecord* bars, int count, const ExRightList* items, int priceUnit, int direction);
// 1 when both yyyymmdd dates fall in one calendar week (Sunday to Saturday).
int IsSameTradingWeek(int dateA, int dateB);
