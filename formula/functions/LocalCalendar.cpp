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

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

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
    int year, month, day, hour = 0, minute = 0;
    // Nine digits or more (the sign counted) is the intraday form.
    if (v >= 100000000 || v <= -10000000) {
        year = v / 100000000 + 2010;
        month = v % 100000000 / 1000000;
        day = v % 1000000 / 10000;
        hour = v % 10000 / 100;
        minute = v % 100;
    } else if (v / 10000 >= 1900) {
        year = v / 10000;
        month = v % 10000 / 100;
        day = v % 100;
    } else {
        month = v / 1000000;
        day = v / 10000 % 100;
        hour = v % 10000 / 100;
        minute = v % 100;
        year = 0;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return -1;
    if (year == 0) year = CurrentYear();
    if (year < 1900 || year > 3000) return -1;
    if (!zone_->fixed || !YearKeepsOffset(year)) {
        const __time64_t t = DateValueToTime(v);
        if (t != -1) *weekday = LocalWeekday(t);
        return t;
    }
    // Excess days carry over into the next month, never past December 31.
    const int64_t days = DaysFromCivil(year, month, 1) + day - 1;
    *weekday = WeekdayOfDays(days);
    return days * 86400 + hour * 3600 + minute * 60 + zone_->offsetSeconds;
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
