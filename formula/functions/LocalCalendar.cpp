#include "formula/functions/LocalCalendar.h"
#include <windows.h>
#include <cstring>
#include <initializer_list>
#include "formula/functions/DateTimeFunctions.h"
#include "platform/classlib/Time.h"

// Plain data, so that the thread's copy starts zeroed without a constructor.
struct LocalZone {
    bool known;                  // the fields below describe the zone information
    TIME_ZONE_INFORMATION info;  // the zone they were found for
    bool fixed;                  // no daylight saving: the arithmetic form is in use
    int64_t offsetSeconds;       // UTC minus local time
    uint8_t yearState[1101];     // per year from 1900 to 3000: 0 unchecked, 1 keeps the offset, 2 not
};

namespace {

thread_local LocalZone t_zone;

// 1970-01-01 was a Thursday; days may be negative.
int WeekdayOfDays(int64_t days) {
    const int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// What the zone is, found again only when its information changes.
void Refresh(LocalZone& zone) {
    TIME_ZONE_INFORMATION info;
    if (GetTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID) {
        zone.known = false;
        zone.fixed = false;
        return;
    }
    if (zone.known && std::memcmp(&info, &zone.info, sizeof info) == 0) return;
    std::memset(&zone, 0, sizeof zone);
    zone.known = true;
    zone.info = info;
    if (info.DaylightDate.wMonth != 0) return;
    // The offset as the zone's own conversion applies it, taken from one known local time.
    const __time64_t reference = CTime(2000, 1, 1, 0, 0, 0, 0).GetTime();
    if (reference == -1) return;
    zone.offsetSeconds = reference - DaysFromCivil(2000, 1, 1) * 86400;
    zone.fixed = true;
}

}  // namespace

LocalCalendar::LocalCalendar() : zone_(&t_zone) { Refresh(*zone_); }

__time64_t LocalCalendar::TimeOf(int32_t v, int* weekday) const {
    *weekday = -1;
    DateValueFields f;
    if (!SplitDateValue(v, &f)) return -1;
    const int year = f.year != 0 ? f.year : CurrentYear();
    if (year < 1900 || year > 3000) return -1;
    if (!zone_->fixed || !YearKeepsOffset(year)) {
        const __time64_t t = DateValueToTime(v);
        if (t != -1) *weekday = LocalWeekday(t);
        return t;
    }
    // Excess days carry over into the next month, never past December 31.
    const int64_t days = DaysFromCivil(year, f.month, 1) + f.day - 1;
    *weekday = WeekdayOfDays(days);
    return days * 86400 + f.hour * 3600 + f.minute * 60 + zone_->offsetSeconds;
}

bool LocalCalendar::YearKeepsOffset(int year) const {
    uint8_t& state = zone_->yearState[year - 1900];
    if (state == 0) {
        bool keeps = true;
        for (int month : {1, 7}) {
            const int64_t local = DaysFromCivil(year, month, 1) * 86400;
            keeps = keeps && CTime(year, month, 1, 0, 0, 0, 0).GetTime() == local + zone_->offsetSeconds;
        }
        state = keeps ? 1 : 2;
    }
    return state == 1;
}

int LocalCalendar::CurrentYear() const {
    if (currentYear_ == 0) currentYear_ = CTime::GetCurrentTime().GetYear();
    return currentYear_;
}
