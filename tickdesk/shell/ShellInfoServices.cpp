#include "tickdesk/shell/ShellInfoServices.h"
#include <windows.h>
#include <commctrl.h>
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/shell/DlgPrompt.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/MainMenus.h"
#include "tickdesk/shell/XPStyleToolBar.h"

namespace {

class ShellInfoServices : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd* pParent) override
    {
        auto* bar = new CXPStyleToolBar;
        if (!bar->CreateEx(pParent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kInfoBrowseToolBarId) ||
            !bar->LoadToolBar(kInfoBrowserToolBarResource)) {
            if (bar->GetSafeHwnd() != NULL)
                bar->DestroyWindow();
            delete bar;
            return nullptr;
        }
        return bar;
    }
    bool IsMainFrame(CWnd* pWnd) override { return dynamic_cast<CMainFrame*>(pWnd) != nullptr; }
    HMENU GetMenuBarMenu(CWnd* pMainFrame) override
    {
        auto* frame = dynamic_cast<CMainFrame*>(pMainFrame);
        return frame != nullptr ? frame->GetMenuBar().GetMenu() : NULL;
    }
    CString GetFilterMenuCfgPath() override { return ::GetFilterMenuCfgPath(); }
    void ShowNoticeWindow(CWnd* pParent, const CString& text) override
    {
        CloseNoticeWindow();
        m_pTip = new CDlgPrompt(pParent, text, &m_pTip);
        if (!m_pTip->IsWindow()) {  // never made: no window will free it
            delete m_pTip;
            m_pTip = nullptr;
            return;
        }
        m_pTip->ShowPrompt(SW_SHOW);
    }
    void CloseNoticeWindow() override
    {
        if (m_pTip != nullptr && m_pTip->GetSafeHwnd() != NULL)
            m_pTip->DestroyWindow();  // the window clears the slot when it goes
    }

private:
    CDlgPrompt* m_pTip = nullptr;
};

ShellInfoServices g_services;

}  // namespace

void InstallInfoShellServices()
{
    SetInfoShellServices(&g_services);
}
