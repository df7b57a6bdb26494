// The communication settings for a person to look at: the sheet on "高级设置" with "使用代理
// 服务器" ticked, then, after a moment, its "设置(&S)" pressed: the proxy list with two proxies,
// the default one marked. With "sites" the whole sheet of code 0x02 on "行情地址", its tree at
// the left and two quote sites, the current one marked. Everything is kept in a
// Communication.ini of a temporary folder.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "commlib/CommManager.h"
#include "commlib/LinkwireGlobals.h"
#include "shared/market/CommSiteSettings.h"

namespace {

HWND FindItem(HWND top, int id)
{
    HWND found = nullptr;
    struct Search { int id; HWND* found; } search = {id, &found};
    ::EnumChildWindows(top, [](HWND h, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (::GetDlgCtrlID(h) == s->id)
            *s->found = h;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return found;
}

void CALLBACK OpenProxyList(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    HWND button = FindItem(::GetActiveWindow(), 1015);
    if (button)
        ::PostMessageA(::GetParent(button), WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command, int)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "comm-settings-demo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string ini = folder + "Communication.ini";
    ::DeleteFileA(ini.c_str());
    SetLibraryProfile(ini.c_str());

    CommSiteSettings settings;
    ProxyEntry office = {}, home = {};
    lstrcpyA(office.host, "127.0.0.1");
    office.port = 1080;
    office.type = 2;
    lstrcpyA(office.userId, "trader");
    lstrcpyA(home.host, "127.0.0.2");
    home.port = 8080;
    home.type = 1;
    settings.WriteProxyEntry("代理1-公司", &office, ini.c_str());
    settings.WriteProxyEntry("代理1-家里", &home, ini.c_str());
    for (const char* section : {"行情-本机", "行情-备用"}) {
        ConnectInfo site = {};
        lstrcpyA(site.siteName, section);
        lstrcpyA(site.host, "127.0.0.1");
        site.port = section == std::string("行情-本机") ? 7709 : 7711;
        settings.WriteSiteRecord(section, &site, ini.c_str());
    }
    SiteCommonInfo info = {};
    lstrcpyA(info.currentSite[0], "行情-本机");
    info.mainLogin[0] = 1;
    info.proxyMoved = 1;
    info.useDefaultProxy = 1;
    info.autoReconnect = 1;
    info.defaultProxy = home;
    settings.WriteSiteCommonInfo(&info, ini.c_str());

    // "list": the proxy list over the page; otherwise the page alone.
    if (command && lstrcmpA(command, "list") == 0)
        ::SetTimer(NULL, 0, 1500, OpenProxyList);
    const bool sites = command && lstrcmpA(command, "sites") == 0;
    GetCommManager().SetCommOptions(nullptr, ::GetDesktopWindow(), nullptr, sites ? 0x02 : 0x10, 0);
    return 0;
}
