/*
 * Passes the frame's address and mode requests on to a CViewInfo; they take effect once the
 * install function has handed this object to ReplaceFrameDragServices.
 */
#include "tickdesk/info/InfoFrameDragServices.h"
#include <memory>
#include "tickdesk/info/ViewInfo.h"

void InfoFrameDragServices::OpenUrlInView(CWnd* pView, LPCSTR lpszUrl, BOOL bAddressBar)
{
    // A null pView or another kind of window gives null here and is ignored.
    auto* info = dynamic_cast<CViewInfo*>(pView);
    if (info == nullptr || info->GetSafeHwnd() == NULL)
        return;
    info->OpenUrl(lpszUrl != nullptr && *lpszUrl != '\0' ? lpszUrl : "about:blank", bAddressBar ? 1 : 0);
}

void InfoFrameDragServices::SetInfoMode(CViewCutPage* pPage, int nMode)
{
    if (auto* info = dynamic_cast<CViewInfo*>(pPage))
        info->SetInfoMode(nMode);
}

void InstallInfoFrameDragServices() { ReplaceFrameDragServices(std::make_unique<InfoFrameDragServices>()); }
