// An independent grouping of bars into periods for the checks: calendar weeks by the C
// runtime's calendar, months by their number, and trading minutes counted by hand (09:30 to
// 11:30, 13:00 to 15:00). Each group is folded field by field.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>
#include "shared/market/BarRecord.h"

// label(date, &stamp) gives the group key of a bar and may restamp it (stamp starts as the
// bar's date; a group takes the stamp of its last bar).
inline std::vector<BarRecord> GroupBars(const std::vector<BarRecord>& bars,
                                        const std::function<int64_t(uint32_t, uint32_t*)>& label)
{
    struct Group {
        uint32_t stamp = 0;
        std::vector<BarRecord> bars;
    };
    std::vector<Group> groups;
    int64_t last = -1;
    for (const BarRecord& b : bars) {
        uint32_t stamp = static_cast<uint32_t>(b.date);
        const int64_t key = label(static_cast<uint32_t>(b.date), &stamp);
        if (groups.empty() || key != last)
            groups.emplace_back();
        groups.back().stamp = stamp;
        groups.back().bars.push_back(b);
        last = key;
    }
    std::vector<BarRecord> out;
    for (const Group& g : groups) {
        BarRecord r = g.bars.back();
        r.date = static_cast<int32_t>(g.stamp);
        r.open = g.bars.front().open;
        int64_t volume = 0, amount = 0;
        uint16_t flags = 0;
        for (const BarRecord& b : g.bars) {
            r.high = std::max(r.high, b.high);
            r.low = std::min(r.low, b.low);
            volume += b.volume;
            amount += b.amount;
            flags = static_cast<uint16_t>(flags | b.flags);
        }
        r.volume = static_cast<uint32_t>(std::min<int64_t>(volume, 0xFFFFFFFFll));
        r.amount = static_cast<int32_t>(std::min<int64_t>(amount, 0x7FFFFFFFll));
        r.flags = flags;
        out.push_back(r);
    }
    return out;
}

// The Monday of the date's week as yyyymmdd.
inline int64_t CalendarMonday(uint32_t date)
{
    std::tm tm{};
    tm.tm_year = static_cast<int>(date / 10000) - 1900;
    tm.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    tm.tm_mday = static_cast<int>(date % 100);
    tm.tm_hour = 12;
    std::mktime(&tm);
    tm.tm_mday -= (tm.tm_wday + 6) % 7;
    std::mktime(&tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The group of m trading minutes of a minute date, stamped with its end; the day part
// (date / 10000) is shifted by dayShift (a year-code change) into the stamp.
inline int64_t TradingMinuteLabel(uint32_t date, uint32_t* stamp, int m, uint32_t dayShift = 0)
{
    const int hhmm = static_cast<int>(date % 10000), clock = hhmm / 100 * 60 + hhmm % 100;
    const int k = clock <= 690 ? clock - 570 : 120 + clock - 780;
    const int end = std::min(240, ((k - 1) / m + 1) * m);
    const int endClock = end <= 120 ? 570 + end : 780 + end - 120;
    const uint32_t day = date / 10000 - dayShift;
    *stamp = day * 10000 + static_cast<uint32_t>(endClock / 60 * 100 + endClock % 60);
    return static_cast<int64_t>(day) * 1000 + end;
}
