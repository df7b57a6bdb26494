#include "commlib/CommManager.h"
#include "commlib/DlgCommStatus.h"
#include "shared/market/CommStatusList.h"
#include "commlib/SrvTest.h"
#include "commlib/PropertyPageLogin.h"

#include "commlib/CommOptionsSheet.h"

#include <cstring>
#include <new>
#include <string>
#include "commlib/DialUpConnector.h"
#include "commlib/DialUpPrompt.h"
#include "commlib/ExSession.h"
#include "commlib/LinkwireApp.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/LinkwireMessages.h"
#include "commlib/ProxyInfo.h"
#include "shared/market/BrowserNetworkSettings.h"
#include "commlib/Session.h"
#include "commlib/SessionRegistry.h"
#include "shared/market/ConnectInfo.h"

const char kErrorBadHandle[] = "非法的通讯句柄";
const char kErrorDisconnected[] = "连接断开";
const char kErrorGeneral[] = "一般性错误";
const char kErrorNoMemory[] = "内存不足";
const char kErrorNotAvailable[] = "此功能尚未提供";

namespace {

SessionRegistry& Registry()
{
    return GetSessionRegistry();
}

// A 32-bit window handle widened the way the platform widens handles.
HWND WindowFromStored(uint32_t value)
{
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<int32_t>(value)));
}

std::string FieldText(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n])
        ++n;
    return std::string(field, n);
}

// The library's saved login, read afresh from its settings.
void LoadSavedLogin(std::string& user, std::string& password)
{
    SiteCommonInfo record = {};
    CLinkwireApp* app = GetLinkwireApp();
    if (app && app->ReadSiteCommonInfo(&record)) {
        user = FieldText(record.savedUser, sizeof record.savedUser);
        password = FieldText(record.savedPassword, sizeof record.savedPassword);
    }
    SecureZeroMemory(&record, sizeof record);
}

// A proxy entry of the settings as the session's proxy record.
ProxyInfo ProxyFromEntry(const ProxyEntry& entry)
{
    ProxyInfo p;
    p.user = FieldText(entry.userId, sizeof entry.userId);
    p.password = FieldText(entry.password, sizeof entry.password);
    p.host = FieldText(entry.host, sizeof entry.host);
    p.port = entry.port;
    p.kind = entry.type;
    return p;
}

// The browser's proxy (HTTP proxies use CONNECT, SOCKS ones SOCKS 4); false without one.
bool BrowserProxy(ProxyInfo& out)
{
    ProxyEntry entry = {};
    if (!ReadBrowserProxy(&entry, kBrowserProxyAny))
        return false;
    out = ProxyFromEntry(entry);
    out.kind = entry.type == kBrowserProxyHttp ? kProxyHttpConnect : kProxySocks4;
    return true;
}

// The proxy of a new session: the caller's or the browser's with extra data, else the
// browser's or the library's own as its settings say.
bool ChooseProxy(const ProxyInfo* caller, int useBrowser, bool withExtra, ProxyInfo& out)
{
    if (withExtra) {
        if (!useBrowser) {
            if (!caller)
                return false;
            out = *caller;
            return true;
        }
        return BrowserProxy(out);
    }
    SiteCommonInfo record = {};
    CLinkwireApp* app = GetLinkwireApp();
    bool chosen = false;
    if (app && app->ReadSiteCommonInfo(&record)) {
        if (record.useBrowserSettings) {
            chosen = BrowserProxy(out);
        } else if (record.useDefaultProxy && record.defaultProxy.host[0]) {
            out = ProxyFromEntry(record.defaultProxy);
            chosen = true;
        }
    }
    SecureZeroMemory(&record, sizeof record);
    return chosen;
}

// The dial-up entry of a new connection is up, or there is none to dial.
bool PrepareDialUp(bool withExtra, int useBrowser)
{
    SiteCommonInfo record = {};
    CLinkwireApp* app = GetLinkwireApp();
    const std::string profile = GetLibraryProfile();
    if (!withExtra && !(!profile.empty() && LibrarySiteSettings().ReadSiteCommonInfo(&record, profile.c_str())))
        memset(&record, 0, sizeof record);
    std::string entry = ChooseDialEntry(withExtra, useBrowser, record, BrowserDialEntry);
    SecureZeroMemory(&record, sizeof record);
    if (entry.empty())
        return true;
    // Binding happens with a good settings read; without a settings file it has not yet.
    if (app && !app->DialUpLibrary())
        app->BindDialUp();
    DialUpApi api = BoundDialUpApi();
    return DialUpConnector(api, GetDialUpPrompt(), LibraryDialUpLink()).Prepare(entry);
}

} // namespace

CommManager& GetCommManager()
{
    static CommManager manager;
    return manager;
}

CSession* CommManager::FindSession(uint32_t handle)
{
    return handle ? Registry().Find(handle) : nullptr;
}

int CommManager::CommInit(const char* profile, int)
{
    Registry().ClearLastError();
    SetLibraryProfile(profile);  // only the first profile file named is kept
    return 1;
}

int CommManager::Connect(ConnectInfo* info, int useBrowser, const ProxyInfo* proxy, const void* extra,
                         int extraLength)
{
    if (!info || info->port == 0 || FieldText(info->host, sizeof info->host).empty())
        return 0;
    if (!PrepareDialUp(extra != nullptr, useBrowser))
        return 0;  // cancelled or not dialled: quietly, as a missing host
    return CreateSession(info, useBrowser, proxy, extra, extraLength);
}

int CommManager::CreateSession(ConnectInfo* info, int useBrowser, const ProxyInfo* proxy,
                               const void* extra, int extraLength)
{
    if (!info)
        return 0;
    std::string user, password;
    if (info->flags & kFlagOwnLogin) {
        user = FieldText(info->userId, sizeof info->userId);
        password = FieldText(info->password, sizeof info->password);
    } else {
        LoadSavedLogin(user, password);
    }
    Registry().ClearLastError();
    if (info->handleVariable)
        *info->handleVariable = 0;
    std::string host = FieldText(info->host, sizeof info->host);
    UINT port = info->port;
    uint16_t flags = info->flags;
    HWND window = WindowFromStored(info->notifyWindow);
    int serverKind = info->serverKind;

    CSession* session = new (std::nothrow) CSession(window, GetCommDataMessage());
    if (!session) {
        Registry().SetLastError(kErrorNoMemory);
        return 0;
    }
    if (extra)
        session->SetExtraData(extra, extraLength);
    ProxyInfo chosenProxy;
    const ProxyInfo* useProxy = ChooseProxy(proxy, useBrowser, extra != nullptr, chosenProxy) ? &chosenProxy : nullptr;

    uint32_t handle = Registry().Add(session);
    session->SetHandle(handle);
    if (info->handleVariable)
        *info->handleVariable = handle;
    int opened = 0;
    try {
        opened = session->Connect(host.c_str(), port, user.c_str(), password.c_str(), flags, useProxy,
                                  serverKind, info);
    } catch (...) {
        opened = 0;
    }
    if (!opened) {
        Registry().Remove(handle);
        if (info->handleVariable)
            *info->handleVariable = 0;
        if (session->IsBusy())
            session->ReleaseWhenIdle();
        else
            delete session;
        Registry().SetLastError(kErrorGeneral);
        return 0;
    }
    return 1;
}

int CommManager::IsConnect(uint32_t handle)
{
    Registry().ClearLastError();
    CSession* session = FindSession(handle);
    if (!session) {
        Registry().SetLastError(kErrorBadHandle);
        return 0;
    }
    return session->IsConnect();
}

int CommManager::Disconnect(uint32_t handle)
{
    CSession* session = FindSession(handle);
    if (!session) {
        Registry().SetLastError(kErrorBadHandle);
        return 0;
    }
    if (session->CloseConnection())
        return 1;  // closes once the notice being handled returns
    Registry().ClearLastError();
    ReleaseSession(handle);
    DialUpApi api = BoundDialUpApi();
    DialUpConnector(api, GetDialUpPrompt(), LibraryDialUpLink()).OfferHangUp();
    return 0;
}

int CommManager::SendData(uint32_t handle, const void* data, int length)
{
    Registry().ClearLastError();
    CSession* session = FindSession(handle);
    if (!session) {
        Registry().SetLastError(kErrorBadHandle);
        return 0;
    }
    if (!session->IsConnect()) {
        Registry().SetLastError(kErrorDisconnected);
        return 0;
    }
    int result = session->Send(data, length, nullptr);
    if (!result)
        Registry().SetLastError(kErrorGeneral);
    return result;
}

int CommManager::SendFile(uint32_t handle, int)
{
    ReleaseSession(handle);
    return 0;
}

int CommManager::GetLastError(char* buffer, int size)
{
    return Registry().CopyLastError(buffer, size);
}

int CommManager::ReleaseSession(uint32_t handle)
{
    CSession* session = handle ? Registry().Remove(handle) : nullptr;
    if (!session)
        return 0;
    // A session whose notice is still on the stack is deleted once that notice returns.
    if (session->IsBusy())
        session->ReleaseWhenIdle();
    else
        delete session;
    return 1;
}

int CommManager::SetCommOptions(const char* text, HWND window, void* pointer, int code, int value)
{
    if (!text && !window && !value) {
        if (code == 5) {
            // Only this process's callers hand the list; it is used for this call alone.
            const auto* list = static_cast<const CommStatusList*>(pointer);
            return list && list->count >= 2 ? ShowCommStatusWindow(list->entries, list->count > 3 ? 3 : list->count)
                                            : 0;
        }
        if (!pointer)
            return 0;
        CSession* session = FindSession(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)));
        if (!session) {
            Registry().SetLastError(kErrorBadHandle);
            return 0;
        }
        session->SetOption(code);
        return 1;
    }
    Registry().ClearLastError();
    if (code & 0x02)
        // The caller's ConnectInfo: the pointer argument (the 32-bit value cannot hold it).
        return RunCommOptionsSheet(code, window, static_cast<ConnectInfo*>(pointer));  // the settings sheet
    if (code & 0x08)
        return RunServerTest(nullptr, nullptr, 0, nullptr);  // the server test
    if (code & 0x04)
        return 0;  // the login settings are read afresh at every connect; answers 0
    if (code & 0x01)
        // value 1: the pointer argument is the caller's ConnectInfo.
        return ShowLoginDialog(value ? static_cast<ConnectInfo*>(pointer) : nullptr, text, window);
    if (code & 0x10)
        return RunCommOptionsSheet(code, window, static_cast<ConnectInfo*>(pointer));  // the advanced page
    return 0;
}

int CommManager::GetConnectStatus(uint32_t handle, int)
{
    CSession* session = FindSession(handle);
    if (!session) {
        Registry().SetLastError(kErrorBadHandle);
        return -1;
    }
    return session->GetConnectStatus();
}

void CommManager::ReleaseAll()
{
    for (CSession* session : Registry().TakeAll())
        delete session;
}

int CommManager::NotAvailable()
{
    Registry().SetLastError(kErrorNotAvailable);
    return 0;
}
