/*
 * Lets the user walk through the bars of a series, change them by value or by percentage, and add
 * bars after the last one. LoadSeries takes the last bar and the one before it into m_current and
 * m_previous, and ShowBars writes them to the edits. Typed changes stay text in the edits until
 * Apply reads them into m_current and gives that bar to the series. A value and its percentage
 * update each other, with m_propagating, -1 when idle, keeping the program's own writes from being
 * taken for typing. NextDay past the end stores its new bar at once, without Apply.
 */
#include "tickdesk/tools/FutureDlg.h"
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include "shared/market/BarDateSteps.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketBarSessions.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/tools/ForecastSeries.h"

namespace {

// Fields 0 to 3 are open, close, high and low, in that order; the same numbers index the value
// edits, the percent edits and the spins, so these arrays have to agree.
constexpr int kFieldVolume = 4;
constexpr int kFieldAmount = 5;
// Marks that the program itself is filling the edits; OnCommand ignores edit changes while
// m_propagating is anything but -1.
constexpr int kShowing = 99;

bool IsMinutePeriod(int period) { return period >= 1 && period <= 5; }

// Bar dates compare as the unsigned values they are (minute dates pass 2^31).
uint32_t DateValue(int32_t date) { return static_cast<uint32_t>(date); }

std::string ItemText(HWND dialog, int id)
{
    // Text beyond 127 characters is cut, and a control that can't be read leaves the empty string.
    char text[128] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Reading stops at the first character that doesn't belong to a number, and text without a number
// counts as 0, so a half-typed edit never fails.
double NumberOf(const std::string& text) { return std::atof(text.c_str()); }

int32_t Clamp32(double value)
{
    // Only NaN differs from itself; it becomes 0 because neither range test below would catch it.
    if (!(value == value))
        return 0;
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return -2147483647 - 1;
    // Rounds rather than truncates, since decimal text is seldom exact in binary: 0.29 * 100 is
    // 28.999999999999996 and has to be stored as 29. The tests above keep the cast in range.
    return static_cast<int32_t>(std::llround(value));
}

int32_t FieldOf(const BarRecord& bar, int field)
{
    switch (field) {
    case 0: return bar.open;
    case 1: return bar.close;
    case 2: return bar.high;
    case 3: return bar.low;
    case kFieldVolume: return static_cast<int32_t>(bar.volume);
    default: return bar.amount;
    }
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int SaturdaySkip(int yyyymmdd)
{
    const int64_t days = DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    // Only a Saturday is moved, by two days to Monday, so one day after a Friday becomes the next
    // Monday.
    return WeekdayOfDays(days) == 6 ? AdvanceDays(yyyymmdd, 2) : yyyymmdd;
}

}  // namespace

int32_t ForecastToday(int periodType)
{
    // The two kinds of period use different encodings in the same int32_t: a packed minute date
    // here, a yyyymmdd number below. A date is meaningful only together with its period type.
    if (IsMinutePeriod(periodType))
        return static_cast<int32_t>(TimeToMinuteDate(std::time(nullptr)));
    return GetTodayDate();
}

int32_t ForecastNextDate(int32_t date, int periodType, MarketType market)
{
    if (IsMinutePeriod(periodType)) {
        const MinuteDate next = AdvanceBarTime(DateValue(date), periodType, MarketBarSessions(market));
        // When no next bar time is found the date stays put instead of turning into 0.
        return next != 0 ? static_cast<int32_t>(next) : date;
    }
    // Months return before the weekend step, so a monthly bar may carry a Saturday date.
    if (periodType == 8)
        return AdvanceMonths(date, 1);
    // Periods other than minutes, weeks and months move by one day.
    return SaturdaySkip(AdvanceDays(date, periodType == 7 ? 7 : 1));
}

CString ForecastPercentText(double value, double previous, int decimals)
{
    // A previous value of 0 would be divided by. This text has two decimals whatever decimals
    // says. Otherwise 1100 against 1000 with two decimals gives "10.00".
    if (previous == 0 || value == previous)
        return "0.00";
    return Fixed((value - previous) * 100 / previous, decimals).c_str();
}

CFutureDlg::CFutureDlg(const std::vector<ForecastSeries*>& series, CWnd* pParent)
    : CVelBaseDialog(kFutureDialog, pParent), m_all(series)
{
    // The up-down class has to be registered before the dialog is created, because a template with
    // a control of an unknown class fails to open.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
}

BOOL CFutureDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND dialog = GetSafeHwnd();
    // The lower bound is given first so that the up arrow yields a positive delta, which
    // StepPercent takes as a rise; an up-down's default range runs the other way.
    for (int spin : kFutureSpins)
        ::SendDlgItemMessageA(dialog, spin, UDM_SETRANGE32, static_cast<WPARAM>(-10000), 10000);
    for (ForecastSeries* series : m_all) {
        // Series without bars aren't offered, as there would be no last bar to start from.
        if (series == nullptr || series->Bars().empty())
            continue;
        const StockKey key = series->Key();
        const StockEntry* entry = FindStock(&key, false);
        // Each buffer has one zero byte more than is copied into it, so a field that fills its
        // full width is still terminated. The sizeof doesn't evaluate entry, so a null pointer
        // does no harm there.
        char name[17] = {}, pinyin[sizeof(entry->pinyin) + 1] = {};
        if (entry != nullptr) {
            std::strncpy(name, entry->name, 16);
            std::memcpy(pinyin, entry->pinyin, sizeof(entry->pinyin));
        }
        const std::string text = std::string(name) + "/" + pinyin + " : " + key.GetCode().GetString();
        // A series whose text is already in the list is skipped, so of several series with the
        // same name and code only the first is offered.
        if (::SendDlgItemMessageA(dialog, kFutureSeries, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.c_str())) != CB_ERR)
            continue;
        // The item keeps its index in m_offered as item data, because a sorting combo could put it
        // at another position. The index is the size before the push_back below.
        const LRESULT at = ::SendDlgItemMessageA(dialog, kFutureSeries, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendDlgItemMessageA(dialog, kFutureSeries, CB_SETITEMDATA, static_cast<WPARAM>(at),
                              static_cast<LPARAM>(m_offered.size()));
        m_offered.push_back(series);
    }
    if (!m_offered.empty()) {
        ::SendDlgItemMessageA(dialog, kFutureSeries, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no selection notification, so the first series has to be loaded by
        // hand.
        LoadSeries(0);
    }
    return TRUE;
}

void CFutureDlg::LoadSeries(int index)
{
    const LRESULT data = ::SendDlgItemMessageA(GetSafeHwnd(), kFutureSeries, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // Guards against an invalid combo position as well as an index outside m_offered; the series
    // loaded before then stays.
    if (data == CB_ERR || data < 0 || static_cast<size_t>(data) >= m_offered.size())
        return;
    m_series = m_offered[static_cast<size_t>(data)];
    m_key = m_series->Key();
    m_period = m_series->PeriodType();
    m_unit = GetPriceUnit(&m_key);
    // The unit divides the prices in ShowBars, so it must not be zero.
    if (m_unit <= 0)
        m_unit = 1;
    m_decimals = GetPriceDecimals(&m_key);
    m_modified = false;
    const std::vector<BarRecord> bars = m_series->Bars();
    if (!bars.empty()) {
        m_current = bars.back();
        // A lone bar is its own predecessor, which makes its change against the close 0.
        m_previous = bars.size() > 1 ? bars[bars.size() - 2] : bars.back();
        m_date = m_current.date;
    } else {
        // Reached when a series has lost its bars since it was offered. A zero bar is stored for
        // today so that the dialog and the series hold the same date.
        m_date = ForecastToday(m_period);
        m_current = BarRecord{};
        m_previous = BarRecord{};
        m_current.date = m_date;
        m_series->StoreBar(m_current);
    }
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), kFuturePrevious), TRUE);
    ShowBars();
}

bool CFutureDlg::IsWholeAmount() const
{
    // For these markets the amount is shown and read as the stored number, with an empty unit
    // label.
    return IsSameMarket(m_key.type, 0x4000) || IsSameMarket(m_key.type, 0x5000);
}

// Stored units of one unit of the edit's text.
double CFutureDlg::ScaleOf(int field) const
{
    if (field < kFieldVolume)
        return m_unit;
    if (field == kFieldVolume || IsWholeAmount())
        return 1;
    // The unit label is part of the data: ShowBars picks it with the amount, and it has to be
    // unchanged when the edit is read. A stored 250000 shows as 2.5 with "亿", and 2.5 * 100000
    // leads back to it.
    const std::string unit = ItemText(GetSafeHwnd(), kFutureAmountUnit);
    if (unit == "千亿")
        return 100000000.0;
    if (unit == "亿")
        return 100000.0;
    if (unit == "万")
        return 10.0;
    return 1;
}

double CFutureDlg::PreviousValue(int field) const
{
    // All four prices are measured against the previous close, while volume and amount are
    // measured against their own previous value.
    return field < kFieldVolume ? m_previous.close : FieldOf(m_previous, field);
}

void CFutureDlg::SetQuiet(int id, const char* text)
{
    // Setting an edit's text sends EN_CHANGE before the call returns, so the guard must be up
    // around it. A guard already set by the caller is kept and put back unchanged.
    const int previous = m_propagating;
    if (m_propagating == -1)
        m_propagating = kShowing;
    ::SetDlgItemTextA(GetSafeHwnd(), id, text);
    m_propagating = previous;
}

void CFutureDlg::ShowBars()
{
    const HWND dialog = GetSafeHwnd();
    const int previous = m_propagating;
    // Raised for the whole refill: without it each text written would start OnValueChanged or
    // OnPercentChanged, which would mark the bar as modified and rewrite other edits.
    m_propagating = kShowing;
    char date[64];
    const uint32_t value = DateValue(m_date);
    if (IsMinutePeriod(m_period) && IsMinuteDate(value)) {
        // Below the year the packed value holds month, day, hour and minute as two digits each.
        const uint32_t rest = value % kMinuteDateYearFactor;
        std::snprintf(date, sizeof date, "%u/%02u/%02u %02u:%02u", value / kMinuteDateYearFactor + kMinuteDateBaseYear,
                      rest / 1000000, rest / 10000 % 100, rest / 100 % 100, rest % 100);
    } else {
        std::snprintf(date, sizeof date, "%d年%d月%d日", m_date / 10000, m_date / 100 % 100, m_date % 100);
    }
    ::SetDlgItemTextA(dialog, kFutureDate, date);
    for (int field = 0; field < kFieldVolume; ++field)
        ::SetDlgItemTextA(dialog, kFutureValueEdits[field], Fixed(FieldOf(m_current, field) / static_cast<double>(m_unit), m_decimals).c_str());
    ::SetDlgItemTextA(dialog, kFutureValueEdits[kFieldVolume], std::to_string(m_current.volume).c_str());
    const int32_t amount = m_current.amount;
    if (IsWholeAmount()) {
        ::SetDlgItemTextA(dialog, kFutureValueEdits[kFieldAmount], std::to_string(amount).c_str());
        ::SetDlgItemTextA(dialog, kFutureAmountUnit, "");
    } else {
        std::string text, unit;
        // Stored amounts count in thousands, and the unit grows with them: 9 stays 9 "千", 25000
        // becomes 2500 "万", and 250000 becomes 2.50 "亿" at two decimals. ScaleOf has to use the
        // same factors.
        if (amount < 10) {
            text = std::to_string(amount), unit = "千";
        } else if (amount < 100000) {
            text = Fixed(amount / 10.0, 0), unit = "万";
        } else if (amount < 100000000) {
            text = Fixed(amount / 100000.0, m_decimals), unit = "亿";
        } else {
            text = Fixed(amount / 100000000.0, m_decimals), unit = "千亿";
        }
        ::SetDlgItemTextA(dialog, kFutureAmountUnit, unit.c_str());
        ::SetDlgItemTextA(dialog, kFutureValueEdits[kFieldAmount], text.c_str());
    }
    for (int field = 0; field < 6; ++field)
        ::SetDlgItemTextA(dialog, kFuturePercentEdits[field],
                          ForecastPercentText(FieldOf(m_current, field), PreviousValue(field), m_decimals));
    m_propagating = previous;
}

void CFutureDlg::OnValueChanged(int field)
{
    m_modified = true;
    const double previous = PreviousValue(field);
    // The text is scaled to stored units first, as the previous value is in those. With a unit of
    // 100 and a previous close of 1000, typing 10.5 gives 1050 and so 5.00 percent.
    const double value = NumberOf(ItemText(GetSafeHwnd(), kFutureValueEdits[field])) * ScaleOf(field);
    m_propagating = kFuturePercentEdits[field];
    SetQuiet(kFuturePercentEdits[field], ForecastPercentText(value, previous, m_decimals));
    // Back to idle; OnCommand calls this method only when the guard was -1, so nothing is lost by
    // not restoring an older value.
    m_propagating = -1;
}

void CFutureDlg::OnPercentChanged(int field)
{
    m_modified = true;
    const double percent = NumberOf(ItemText(GetSafeHwnd(), kFuturePercentEdits[field]));
    // Rounded to a whole stored unit before it is shown, so the edit holds a value the bar can
    // keep. From 1000 with a unit of 100, 3.33 percent gives 1033.3, stored as 1033 and shown as
    // 10.33.
    const double stored = std::llround((percent * 0.01 + 1) * PreviousValue(field));
    const double scale = ScaleOf(field);
    // Volume and an unscaled amount are counts and get no decimals.
    const int decimals = field == kFieldVolume || (field == kFieldAmount && scale == 1) ? 0 : m_decimals;
    m_propagating = kFutureValueEdits[field];
    // The percentage reaches the bar only through this text, because ReadBar looks at the value
    // edits alone.
    SetQuiet(kFutureValueEdits[field], Fixed(stored / scale, decimals).c_str());
    m_propagating = -1;
}

// Moves the percentage by a tenth, by the sign of delta and not its size, and keeps the decimals
// of the text: "5.00" becomes "5.10" and "3" becomes "3.1". The text is set without SetQuiet so
// that its EN_CHANGE runs OnPercentChanged and the value follows.
void CFutureDlg::StepPercent(int field, int delta)
{
    const std::string text = ItemText(GetSafeHwnd(), kFuturePercentEdits[field]);
    const size_t point = text.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    if (decimals < 1)
        decimals = 1;  // a whole number still moves by the tenth
    const double value = NumberOf(text) + (delta > 0 ? 0.1 : -0.1);
    ::SetDlgItemTextA(GetSafeHwnd(), kFuturePercentEdits[field], Fixed(value, decimals).c_str());
}

void CFutureDlg::ReadBar()
{
    const HWND dialog = GetSafeHwnd();
    // Listed in field order, close before high, so that each edit lands in its own member.
    int32_t* prices[4] = {&m_current.open, &m_current.close, &m_current.high, &m_current.low};
    for (int field = 0; field < kFieldVolume; ++field)
        *prices[field] = Clamp32(NumberOf(ItemText(dialog, kFutureValueEdits[field])) * m_unit);
    const int32_t volume = Clamp32(NumberOf(ItemText(dialog, kFutureValueEdits[kFieldVolume])));
    // The volume is unsigned, so a negative entry becomes 0 instead of wrapping to a huge number.
    m_current.volume = static_cast<uint32_t>(volume > 0 ? volume : 0);
    m_current.amount = Clamp32(NumberOf(ItemText(dialog, kFutureValueEdits[kFieldAmount])) * ScaleOf(kFieldAmount));
    // The date isn't read from its control; m_date decides which bar StoreBar replaces.
    m_current.date = m_date;
}

// A bar's high and low take in its open and close: a close raised above the high typed (or
// left from the step, which starts the high at the previous close) lifts the high with it.
bool CFutureDlg::WidenHighLow()
{
    const int32_t high = std::max({m_current.high, m_current.open, m_current.close});
    const int32_t low = std::min({m_current.low, m_current.open, m_current.close});
    // The result tells Apply whether the edits no longer show what was stored. With open 1000,
    // close 1050 and a typed high of 1020, the high becomes 1050 and the result is true.
    if (high == m_current.high && low == m_current.low)
        return false;
    m_current.high = high;
    m_current.low = low;
    return true;
}

void CFutureDlg::Apply()
{
    // Looking at a bar without typing never writes it back, which would otherwise store values
    // rounded for display.
    if (!m_modified || m_series == nullptr)
        return;
    ReadBar();
    const bool widened = WidenHighLow();
    m_series->StoreBar(m_current);
    m_modified = false;
    // Redrawn only if the high or low moved; otherwise the user's own text stays as typed.
    if (widened)
        ShowBars();
}

void CFutureDlg::NextDay()
{
    if (m_series == nullptr)
        return;
    const std::vector<BarRecord> bars = m_series->Bars();
    // PreviousDay turns its button off at the first bar; a step forward from a bar of the series
    // turns it on again.
    for (const BarRecord& bar : bars)
        if (bar.date == m_date)
            ::EnableWindow(::GetDlgItem(GetSafeHwnd(), kFuturePrevious), TRUE);
    m_previous = m_current;
    // The empty test comes first because back() needs a bar. Dates compare unsigned, as minute
    // dates can pass the signed range.
    if (bars.empty() || DateValue(m_date) >= DateValue(bars.back().date)) {
        m_current = m_previous;
        // The new bar starts flat at the previous close and keeps the previous volume and amount.
        // After a close of 1050 all four prices are 1050, so each price change starts at 0.
        m_current.open = m_current.high = m_current.low = m_current.close;
        m_date = ForecastNextDate(m_date, m_period, m_key.type);
        m_current.date = m_date;
        ShowBars();
        // Stored right away, so the next click finds this bar at the end of the series and adds
        // another after it.
        m_series->StoreBar(m_current);
        m_modified = false;
        return;
    }
    // Inside the series: the bar after the current date.
    for (size_t k = 0; k < bars.size(); ++k) {
        // The first later bar is the next one only because the bars run in ascending date order.
        // One must exist, since the test above has found the last bar to be later.
        if (DateValue(bars[k].date) > DateValue(m_date)) {
            m_previous = k > 0 ? bars[k - 1] : bars[k];
            m_current = bars[k];
            m_date = m_current.date;
            break;
        }
    }
    ShowBars();
}

void CFutureDlg::PreviousDay()
{
    if (m_series == nullptr)
        return;
    const std::vector<BarRecord> bars = m_series->Bars();
    if (bars.empty())
        return;
    size_t nearest = 0;
    int64_t best = -1;
    for (size_t k = 0; k < bars.size(); ++k) {
        // Taken in 64 bits, as the difference of two unsigned dates would wrap when the bar is the
        // earlier one. A date missing from the series thus still finds its nearest bar, the
        // earlier in a tie.
        const int64_t distance = std::llabs(static_cast<int64_t>(DateValue(bars[k].date)) - DateValue(m_date));
        if (best < 0 || distance < best) {
            best = distance;
            nearest = k;
        }
        if (distance == 0)
            break;
    }
    int used = static_cast<int>(nearest) - 1;
    // Index 0 is the first bar, so there is nothing further back and the button goes off.
    if (used <= 0) {
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), kFuturePrevious), FALSE);
        used = 0;
    }
    // The bar shown comes from m_previous, not from the index found, so every step has to leave
    // the preceding bar there. From bar 4, bar 3 is shown and bar 2 becomes the new predecessor.
    m_current = m_previous;
    // At the first bar m_previous is left alone, so that bar is compared with its own close.
    if (used > 0)
        m_previous = bars[static_cast<size_t>(used) - 1];
    m_date = m_current.date;
    // Typed changes that weren't applied are dropped by stepping back.
    m_modified = false;
    ShowBars();
}

void CFutureDlg::OnOK()
{
    // Pending edits are stored before the dialog closes; Apply does nothing when there are none.
    Apply();
    EndDialog(IDOK);
}

BOOL CFutureDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        // Stops the echo: a value that rewrites its percentage would otherwise have the percentage
        // rewrite the value while the user is still typing.
        if (m_propagating != -1)
            return TRUE;
        for (int field = 0; field < 6; ++field) {
            if (id == kFutureValueEdits[field])
                OnValueChanged(field);
            else if (id == kFuturePercentEdits[field])
                OnPercentChanged(field);
        }
        return TRUE;
    }
    if (id == kFutureSeries && code == CBN_SELCHANGE) {
        const LRESULT at = ::SendDlgItemMessageA(GetSafeHwnd(), kFutureSeries, CB_GETCURSEL, 0, 0);
        // The combo reports CB_ERR when nothing is selected; the loaded series then stays.
        if (at != CB_ERR)
            LoadSeries(static_cast<int>(at));
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == kFutureApply) {
            Apply();
            return TRUE;
        }
        if (id == kFutureNext) {
            NextDay();
            return TRUE;
        }
        if (id == kFuturePrevious) {
            PreviousDay();
            return TRUE;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CFutureDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS) {
        for (int field = 0; field < 6; ++field) {
            // Each spin steps the percentage of its own field, never the value directly.
            if (static_cast<int>(header->idFrom) == kFutureSpins[field]) {
                StepPercent(field, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
                // A nonzero result cancels the spin's own move. Its position therefore never
                // reaches the end of the range, and the arrows go on working for as many clicks as
                // the user likes.
                if (pResult != nullptr)
                    *pResult = 1;  // the position itself stays
                return TRUE;
            }
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}
