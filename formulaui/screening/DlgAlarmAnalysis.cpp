/*
 * Shows the recorded alarm hits in a list that can be narrowed by alert, by stock and by a range
 * of days, and exports the rows listed. Every change goes through FillList, which asks
 * ListAlarmHits for the matching indices, keeps them in m_rows and rebuilds the list; the export
 * reads the same m_rows and so writes the current selection. The last accepted range stays in
 * m_from and m_to, from which the pickers are set back when a new range is refused.
 */
#include "formulaui/screening/DlgAlarmAnalysis.h"
#include <commctrl.h>
#include <iterator>
#include "platform/classlib/FileDialog.h"
#include "shared/market/FileWriteAside.h"

namespace {

constexpr char kPickerFormat[] = "yyyy年MM月dd日 dddd";
constexpr char kExportFilter[] = "文本文件(*.txt)|*.txt|所有文件|*.*||";
constexpr char kExportFailed[] = "不能写入文件,原有的文件未改变!";
constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"股票代码", 70},   {"预警名称", 70}, {"预警时间(月-日 时:分)", 140}, {"五日平均", 70},
                {"十日平均", 70},   {"二十日平均", 70}, {"预警描述", 280}};

// The fixed day is shared by all instances of the dialog; it replaces the clock until SetToday is
// called with null.
bool g_fixedToday = false;
SYSTEMTIME g_today = {};

int32_t DayStartOf(const SYSTEMTIME& day) { return AlarmDayStart(day.wMonth, day.wDay); }
int32_t DayEndOf(const SYSTEMTIME& day) { return AlarmDayEnd(day.wMonth, day.wDay); }

// A bound holds month, day and four lower digits, but no year, which the caller must supply:
// 3152359 gives month 3 and day 15.
SYSTEMTIME DayOf(int year, int32_t bound) {
    SYSTEMTIME day = {};
    day.wYear = static_cast<WORD>(year);
    day.wMonth = static_cast<WORD>(bound / 1000000);
    day.wDay = static_cast<WORD>((bound / 10000) % 100);
    return day;
}

}  // namespace

void CDlgAlarmAnalysis::SetToday(const SYSTEMTIME* today) {
    g_fixedToday = today != nullptr;
    if (today != nullptr) g_today = *today;
}

SYSTEMTIME CDlgAlarmAnalysis::Today() {
    SYSTEMTIME now = {};
    if (g_fixedToday) return g_today;
    ::GetLocalTime(&now);
    return now;
}

// The hits are kept by pointer, not copied, so the vector must outlive the dialog. A null or empty
// alert name means all alerts.
CDlgAlarmAnalysis::CDlgAlarmAnalysis(const std::vector<AlarmAnalysisHit>* hits, CWnd* parent, const char* alertName)
    : CVelBaseDialog(kAlarmAnalysisTemplate, parent), m_hits(hits),
      m_alertFilter(alertName != nullptr && *alertName != '\0' ? alertName : kAllAlerts) {}

BOOL CDlgAlarmAnalysis::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_start.SubclassDlgItem(kStartPicker, this);
    m_end.SubclassDlgItem(kEndPicker, this);
    SYSTEMTIME low = {}, high = {};
    low.wYear = 1978, low.wMonth = 1, low.wDay = 1;
    high.wYear = 2038, high.wMonth = 1, high.wDay = 1;
    const SYSTEMTIME today = Today();
    for (CDateTimeCtrl* picker : {&m_start, &m_end}) {
        picker->SetRange(&low, &high);
        picker->SetFormat(kPickerFormat);
        picker->SetTime(today);
    }
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_CENTER;
        column.cx = kColumns[i].width;
        column.pszText = const_cast<char*>(kColumns[i].title);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    // The first filling is open at both ends: hits of all days are listed although both pickers
    // show today.
    FillList(kOpenBound, kOpenBound);
    ::SendDlgItemMessageA(m_hWnd, kAlertBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAllAlerts));
    ::SendDlgItemMessageA(m_hWnd, kStockBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAllStocks));
    // The choice between the hits and an empty vector yields a temporary copy, which lives until
    // the loop ends.
    for (const AlarmAnalysisHit& hit : m_hits != nullptr ? *m_hits : std::vector<AlarmAnalysisHit>()) {
        AddUnique(kAlertBox, hit.alertName);
        AddUnique(kStockBox, hit.code);
    }
    ::SendDlgItemMessageA(m_hWnd, kAlertBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(m_alertFilter.GetString()));
    ::SendDlgItemMessageA(m_hWnd, kStockBox, CB_SETCURSEL, 0, 0);
    // This stores the pickers' range without applying it, so that a later refusal has dates to go
    // back to.
    ReadPickers(&m_from, &m_to);
    return TRUE;
}

// Entries are compared whole: a name that begins another one is an entry of its own.
void CDlgAlarmAnalysis::AddUnique(UINT box, const CString& text) {
    if (text.IsEmpty()) return;
    const HWND control = ::GetDlgItem(m_hWnd, box);
    // The search from -1 covers the whole box, so an alert with many hits is entered once.
    if (::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.GetString())) !=
        CB_ERR)
        return;
    ::SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CDlgAlarmAnalysis::FillList(int32_t from, int32_t to) {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    m_rows.clear();
    if (m_hits == nullptr) return;
    // The result holds indices into the hits, so it is valid only as long as the hits keep their
    // order; after a change the list must be filled again.
    m_rows = ListAlarmHits(*m_hits, m_alertFilter, m_stockFilter, from, to);
    int row = 0;
    for (int index : m_rows) {
        const AlarmAnalysisHit& hit = (*m_hits)[static_cast<size_t>(index)];
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<char*>(hit.code.GetString());
        // The row carries the index of its hit, since under a filter the row number differs from
        // it: row 0 may be hit 7.
        item.lParam = index;
        const int at = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // The row number advances only after a successful insertion, so the next hit takes the
        // same place.
        if (at < 0) continue;
        CString cells[6];
        cells[0] = hit.alertName;
        cells[1] = FormatAlarmHitTime(hit.time);
        // The three averages go to cells 2 to 4; a hit with fewer values leaves the remaining
        // cells empty.
        for (size_t v = 0; v < 3 && v < hit.values.size(); ++v) cells[2 + v].Format("%.2f", hit.values[v]);
        cells[5] = AlarmDescriptionCell(hit.description);
        for (int c = 0; c < 6; ++c) {
            LVITEMA sub = {};
            // Column 0 is the item itself with the stock code, so cell c belongs in column c + 1.
            sub.iSubItem = c + 1;
            sub.pszText = const_cast<char*>(cells[c].GetString());
            ::SendMessageA(list, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&sub));
        }
        ++row;
    }
}

void CDlgAlarmAnalysis::OnAlertChosen() {
    char text[256] = {};
    ::GetDlgItemTextA(m_hWnd, kAlertBox, text, sizeof text);
    m_alertFilter = text;
    // A new alert choice lists all days again, while the stock filter still applies. The pickers
    // and the stored range are left alone, and the next closing of a picker brings the range back
    // into effect.
    FillList(kOpenBound, kOpenBound);
}

void CDlgAlarmAnalysis::OnStockChosen() {
    char text[256] = {};
    ::GetDlgItemTextA(m_hWnd, kStockBox, text, sizeof text);
    m_stockFilter = text;
    // As with the alert, the days are opened and the other filter stays in force.
    FillList(kOpenBound, kOpenBound);
}

// The start becomes the beginning of its day and the end the close of its day, so choosing one day
// in both pickers covers all of it. The years are dropped.
void CDlgAlarmAnalysis::ReadPickers(int32_t* from, int32_t* to) {
    SYSTEMTIME start = {}, end = {};
    m_start.GetTime(start);
    m_end.GetTime(end);
    *from = DayStartOf(start);
    *to = DayEndOf(end);
}

void CDlgAlarmAnalysis::SetPickersBack() {
    // The stored bounds have no year, so the pickers return to the stored month and day in the
    // current year.
    const int year = Today().wYear;
    m_start.SetTime(DayOf(year, m_from));
    m_end.SetTime(DayOf(year, m_to));
}

void CDlgAlarmAnalysis::OnStartClosed() {
    int32_t from = 0, to = 0;
    ReadPickers(&from, &to);
    // An open bound cannot be turned back into a date, so the pickers' values are taken over
    // before a refusal could need them.
    if (m_from == kOpenBound || m_to == kOpenBound) m_from = from, m_to = to;
    // A start of 10 March with an end of 5 March is refused: the pickers go back and the list is
    // filled with the previous range. Equal days pass.
    if (to < from) SetPickersBack();
    else m_from = from, m_to = to;
    FillList(m_from, m_to);
}

void CDlgAlarmAnalysis::OnEndClosed() {
    int32_t from = 0, to = 0;
    ReadPickers(&from, &to);
    if (m_from == kOpenBound || m_to == kOpenBound) m_from = from, m_to = to;
    // The end may not lie after today. The comparison sees only month and day, so a range from 20
    // December to 5 January is refused as well.
    if (from >= to || to > DayEndOf(Today())) SetPickersBack();
    else m_from = from, m_to = to;
    FillList(m_from, m_to);
}

bool CDlgAlarmAnalysis::ExportTo(const CString& path) const {
    // Without hits m_rows is empty too, because FillList clears it before it returns, so no index
    // points into the empty vector.
    const CString text = BuildAlarmExportText(m_hits != nullptr ? *m_hits : std::vector<AlarmAnalysisHit>(), m_rows);
    return WriteFileAside(path, text.GetString(), static_cast<size_t>(text.GetLength()));
}

void CDlgAlarmAnalysis::Export() {
    CFileDialog ask(FALSE, "txt", kAlarmExportName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kExportFilter, this);
    if (ask.DoModal() != IDOK) return;
    // Cancelling the file dialog is silent; only a failed write is reported.
    if (!ExportTo(ask.GetPathName())) ::MessageBoxA(m_hWnd, kExportFailed, "提示", MB_OK | MB_ICONWARNING);
}

BOOL CDlgAlarmAnalysis::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Both boxes report through the same notification code, so the control's id decides which
    // filter is read.
    if (HIWORD(wParam) == CBN_SELCHANGE && id == kAlertBox) {
        OnAlertChosen();
        return TRUE;
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && id == kStockBox) {
        OnStockChosen();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        if (id == kExport) {
            Export();
            return TRUE;
        }
        if (id == kCopy || id == kAnalyse) return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgAlarmAnalysis::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The pickers are read when their calendar closes, not on each change of date, so browsing
    // through months does not refill the list.
    if (header->code == DTN_CLOSEUP && header->idFrom == kStartPicker) {
        OnStartClosed();
        return TRUE;
    }
    if (header->code == DTN_CLOSEUP && header->idFrom == kEndPicker) {
        OnEndClosed();
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}
