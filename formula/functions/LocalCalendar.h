// Date values to local time values and weekdays, as DateValueToTime and LocalWeekday give them,
// for routines that convert every bar. In a zone without daylight saving the local offset is
// the same all year, so the conversion is arithmetic on the offset; a year whose offset the
// zone's own conversion does not confirm (on the first of January and of July), and every year
// of a zone with daylight saving, goes through the zone's rules value by value. What was found
// about the zone is kept for the thread while the zone stays the same.
#pragma once
#include <cstdint>
#include <ctime>

struct LocalZone;

class LocalCalendar {
public:
    LocalCalendar();

    // DateValueToTime(value), and LocalWeekday of it in weekday (-1 with a time of -1).
    __time64_t TimeOf(int32_t value, int* weekday) const;

private:
    // True when the year's local times are its fields plus the fixed offset.
    bool YearKeepsOffset(int year) const;
    // The year of values without one (MMDDhhmm): the current year.
    int CurrentYear() const;

    LocalZone* zone_;  // the thread's
    mutable int currentYear_ = 0;
};
