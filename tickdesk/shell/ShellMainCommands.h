// The main command handler's services that the shell answers: the password and multi-period
// dialogs, the main frame's bars and the ticker, the split page's hide operation and the
// ex-rights reload of a page.
#pragma once
#include "tickdesk/frame/MainCommandServices.h"

class ShellMainCommands : public MainCommandServices {
public:
    bool AskMultiPeriod(CWnd* pParent) override;
    void ApplyExRightsMode(CViewCutPage* pPage, UINT nCommand) override;
    void ReloadViewData(CViewCutPage* pPage, StockEntry* pStock, int nAdjust) override;
    void ToggleMainFrameBar(UINT nCommand) override;
    bool IsMainFrameBarVisible(UINT nCommand) override;
    CWnd* GetTickerWindow() override;
    CWnd* GetStatusBarWindow() override;
    void RelayoutStatusBar() override;
    void HideTopPage(CViewCutPage* pPage) override;
    bool RunChangePasswordDialog(CWnd* pParent, PasswordAccountRecord* pRecord) override;
    void ShowMemoBrowser(CZqChildFrame* pFrame, CViewCutPage* pPage) override;

protected:
    // The dialogs' modal runs; tests answer them without a window.
    virtual INT_PTR RunMultiPeriodDialog(CWnd* pParent);
    virtual INT_PTR RunPasswordDialog(class CDlgChangePassword& dialog);
};

void InstallMainCommandServices();
