// The graded service's dialogs the information browser opens: the attachment download, the
// service-grade application and the reservation form. The start-up puts the real download
// dialog in place (GradedServiceDialogs); the base form only keeps the packet, for tests.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

class CWnd;

class InfoServiceDialogs {
public:
    virtual ~InfoServiceDialogs() = default;
    // The single download dialog (template 10289) for the attachment: it owns the request and
    // sends it when the user confirms. False when nothing could be shown.
    virtual bool ShowAttachmentDownload(const CString& caption, const CString& label, const CString& fileName,
                                        std::vector<uint8_t> packet);
    // The title-list download of a column (template 30873) with its 0x0502 request; the base
    // form hands it on as an attachment download with the list's captions.
    virtual bool ShowTitleListDownload(const CString& column, std::vector<uint8_t> packet)
    {
        return ShowAttachmentDownload("下载资讯标题", "栏目名称", column, std::move(packet));
    }
    // The service-grade wizard, modal (no caller object, mode 0), through the active page
    // frame's service-grade prompt.
    virtual void RunUserGrade();
    // The information-column dialog on its reservation form with the number.
    virtual void RunReservation(CWnd* pParent, int32_t number);

    // The stand-in's packet (tests read it).
    const std::vector<uint8_t>& GetKeptPacket() const { return m_kept; }

private:
    std::vector<uint8_t> m_kept;
};

InfoServiceDialogs& GetInfoServiceDialogs();
// Null puts the stand-ins back; the previous one is returned.
InfoServiceDialogs* SetInfoServiceDialogs(InfoServiceDialogs* dialogs);
