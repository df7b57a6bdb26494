#include "shared/market/Periods.h"
#include <atomic>
#include "platform/classlib/WinApp.h"

namespace {

struct PeriodRow {
    int type;
    const char* name;
    int16_t baseUnit;
    int16_t multiplier;
};

const PeriodRow kPeriods[] = {
    {1, "1分钟", kPeriodUnitMinute, 1},
    {2, "5分钟", kPeriodUnitFiveMinutes, 1},
    {3, "15分钟", kPeriodUnitFiveMinutes, 3},
    {4, "30分钟", kPeriodUnitFiveMinutes, 6},
    {5, "60分钟", kPeriodUnitFiveMinutes, 12},
    {6, "日线", kPeriodUnitDay, 1},
    {7, "周线", kPeriodUnitDay, 7},
    {8, "月线", kPeriodUnitDay, 30},
    {10, "180分", kPeriodUnitFiveMinutes, 36},
};

const int kServerMultipliers[] = {1, 3, 6, 7, 12, 24, 30, 90, 360};

std::atomic<uint16_t> g_quoteServerOptions{0};

const char kMultiplePeriodSection[] = "多日线天数";

int ReadAppProfileInt(const char* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kMultiplePeriodSection, key, fallback)) : fallback;
}

struct MultiplePeriod {
    int16_t baseUnit;
    const char* countKey;
    int countDefault;
    const char* nameFormat;
};

MultiplePeriod ChooseMultiplePeriod(int kind)
{
    switch (kind) {
    case 2:
        return {kPeriodUnitSecond, "多秒钟", 3, "%d秒钟"};
    case 1:
        return {kPeriodUnitMinute, "多分钟", 3, "%d分钟"};
    default:
        return {kPeriodUnitDay, "多日线天数", 10, "%d日线"};
    }
}

}  // namespace

int GetPeriodInfo(int type, int16_t* multiplier, int16_t* baseUnit, CString* name, int* kind)
{
    if (multiplier != nullptr)
        *multiplier = 1;
    if (type == kUserMultiplePeriod) {
        const int periodKind = ReadAppProfileInt("多周期类型", 0);
        const MultiplePeriod period = ChooseMultiplePeriod(periodKind);
        int count = ReadAppProfileInt(period.countKey, period.countDefault);
        // The prompt stores a count as typed; one that is no 16-bit multiplier of at least 1
        // would build an empty, negative or wrapped period.
        if (count < 1 || count > INT16_MAX)
            count = period.countDefault;
        if (multiplier != nullptr)
            *multiplier = static_cast<int16_t>(count);
        if (baseUnit != nullptr)
            *baseUnit = period.baseUnit;
        if (name != nullptr)
            name->Format(period.nameFormat, count);
        if (kind != nullptr)
            *kind = periodKind;
        return 1;
    }
    for (const PeriodRow& row : kPeriods) {
        if (row.type != type)
            continue;
        if (multiplier != nullptr)
            *multiplier = row.multiplier;
        if (baseUnit != nullptr)
            *baseUnit = row.baseUnit;
        if (name != nullptr)
            *name = row.name;
        return 1;
    }
    return 0;
}

int IsServerPeriodMultiplier(int multiplier)
{
    if ((GetQuoteServerOptions() & kServerComputesPeriods) == 0)
        return 0;
    for (int m : kServerMultipliers)
        if (m == multiplier)
            return 1;
    return 0;
}

uint16_t GetQuoteServerOptions() { return g_quoteServerOptions; }
void SetQuoteServerOptions(uint16_t options) { g_quoteServerOptions = options; }
