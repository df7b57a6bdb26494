/*
 * Turns market packets into alarm rows, a sound and a status bar mark. OnCommData passes a
 * complete packet to the engine; when hits were filed it refreshes or shows the window, or only
 * signals the status bar if pop-up is off. Refresh rebuilds the rows from the engine's hits and
 * uses the old row count to tell new hits from old ones, so rows and hits must keep the same
 * order. The running state, the hooks and the sound player are globals shared by the whole
 * process.
 */
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/tools/DlgHQAlarmParam.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include <commctrl.h>
#include <mmsystem.h>
#include <atomic>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNAMIC(CDlgHQAlarmList, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgHQAlarmList, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
    ON_BN_CLICKED(kAlarmListSettings, OnSettings)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_BN_CLICKED(kAlarmListClear, OnClear)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_NOTIFY(NM_DBLCLK, kAlarmListRows, OnRowDoubleClick)
END_MESSAGE_MAP()

namespace {

// Atomic, so a thread other than the window's can read or write it without tearing. Packets are
// evaluated only while it is exactly 1.
std::atomic<int> g_running{-1};
AlarmListGone g_goneHook = nullptr;
AlarmFrameQuery g_statusQuery = nullptr;
// Adapts PlaySoundA, which also takes a module handle, to the two-argument player type.
BOOL PlayWithSystem(LPCSTR lpszSound, DWORD dwFlags) { return ::PlaySoundA(lpszSound, NULL, dwFlags); }
AlarmSoundPlayer g_soundPlayer = &PlayWithSystem;

// Registering the same name again gives the same number, so this matches the entry in the message
// map. The static asks Windows only once.
UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

// A missing or already destroyed target is skipped silently, so callers may pass the result of
// StatusBar unchecked.
void SendCompileData(HWND target, WPARAM wParam, LPARAM lParam)
{
    if (target != NULL && ::IsWindow(target))
        AfxSendInProcess(target, CompileDataMessage(), wParam, lParam);
}

UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

HWND StatusBar() { return g_statusQuery != nullptr ? g_statusQuery() : NULL; }

HWND ActiveFrame() { return GetToolActiveFrame(); }

// The order here must match the texts array in AddHitRow, which fills the columns by index.
constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"代  码", 60}, {"名  称", 60}, {"时  间", 50}, {"价  格", 50}, {"手  数", 50}, {"预警原因", 100}};

}  // namespace

int GetAlarmRunning() { return g_running.load(); }
void SetAlarmRunning(int nState) { g_running.store(nState); }
ZQ_SEAM(AlarmListGoneHook);
void SetAlarmListGoneHook(AlarmListGone hook) { ZQ_SEAM_SET(AlarmListGoneHook, hook); g_goneHook = hook; }
ZQ_SEAM(AlarmStatusQuery);
void SetAlarmStatusQuery(AlarmFrameQuery query) { ZQ_SEAM_SET(AlarmStatusQuery, query); g_statusQuery = query; }

AlarmSoundPlayer SetAlarmSoundPlayer(AlarmSoundPlayer player)
{
    const AlarmSoundPlayer previous = g_soundPlayer;
    // Null brings back PlaySound, so g_soundPlayer is never null and Refresh can call it without a
    // test.
    g_soundPlayer = player != nullptr ? player : &PlayWithSystem;
    return previous;
}

CDlgHQAlarmList::CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef, const CString& alarmFile)
    : CVelBaseDialog(kAlarmListDialog, pParent, ppOwnerRef), m_engine(std::make_unique<CHQAlarmManager>(alarmFile))
{
}

CDlgHQAlarmList::CDlgHQAlarmList(CWnd* pParent, CDlgHQAlarmList** ppOwnerRef, std::unique_ptr<CHQAlarmManager> engine)
    : CVelBaseDialog(kAlarmListDialog, pParent, ppOwnerRef), m_engine(std::move(engine))
{
}

CDlgHQAlarmList::~CDlgHQAlarmList()
{
    if (m_images != NULL)
        ImageList_Destroy(m_images);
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
    // Image 3 marks a new row, image 0 an old one.
    m_images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 3);
    if (const HBITMAP marks = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(7107))) {
        // White pixels become transparent. The image list keeps its own copy of the pictures, so
        // the bitmap can be deleted right after.
        ImageList_AddMasked(m_images, marks, RGB(255, 255, 255));
        ::DeleteObject(marks);
    }
    ListView_SetImageList(rows, m_images, LVSIL_SMALL);
    ::SetDlgItemTextA(m_hWnd, kAlarmListHint, "注意:双击股票看走势或K线!");
    // A silent fill: no row is marked new and no sound plays for hits the engine already holds.
    Refresh(false);
    Layout();
    return TRUE;
}

void CDlgHQAlarmList::OnDestroyed()
{
    // The hook comes before the base class's clean-up, so the frame can drop its pointer while the
    // object still exists.
    if (g_goneHook != nullptr)
        g_goneHook(this);
    CVelBaseDialog::OnDestroyed();
}

// "关闭" only hides: the alarms keep running.
void CDlgHQAlarmList::OnCancel() { ShowWindowAnimated(SW_HIDE); }

// Without an active frame nothing changes and -1 is returned, so the state never switches without
// the frame being told.
LRESULT CDlgHQAlarmList::SwitchAlarms(int nState)
{
    const HWND frame = ActiveFrame();
    if (frame == NULL)
        return -1;
    // The state is stored before the frame is messaged, so a frame that asks back through service
    // 5 while rebuilding gets the new value.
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
    // An exception from a service ends here as a prompt with the service number and a result of 0,
    // rather than leaving through the window's message dispatch.
    try {
        return RunService(wParam, lParam);
    } catch (...) {
        char text[64];
        std::snprintf(text, sizeof text, "%d:预警消息响应发生异常!", static_cast<int>(wParam));
        ShowToolErrorPrompt(text);
        return 0;
    }
}

// wParam picks the service and lParam's meaning depends on it: a wanted state for 6, the address
// of a vector for 7, unused for the others. Unknown numbers return 0.
LRESULT CDlgHQAlarmList::RunService(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case 3:
        return SwitchAlarms(1);
    case 4:
        return SwitchAlarms(-1);
    case 5:
        return GetAlarmRunning();
    case 6:
        // Any value but 1 is stored as -1. Unlike services 3 and 4, this sets the state without
        // messaging the frame.
        SetAlarmRunning(lParam == 1 ? 1 : -1);
        return 0;
    case 7:
        // The frame's watch list: the keys are appended to its list.
        return m_engine->CopyWatchedStocks(reinterpret_cast<std::vector<StockKey>*>(lParam));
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
    if (ToolMessageBox(m_hWnd, "确实在清空所有预警信息吗？", "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The hits go before the refresh, which then leaves no rows. The next hit is therefore counted
    // from row 0 and marked new.
    m_engine->ClearHits();
    Refresh(false);
}

// Returns 0 for a notice that is not for the alarms or comes while they are off, 1 once the packet
// was evaluated, with or without hits, and -1 after an exception.
LRESULT CDlgHQAlarmList::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify == nullptr || !AfxCameFromThisProcess(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    // The size is checked before the header is read, so a shorter packet is never looked into.
    if (notify->event != kCommReceived || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(sizeof(PacketHeader)))
        return 0;
    const uint16_t type = static_cast<const PacketHeader*>(notify->data)->type;
    if (type != 0x0A03 && type != 0x0201)
        return 0;
    if (GetAlarmRunning() != 1) {
        WriteErrorLog("Tickdesk", ".\\DlgHQAlarmList", 411, "没运行预警");
        return 0;
    }
    try {
        const int filed = m_engine->EvaluatePacket(notify->data, static_cast<size_t>(notify->total));
        if (filed == 0)
            return 1;
        if (GetAlarmPopupFlag() != 0) {
            // Showing refreshes as a new alarm itself: once, so the new rows stay marked.
            if (::IsWindowVisible(m_hWnd))
                Refresh(true);
            else
                ShowWindowAnimated(SW_SHOW);
        } else {
            // The rows are left alone here. Their old count lets the refresh on the next show mark
            // all hits filed meanwhile as new.
            SendCompileData(StatusBar(), 0, 0);
        }
        return 1;
    } catch (...) {
        WriteRunLog("预警计算发生异常!");
        ShowToolErrorPrompt("预警计算发生异常!");
        return -1;
    }
}

// With 3 rows shown and 5 hits, a new-alarm refresh marks rows 3 and 4 and selects row 3, the
// first new one. With 5 shown and 5 hits nothing is marked and min(5, 4) selects the last row. A
// plain refresh also selects the last row.
void CDlgHQAlarmList::Refresh(bool bNewAlarm)
{
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmListRows);
    if (rows == NULL)
        return;
    // Must be read before the rows are deleted, since the old count exists nowhere else.
    const size_t shown = static_cast<size_t>(ListView_GetItemCount(rows));
    ListView_DeleteAllItems(rows);
    const auto& hits = m_engine->Hits();
    for (size_t i = 0; i < hits.size(); ++i)
        AddHitRow(*hits[i], bNewAlarm && i >= shown);
    if (!hits.empty()) {
        const int last = static_cast<int>(hits.size()) - 1;
        const int row = bNewAlarm ? std::min(static_cast<int>(shown), last) : last;
        ListView_SetItemState(rows, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(rows, row, FALSE);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kAlarmListClear), hits.empty() ? FALSE : TRUE);
    if (bNewAlarm)
        g_soundPlayer(GetFolderPath(kFolderSetting) + "AlarmSound.wav", SND_ASYNC | SND_FILENAME);
}

void CDlgHQAlarmList::AddHitRow(const HQAlarmHit& hit, bool bNew)
{
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmListRows);
    const CString name = AlarmStockName(hit.key);
    char price[32], hands[16];
    std::snprintf(price, sizeof price, "%.3f", hit.price);
    std::snprintf(hands, sizeof hands, "%d", hit.hands);
    // code, name and time are kept in locals because texts only points into them and they must
    // live until the last column is set.
    const CString code = hit.key.GetCode();
    const std::string time = hit.FormatTime();
    const char* texts[] = {code.GetString(), name.GetString(), time.c_str(), price, hands, hit.reason.c_str()};
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Appending at the end keeps row numbers equal to hit indexes, which OnRowDoubleClick relies
    // on.
    item.iItem = ListView_GetItemCount(rows);
    item.iImage = bNew ? 3 : 0;
    item.pszText = const_cast<LPSTR>(texts[0]);
    const int row = static_cast<int>(::SendMessageA(rows, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < static_cast<int>(std::size(texts)); ++column) {
        LVITEMA sub{};
        sub.iSubItem = column;
        sub.pszText = const_cast<LPSTR>(texts[column]);
        ::SendMessageA(rows, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

// Shown: the hits since the last look are marked new (with the sound) and the status bar
// stops blinking.
void CDlgHQAlarmList::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CVelBaseDialog::OnShowWindow(bShow, nStatus);
    // Hiding must not refresh: that would count unseen hits as shown and play the sound.
    if (!bShow)
        return;
    Refresh(true);
    SendCompileData(StatusBar(), 1, 1);
}

void CDlgHQAlarmList::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

// Gives the list everything but a 40 pixel strip at the bottom for the hint and the buttons. In a
// client area of 500 by 300 the list is 260 high and the strip's controls start at y 268.
void CDlgHQAlarmList::Layout()
{
    const HWND rows = ::GetDlgItem(m_hWnd, kAlarmListRows);
    // A size message can arrive before the controls exist; there is nothing to place then.
    if (rows == NULL)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(rows, 0, 0, client.right, std::max<LONG>(0, client.bottom - 40), TRUE);
    const auto place = [&](UINT id, int x) {
        ::SetWindowPos(::GetDlgItem(m_hWnd, id), NULL, x, client.bottom - 32, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(kAlarmListHint, 8);
    RECT clear{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kAlarmListClear), &clear);
    // All three buttons are spaced by the clear button's width plus a gap of 8. At a width of 75
    // the step is 83, so a client width of 500 puts them at x 251, 334 and 417. The rectangle is
    // in screen coordinates, but only its width is used.
    const int step = static_cast<int>(clear.right - clear.left) + 8;
    place(kAlarmListClear, client.right - 3 * step);
    place(kAlarmListSettings, client.right - 2 * step);
    place(IDCANCEL, client.right - step);
}

// The stock of the row's hit opens in the active page frame.
void CDlgHQAlarmList::OnRowDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int row = ListView_GetNextItem(::GetDlgItem(m_hWnd, kAlarmListRows), -1, LVNI_SELECTED);
    const auto& hits = m_engine->Hits();
    const HWND frame = ActiveFrame();
    // A double click on empty space can leave no row selected, which gives -1. The upper bound
    // guards the index into the hits.
    if (row < 0 || static_cast<size_t>(row) >= hits.size() || frame == NULL)
        return;
    DragStockInfo info;
    info.Reset();
    info.SetCode(&hits[static_cast<size_t>(row)]->key);
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // info lives on this stack frame, so its address is good only during this call and must be
    // sent, not posted.
    AfxSendInProcess(frame, dragMessage, 4096, reinterpret_cast<LPARAM>(&info));
}
