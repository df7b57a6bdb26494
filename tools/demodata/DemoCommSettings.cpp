/*
 * Creates Setting\Communication.ini under the given folder with automatic login switched on; a
 * file that already exists is left untouched and counts as success, so repeated calls are harmless
 * to a user's own settings.
 */
#include "tools/demodata/DemoCommSettings.h"
#include <windows.h>
#include "shared/market/CommSiteSettings.h"
#include "shared/market/SiteCommonInfo.h"

bool WriteDemoCommSettings(const std::string& programFolder)
{
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    const std::string file = folder + "Setting\\Communication.ini";
    if (::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    SiteCommonInfo common = {};
    common.autoLogin = 1;
    CommSiteSettings settings;
    return settings.WriteSiteCommonInfo(&common, file.c_str()) != 0;
}
