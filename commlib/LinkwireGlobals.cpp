#include "commlib/LinkwireGlobals.h"

#include <mutex>

namespace {

struct Globals
{
    std::mutex lock;
    std::string profile;
    std::string programIni;
    int externalConnect = 0;
    SiteCommonInfo settingsRecord = {};
    HWND statusWindow = nullptr;
};

Globals& G()
{
    static Globals g;
    return g;
}

} // namespace

bool SetLibraryProfile(const char* path)
{
    std::lock_guard<std::mutex> guard(G().lock);
    if (!path || !*path || !G().profile.empty())
        return false;
    G().profile = path;
    return true;
}

std::string GetLibraryProfile()
{
    std::lock_guard<std::mutex> guard(G().lock);
    return G().profile;
}

void SetProgramIniPath(const char* path)
{
    std::lock_guard<std::mutex> guard(G().lock);
    G().programIni = path ? path : "";
}

std::string GetProgramIniPath()
{
    std::lock_guard<std::mutex> guard(G().lock);
    return G().programIni;
}

void SetExternalConnectSwitch(int value) { G().externalConnect = value; }
int GetExternalConnectSwitch() { return G().externalConnect; }

SiteCommonInfo& GetLibrarySettingsRecord() { return G().settingsRecord; }

HWND GetStatusWindow()
{
    HWND w = G().statusWindow;
    return w && IsWindow(w) ? w : nullptr;
}

void SetStatusWindow(HWND window) { G().statusWindow = window; }

int ReadLibraryProfileInt(const char* section, const char* key, int defaultValue)
{
    std::string profile = GetLibraryProfile();
    if (profile.empty())
        return defaultValue;
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, profile.c_str()));
}
