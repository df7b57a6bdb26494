#include "tickdesk/tools/DlgSelDatetime.h"
#include <commctrl.h>
#include <memory>
#include "formula/engine/RangeItem.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Dates.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr WPARAM kChooseRangeService = 2;
constexpr WPARAM kRangeOfRequester = 3;
constexpr WPARAM kRangeChosen = 1;
constexpr int kPickerLow = 19780101, kPickerHigh = 20380101;

UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

int64_t DaysOf(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

bool IsDate(int date)
{
    const int month = date / 100 % 100, day = date % 100;
    return date >= 10000101 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

CDlgSelDatetime::CDlgSelDatetime(CWnd* pParent, ReportPeriodSettings* pRecord, CPtrArray* pList)
    : CVelBaseDialog(kSelDatetimeDialog, pParent), m_pRecord(pRecord), m_pCallerList(pList)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&init);
    if (pList != nullptr)
        CopyList(*pList);
}

CDlgSelDatetime::~CDlgSelDatetime() { FreeList(); }

void CDlgSelDatetime::CopyList(const CPtrArray& from)
{
    const INT_PTR count = from.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        const auto* item = static_cast<const RangeItem*>(from.GetAt(i));
        if (item == nullptr)
            continue;
        auto copy = std::make_unique<RangeItem>();
        copy->name = item->name;
        copy->code = item->code;
        m_list.Add(copy.release());
    }
}

void CDlgSelDatetime::FreeList()
{
    for (INT_PTR i = 0; i < m_list.GetSize(); ++i)
        delete static_cast<RangeItem*>(m_list.GetAt(i));
    m_list.RemoveAll();
}

BOOL CDlgSelDatetime::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SYSTEMTIME limits[2] = {};
    limits[0].wYear = 1978, limits[0].wMonth = 1, limits[0].wDay = 1;
    limits[1].wYear = 2038, limits[1].wMonth = 1, limits[1].wDay = 1;
    for (int id : {kSelDatetimeFirstPicker, kSelDatetimeLastPicker})
        ::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
    if (m_pRecord != nullptr) {
        const int last = static_cast<int>(m_pRecord->lastDay);
        if (last != 0 && IsDate(last))
            SetPicker(kSelDatetimeLastPicker, last);
        if (m_pRecord->dayCount != 0 && IsDate(last)) {
            SetPicker(kSelDatetimeFirstPicker, CivilFromDays(DaysOf(last) - static_cast<int64_t>(m_pRecord->dayCount)));
        } else if (m_pRecord->dayCount == 0) {
            // One date: the labels and the first picker go, the last takes the first's place.
            m_singleDate = true;
            for (int id : {kSelDatetimeFromLabel, kSelDatetimeToLabel, kSelDatetimeFirstPicker})
                ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
            RECT from{}, picker{};
            ::GetWindowRect(::GetDlgItem(m_hWnd, kSelDatetimeFromLabel), &from);
            ::GetWindowRect(::GetDlgItem(m_hWnd, kSelDatetimeLastPicker), &picker);
            POINT place{from.left, from.top - 3};
            ::ScreenToClient(m_hWnd, &place);
            ::SetWindowPos(::GetDlgItem(m_hWnd, kSelDatetimeLastPicker), NULL, place.x, place.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ShowStockList();
    // Starts from the record: a box that always started checked would switch exact
    // ex-rights on at every OK.
    const bool exact = m_pRecord != nullptr ? (m_pRecord->flags & kPeriodExactExRights) != 0 : true;
    ::CheckDlgButton(m_hWnd, kSelDatetimeExact, exact ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgSelDatetime::SetPicker(int id, int date)
{
    date = date < kPickerLow ? kPickerLow : (date > kPickerHigh ? kPickerHigh : date);
    SYSTEMTIME value{};
    value.wYear = static_cast<WORD>(date / 10000);
    value.wMonth = static_cast<WORD>(date / 100 % 100);
    value.wDay = static_cast<WORD>(date % 100);
    ::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

int CDlgSelDatetime::ReadPicker(int id) const
{
    SYSTEMTIME time{};
    if (::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void CDlgSelDatetime::ShowStockList()
{
    CString text;
    for (INT_PTR i = 0; i < m_list.GetSize(); ++i) {
        if (i > 0)
            text += ",";
        text += static_cast<const RangeItem*>(m_list.GetAt(i))->name;
    }
    ::SetDlgItemTextA(m_hWnd, kSelDatetimeNames, text);
}

BOOL CDlgSelDatetime::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kSelDatetimeChoose && HIWORD(wParam) == BN_CLICKED) {
        OnChooseStocks();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgSelDatetime::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CompileDataMessage())
        return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnCompileData(wParam, lParam) : 0;
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CDlgSelDatetime::OnChooseStocks()
{
    if (const HWND frame = GetToolActiveFrame())
        AfxSendInProcess(frame, CompileDataMessage(), kChooseRangeService, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CDlgSelDatetime::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (m_pCallerList == nullptr)
        return 0;
    if (wParam == kRangeOfRequester)
        return reinterpret_cast<LRESULT>(&m_list);
    if (wParam == kRangeChosen && lParam != 0) {
        const auto* chosen = reinterpret_cast<const CPtrArray*>(lParam);
        if (chosen != &m_list) {
            FreeList();
            CopyList(*chosen);
        }
        ShowStockList();
    }
    return 0;
}

bool CDlgSelDatetime::ApplyValues(bool& changed)
{
    changed = false;
    if (m_pRecord == nullptr)
        return true;
    const int last = ReadPicker(kSelDatetimeLastPicker);
    uint32_t days = 0;
    if (!m_singleDate) {
        const int first = ReadPicker(kSelDatetimeFirstPicker);
        const int64_t count = DaysOf(last) - DaysOf(first);
        if (count < 0) {
            ToolMessageBox(m_hWnd, "起始时间设置错误。", "提示", MB_OK | MB_ICONWARNING);
            return false;
        }
        days = static_cast<uint32_t>(count);
    }
    if (static_cast<uint32_t>(last) != m_pRecord->lastDay) {
        m_pRecord->lastDay = static_cast<uint32_t>(last);
        changed = true;
    }
    if (days != m_pRecord->dayCount) {
        m_pRecord->dayCount = days;
        changed = true;
    }
    const bool exact = ::IsDlgButtonChecked(m_hWnd, kSelDatetimeExact) == BST_CHECKED;
    if (exact != ((m_pRecord->flags & kPeriodExactExRights) != 0)) {
        m_pRecord->flags = static_cast<uint8_t>(exact ? m_pRecord->flags | kPeriodExactExRights
                                                      : m_pRecord->flags & ~kPeriodExactExRights);
        changed = true;
    }
    if (m_pCallerList != nullptr) {
        CPtrArray& caller = *m_pCallerList;
        if (caller.GetSize() != m_list.GetSize()) {
            changed = true;
        } else {
            for (INT_PTR i = 0; i < caller.GetSize() && !changed; ++i) {
                const auto* item = static_cast<const RangeItem*>(caller.GetAt(i));
                bool found = false;
                for (INT_PTR j = 0; j < m_list.GetSize() && !found; ++j)
                    found = item != nullptr && static_cast<const RangeItem*>(m_list.GetAt(j))->name == item->name;
                changed = !found;
            }
        }
        // The caller's list takes the dialog's entries, in the dialog's order.
        for (INT_PTR i = 0; i < caller.GetSize(); ++i)
            delete static_cast<RangeItem*>(caller.GetAt(i));
        caller.RemoveAll();
        for (INT_PTR i = 0; i < m_list.GetSize(); ++i)
            caller.Add(m_list.GetAt(i));
        m_list.RemoveAll();
    }
    return true;
}

void CDlgSelDatetime::OnOK()
{
    bool changed = false;
    if (!ApplyValues(changed))
        return;
    EndDialog(changed ? IDOK : IDCANCEL);
}
