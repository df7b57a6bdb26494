#include "tickdesk/shell/ShellStyleDefaultPage.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/shell/MainFrame.h"

namespace {
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

void ShellStyleDefaultPage::SetFrameDrawingState(int)
{
    if (CMainFrame* frame = MainFrame(); frame != nullptr && frame->GetSafeHwnd() != NULL)
        ::RedrawWindow(frame->GetSafeHwnd(), nullptr, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ShellStyleDefaultPage::CloseOtherFrames(CZqChildFrame* pKeep)
{
    if (CMainFrame* frame = MainFrame())
        frame->CloseOtherWindows(pKeep);
}

CZqChildFrame* ShellStyleDefaultPage::OpenPageByName(const CString& name, const StockKey* pStock)
{
    // The frame the close spared is the active one; it shows the page itself when it is that page.
    return ::OpenPageByName(GetActiveChildFrame(), name, pStock);
}

void ShellStyleDefaultPage::ApplyHotKeyTemplate(const CString&) { ::ApplyHotKeyTemplate(); }

void InstallStyleDefaultPage() { ReplaceStyleDefaultPageServices(std::make_unique<ShellStyleDefaultPage>()); }
