// CDlgToolBarStatus: the bottom bar (ids 4099 and 4100) that holds the status bar window.
#pragma once
#include "tickdesk/shell/DlgToolBarBase.h"

constexpr UINT kStatusWindowId = 1001;

class CDlgToolBarStatus : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarStatus)
public:
    CDlgToolBarStatus();
    ~CDlgToolBarStatus() override;

    // FilterMenu.cfg [选项] "是否使用超文本状态条_资讯浏览" n: n >= 1 gives 50 x (n + 20),
    // else 20 x 20.
    static CSize GetStatusDefaultSize();

    // Makes the status bar window (child, visible, 93 x 17, id 1001), remembers the
    // caller's variable (emptied when the window goes) and returns the window.
    CWnd* CreateStatusWindow(CWnd** ppHolder);
    CWnd* GetStatusWindow() const { return m_pStatusWnd; }

    // The status window sits 3 pixels inside the bar's bottom strip.
    void LayoutContent() override;
    void DestroyContent() override;

private:
    CWnd* m_pStatusWnd;
    CWnd** m_ppHolder;
};
