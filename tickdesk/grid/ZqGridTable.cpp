// The report table's life, its window messages and its timers.
#include <cstdlib>
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "chartlib/objects/LiveRequesters.h"

namespace {
constexpr int kColumnIndexBuckets = 17;
constexpr int kColumnIndexBlock = 10;
constexpr LPARAM kFrameCharFlags = 0xFFFF0000;

HCURSOR g_dragCursors[3] = {};

// Once they are there; a module without them asks again next time.
void LoadDragCursors()
{
    HINSTANCE instance = AfxGetResourceHandle();
    for (int i = 0; i < 3; ++i)
        if (g_dragCursors[i] == NULL)
            g_dragCursors[i] = ::LoadCursorA(instance, MAKEINTRESOURCEA(kReportDragCursorIds[i]));
}
}  // namespace

IMPLEMENT_DYNCREATE(CZqGridTable, CZqGridCtrl)

BEGIN_MESSAGE_MAP(CZqGridTable, CZqGridCtrl)
    ON_MESSAGE(WM_CREATE, OnCreateEntry)
    ON_MESSAGE(WM_DESTROY, OnDestroyEntry)
    ON_MESSAGE(WM_VSCROLL, OnVScrollEntry)
    ON_MESSAGE(WM_HSCROLL, OnHScrollEntry)
    ON_MESSAGE(WM_TIMER, OnTimerEntry)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownEntry)
    ON_MESSAGE(WM_KEYUP, OnKeyUpEntry)
    ON_MESSAGE(WM_SYSKEYUP, OnSysKeyUpEntry)
    ON_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDownEntry)
    ON_MESSAGE(WM_CHAR, OnCharEntry)
    ON_MESSAGE(WM_SYSCHAR, OnSysCharEntry)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuEntry)
    ON_MESSAGE(kReportRefreshMessage, OnRefreshEntry)
    ON_COMMAND_RANGE(27432, 27474, OnGridCommandEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommDataEntry)
END_MESSAGE_MAP()

CZqGridTable::CZqGridTable()
    : CZqGridCtrl(0, 0, 0, 0), CGridCalcHelper(0), m_requesterId(AddLiveRequester(this)), m_columnIndex(kColumnIndexBlock)
{
    m_columnIndex.InitHashTable(kColumnIndexBuckets);
    LoadDragCursors();
}

CZqGridTable::~CZqGridTable()
{
    RemoveLiveRequester(m_requesterId);
    if (m_hWnd != NULL && ::IsWindow(m_hWnd)) {
        // The timers die with the window, but the table's bookkeeping goes first.
        m_autoDelete = false;
        DestroyWindow();
    }
    ClearRowStocks();
    DeleteColumnDescriptors(-1, -1);
}

CZqGridTable* CZqGridTable::FromRequesterId(uint32_t id)
{
    CObject* object = FindLiveRequester(id);
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(CZqGridTable)) ? static_cast<CZqGridTable*>(object)
                                                                               : nullptr;
}

HCURSOR CZqGridTable::GetDragCursor(int index)
{
    LoadDragCursors();
    return index >= 0 && index < 3 ? g_dragCursors[index] : NULL;
}

// --- message entries ---

LRESULT CZqGridTable::OnCreateEntry(WPARAM, LPARAM lParam)
{
    return OnCreateGrid(reinterpret_cast<LPCREATESTRUCT>(lParam));
}

LRESULT CZqGridTable::OnDestroyEntry(WPARAM, LPARAM)
{
    OnDestroy();
    return 0;
}

LRESULT CZqGridTable::OnVScrollEntry(WPARAM wParam, LPARAM lParam)
{
    OnVScrollMsg(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    return 0;
}

LRESULT CZqGridTable::OnHScrollEntry(WPARAM wParam, LPARAM lParam)
{
    OnHScrollMsg(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    return 0;
}

LRESULT CZqGridTable::OnTimerEntry(WPARAM wParam, LPARAM)
{
    OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
}

LRESULT CZqGridTable::OnKeyDownEntry(WPARAM wParam, LPARAM lParam)
{
    HandleKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CZqGridTable::OnKeyUpEntry(WPARAM wParam, LPARAM lParam)
{
    OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CZqGridTable::OnSysKeyDownEntry(WPARAM wParam, LPARAM lParam)
{
    OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CZqGridTable::OnSysKeyUpEntry(WPARAM wParam, LPARAM lParam)
{
    OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CZqGridTable::OnCharEntry(WPARAM wParam, LPARAM lParam)
{
    OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CZqGridTable::OnSysCharEntry(WPARAM wParam, LPARAM)
{
    ForwardCharToFrame(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CZqGridTable::OnContextMenuEntry(WPARAM wParam, LPARAM lParam)
{
    OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam));
    return 0;
}

LRESULT CZqGridTable::OnRefreshEntry(WPARAM wParam, LPARAM)
{
    return OnRefreshMessage(wParam);
}

void CZqGridTable::OnGridCommandEntry(UINT id)
{
    OnGridCommand(id);
}

// --- window operations ---

int CZqGridTable::OnCreateGrid(LPCREATESTRUCT createStruct)
{
    return CZqGridCtrl::OnCreate(createStruct) == -1 ? -1 : 0;
}

void CZqGridTable::OnDestroy()
{
    CZqGridCtrl::OnDestroy();
    for (UINT_PTR* timer : {&m_repaintTimer, &m_deferredRowsTimer, &m_pendingRequestTimer}) {
        if (*timer != 0)
            KillTimer(*timer);
        *timer = 0;
    }
    m_autoPageCode = -1;
    KillTimer(kReportAutoPageTimer);
}

void CZqGridTable::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CZqGridTable::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CZqGridTable::OnHScrollMsg(UINT code, UINT position, CWnd* bar) { CZqGridCtrl::OnHScroll(code, position, bar); }
void CZqGridTable::OnVScrollMsg(UINT code, UINT position, CWnd* bar) { CZqGridCtrl::OnVScroll(code, position, bar); }

void CZqGridTable::OnSysKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_F10)
        return;
    if (CWnd* frame = GetGridActiveFrame())
        frame->SendMessage(WM_COMMAND, kStockInfoCommand, 0);
}

void CZqGridTable::ForwardCharToFrame(UINT ch)
{
    if (CWnd* frame = GetGridActiveFrame())
        frame->SendMessage(WM_CHAR, ch, kFrameCharFlags);
}

void CZqGridTable::OnChar(UINT ch, UINT, UINT)
{
    ForwardCharToFrame(ch);
}

BOOL CZqGridTable::HandleKey(UINT key, UINT repeat, UINT flags)
{
    if (OfferKeyToParent(key))
        return TRUE;
    const BOOL handled = CZqGridCtrl::HandleKey(key, repeat, flags);
    switch (key) {
    case VK_RETURN:
    case VK_F5:
        SendMessage(WM_LBUTTONDBLCLK, kKeyDoubleClick, 0);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (m_autoPageCode == -1) {
            SetAutoPage(3);
        } else {
            m_autoPageCode = -1;
            KillTimer(kReportAutoPageTimer);
        }
        break;
    case VK_F3:
    case VK_F4:
    case VK_F6:
        PassKeyToPages(key);
        break;
    case VK_F12:
        if (CWnd* frame = GetGridActiveFrame())
            frame->SendMessage(WM_COMMAND, kTradeCommand, 0);
        break;
    default:
        break;
    }
    return handled;
}

void CZqGridTable::SetAutoPage(int code)
{
    m_autoPageCode = code;
    if (m_hWnd == NULL)
        return;
    if (code == -1) {
        KillTimer(kReportAutoPageTimer);
        return;
    }
    UINT interval = 1000;
    if (code != 0 && code != 1) {
        OptionItem* option = GetPublicData()->FindOptionByKey(kAutoPageSecondsKey);
        const int seconds = option != nullptr ? std::atoi(option->value) : 0;
        if (seconds > 0)
            interval = static_cast<UINT>(seconds) * 1000;
        else if (option != nullptr)
            option->value = "1";
    }
    KillTimer(kReportAutoPageTimer);
    SetTimer(kReportAutoPageTimer, interval, nullptr);
}

LRESULT CZqGridTable::OnRefreshMessage(WPARAM wParam)
{
    if (wParam == 1)
        OnVisibleRowsChanged(1, 0);
    else
        RequestData(-1);
    return 0;
}

void CZqGridTable::OnContextMenu(CWnd*, CPoint point)
{
    if (m_hWnd == NULL)
        return;
    ScreenToClient(&point);
    OnRButtonUp(0, point);
}

// --- timers ---

void CZqGridTable::StartRepaintTimer()
{
    if (m_hWnd != NULL)
        m_repaintTimer = SetTimer(kReportRepaintTimer, kReportRepaintDelay);
}

void CZqGridTable::StartPendingRequestTimer(UINT delay)
{
    if (m_hWnd != NULL)
        m_pendingRequestTimer = SetTimer(kReportPendingRequestTimer, delay);
}

BOOL CZqGridTable::IsOwnFrameActive()
{
    CWnd* own = GetOwnerFrame();
    return own != nullptr && own == GetGridActiveFrame();
}

void CZqGridTable::OnTimer(UINT_PTR id)
{
    if (m_repaintTimer != 0 && id == m_repaintTimer) {
        if (IsOwnFrameActive()) {
            KillTimer(id);
            m_repaintTimer = 0;
            InvalidateGrid();
        }
        return;
    }
    if (m_pendingRequestTimer != 0 && id == m_pendingRequestTimer) {
        if (IsOwnFrameActive()) {
            KillTimer(id);
            m_pendingRequestTimer = 0;
            RequestData(-1);
        }
        return;
    }
    if (id == kReportDeferredRowsTimer) {
        OnDeferredRowsTimer();
        return;
    }
    if (id == kReportFormulaRetryTimer) {
        KillTimer(id);
        m_formulaRetryTimer = 0;
        ++m_formulaRetries;
        RefreshFormulaCells();
        return;
    }
    if (id == kReportAutoPageTimer) {
        OnAutoPageTimer();
        return;
    }
    CZqGridCtrl::OnTimer(id);
}

void CZqGridTable::OnDeferredRowsTimer()
{
    KillTimer(kReportDeferredRowsTimer);
    m_deferredRowsTimer = 0;
    // The count was taken a second ago; the list may have shrunk since.
    int count = m_deferredRowCount;
    m_deferredRowCount = 0;
    if (count > static_cast<int>(m_rowStocks.size()))
        count = static_cast<int>(m_rowStocks.size());
    SetRowCountForStocks(count, 0);
}

void CZqGridTable::OnAutoPageTimer()
{
    static int ticks = 0;
    if (!IsWindowVisible()) {
        m_autoPageCode = -1;
        KillTimer(kReportAutoPageTimer);
        return;
    }
    if (m_pagedMode) {
        if ((m_autoPageCode == 0 || m_autoPageCode == 2) && m_currentPage < 1)
            m_currentPage = m_pageCount;
        else if ((m_autoPageCode == 1 || m_autoPageCode == 3) && m_currentPage >= m_pageCount - 1)
            m_currentPage = -1;
    }
    ++ticks;
    if (m_autoPageCode >= 0)
        OnVScrollMsg(static_cast<UINT>(m_autoPageCode), 0, nullptr);
}
