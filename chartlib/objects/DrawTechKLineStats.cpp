// Interval statistics of a range of bars: into the statistics window's controls and into the
// packed record the page asks for.
#include <algorithm>
#include <climits>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <ctime>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockEntry.h"

namespace {

// Marks a sum to which no bar has contributed, which keeps it apart from a true sum of 0. Test for
// it before doing arithmetic on a sum.
constexpr double kNotAvailable = -2147483648.0;

// An index of -1 means that no bar had a usable high or low; high and low then still hold their
// starting limits and must not be shown.
struct RangeStats {
    int first = 0, last = -1;
    int highIndex = -1, lowIndex = -1;
    int32_t high = INT32_MIN, low = INT32_MAX;
    double volume = kNotAvailable, amount = kNotAvailable, closes = kNotAvailable;
};

// Bars whose date is 0 or either integer limit are placeholders and stay out of the extremes and
// sums.
bool Counts(const BarRecord& b)
{
    return b.date != INT32_MAX && b.date != INT32_MIN && b.date != 0;
}

// INT32_MAX stands for a value that is not set and is skipped. The first real value replaces the
// marker instead of being added to it, or the sum would be off by 2147483648.
void Add(double* sum, int32_t value)
{
    if (value == INT32_MAX)
        return;
    *sum = *sum == kNotAvailable ? value : *sum + value;
}

// Both ends are inclusive and are not checked here, so callers must keep them inside the bars. The
// strict comparisons keep the earliest bar when several share the same high or low.
RangeStats Compute(const BarRecord* bars, int first, int last)
{
    RangeStats s;
    s.first = first;
    s.last = last;
    for (int i = first; i <= last; ++i) {
        const BarRecord& b = bars[i];
        if (!Counts(b))
            continue;
        if (b.high != INT32_MAX && b.high > s.high) {
            s.high = b.high;
            s.highIndex = i;
        }
        if (b.low != INT32_MAX && b.low < s.low) {
            s.low = b.low;
            s.lowIndex = i;
        }
        // Volume is unsigned, so it is capped one below INT32_MAX: a larger one would turn
        // negative in the cast, and INT32_MAX itself would be skipped by Add. A volume of
        // 3000000000 counts as 2147483646.
        Add(&s.volume, static_cast<int32_t>(std::min<uint32_t>(b.volume, INT32_MAX - 1)));
        Add(&s.amount, b.amount);
        Add(&s.closes, b.close);
    }
    return s;
}

// Positions beyond the list and null windows are passed over, so a window may offer only some of
// the controls.
void SetControlText(const std::vector<HWND>& controls, size_t index, LPCSTR text)
{
    if (index < controls.size() && controls[index] != NULL)
        ::SetWindowTextA(controls[index], text);
}

// Stored prices are integers scaled by the divisor: 12340 with divisor 1000 and 2 decimals reads
// 12.34. A divisor of 0 counts as 1.
CString Price(double value, int divisor, int decimals)
{
    CString text;
    text.Format("%.*f", std::clamp(decimals, 0, 9), value / (divisor != 0 ? divisor : 1));
    return text;
}

CString DateText(int32_t date)
{
    CString text;
    text.Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

// "%.3f" less trailing zeros after the point, and then a trailing point.
CString Trimmed(double value, LPCSTR format)
{
    CString text;
    text.Format(format, value);
    // Only text with a point is trimmed: 12.500 becomes 12.5 and 12.000 becomes 12, while a plain
    // 100 must keep its zeros.
    if (text.Find('.') >= 0) {
        int n = text.GetLength();
        while (n > 0 && text[n - 1] == '0')
            --n;
        if (n > 0 && text[n - 1] == '.')
            --n;
        text = text.Left(n);
    }
    return text;
}

void SetPicker(const std::vector<HWND>& controls, size_t index, int32_t date)
{
    if (index >= controls.size() || controls[index] == NULL)
        return;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(date / 10000);
    t.wMonth = static_cast<WORD>(date / 100 % 100);
    t.wDay = static_cast<WORD>(date % 100);
    ::SendMessageA(controls[index], DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}

// False when the control is missing or the picker holds no date; the output is then left as it
// was.
bool ReadPicker(const std::vector<HWND>& controls, size_t index, uint32_t* date)
{
    SYSTEMTIME t{};
    if (index >= controls.size() || controls[index] == NULL ||
        ::SendMessageA(controls[index], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) != GDT_VALID)
        return false;
    *date = static_cast<uint32_t>(t.wYear) * 10000 + t.wMonth * 100 + t.wDay;
    return true;
}

}  // namespace

// Returns 0 for a date that cannot be converted, so callers can store the result without a further
// check.
int32_t LocalMidnightSeconds(int32_t yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    // The year limits keep the result within 32 bits. The day is checked only against 31; mktime
    // carries a day past the month's end into the next month.
    if (year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // Lets mktime work out whether summer time applies on that day.
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    // Catches mktime's failure value of -1 as well as the first midnight of 1970 in zones east of
    // Greenwich, which lies before zero.
    return seconds < 0 || seconds > INT32_MAX ? 0 : static_cast<int32_t>(seconds);
}

namespace {

// The range of the selection record: false when there is none in view.
bool SelectionRange(const CDrawTechKLine& f, int* first, int* last)
{
    // OnSelection stores kind 1 for a range of bars; under kind 3 the same fields hold a zoom
    // distance and a bar position.
    if (f.selection.kind != 1 || f.bars == nullptr || f.barCount <= 0)
        return false;
    const int visibleEnd = f.VisibleEnd();
    // The index is the last bar of the range and the value is its length. The floats are clamped
    // before the casts, since a float outside the range of int has no defined conversion.
    int end = static_cast<int>(std::clamp<float>(f.selection.index, -1.0f, 2.0e9f));
    int count = static_cast<int>(std::clamp<float>(f.selection.value, 0.0f, 2.0e9f));
    int start = std::max(0, end - count + 1);
    if (start >= visibleEnd || count <= 0)
        return false;
    // Cuts the range at the end of the view but keeps its start: bars 40 to 59 with a visible end
    // of 50 become 40 to 49, a count of 10.
    end = std::min(end, visibleEnd - 1);
    count = std::min({count, end - start + 1, f.barCount});
    *first = std::max(0, end - count + 1);
    *last = end;
    return *last >= *first;
}

// Steps 3 to 7 of the statistics into the controls; wanAmount: decimals of the "万" form.
void FillControls(const CDrawTechKLine& f, const std::vector<HWND>& controls, const RangeStats& s, int tenThousandDecimals,
                  double shares)
{
    // Positions 0 to 3 take the open, high, low and close, and 13 to 16 the dates of the bars they
    // came from. A value that is not available leaves its control untouched.
    const int div = f.priceDivisor != 0 ? f.priceDivisor : 1;
    const int dec = f.priceDecimals;
    const BarRecord& firstBar = f.bars[s.first];
    const BarRecord& lastBar = f.bars[s.last];
    SetControlText(controls, 0, Price(firstBar.open, div, dec));
    SetControlText(controls, 13, DateText(firstBar.date));
    if (s.highIndex >= 0) {
        SetControlText(controls, 1, Price(s.high, div, dec));
        SetControlText(controls, 14, DateText(f.bars[s.highIndex].date));
    }
    if (s.lowIndex >= 0) {
        SetControlText(controls, 2, Price(s.low, div, dec));
        SetControlText(controls, 15, DateText(f.bars[s.lowIndex].date));
    }
    SetControlText(controls, 3, Price(lastBar.close, div, dec));
    SetControlText(controls, 16, DateText(lastBar.date));
    if (s.volume != kNotAvailable) {
        CString text;
        text.Format("%.0f", s.volume);
        SetControlText(controls, 4, text);
    }
    if (s.amount != kNotAvailable) {
        CString text;
        // Amounts are in thousands of yuan, so 100000 of them make one 亿 and 10 make one 万: 250000
        // shows as 2.5亿 and 5000 as 500万, apart from the decimals.
        if (s.amount > 99999999)
            text.Format("%.*f千亿", dec, s.amount / 100000000);
        else if (s.amount > 99999)
            text.Format("%.*f亿", dec, s.amount / 100000);
        else
            text.Format("%.*f万", tenThousandDecimals, s.amount / 10);
        SetControlText(controls, 5, text);
    }
    if (s.volume != kNotAvailable && s.amount != kNotAvailable) {
        const int n = s.last - s.first + 1;
        if (s.closes != kNotAvailable && n > 0)
            SetControlText(controls, 10, Price(s.closes / n, div, dec));
        // Amounts are thousands of yuan; no volume, no average.
        if (s.volume != 0)
            SetControlText(controls, 11, Price(s.amount / s.volume * 10000, div, dec));
    }
    // A share count of 0 means that it is not known; the turnover rate divides by it.
    if (shares != 0) {
        SetControlText(controls, 6, Trimmed(shares, "%.3f"));
        if (s.volume != kNotAvailable)
            SetControlText(controls, 12, Trimmed(s.volume / shares * 100, "%.3f%%"));
    }
    const double open = firstBar.open;
    // The first open is the base of both percentages. With open 10000, close 10500, high 10800 and
    // low 9900, the change is 5.00% and the amplitude 9.000.
    if (open != 0) {
        CString change;
        change.Format("%.2f%%", (lastBar.close - open) * 100 / open);
        SetControlText(controls, 7, change);
        CString amplitude;
        if (s.highIndex >= 0 && s.lowIndex >= 0)
            amplitude.Format("%.3f", (static_cast<double>(s.high) - s.low) * 100 / open);
        // Set even when the text is empty, which clears an amplitude left from an earlier range.
        SetControlText(controls, 8, amplitude);
    }
    SetControlText(controls, 9, Price(lastBar.close - open, div, dec));
}

}  // namespace

// Takes the range from the drag selection and writes its dates into the pickers; IntervalStatsText
// goes the other way and takes the range from the pickers.
int CDrawTechKLine::IntervalStats(const std::vector<HWND>& controls)
{
    if (controls.empty() || bars == nullptr || barCount <= 0)
        return 0;
    int first = 0, last = -1;
    if (!SelectionRange(*this, &first, &last))
        return 0;
    CString count;
    count.Format("共%d组数据", last - first + 1);
    // Written before the data object check, so the count can appear even when 0 is returned.
    SetControlText(controls, 19, count);
    if (GetMainDataObject(host) == nullptr && GetMainDataObject() == nullptr)
        return 0;
    FillControls(*this, controls, Compute(bars, first, last), priceDecimals,
                 series != nullptr ? series->GetCirculatingShares() : 0);
    SetPicker(controls, 20, bars[first].date);
    SetPicker(controls, 21, bars[last].date);
    return 1;
}

// All 22 controls are required because the pickers sit at positions 20 and 21.
int CDrawTechKLine::IntervalStatsText(const std::vector<HWND>& controls)
{
    if (controls.size() < 22 || bars == nullptr)
        return 0;
    uint32_t startDate = 0, endDate = 0;
    int first = -1, last = -1;
    if (ReadPicker(controls, 21, &endDate) && ReadPicker(controls, 20, &startDate)) {
        // Stays -1 unless the search reports a neighbour, so a date without any match fails the
        // range check below.
        int nearest = -1;
        last = FindBarByDate(endDate, &nearest);
        if (last < 0)
            last = nearest;
        nearest = -1;
        first = FindBarByDate(startDate, &nearest);
        if (first < 0)
            first = nearest;
    }
    // The range has to start before the end of the view but may run past it, up to the last bar.
    // An empty bar list is caught here too, as any last index then reaches barCount.
    if (first < 0 || last < 0 || last < first || first >= VisibleEnd() || last >= barCount) {
        // Blanks the text controls only; the pickers keep the dates that were entered.
        for (size_t i = 0; i < 20; ++i)
            SetControlText(controls, i, "");
        return 0;
    }
    CString count;
    count.Format("共%d组数据", last - first + 1);
    SetControlText(controls, 19, count);
    FillControls(*this, controls, Compute(bars, first, last), 0,
                 series != nullptr ? series->GetCirculatingShares() : 0);
    return 1;
}

// Two dates of -1 ask for the drag selection, anything else for the bars at those dates. The
// record is first written after the last check, so a return of 0 leaves it unchanged.
int CDrawTechKLine::FillIntervalRecord(IntervalRecord* record)
{
    if (record == nullptr || bars == nullptr || barCount <= 0)
        return 0;
    int first = 0, last = -1;
    if (record->startDate == -1 && record->endDate == -1) {
        if (!SelectionRange(*this, &first, &last))
            return 0;
    } else {
        int nearest = -1;
        last = FindBarByDate(static_cast<uint32_t>(record->endDate), &nearest);
        // With neither a match nor a neighbour, the end falls back on the last visible bar and the
        // start on bar 0.
        if (last < 0)
            last = nearest >= 0 ? nearest : VisibleEnd() - 1;
        nearest = -1;
        first = FindBarByDate(static_cast<uint32_t>(record->startDate), &nearest);
        if (first < 0)
            first = nearest >= 0 ? nearest : 0;
        last = std::min(last, barCount - 1);
        if (last <= first)
            return 0;
    }
    if (first < 0 || last < first)
        return 0;
    // Clears from key to the end of the record; whatever lies in front of key keeps the caller's
    // values.
    std::memset(reinterpret_cast<uint8_t*>(record) + offsetof(IntervalRecord, key), 0,
                sizeof(IntervalRecord) - offsetof(IntervalRecord, key));
    record->key = dataSet != nullptr ? dataSet->GetStockKey() : StockKey{};
    // A type of 0 counts as no key, and the figure's own stock then supplies it.
    if (record->key.type == 0 && stock != nullptr)
        record->key = stock->key;
    const RangeStats s = Compute(bars, first, last);
    record->count = last - first + 1;
    record->firstOpen = bars[first].open;
    record->firstTime = LocalMidnightSeconds(bars[first].date);
    record->high = s.highIndex >= 0 ? s.high : 0;
    record->highTime = s.highIndex >= 0 ? LocalMidnightSeconds(bars[s.highIndex].date) : 0;
    record->low = s.lowIndex >= 0 ? s.low : 0;
    record->lowTime = s.lowIndex >= 0 ? LocalMidnightSeconds(bars[s.lowIndex].date) : 0;
    record->lastClose = bars[last].close;
    record->lastTime = LocalMidnightSeconds(bars[last].date);
    // The close before the range; the mark word of the first bar is no price.
    record->referenceClose = first > 0 ? bars[first - 1].close : bars[first].open;
    // The sums go in as Compute left them, so a reader must expect the kNotAvailable marker.
    record->amountSum = s.amount;
    record->volumeSum = s.volume;
    record->closeSum = s.closes;
    record->circulatingShares = series != nullptr ? series->GetCirculatingShares() : 0;
    // A date below this bound, -1 included, is replaced by that of the bar used; a later one stays
    // as it was asked for, even if a neighbouring bar was taken.
    if (record->startDate < 20100101)
        record->startDate = bars[first].date;
    if (record->endDate < 20100101)
        record->endDate = bars[last].date;
    return 1;
}
