#include <winsock2.h>
#include "commlib/CommOptionsSheet.h"

#include <string>

#include "commlib/LinkwireApp.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/PropertyPageSetting.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/skin/ZqPropertySheetBase.h"

CommSiteSettings& LibrarySiteSettings()
{
    // One object, so that the dial-up library its reads bind is bound once.
    static CommSiteSettings fallback;
    CLinkwireApp* app = GetLinkwireApp();
    return app ? static_cast<CommSiteSettings&>(*app) : fallback;
}

int RunCommOptionsSheet(int code, HWND parent)
{
    const std::string file = GetLibraryProfile();
    SiteCommonInfo& record = GetLibrarySettingsRecord();
    CommSiteSettings& settings = LibrarySiteSettings();
    if (!file.empty())
        settings.ReadSiteCommonInfo(&record, file.c_str());
    CPropertyPageSetting page(record, file.c_str());
    CZqPropertySheetBase sheet((code & 0x02) ? "通讯设置" : "通讯设置 [高级设置]",
                               parent && ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr);
    sheet.AddPage(&page);
    const INT_PTR result = sheet.DoModal();
    if (!file.empty())
        settings.WriteSiteCommonInfo(&record, file.c_str());
    return result == IDOK ? 1 : 0;
}
