#include "tickdesk/tools/DlgHQAlarmList.h"
#include <commctrl.h>
#include <atomic>
#include "platform/classlib/InProcessMessage.h"

IMPLEMENT_DYNAMIC(CDlgHQAlarmList, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgHQAlarmList, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
    ON_BN_CLICKED(kAlarmListSettings, OnSettings)
    ON_BN_CLICKED(kAlarmListClear, OnClear)
END_MESSAGE_MAP()

namespace {

std::atomic<int> g_running{-1};
AlarmFrameQuery g_frameQuery = nullptr;
AlarmListGone g_goneHook = nullptr;

UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

HWND ActiveFrame()
{
    const HWND frame = g_frameQuery != nullptr ? g_frameQuery() : NULL;
    return frame != NULL && ::IsWindow(frame) ? frame : NULL;
}

constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"代  码", 60}, {"名  称", 60}, {"时  间", 50}, {"价  格", 50}, {"手  数", 50}, {"预警原因", 100}};

}  // namespace

int GetAlarmRunning() { return g_running.load(); }
void SetAlarmRunning(int nState) { g_running.store(nState); }
void SetAlarmFrameQuery(AlarmFrameQuery query) { g_frameQuery = query; }
void SetAlarmListGoneHook(AlarmListGone hook) { g_goneHook = hook; }

CDlgHQAlarmList::CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef)
    : CVelBaseDialog(kAlarmListDialog, pParent, ppOwnerRef)
{
}

BOOL CDlgHQAlarmList::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmListRows);
    ListView_SetExtendedListViewStyle(rows, LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = kColumns[i].width;
        column.pszText = const_cast<LPSTR>(kColumns[i].title);
        ::SendMessageA(rows, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    ::SetDlgItemTextA(m_hWnd, kAlarmListHint, "注意:双击股票看走势或K线!");
    return TRUE;
}

void CDlgHQAlarmList::OnDestroyed()
{
    if (g_goneHook != nullptr)
        g_goneHook(this);
    CVelBaseDialog::OnDestroyed();
}

// "关闭" only hides: the alarms keep running.
void CDlgHQAlarmList::OnCancel() { ShowWindow(SW_HIDE); }

LRESULT CDlgHQAlarmList::SwitchAlarms(int nState)
{
    const HWND frame = ActiveFrame();
    if (frame == NULL)
        return -1;
    SetAlarmRunning(nState);
    // The frame rebuilds its watch requests with or without the alarms' stocks.
    AfxSendInProcess(frame, CompileDataMessage(), 43, -1);
    return 1;
}

LRESULT CDlgHQAlarmList::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // Addresses come only from senders of this process.
    if (!AfxCameFromThisProcess(m_hWnd, CompileDataMessage(), wParam, lParam))
        return 0;
    switch (wParam) {
    case 3:
        return SwitchAlarms(1);
    case 4:
        return SwitchAlarms(-1);
    case 5:
        return GetAlarmRunning();
    case 6:
        SetAlarmRunning(lParam == 1 ? 1 : -1);
        return 0;
    case 7: {
        // The frame's watch list: the keys are appended to its list.
        auto* out = reinterpret_cast<std::vector<StockKey>*>(lParam);
        if (out == nullptr || GetAlarmRunning() != 1)
            return 0;
        out->insert(out->end(), m_watched.begin(), m_watched.end());
        return static_cast<LRESULT>(m_watched.size());
    }
    default:
        return 0;
    }
}

void CDlgHQAlarmList::OnSettings()
{
    if (const HWND frame = ActiveFrame())
        AfxSendInProcess(frame, CompileDataMessage(), 42, reinterpret_cast<LPARAM>(m_hWnd));
}

void CDlgHQAlarmList::OnClear()
{
    if (::MessageBoxA(m_hWnd, "确实在清空所有预警信息吗？", "提示", MB_YESNO | MB_ICONWARNING) == IDYES)
        ListView_DeleteAllItems(::GetDlgItem(m_hWnd, kAlarmListRows));
}
