// Construction, the window and its life of the grid.
#include "tickdesk/grid/ZqGridCtrl.h"
#include <new>
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRow.h"

namespace {
// String ids of the section and keys of the three layout values of the profile.
constexpr UINT kSystemSectionId = 30759;
constexpr UINT kRowHeightKeyId = 30767;
constexpr UINT kColumnWidthKeyId = 30768;
constexpr UINT kHeaderHeightKeyId = 30769;
constexpr int kDefaultRowHeight = 20;
constexpr int kDefaultColumnWidth = 49;
constexpr int kDefaultHeaderHeight = 23;
// Profile values outside this range would break the layout (a row height of 0 divides by
// zero); the default stands in for them.
constexpr int kLayoutValueMin = 1;
constexpr int kLayoutValueMax = 200;

constexpr const char* kBigFontName = "报价表大字体";

UINT g_nextGridId = 1001;

// The read flag tells a cached 0 from a profile that has not been asked yet.
struct BigFontCache {
    bool read = false;
    uint32_t value = 0;
};

BigFontCache& TheBigFontCache()
{
    static BigFontCache cache;
    return cache;
}

int LayoutValue(UINT keyId, int defaultValue)
{
    const int value = GetProfileIntById(kSystemSectionId, keyId, defaultValue);
    // Both ends belong to the range: a stored 1 or 200 is kept, while 0 or 201 gives defaultValue.
    return value >= kLayoutValueMin && value <= kLayoutValueMax ? value : defaultValue;
}
}  // namespace

uint32_t GetBigFontSetting(uint32_t value)
{
    BigFontCache& cache = TheBigFontCache();
    CWinApp* app = AfxGetApp();
    if (!cache.read) {
        // Set even without an application object; the 0 taken then stays until a non-zero value is
        // passed or ReloadBigFontSetting runs.
        cache.read = true;
        cache.value = app != nullptr ? app->GetProfileInt(kBigFontName, kBigFontName, 0) : 0;
    }
    // Zero only asks, so the big font is switched off by passing a non-zero value without the bit:
    // 1 is stored and written, and the call returns 0, while 0x100001 returns 0x100000.
    if (value != 0) {
        cache.value = value;
        if (app != nullptr)
            app->WriteProfileInt(kBigFontName, kBigFontName, static_cast<int>(value));
    }
    return cache.value & kGridBigFont;
}

void ReloadBigFontSetting()
{
    TheBigFontCache() = BigFontCache{};
}

IMPLEMENT_DYNCREATE(CZqGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CZqGridCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownEntry)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpEntry)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkEntry)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownEntry)
    ON_MESSAGE(WM_RBUTTONUP, OnRButtonUpEntry)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveEntry)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownEntry)
    ON_MESSAGE(WM_CHAR, OnCharEntry)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeEntry)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorEntry)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChangedEntry)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupEntry)
    ON_COMMAND(kEditCopyCommand, OnEditCopyEntry)
    ON_COMMAND(kEditCutCommand, OnEditCutEntry)
    ON_COMMAND(kEditPasteCommand, OnEditPasteEntry)
    ON_COMMAND(kEditSelectAllCommand, OnEditSelectAllEntry)
    ON_UPDATE_COMMAND_UI(kEditCopyCommand, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(kEditCutCommand, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(kEditPasteCommand, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(kEditSelectAllCommand, OnUpdateEditSelectAll)
    ON_NOTIFY(LVN_ENDLABELEDITA, kInPlaceEditId, OnEndInPlaceEdit)
    ON_MESSAGE(kContinueEditMessage, OnContinueEdit)
END_MESSAGE_MAP()

CZqGridCtrl::CZqGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
{
    // Virtual calls made while this body runs reach CZqGridCtrl's own versions, since the subclass
    // part does not exist yet; a subclass must apply its own column and row rules in its own
    // constructor or later.
    BuildColumnDictionary();
    m_listSorter.SetGrid(this);
    m_style |= GetBigFontSetting(0);
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    m_selectedCells.clear();
    m_previousSelection.clear();
}

CZqGridCtrl::~CZqGridCtrl()
{
    if (m_dragLoopAlive != nullptr)
        *m_dragLoopAlive = false;
    // DestroyWindow below leads to PostNcDestroy, which would delete this object a second time if
    // the flag were still set.
    m_autoDelete = false;  // the object is going already
    DeleteAllItems(FALSE);
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_headingOverrides.clear();
    m_listSorter.Clear();
    m_pageRanges.clear();
    m_selectedCells.clear();
    m_previousSelection.clear();
    // Rows taken off by a shrink normally wait for the release timer, which can no longer fire
    // here, so they are freed now.
    ReleasePendingRows();
}

BOOL CZqGridCtrl::RegisterWindowClass()
{
    HINSTANCE instance = AfxGetModuleInstance();
    WNDCLASSA existing = {};
    if (::GetClassInfoA(instance, ZQ_GRID_CLASS_NAME, &existing))
        return TRUE;
    WNDCLASSA wc = {};
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and the double-click handler of the
    // message map would never run.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    // Windows takes a system colour as a class brush only as its index plus one. OnEraseBkgnd
    // keeps this brush from being painted under the grid.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = ZQ_GRID_CLASS_NAME;
    return ::RegisterClassA(&wc) != 0;
}

int CZqGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!RegisterWindowClass())
        return 0;
    if (id == 0)
        id = ++g_nextGridId;
    if (!CWnd::Create(ZQ_GRID_CLASS_NAME, nullptr, style, rect, parent, id))
        return 0;
    try {
        m_rowHeights.assign(static_cast<size_t>(m_rowCount), 0);
        m_colWidths.assign(static_cast<size_t>(m_colCount), 0);
        // OnCreate has already run inside CWnd::Create, so the rows get the height read from the
        // profile, not the member's initial value.
        for (int row = 0; row < m_rowCount; ++row)
            m_rowHeights[static_cast<size_t>(row)] = m_defaultRowHeight;
        for (int col = 0; col < m_colCount; ++col)
            m_colWidths[static_cast<size_t>(col)] = GetDefaultColumnWidth(col);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("内存不足", MB_ICONSTOP);
        return 0;
    }
    return static_cast<int>(id);
}

int CZqGridCtrl::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;
    m_defaultRowHeight = LayoutValue(kRowHeightKeyId, kDefaultRowHeight);
    m_defaultColWidth = LayoutValue(kColumnWidthKeyId, kDefaultColumnWidth);
    // The 4 pixels come on top of the checked value: the default 23 gives 27, and the largest
    // accepted value, 200, gives 204.
    m_headerHeight = LayoutValue(kHeaderHeightKeyId, kDefaultHeaderHeight) + 4;
    RefreshLineStyle(TRUE, 0);
    return 0;
}

LRESULT CZqGridCtrl::OnSettingChange(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // A system setting change puts the wheel step back to 1, so a value given through
    // SetWheelLines lasts only until then.
    m_wheelLines = 1;
    return result;
}

void CZqGridCtrl::OnDestroy()
{
    // A drag loop running under this window leaves at once, and the pointer is let go.
    if (m_dragLoopAlive != nullptr)
        *m_dragLoopAlive = false;
    if (m_dragWnd != NULL && ::IsWindow(m_dragWnd))
        ::DestroyWindow(m_dragWnd);
    m_dragWnd = NULL;
    ReleaseCursorConfinement();
    StopAutoScroll();
    m_mouseMode = kMouseNone;
    // The rows go while the window handle is still valid, without a redraw of a window that is
    // closing. When the destructor destroys the window, this is the second such call, after its
    // own.
    DeleteAllItems(FALSE);
    CWnd::OnDestroy();
}

void CZqGridCtrl::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // The flag starts as true, so a grid that is a local variable or a member of another object
    // needs SetAutoDelete(false) before its window ends; otherwise delete would run on memory that
    // did not come from new.
    if (!m_autoDelete)
        return;
    // A handler still on the stack deletes the grid when it returns.
    if (m_dragLoopDepth > 0)
        m_deleteAfterLoop = true;
    else
        delete this;
}

void CZqGridCtrl::OnTimer(UINT_PTR id)
{
    if (id == kGridReleaseTimer) {
        // Windows timers repeat until killed, so this one is stopped to make it fire once per
        // request; the zeroed member then records that none is pending.
        KillTimer(kGridReleaseTimer);
        m_releaseTimer = 0;
        ReleasePendingRows();
        return;
    }
    if (id == kGridAutoScrollTimer) {
        OnAutoScrollTimer();
        return;
    }
    if (id == PageKeyTimerId()) {
        // Stopped before the refresh, so that a slow layout is not followed by another tick of the
        // same timer.
        KillTimer(id);
        m_pageKeyTimer = 0;
        RefreshLayout(FALSE);  // the page change has asked for its rows already
        return;
    }
    CWnd::OnTimer(id);
}

void CZqGridCtrl::ReleasePendingRows()
{
    for (GridRow* row : m_pendingRows)
        delete row;
    // The freed pointers must leave the list, because the destructor calls this again after the
    // timer may already have run.
    m_pendingRows.clear();
}

BOOL CZqGridCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // OnDraw fills every pixel
}
