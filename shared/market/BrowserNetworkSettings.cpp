/*
 * Reads the current user's Internet settings from the registry and turns them into a proxy entry
 * or a dial-up connection name. ReadBrowserProxy checks that a proxy is enabled, fetches its text
 * and lets PickBrowserProxy choose and split the entry for the wanted type. ReadBrowserAutodial
 * needs two keys: one says whether dialling is automatic, the other names the connection. Registry
 * failures are logged, while a setting that is merely switched off answers 0 silently.
 */
#include "shared/market/BrowserNetworkSettings.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char kRemoteAccess[] = "RemoteAccess";
const char kModule[] = "ReDadov";

// Callers pass __LINE__ themselves, since used in here it would name this function's line for
// every failure.
void LogFailure(int line, const char* description)
{
    WriteErrorLog(kModule, __FILE__, line, description);
}

// Closes the key on every path.
class RegKey
{
public:
    // Call this once per object, and read values only after it succeeds: the destructor closes
    // just the last key stored.
    bool Open(const char* path) { return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key_) == ERROR_SUCCESS; }
    ~RegKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    bool ReadNumber(const char* name, uint32_t& out) const
    {
        DWORD type = 0, value = 0, size = sizeof value;
        // The type and size must both match, so a value stored as text or in another width is
        // refused. The output is written only on success.
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
            return false;
        out = value;
        return true;
    }
    // The text, with one byte more than the value's size so it is always terminated.
    bool ReadText(const char* name, std::string& out) const
    {
        DWORD type = 0, size = 0;
        // The first query asks only for the size, the second fetches the data. If the value grows
        // in between, the second query fails and so does the read.
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
        DWORD got = size;
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got) != ERROR_SUCCESS)
            return false;
        // Stored text may or may not include its terminating zero, so the length is taken up to
        // the first zero.
        out.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
        return true;
    }

private:
    HKEY key_ = nullptr;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    // There is always at least one part, and empty parts are kept: "a;" gives "a" and "", and
    // empty text gives one empty part.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool EntryFits(const std::string& entry, int type)
{
    // Every type other than kBrowserProxyHttp is matched as a socks proxy.
    if (type == kBrowserProxyHttp)
        return entry.find("http") != std::string::npos;
    // the browser itself writes "socks="; older settings "sockets="
    return entry.find("sockets") != std::string::npos || entry.find("socks") != std::string::npos;
}

} // namespace

int UseBrowserNetworkSettings()
{
    CString file = GetFolderPath(kFolderSetting) + "Communication.ini";
    // A missing file or key reads as 0, so the browser's settings are used only when explicitly
    // chosen.
    return GetPrivateProfileIntA("行情站点信息", "使用IE网络设置", 0, file) == 1 ? 1 : 0;
}

bool PickBrowserProxy(const std::string& value, int type, std::string& host, int& port)
{
    std::vector<std::string> entries = Split(value, ';');
    std::string chosen;
    // A value without ";" is one proxy for all protocols and is taken for either type. In a list
    // the first fitting entry wins: for type 0, "http=web:8080;socks=gate:1080" gives "gate:1080"
    // once the prefix is cut, so host "gate" and port 1080.
    if (entries.size() > 1) {
        bool found = false;
        for (const std::string& e : entries) {
            if (EntryFits(e, type)) {
                chosen = e;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    } else {
        chosen = value;
    }
    size_t equals = chosen.find('=');
    if (equals != std::string::npos)
        chosen = chosen.substr(equals + 1);
    std::vector<std::string> parts = Split(chosen, ':');
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty())
        return false;
    char* end = nullptr;
    long number = strtol(parts[1].c_str(), &end, 10);
    // The number must use up the whole text, so "80a" fails. A number too large for strtol is
    // clamped and then fails the range test.
    if (!end || *end != '\0' || number < 1 || number > 65535)
        return false;
    host = parts[0];
    port = static_cast<int>(number);
    return true;
}

int ReadBrowserProxy(ProxyEntry* entry, int type)
{
    if (!entry)
        return 0;
    // The web proxy is tried first and the socks one only if that fails. The entry's type then
    // tells which was found, never kBrowserProxyAny.
    if (type == kBrowserProxyAny)
        return ReadBrowserProxy(entry, kBrowserProxyHttp) || ReadBrowserProxy(entry, kBrowserProxySocks) ? 1 : 0;
    std::string value;
    {
        RegKey key;
        if (!key.Open(kInternetSettings)) {
            LogFailure(__LINE__, "open regedit HKEY_CURRENT_USER error");
            return 0;
        }
        uint32_t enabled = 0;
        if (!key.ReadNumber("ProxyEnable", enabled)) {
            LogFailure(__LINE__, "RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyEnable error");
            return 0;
        }
        if (enabled == 0)
            return 0;
        if (!key.ReadText("ProxyServer", value)) {
            LogFailure(__LINE__, "RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyServer error");
            return 0;
        }
    }
    std::string host;
    int port = 0;
    // The host must be shorter than the field so that at least one zero byte remains after it. All
    // checks come before the first write to the entry.
    if (!PickBrowserProxy(value, type, host, port) || host.size() >= sizeof entry->host)
        return 0;
    memset(entry->host, 0, sizeof entry->host);
    memcpy(entry->host, host.data(), host.size());
    entry->port = port;
    entry->type = type;
    return 1;
}

int ReadBrowserAutodial(uint32_t* noNetAutodial, std::string& profile)
{
    profile.clear();
    {
        RegKey key;
        if (!key.Open(kInternetSettings)) {
            LogFailure(__LINE__, "open regedit HKEY_CURRENT_USER error");
            return 0;
        }
        uint32_t enabled = 0;
        if (!key.ReadNumber("EnableAutodial", enabled)) {
            LogFailure(__LINE__, "RegQueryValueEx regedit HKEY_CURRENT_USER - EnableAutodial error");
            return 0;
        }
        if (enabled == 0)
            return 0;
        uint32_t noNet = 0;
        if (!key.ReadNumber("NoNetAutodial", noNet)) {
            LogFailure(__LINE__, "RegQueryValueEx regedit HKEY_CURRENT_USER - NoNetAutodial error");
            return 0;
        }
        // This is set as soon as it is known, so a caller may see it filled even when the
        // connection name below cannot be read and the answer is 0.
        if (noNetAutodial)
            *noNetAutodial = noNet;
    }
    RegKey remote;
    if (!remote.Open(kRemoteAccess)) {
        LogFailure(__LINE__, "open regedit RemoteAccess error");
        return 0;
    }
    std::string name;
    if (!remote.ReadText("InternetProfile", name)) {
        LogFailure(__LINE__, "RegQueryValueEx regedit HKEY_CURRENT_USER - InternetProfile error");
        return 0;
    }
    if (name.empty())
        return 0;
    profile = name;
    return 1;
}
