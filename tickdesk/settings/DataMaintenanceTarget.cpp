#include "tickdesk/settings/DataMaintenanceTarget.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/tools/ToolFrameServices.h"

void SendDataJobAndCloseSheet(CWnd* pPage, WPARAM wParam, DataJobRequest* pRequest)
{
    static const UINT message = ::RegisterWindowMessageA("VEL_DOWNLOADDATA_MSG");
    // The request carries strings by address: the frame accepts it from this process only.
    if (const HWND frame = GetToolActiveFrame())
        AfxSendInProcess(frame, message, wParam, reinterpret_cast<LPARAM>(pRequest));
    CWnd* pSheet = pPage != nullptr ? pPage->GetParent() : nullptr;
    if (pSheet != nullptr && pSheet->GetSafeHwnd() != NULL)
        pSheet->PostMessage(WM_CLOSE);
}
