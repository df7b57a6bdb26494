/*
 * Edits the caller's selection request and stock range in place and keeps both in the library's
 * profile. LoadProfile reads what OnOK writes, so the two must agree on the text formats. Check
 * boxes change the request's flags at once through SetBit, while the dates are taken from the
 * pickers in OnOK. The range is changed by messages: the main program's chooser asks for the array
 * and delivers a new one, which ReplaceRange copies. Dates travel as yyyymmdd numbers and are
 * turned into 100-ns ticks for day arithmetic.
 */
#include "formulaui/screening/DlgSelStockSetting.h"
#include <cstdlib>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/RangeItem.h"
#include "formulaui/manager/LibraryFiles.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"

namespace {

constexpr char kPickerFormat[] = "yyyy年MM月dd日 dddd";
constexpr char kDefaultRangeText[] = "上海Ａ股,深圳Ａ股";
constexpr char kBeginLaterText[] = "起始时间设置错误。";
// 86400 seconds times 10,000,000 ticks of 100 ns.
constexpr int64_t kTicksPerDay = 864000000000LL;

// Shared by all dialogs of the library, not kept per request: the first OnInitDialog clears it and
// ResetFirstOpening sets it again.
bool g_firstOpening = true;

// 20240305 splits into 2024, then 202403 % 100 = 3, then 5. The date is not checked here; DayTicks
// fails later on an impossible one.
SYSTEMTIME DateOf(int32_t yyyymmdd) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(yyyymmdd / 10000);
    time.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
    time.wDay = static_cast<WORD>(yyyymmdd % 100);
    return time;
}

int32_t PackDate(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

// Midnight of the date in 100-ns ticks; false for a date the system cannot convert.
bool DayTicks(const SYSTEMTIME& date, int64_t* ticks) {
    // Copies the date fields alone. The pickers' time of day would otherwise make two dates differ
    // by a fraction of a day.
    SYSTEMTIME day = {};
    day.wYear = date.wYear;
    day.wMonth = date.wMonth;
    day.wDay = date.wDay;
    FILETIME file;
    if (!::SystemTimeToFileTime(&day, &file)) return false;
    *ticks = static_cast<int64_t>((static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
    return true;
}

// Goes through ticks so that month ends and leap years come out right: 1 day before 20240301 is
// 20240229. If either conversion fails, the date comes back unchanged.
SYSTEMTIME DaysBefore(const SYSTEMTIME& date, int32_t days) {
    int64_t ticks = 0;
    if (!DayTicks(date, &ticks)) return date;
    ticks -= static_cast<int64_t>(days) * kTicksPerDay;
    FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
    SYSTEMTIME out = date;
    ::FileTimeToSystemTime(&file, &out);
    return out;
}

}  // namespace

CDlgSelStockSetting::CDlgSelStockSetting(CWnd* parent, CPtrArray* range, CalcRequest* request)
    : CVelBaseDialog(kSelStockSettingTemplate, parent), m_range(range), m_request(request) {
    // The window class has to exist before the dialog template creates its two pickers, hence the
    // constructor and not OnInitDialog.
    CDateTimeCtrl::RegisterControlClass();
}

// Either argument may be null and its part is then skipped. Range items are appended to what the
// array already holds, and are released with FreeRange.
void CDlgSelStockSetting::LoadProfile(CPtrArray* range, CalcRequest* request) {
    const CString profile = GetLibraryProfilePath();
    char text[4096] = {};
    if (request != nullptr) {
        ::GetPrivateProfileStringA(kSelectionProfileSection, "时间", "", text, sizeof text, profile);
        const CString time(text);
        // Two pieces or more (an empty one counts): days back, then the end date.
        const int split = time.Find(';');
        // "30;20240305" splits at 2 into daySpan 30 and endDate 20240305. With no semicolon both
        // fields keep the values the caller set.
        if (split >= 0) {
            request->daySpan = atoi(time.Left(split));
            request->endDate = atoi(time.Mid(split + 1));
        }
        // Replaces the whole flags word. The default 64 is 0x0040, which is kMarkBit.
        request->flags = static_cast<uint16_t>(::GetPrivateProfileIntA(kSelectionProfileSection, "选项", 64, profile));
    }
    if (range == nullptr) return;
    ::GetPrivateProfileStringA(kSelectionProfileSection, "股票范围", "", text, sizeof text, profile);
    const CString ranges(text);
    // Reads pieces of the form "code,name" ended by semicolons, such as "4353,上证Ａ股;". The
    // semicolon that OnOK puts after the last piece makes no extra one, because start then equals
    // the length.
    for (int start = 0; start < ranges.GetLength();) {
        int end = ranges.Find(';', start);
        if (end < 0) end = ranges.GetLength();
        const CString piece = ranges.Mid(start, end - start);
        start = end + 1;
        const int comma = piece.Find(',');
        // Drops a piece without a code or without a name.
        if (comma <= 0 || comma + 1 >= piece.GetLength()) continue;
        auto* item = new RangeItem;
        item->code = atoi(piece.Left(comma));
        item->name = piece.Mid(comma + 1);
        range->Add(item);
    }
    // Tests the array rather than the text, so text holding nothing but unusable pieces also leads
    // to the two defaults.
    if (range->GetSize() == 0) {
        range->Add(new RangeItem{"上证Ａ股", 0x1101});
        range->Add(new RangeItem{"深证Ａ股", 0x1201});
    }
}

void CDlgSelStockSetting::ResetFirstOpening() { g_firstOpening = true; }

int64_t CDlgSelStockSetting::DaysBetween(const SYSTEMTIME& begin, const SYSTEMTIME& end) {
    int64_t from = 0;
    int64_t to = 0;
    // A date that cannot be converted gives -1, which OnOK handles like a begin after the end.
    if (!DayTicks(begin, &from) || !DayTicks(end, &to)) return -1;
    // Both values are midnights, so the division leaves no remainder: 20240228 to 20240305 is 6
    // days in a leap year.
    return (to - from) / kTicksPerDay;
}

CString CDlgSelStockSetting::RangeText(const CPtrArray* range) {
    if (range == nullptr || range->GetSize() == 0) return kDefaultRangeText;
    CString text;
    for (INT_PTR i = 0; i < range->GetSize(); ++i) {
        const auto* item = static_cast<const RangeItem*>(range->GetAt(i));
        if (item == nullptr) continue;
        // Tests the text, not the index, so a skipped null item leaves no stray comma.
        if (!text.IsEmpty()) text += ",";
        text += item->name;
    }
    return text;
}

// Deletes the items and empties the array; the array itself stays with its owner.
void CDlgSelStockSetting::FreeRange(CPtrArray* range) {
    if (range == nullptr) return;
    for (INT_PTR i = 0; i < range->GetSize(); ++i) delete static_cast<RangeItem*>(range->GetAt(i));
    range->RemoveAll();
}

// Makes deep copies, so the sender keeps its own items. The two arrays must be distinct, since
// range is emptied before delivered is read.
void CDlgSelStockSetting::ReplaceRange(CPtrArray* range, const CPtrArray* delivered) {
    if (range == nullptr || delivered == nullptr) return;
    FreeRange(range);
    for (INT_PTR i = 0; i < delivered->GetSize(); ++i) {
        const auto* item = static_cast<const RangeItem*>(delivered->GetAt(i));
        if (item == nullptr) continue;
        auto* copy = new RangeItem;
        copy->name = item->name;
        copy->code = item->code;
        range->Add(copy);
    }
}

BOOL CDlgSelStockSetting::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_begin.SubclassDlgItem(kBegin, this);
    m_end.SubclassDlgItem(kEnd, this);
    m_begin.SetFormat(kPickerFormat);
    m_end.SetFormat(kPickerFormat);
    const SYSTEMTIME first = DateOf(19780101);
    const SYSTEMTIME last = DateOf(20380101);
    m_end.SetRange(&first, &last);
    if (m_request != nullptr) {
        // Changes the request itself, and must come before the flags are read for the check boxes
        // below.
        if (g_firstOpening) m_request->flags &= static_cast<uint16_t>(~kHistoryBit);
        // An endDate of 0 means no date is set, and the pickers keep the time they were created
        // with.
        if (m_request->endDate != 0) {
            const SYSTEMTIME end = DateOf(m_request->endDate);
            m_end.SetTime(end);
            // The request stores an end and a length, not a begin, so the begin is worked out: 6
            // days before 20240305 is 20240228.
            m_begin.SetTime(DaysBefore(end, m_request->daySpan));
        }
    }
    g_firstOpening = false;
    const uint16_t flags = m_request != nullptr ? m_request->flags : 0;
    ::CheckDlgButton(m_hWnd, kHistory, (flags & kHistoryBit) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kMarkResults, (flags & kMarkBit) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kExactRights, BST_CHECKED);
    EnablePickers((flags & kHistoryBit) != 0);
    ShowRange();
    return TRUE;
}

void CDlgSelStockSetting::EnablePickers(bool on) {
    for (UINT id : {kBegin, kEnd})
        if (HWND picker = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(picker, on);
}

void CDlgSelStockSetting::ShowRange() { ::SetDlgItemTextA(m_hWnd, kRangeText, RangeText(m_range)); }

// With flags 0x1040, clearing kHistoryBit leaves 0x0040. The cast is there because ~ widens the
// bit to int.
void CDlgSelStockSetting::SetBit(uint16_t bit, bool on) {
    if (m_request == nullptr) return;
    if (on)
        m_request->flags |= bit;
    else
        m_request->flags &= static_cast<uint16_t>(~bit);
}

BOOL CDlgSelStockSetting::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const bool checked = ::IsDlgButtonChecked(m_hWnd, LOWORD(wParam)) == BST_CHECKED;
        switch (LOWORD(wParam)) {
        case kHistory:
            // Written to the request straight away. OnCancel runs OnOK, so there is no path that
            // takes the change back.
            SetBit(kHistoryBit, checked);
            EnablePickers(checked);
            return TRUE;
        case kExactRights: SetBit(kExactRightsBit, checked); return TRUE;
        case kMarkResults: SetBit(kMarkBit, checked); return TRUE;
        case kChangeRange:
            // The main program's range chooser asks for the range (3) and delivers it (1).
            SendCompileData(kServiceChooseRange, reinterpret_cast<LPARAM>(m_hWnd));
            return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgSelStockSetting::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // Both answers carry addresses: only from a sender of this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        // Hands out the address of the caller's own array, or 0 when the dialog was given none.
        if (wParam == kRangeAsked) return reinterpret_cast<LRESULT>(m_range);
        if (wParam == kRangeDelivered && lParam != 0) {
            // The items are copied during the message, so the sender may free its array
            // afterwards.
            ReplaceRange(m_range, reinterpret_cast<const CPtrArray*>(lParam));
            ShowRange();
        }
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CDlgSelStockSetting::OnOK() {
    CString time;
    if (m_request != nullptr) {
        SYSTEMTIME begin = {};
        SYSTEMTIME end = {};
        m_begin.GetTime(begin);
        m_end.GetTime(end);
        // Checked before anything is stored, so a refused pair of dates leaves the request's dates
        // and the profile as they were.
        const int64_t days = DaysBetween(begin, end);
        if (days < 0) {
            ::MessageBoxA(m_hWnd, kBeginLaterText, "提示", MB_OK | MB_ICONEXCLAMATION);
            m_begin.SetFocus();
            return;
        }
        m_request->endDate = PackDate(end);
        // Without the history bit the span is 0, and the next opening shows the begin equal to the
        // end. With it, 20240228 to 20240305 is saved as "6;20240305".
        m_request->daySpan = (m_request->flags & kHistoryBit) != 0 ? static_cast<int32_t>(days) : 0;
        time.Format("%i;%i", m_request->daySpan, m_request->endDate);
    }
    CString range;
    if (m_range != nullptr) {
        for (INT_PTR i = 0; i < m_range->GetSize(); ++i) {
            const auto* item = static_cast<const RangeItem*>(m_range->GetAt(i));
            if (item == nullptr) continue;
            CString one;
            // Code in decimal, comma, name, semicolon: the form that LoadProfile takes apart.
            one.Format("%i,%s;", item->code, item->name.GetString());
            range += one;
        }
    }
    CString options;
    // Decimal, as GetPrivateProfileIntA expects: 0x1040 is saved as 4160.
    options.Format("%i", m_request != nullptr ? static_cast<int>(m_request->flags) : 0);
    const CString profile = GetLibraryProfilePath();
    ::WritePrivateProfileStringA(kSelectionProfileSection, "时间", time, profile);
    ::WritePrivateProfileStringA(kSelectionProfileSection, "股票范围", range, profile);
    if (m_request != nullptr) ::WritePrivateProfileStringA(kSelectionProfileSection, "选项", options, profile);
    CVelBaseDialog::OnOK();
}
