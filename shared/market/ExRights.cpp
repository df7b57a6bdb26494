#include "shared/market/ExRights.h"
#include <cmath>
#include <cstdint>
#include "shared/market/Dates.h"
#include "shared/market/ProfileDates.h"
#include "shared/market/SlotChainArray.h"

void ExRightItem::ComputeTerms()
{
    const float sum = bonusShares + rightsShares;
    ratio = sum == 0.0f ? 1.0f : 1.0f + sum;
    cashTerm = rightsPrice * rightsShares - dividend;
}

namespace {

// Truncation toward zero into the field; a result that is not a number leaves the field alone.
int32_t ToInt32(double value, int32_t unchanged)
{
    if (!std::isfinite(value))
        return unchanged;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t ToUInt32(double value, uint32_t unchanged)
{
    if (!std::isfinite(value))
        return unchanged;
    if (value >= 4294967295.0)
        return UINT32_MAX;
    if (value <= 0.0)
        return 0;
    return static_cast<uint32_t>(value);
}

class BarAdjuster {
public:
    BarAdjuster(BarRecord& bar, const ExRightItem& item, int unit) : bar_(bar), item_(item), unit_(unit) {}

    void ForwardPrice(int32_t& x) const
    {
        x = ToInt32(unit_ * ((static_cast<double>(x) / unit_ + item_.cashTerm) / item_.ratio), x);
    }
    void BackwardPrice(int32_t& x) const
    {
        x = ToInt32(unit_ * (static_cast<double>(x) / unit_ * item_.ratio -
                             static_cast<double>(item_.rightsShares) * item_.rightsPrice + item_.dividend),
                    x);
    }
    void ScaleQuantities(double factor) const
    {
        bar_.amount = ToInt32(bar_.amount * factor, bar_.amount);
        bar_.volume = ToUInt32(bar_.volume * factor, bar_.volume);
    }

    void ForwardPartial() const
    {
        ForwardPrice(bar_.open);
        ForwardPrice(bar_.high);
    }
    void ForwardFull() const
    {
        ForwardPartial();
        ForwardPrice(bar_.low);
        ForwardPrice(bar_.close);
        ScaleQuantities(item_.ratio);
        ForwardPrice(bar_.extraPrice);
    }
    void BackwardPartial() const
    {
        BackwardPrice(bar_.low);
        BackwardPrice(bar_.close);
    }
    // The inverse of the forward step: prices up by the ratio, quantities down by it.
    void BackwardFull() const
    {
        BackwardPrice(bar_.open);
        BackwardPrice(bar_.high);
        BackwardPartial();
        ScaleQuantities(1.0 / item_.ratio);
    }

private:
    BarRecord& bar_;
    const ExRightItem& item_;
    double unit_;
};

bool IsUsable(const ExRightItem& item)
{
    return item.kind == kExRightKind && std::isfinite(item.ratio) && item.ratio > 0.0f && std::isfinite(item.cashTerm);
}

// The bar's period contains the item's date (weekly and monthly bars dated on or after it).
bool PeriodHoldsItem(int barDate, int itemDate, int period)
{
    if (barDate < itemDate)
        return false;
    if (period == kExRightWeekPeriod)
        return IsSameTradingWeek(barDate, itemDate) != 0;
    if (period == kExRightMonthPeriod)
        return barDate / 100 == itemDate / 100;
    return false;
}

void AdjustForward(BarRecord& bar, const ExRightItem& item, int unit, int period)
{
    const BarAdjuster adjust(bar, item, unit);
    const uint32_t date = ReadBarDate(bar.date);
    if (IsMinuteDate(date)) {
        const int day = MinuteDateToDay(date);
        if (day > 0 && day < item.date)
            adjust.ForwardFull();
        return;
    }
    if (PeriodHoldsItem(bar.date, item.date, period))
        adjust.ForwardPartial();
    else if (bar.date < item.date)
        adjust.ForwardFull();
}

void AdjustBackward(BarRecord& bar, const ExRightItem& item, int unit, int period)
{
    const BarAdjuster adjust(bar, item, unit);
    const uint32_t date = ReadBarDate(bar.date);
    if (IsMinuteDate(date)) {
        if (MinuteDateToDay(date) >= item.date)
            adjust.BackwardFull();
        return;
    }
    if (bar.date < item.date)
        return;
    if (PeriodHoldsItem(bar.date, item.date, period))
        adjust.BackwardPartial();
    else
        adjust.BackwardFull();
}

void MarkBar(BarRecord& bar, const ExRightItem& item, SlotChainArray& owner)
{
    bar.flags = static_cast<uint16_t>(bar.flags | kBarExRightFlags);
    SlotNode* head = owner.FindChain(bar.attachment);
    if (head == nullptr) {
        head = owner.AddChain();
        bar.attachment = static_cast<uint32_t>(owner.GetCount());
    }
    if (SlotNode* slot = GetListItemAt(head, kExRightAttachmentSlot))
        slot->value = const_cast<ExRightItem*>(&item);
}

void UnmarkBar(BarRecord& bar, SlotChainArray& owner)
{
    bar.flags = static_cast<uint16_t>(bar.flags & ~kBarExRightMark);
    if (SlotNode* slot = GetListItemAt(owner.FindChain(bar.attachment), kExRightAttachmentSlot))
        slot->value = nullptr;
}

}  // namespace

int ApplyExRights(BarRecord* bar, const ExRightList& items, int direction, int priceUnit, SlotChainArray* owner,
                  int period)
{
    if (bar == nullptr)
        return 1;
    const int unit = priceUnit > 0 ? priceUnit : 1;
    const bool adjusting = direction == kExRightForward || direction == kExRightBackward;
    bool matched = false;
    for (const ExRightItem& item : items) {
        if (!IsUsable(item))
            continue;
        if (direction == kExRightForward)
            AdjustForward(*bar, item, unit, period);
        else if (direction == kExRightBackward)
            AdjustBackward(*bar, item, unit, period);
        if (owner != nullptr && bar->date == item.date) {
            MarkBar(*bar, item, *owner);
            matched = true;
            if (!adjusting)
                return 1;
        }
    }
    if (owner != nullptr && !matched)
        UnmarkBar(*bar, *owner);
    return 1;
}

int ApplyExRightsToBarList(BarRecord* bars, int count, const ExRightList* items, int priceUnit, int direction)
{
    if (bars == nullptr || items == nullptr || direction == 0)
        return -1;
    const int mode = direction == 1 || direction == kExRightForward ? kExRightForward : kExRightBackward;
    for (int i = 0; i < count; ++i)
        ApplyExRights(&bars[i], *items, mode, priceUnit, nullptr, kExRightDayPeriod);
    return count;
}

int IsSameTradingWeek(int dateA, int dateB)
{
    if (dateA == dateB)
        return 1;
    const time_t a = PackedTimeToTimeT(static_cast<uint32_t>(dateA));
    const time_t b = PackedTimeToTimeT(static_cast<uint32_t>(dateB));
    if (a < 0 || b < 0)
        return 0;
    const int earlier = TimeToDate(a < b ? a : b);
    const int later = TimeToDate(a < b ? b : a);
    const int64_t from = DaysFromCivil(earlier / 10000, earlier / 100 % 100, earlier % 100);
    const int64_t to = DaysFromCivil(later / 10000, later / 100 % 100, later % 100);
    const int64_t apart = to - from;
    if (apart >= 5)
        return 0;
    return apart + WeekdayOfDays(from) == WeekdayOfDays(to) ? 1 : 0;
}
