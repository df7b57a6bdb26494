// The graded service's real dialogs behind the information browser's InfoServiceDialogs: the
// attachment of an item downloads in the single CDlgDownloadAttachFile (template 10289), a
// column's title list in the single one of template 30873.
#pragma once
#include "tickdesk/info/InfoServiceDialogs.h"

class GradedServiceDialogs : public InfoServiceDialogs {
public:
    bool ShowAttachmentDownload(const CString& caption, const CString& label, const CString& fileName,
                                std::vector<uint8_t> packet) override;
    bool ShowTitleListDownload(const CString& column, std::vector<uint8_t> packet) override;
};

// Puts the real dialogs in place (the start-up's call).
void InstallGradedServiceDialogs();
