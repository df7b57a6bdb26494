// Bar 4101 of the main frame: a docked bar host whose content is the information tree bar.
#pragma once
#include "tickdesk/shell/DlgToolBarBase.h"

class CDlgToolBarInfoTree;

class CInfoTreeBarHost : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CInfoTreeBarHost)
public:
    CInfoTreeBarHost() = default;
    ~CInfoTreeBarHost() override;

    // The content made inside the host; FALSE when it cannot be.
    BOOL MakeContent();
    CDlgToolBarInfoTree* GetContent() const { return m_pContent; }
    CSize GetDefaultSize() override;
    void LayoutContent() override;
    void DestroyContent() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CDlgToolBarInfoTree* m_pContent = nullptr;
};

// The maker of bar 4101, the finder of its content, the tip's notice window.
void InstallInfoTreeBar();
// The main frame's bar 4101 (made with bCreate when missing), null without a main frame.
CInfoTreeBarHost* GetMainInfoTreeBar(bool bCreate);
