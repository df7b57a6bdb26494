// CDlgToolBarStatus: the bottom bar (ids 4099 and 4100) that holds the status bar window.
#pragma once
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/shell/DlgToolBarBase.h"

constexpr UINT kStatusWindowId = 1001;

class CDlgToolBarStatus : public CDlgToolBarBase, public StatusBarHost {
    DECLARE_DYNAMIC(CDlgToolBarStatus)
public:
    CDlgToolBarStatus();
    ~CDlgToolBarStatus() override;

    // FilterMenu.cfg [选项] "是否使用超文本状态条_资讯浏览" n (held to 0..40): n >= 1 gives
    // 50 x (n + 20), else 20 x 20.
    static CSize GetStatusDefaultSize();

    // Makes the status bar window (child, visible, 93 x 17, id 1001), remembers the
    // caller's variable (emptied when the window goes) and returns the window.
    CWnd* CreateStatusWindow(CWnd** ppHolder);
    CZqStatusBarWnd* GetStatusWindow() const { return m_pStatusWnd; }
    CSize GetDefaultSize() override { return GetStatusDefaultSize(); }
    // An optional window above the status window (the bar's remaining client area).
    void SetUpperWindow(CWnd* pWnd) { m_pUpperWnd = pWnd; LayoutContent(); }

    int GetHostBarHeight() override { return m_nHeight; }
    void SetHostBarHeight(int height) override;

    // The status window sits 3 pixels inside the bar's bottom strip.
    void LayoutContent() override;
    void DestroyContent() override;

private:
    CZqStatusBarWnd* m_pStatusWnd;
    CWnd* m_pUpperWnd = nullptr;
    CWnd** m_ppHolder;
};
