#include "tickdesk/frame/ActiveChildFrame.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ZqChildFrame.h"

CZqChildFrame* GetActiveChildFrame()
{
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
    if (pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(pMain)->MDIGetActive();
        if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
            return static_cast<CZqChildFrame*>(pChild);
    }
    CZqChildFrame* pCurrent = GetCurrentPageFrame();
    return pCurrent != nullptr && pCurrent->IsWindow() ? pCurrent : nullptr;
}

CZqChildFrame* GetActivePageOtherThan(const CWnd* pFrame)
{
    CZqChildFrame* pPage = GetActiveChildFrame();
    if (pPage == nullptr || static_cast<const CWnd*>(pPage) == pFrame || pPage->m_hWnd == NULL)
        return nullptr;
    return pPage;
}
