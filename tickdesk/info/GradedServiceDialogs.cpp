/*
 * Forwards the information browser's two download requests to the download dialogs, moving the
 * packet along instead of copying it, and registers the one object that does so.
 */
#include "tickdesk/info/GradedServiceDialogs.h"
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"

bool GradedServiceDialogs::ShowAttachmentDownload(const CString& caption, const CString& label,
                                                  const CString& fileName, std::vector<uint8_t> packet)
{
    return OpenItemDownload(caption, label, fileName, std::move(packet));
}

bool GradedServiceDialogs::ShowTitleListDownload(const CString& column, std::vector<uint8_t> packet)
{
    return OpenTitleListDownload(column, std::move(packet));
}

void InstallGradedServiceDialogs()
{
    // Static because its address is handed over for use after this function returns.
    static GradedServiceDialogs dialogs;
    SetInfoServiceDialogs(&dialogs);
}
