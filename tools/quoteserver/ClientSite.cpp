#include "tools/quoteserver/ClientSite.h"

#include <windows.h>
#include "shared/market/Channels.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/InfoServiceUserSettings.h"
#include <utility>
#include "tools/quoteserver/ServerFiles.h"

namespace {

bool WriteLoopbackSite(const std::string& file, const char* name, uint16_t port)
{
    ConnectInfo site = {};
    lstrcpynA(site.siteName, name, sizeof site.siteName);
    lstrcpynA(site.host, "127.0.0.1", sizeof site.host);
    site.port = port;
    site.serverKind = kServerQuotes;
    CommSiteSettings settings;
    return settings.WriteSiteRecord(site.siteName, &site, file.c_str()) != 0;
}

}  // namespace

bool AddServerTestSites(const std::string& programFolder, uint16_t port, uint16_t deadPort, std::string& error)
{
    const std::string file = programFolder + "Setting\\Communication.ini";
    if (!WriteLoopbackSite(file, kLoopbackSecondSiteName, port) || !WriteLoopbackSite(file, kLoopbackDeadSiteName, deadPort)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool PointClientAtServer(const std::string& programFolder, uint16_t port, std::string& error, bool autoLogin)
{
    const std::string setting = programFolder + "Setting";
    CreateDirectoryA(programFolder.c_str(), nullptr);
    CreateDirectoryA(setting.c_str(), nullptr);
    const std::string file = setting + "\\Communication.ini";
    ConnectInfo site = {};
    lstrcpynA(site.siteName, kLoopbackSiteName, sizeof site.siteName);
    lstrcpynA(site.host, "127.0.0.1", sizeof site.host);
    lstrcpynA(site.userId, "demo", sizeof site.userId);
    site.port = port;
    site.serverKind = kServerQuotes;
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    settings.ReadSiteCommonInfo(&common, file.c_str());  // a missing file leaves it zero
    lstrcpynA(common.currentSite[0], kLoopbackSiteName, sizeof common.currentSite[0]);
    common.autoLogin = autoLogin ? 1 : 0;
    if (!autoLogin) {
        common.unifiedLogin = 1;
        common.mainLogin[0] = 1;
    }
    if (!settings.WriteSiteRecord(site.siteName, &site, file.c_str()) ||
        !settings.WriteSiteCommonInfo(&common, file.c_str())) {
        error = "cannot write " + file;
        return false;
    }
    // A demo information-service user, unless the folder names one of its own.
    const std::string program = setting + "\\Peltomark.ini";
    char user[8] = {};
    if (GetPrivateProfileStringA(kInfoServiceUserSection, kInfoServiceUserNumberKey, "", user, sizeof user,
                                 program.c_str()) == 0) {
        // The demo user's record: number, department and the name the graded dialogs show; the
        // number and department are those of the server's default publishers.ini line.
        const std::pair<const char*, const char*> values[] = {{kInfoServiceUserNumberKey, "1001"},
                                                              {kInfoServiceDepartmentKey, "12"},
                                                              {kInfoServiceUserNameKey, "演示用户"},
                                                              {kInfoServiceDisplayNameKey, "演示用户"}};
        for (const auto& [key, value] : values)
            if (!WritePrivateProfileStringA(kInfoServiceUserSection, key, value, program.c_str())) {
                error = "cannot write " + program;
                return false;
            }
    }
    // The commentary names that a server's settings block brings (its section 实时解盘, filed as
    // 实时解盘-<server kind>): the push's key names the demo commentary, unless the folder names
    // that key itself. The program files the pushed items under that name.
    const std::string serverSettings = setting + "\\serversetting.ini";
    char section[32] = {}, key[8] = {}, name[64] = {};
    wsprintfA(section, "实时解盘-%d", kServerQuotes);
    wsprintfA(key, "%d", kDemoCommentaryKey);
    if (GetPrivateProfileStringA(section, key, "", name, sizeof name, serverSettings.c_str()) == 0 &&
        !WritePrivateProfileStringA(section, key, kDemoCommentaryName, serverSettings.c_str())) {
        error = "cannot write " + serverSettings;
        return false;
    }
    // The folder names one server, of the quotes kind: the other kinds are switched off, or
    // the channel number the update and information roads take (the count of kinds switched
    // on) would name a channel without a site, unless the folder switches them itself.
    for (const char* key : kChannelSwitchKeys) {
        char value[8] = {};
        if (GetPrivateProfileStringA(kChannelSwitchSection, key, "", value, sizeof value, program.c_str()) == 0 &&
            !WritePrivateProfileStringA(kChannelSwitchSection, key, "0", program.c_str())) {
            error = "cannot write " + program;
            return false;
        }
    }
    return true;
}

bool PointClientAtReportServer(const std::string& programFolder, uint16_t port, std::string& error)
{
    const std::string program = programFolder + "Setting\\Peltomark.ini";
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    if (!WritePrivateProfileStringA(kInfoServiceUserSection, kInfoServiceReportServerKey, address.c_str(),
                                    program.c_str())) {
        error = "cannot write " + program;
        return false;
    }
    return true;
}
