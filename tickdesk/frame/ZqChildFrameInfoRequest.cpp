// Requests for the information server travel over HTTP: one download job per request packet.
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/InfoDownloads.h"
#include "tickdesk/frame/ZqChildFrame.h"

void CZqChildFrame::SendInfoRequest(const uint8_t* pPacket, int nLength)
{
    if (pPacket == nullptr || nLength <= 0)
        return;
    static const UINT notify = AfxRegisterWindowMessage("VEL_DOWNLOADDATA_Other_MSG");
    DownloadJob job;
    job.flags = kDownloadJobInfoCommand;
    const CString address = BuildInfoServiceUrl("VelInfoCommand", "info/Info.dll?");
    AddInfoRequestFields(&job, address, pPacket, nLength);
    job.notifyMessage = notify;
    SubmitDownloadJob(&job, address);
}
