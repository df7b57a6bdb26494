#include "tickdesk/pageviews/MassDataWindow.h"
#include "tickdesk/reports/GridMassData.h"

namespace {
CMassDataWindow* g_window = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CMassDataWindow, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMassDataWindow::CMassDataWindow() = default;

CMassDataWindow::~CMassDataWindow()
{
    delete m_table;
    if (g_window == this)
        g_window = nullptr;
}

CMassDataWindow* CMassDataWindow::Find() { return g_window; }

CMassDataWindow* CMassDataWindow::Open(CWnd* owner, const StockKey* stock)
{
    if (g_window == nullptr) {
        auto* window = new CMassDataWindow;
        const HWND ownerWindow = owner != nullptr ? owner->GetSafeHwnd() : NULL;
        if (!window->CreateEx(WS_EX_TOOLWINDOW, nullptr, "大单", WS_OVERLAPPEDWINDOW, 120, 120, 420, 480,
                              ownerWindow, NULL)) {
            delete window;
            return nullptr;
        }
        window->m_table = new CGridMassData;
        window->m_table->SetAutoDelete(false);
        CRect client;
        window->GetClientRect(&client);
        if (window->m_table->Create(client, window, 1) == 0) {
            window->DestroyWindow();
            return nullptr;
        }
        window->m_table->SetColumns(nullptr);
        g_window = window;
    }
    g_window->m_table->SetStockHint(stock);
    g_window->ShowWindow(SW_SHOW);
    g_window->SetForegroundWindow();
    // The list of the current stock's market at once, not only after the first refresh.
    g_window->m_table->RequestData(-1);
    return g_window;
}

void CMassDataWindow::OnSize(UINT, int cx, int cy)
{
    if (m_table != nullptr && m_table->GetSafeHwnd() != NULL)
        m_table->MoveWindow(0, 0, cx, cy, TRUE);
}

void CMassDataWindow::OnClose()
{
    // Kept, as the dialog it stands for: closing hides it.
    ShowWindow(SW_HIDE);
}

void CMassDataWindow::PostNcDestroy() { delete this; }
