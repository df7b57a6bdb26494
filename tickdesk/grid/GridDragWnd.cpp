#include "tickdesk/grid/GridDragWnd.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kDragMark = 3;  // the heading drawn on red
}  // namespace

BEGIN_MESSAGE_MAP(CGridDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGridDragWnd::CGridDragWnd(CZqGridCtrl* grid, int row, int col)
    : m_grid(grid), m_gridWnd(grid != nullptr ? grid->m_hWnd : NULL), m_row(row), m_col(col)
{
}

BOOL CGridDragWnd::RegisterWindowClass()
{
    HINSTANCE instance = AfxGetModuleInstance();
    WNDCLASSA existing = {};
    if (::GetClassInfoA(instance, ZQ_DRAG_WND_CLASS_NAME, &existing))
        return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = ZQ_DRAG_WND_CLASS_NAME;
    return ::RegisterClassA(&wc) != 0;
}

CGridDragWnd* CGridDragWnd::Open(CZqGridCtrl* grid, int row, int col, const RECT& screenRect, const RECT& confine)
{
    if (grid == nullptr || !RegisterWindowClass())
        return nullptr;
    auto* wnd = new CGridDragWnd(grid, row, col);
    if (!wnd->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ZQ_DRAG_WND_CLASS_NAME, "", WS_POPUP, screenRect.left,
                       screenRect.top, screenRect.right - screenRect.left + 1, screenRect.bottom - screenRect.top + 1,
                       grid->m_hWnd, NULL)) {
        delete wnd;
        return nullptr;
    }
    wnd->m_confined = ::ClipCursor(&confine) != FALSE;
    return wnd;
}

void CGridDragWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_grid == nullptr || !::IsWindow(m_gridWnd))
        return;
    CRect client;
    GetClientRect(&client);
    m_grid->DrawFixedCell(&dc, m_row, m_col, &client, TRUE, kDragMark);
}

void CGridDragWnd::OnDestroy()
{
    if (m_confined)
        ::ClipCursor(nullptr);
    m_confined = false;
    CWnd::OnDestroy();
}

void CGridDragWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    delete this;
}
